/*
 * Holds the state and actions of the All Waypoints dialog: file rows, waypoint rows, selections,
 * captions and button states, kept in members and recomputed after each action. ListFolder builds
 * the file rows, SelectFile shows or imports the chosen file, and ShowFileWaypoints fills m_Shown
 * with pointers into the shared waypoint list, through which the delete and save actions reach the
 * selected rows. Waypoints are marked deleted here, not removed, so those pointers are not
 * invalidated by a deletion. Init must run first, because it sets the folder that the file actions
 * build their paths from.
 */
#include "kvo/view/dialogs/routes/all_waypoints_form.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/gpx_file.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_file.h"
#include "kvo/routes/waypoint_list.h"
#include "kvo/routes/waypoint_text.h"

namespace fs = std::filesystem;

namespace {

// Shown when the dialog starts, and the file that takes over waypoints marked save_in_default when
// their own file is unloaded.
const char* const kDefaultFile = "!default.wpt";
// These words are state as well as display text: OnLoadUnload and the load button compare a row's
// loaded column with "yes" to choose between loading and unloading.
const char* const kYes = "yes";
const char* const kNo = "no";

// The search starts at position 1, so a name that is nothing but ".wpt" does not match. A part may
// stand anywhere after that: "a.wpt.bak" counts as a waypoint file. Case must match one of the
// given forms, so "a.Wpt" does not.
bool Contains(const std::string& name, std::initializer_list<const char*> parts) {
    for (const char* p : parts)
        if (name.find(p, 1) != std::string::npos) return true;
    return false;
}

bool IsWaypointFile(const std::string& name) {
    return Contains(name, {".wpt", ".WPT"});
}
bool IsMarkupFile(const std::string& name) {
    return Contains(name, {".gpx", ".GPX", ".xml", ".XML"});
}
bool IsTextList(const std::string& name) {
    return Contains(name, {".TXT", ".CSV", ".txt", ".csv"});
}

// At most `n` bytes, never cutting a UTF-8 character.
std::string CutUtf8(const std::string& s, size_t n) {
    // Past this line s[n] exists, and the loop steps back while it is a continuation byte. If a
    // two-byte character fills bytes 29 and 30 and n is 30, n drops to 29 and the whole character
    // is left out.
    if (s.size() <= n) return s;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

// The leading space lets the result follow "Load" or "Unload" directly. An ASCII name of 34
// characters shows its first 30 and "..".
std::string QuotedShortName(const std::string& name) {
    const std::string cut = CutUtf8(name, 30);
    return " '" + cut + (cut.size() < name.size() ? ".." : "") + "'";
}

}  // namespace

AllWaypointsForm::AllWaypointsForm(CWaypointList& waypoints) : m_Waypoints(waypoints) {}

AllWaypointsForm::~AllWaypointsForm() {
    // g_NMEA is global and outlives the form, so capture would otherwise stay on after the dialog
    // is gone.
    g_NMEA.SwitchGpsWaypointCapture(false);
}

// The order matters: capture stops before the captured waypoints are cleared, and the folder is
// set before ListFolder reads it. The default file is shown last, so its caption is the one that
// remains.
void AllWaypointsForm::Init() {
    m_GpsSending = false;
    g_NMEA.SwitchGpsWaypointCapture(false);
    OnStopCapture();
    m_Progress = 0;
    m_Folder = kvo::routes::WaypointsFolder(false);
    m_GpsRows.clear();
    g_NMEA.m_GpsWaypoints.clear();
    m_CardSourceShown = false;
    ListUserCard(0);
    ListFolder();
    ShowFileWaypoints(kDefaultFile);
}

// ------------------------------------------------------------- file list

std::string AllWaypointsForm::FileRowName(int row) const {
    // Any row out of range, including -1 for no selection, gives an empty name; callers of
    // GetSelectedFileName use that as their test.
    return row >= 0 && row < int(m_FileRows.size()) ? m_FileRows[size_t(row)].name : "";
}

std::string AllWaypointsForm::GetSelectedFileName() const {
    return FileRowName(m_SelectedFile);
}

int AllWaypointsForm::CountFileWaypoints(const std::string& file) const {
    int n = 0;
    for (const auto& wp : m_Waypoints.All())
        if (!wp->deleted && wp->source_file == file) ++n;
    return n;
}

// The index counts only waypoints that are not deleted and match the file; an empty file name
// matches all. Index 0 is the first such waypoint, and an index past the end gives null.
CWaypoint* AllWaypointsForm::GetFileWaypoint(const std::string& file, int index) const {
    int n = 0;
    for (const auto& wp : m_Waypoints.All()) {
        if (wp->deleted || (!file.empty() && wp->source_file != file)) continue;
        if (n++ == index) return wp.get();
    }
    return nullptr;
}

void AllWaypointsForm::ListFolder() {
    // The selection is remembered by name, since row numbers change when the list is rebuilt. It
    // is lost if the file is no longer listed.
    const std::string selected = GetSelectedFileName();
    m_FileRows.clear();
    m_SelectedFile = -1;
    // One pass over the waypoints gives the counts for all files, which saves a scan of the whole
    // list per row.
    std::map<std::string, int> counts;
    for (const auto& wp : m_Waypoints.All())
        if (!wp->deleted) ++counts[wp->source_file];
    std::vector<std::string> names;
    std::error_code ec;
    // The error-code forms do not throw: a folder that cannot be opened gives an empty list, and
    // an error on the way ends the loop with the names gathered so far.
    for (fs::directory_iterator it(m_Folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) continue;
        names.push_back(it->path().filename().string());
    }
    // The directory's own order is no order: sorted, the list stays put.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const int creator = CUtils::SniffRouteFileCreator(m_Folder + name);
        FileRow row{name, "??", ""};
        // The first matching test wins, so "a.wpt.txt" is listed as a text list and not as a
        // waypoint file.
        if (IsTextList(name)) {
            row.loaded = creator == 10 ? "gpsu" : creator == 11 ? "tmq" : "raw";
        } else if (Contains(name, {".gpx", ".GPX"})) {
            row.loaded = "gpx";
        } else if (Contains(name, {".xml", ".XML"})) {
            row.loaded = "xml";
        } else if (IsWaypointFile(name)) {
            if (creator == 10) {
                row.loaded = "gpsu";
            } else {
                // The lookup with count keeps operator[] from adding an entry for a file without
                // loaded waypoints. Such a file shows "-" and "---", which is different from the
                // "no" set by an unload.
                const int n = counts.count(name) ? counts[name] : 0;
                row.wpts = n > 0 ? std::to_string(n) : "-";
                row.loaded = n > 0 ? kYes : "---";
            }
        } else {
            continue;
        }
        // The row is not pushed yet, so the current size is the index it is about to get.
        if (name == selected) m_SelectedFile = int(m_FileRows.size());
        m_FileRows.push_back(row);
    }
    UpdateButtons();
}

// Choosing a waypoint file only shows what is already loaded from it; loading takes OnLoadUnload.
// Choosing a GPX, XML or text file starts its import at once.
void AllWaypointsForm::SelectFile(int row) {
    if (row < 0 || row >= int(m_FileRows.size())) {
        m_SelectedFile = -1;
        UpdateButtons();
        return;
    }
    m_SelectedFile = row;
    FileRow& r = m_FileRows[size_t(row)];
    // Copied because ImportGpx ends in ListFolder, which rebuilds m_FileRows and invalidates the
    // reference r.
    const std::string name = r.name;
    if (IsWaypointFile(name)) {
        const int n = CountFileWaypoints(name);
        if (n > 0) {
            r.wpts = std::to_string(n);
            r.loaded = kYes;
            ShowFileWaypoints(name);
        } else {
            r.wpts = "??";
            r.loaded = kNo;
            // Emptied together, so that no row of the previously shown file can still be selected
            // or deleted under the new file's name.
            m_WaypointRows.clear();
            m_Shown.clear();
            m_ShownFile = name;
            m_SelectedWaypoints.clear();
        }
    } else if (IsMarkupFile(name)) {
        ImportGpx(name);
    } else if (IsTextList(name)) {
        ImportText(row);
    }
    UpdateButtons();
}

// Needs a valid row. On success that row takes the new file's name in place, without a relisting,
// and its "no" makes the button offer to load it. An error leaves the row unchanged.
void AllWaypointsForm::ImportText(int row) {
    const std::string name = m_FileRows[size_t(row)].name;
    const auto r = kvo::routes::ImportTextFile(m_Folder, name);
    if (!r.error.empty()) {
        Tell("\"" + name + "\" was not imported: " + r.error + ".", "Waypoint Import");
        return;
    }
    ShowFileWaypoints(r.new_name);
    FileRow& f = m_FileRows[size_t(row)];
    f.name = r.new_name;
    f.wpts = std::to_string(r.count);
    f.loaded = kNo;
    if (r.skipped > 0)
        Tell(StrPrintf("%i line(s) of \"%s\" could not be read and were left out; the Messages "
                       "panel lists them.",
                       r.skipped, name.c_str()),
             "Waypoint Import");
}

// Brings the waypoints into the session under a .wpt name but does not write that file here. The
// free name is found before the question, so a refusal or a failed read leaves both the session
// and the folder unchanged.
void AllWaypointsForm::ImportGpx(const std::string& name) {
    const std::string stem = CUtils::GetFileNamePart(name, 1);
    const std::string free = CUtils::MakeNextFileName(m_Folder, stem, ".wpt", 0);
    if (free.empty()) {
        Tell("No free waypoint file name is left for \"" + name + "\".",
             "Loading Wpts from XML file");
        return;
    }
    const std::string target = free + ".wpt";
    if (!Ask("Wpts will be loaded from XML file into KVO session\nWhen KVO exits they will be "
             "saved into KVO .WPT file\n\nContinue ?",
             "Loading Wpts from XML file"))
        return;
    // Read into a local list first: the session receives waypoints only after the whole import
    // reported success.
    std::vector<std::unique_ptr<CWaypoint>> read;
    const auto result = kvo::routes::ImportGpxFile(m_Folder + name, read);
    if (!result.loaded) {
        Tell("\"" + name + "\" could not be loaded: " + result.error, "Loading Wpts from XML file");
        return;
    }
    const int count = int(read.size());
    for (auto& wp : read) {
        // This assignment ties each waypoint to its future file; counts, display and unloading all
        // go by source_file.
        wp->source_file = target;
        wp->source_folder.clear();
        m_Waypoints.All().push_back(std::move(wp));
    }
    // The box tells where the XML file went only once it is there.
    const bool archived = kvo::routes::ArchiveCopy(m_Folder, name);
    // The original is removed only once its copy exists, so at least one of the two remains.
    if (archived) {
        std::error_code ec;
        fs::remove(m_Folder + name, ec);
    }
    Tell(StrPrintf("%i wpts loaded.\n\nThese will be saved to a KVO-format WPT file when KVO "
                   "exits.\n\n",
                   count) +
             (archived ? "The original XML file is now in the Archive folder."
                       : "No copy of the original XML file could be made in the Archive folder: "
                         "it stays where it is."),
         "Wpts loaded from XML file: " + name);
    // An empty name shows all loaded waypoints, the new ones among them. The folder is listed
    // again because the imported file may have left it.
    ShowFileWaypoints("");
    ListFolder();
}

// Loaded waypoints land in the same list the form shows. OnLoadUnload takes a result of 0 or less
// as nothing loaded.
int AllWaypointsForm::LoadWaypointFile(const std::string& folder, const std::string& name) {
    return CWaypointsAll(&m_Waypoints).LoadWaypointFile(folder, name);
}

// Writes the file first and changes the loaded waypoints only after that succeeded, so -1 means
// the session still holds them all. Otherwise returns the number written, which may be 0.
int AllWaypointsForm::UnloadWaypointFile(const std::string& folder, const std::string& name) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Tell("Waypoint Path Not Found:" + folder, "KVO");
        return -1;
    }
    std::vector<CWaypoint*> written;
    // Waypoints marked deleted are left out, and that is how a deletion in the dialog reaches the
    // file.
    for (const auto& wp : m_Waypoints.All())
        if (!wp->deleted && wp->source_file == name) written.push_back(wp.get());
    std::string error;
    const std::string path = CUtils::ResolveNoCase(folder, name);
    if (!kvo::routes::IsBelowFolder(path, folder) ||
        !kvo::routes::WriteWaypointFile(path, written, &error)) {
        Tell("\"" + name + "\" could not be written, its waypoints stay loaded: " + error, "KVO");
        return -1;
    }
    for (const auto& wp : m_Waypoints.All()) {
        if (wp->source_file != name) continue;
        // A marked waypoint stays loaded under the default file, although it was written to its
        // old file too. With 5 waypoints of which 2 are marked, the result is 5: 3 become deleted
        // and 2 move to the default file.
        if (!wp->deleted && wp->save_in_default) {
            wp->source_file = kDefaultFile;
            continue;
        }
        wp->deleted = 1;
        // Unloaded, a waypoint belongs to no file: the view's next save
        // must not write the file again without it.
        wp->source_file.clear();
    }
    return int(written.size());
}

// The direction follows the row's loaded text. The row reference stays usable because neither call
// rebuilds m_FileRows.
void AllWaypointsForm::OnLoadUnload() {
    if (m_SelectedFile < 0) return;
    FileRow& row = m_FileRows[size_t(m_SelectedFile)];
    const std::string name = row.name;
    if (row.loaded == kYes) {
        const int n = UnloadWaypointFile(m_Folder, name);
        // Only a negative count is a failure: a file whose waypoints were all deleted unloads with
        // 0. For a load, 0 leaves the row as it was.
        if (n < 0) return;
        row.wpts = std::to_string(n);
        row.loaded = kNo;
    } else {
        const int n = LoadWaypointFile(m_Folder, name);
        if (n <= 0) return;
        row.wpts = std::to_string(n);
        row.loaded = kYes;
    }
    ShowFileWaypoints(name);
    UpdateButtons();
}

// ------------------------------------------------------ loaded waypoints

void AllWaypointsForm::ShowFileWaypoints(const std::string& file) {
    m_WaypointRows.clear();
    m_Shown.clear();
    m_SelectedWaypoints.clear();
    m_ShownFile = file;
    const int style = g_NavTools.Coordinates;
    for (const auto& wp : m_Waypoints.All()) {
        if (wp->deleted || (!file.empty() && wp->source_file != file)) continue;
        m_Shown.push_back(wp.get());
        m_WaypointRows.push_back({wp->name, CUtils::FormatCoordinate(wp->lat, "lat", style, 4),
                                  CUtils::FormatCoordinate(wp->lon, "long", style, 4)});
    }
    // Comes before the caption is set below, because with a file selected UpdateButtons writes its
    // own caption, which would replace this one.
    UpdateButtons();
    if (file.empty()) {
        m_WaypointsCaption = "\nAll loaded Waypoints";
    } else {
        const size_t slash = file.find_last_of("/\\");
        const std::string shown = slash == std::string::npos ? file : file.substr(0, slash);
        m_WaypointsCaption = "Loaded Waypoints from file:\n\"" + shown + "\"";
    }
}

void AllWaypointsForm::OnShowAllWaypoints() {
    ShowFileWaypoints("");
    // Must precede ListFolder, which would otherwise restore the selection by name and, through
    // UpdateButtons, put the file's caption over the one for all waypoints.
    m_SelectedFile = -1;
    ListFolder();
}

CWaypoint* AllWaypointsForm::RowWaypoint(int row) const {
    return row >= 0 && row < int(m_Shown.size()) ? m_Shown[size_t(row)] : nullptr;
}

// Drops rows without a waypoint, so the other methods can dereference RowWaypoint for each
// selected row without a null test.
void AllWaypointsForm::SelectWaypoints(const std::set<int>& rows) {
    m_SelectedWaypoints.clear();
    for (int r : rows)
        if (RowWaypoint(r)) m_SelectedWaypoints.insert(r);
    int state = -1;
    for (int r : m_SelectedWaypoints) {
        const int v = RowWaypoint(r)->save_in_default ? 1 : 0;
        // The result is 0 for none marked, 1 for all and 2 for a mix. Flags 1, 1, 0 give 1, 1,
        // then 2, and 2 stays because no flag equals it. An empty selection leaves -1, which
        // becomes 0 below.
        state = state < 0 ? v : state == v ? state : 2;
    }
    m_SaveInDefault = state < 0 ? 0 : state;
    UpdateButtons();
}

void AllWaypointsForm::OnSaveInDefault(int state) {
    m_SaveInDefault = state;
    // Any state other than 0 marks the waypoints, the mixed state 2 included. Only the loaded
    // waypoints change here; no file is written.
    for (int r : m_SelectedWaypoints) RowWaypoint(r)->save_in_default = state ? 1 : 0;
}

void AllWaypointsForm::OnDeleteWaypoints() {
    if (m_SelectedWaypoints.empty()) return;
    // Marked only: the waypoint stays in the list but disappears from rows and counts, and from
    // its file when that is next written by an unload.
    for (int r : m_SelectedWaypoints) RowWaypoint(r)->deleted = 1;
    ShowFileWaypoints(m_ShownFile);
}

// Shows the file the waypoint belongs to now, which need not be the one shown before. Null leaves
// the view alone.
void AllWaypointsForm::AfterWaypointDialog(const CWaypoint* wp) {
    if (wp) ShowFileWaypoints(wp->source_file);
}

// ----------------------------------------------------------- save to file

AllWaypointsForm::SaveToFilePrompt AllWaypointsForm::SaveToFileQuestion() const {
    // Only prepares the question; the answer comes back through OnSaveToFile. The voyage name is
    // the suggested file name, and the check state can be 2 for a mixed selection.
    SaveToFilePrompt p;
    p.caption = "Waypoint Management";
    p.frame = "Waypoint File Name";
    p.prompt = StrPrintf("\n\t%i %s", int(m_SelectedWaypoints.size()),
                         "Waypoint(s) selected.\n\n\n\nEnter a file name");
    p.text = g_NavTools.Voyage;
    p.check = m_SaveInDefault;
    return p;
}

// Raises ASCII letters to upper case and cuts at the first character that is not allowed: "Trip
// 1/a" becomes "TRIP 1.WPT". A name that already contains ".WPT" gets no second one. If the very
// first character is not allowed, the result is empty and the caller rejects it.
std::string AllWaypointsForm::SaveToFileName(const std::string& typed) {
    static const std::string kAllowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ._ !~$()-0123456789";
    std::string upper = typed;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    const size_t end = upper.find_first_not_of(kAllowed);
    std::string name = upper.substr(0, end);
    if (name.empty()) return name;
    if (name.find(".WPT") == std::string::npos) name += ".WPT";
    return name;
}

// Checks the name, asks, reads an existing target and only then writes. Each step that fails
// returns before the file is touched. The selected waypoints keep their source_file, so they still
// belong to the file they came from.
void AllWaypointsForm::OnSaveToFile(const std::string& typed, int check) {
    const int selected = int(m_SelectedWaypoints.size());
    if (typed.empty()) {
        Tell("No filename. Nothing done.", "KVO Message");
        return;
    }
    const std::string name = SaveToFileName(typed);
    // A name of dots alone would be the folder itself or its parent.
    if (name.empty() || name.find_first_not_of('.') == std::string::npos ||
        kvo::routes::SafeFileName(name) != name) {
        Tell("Filename not valid, please re-try.", "KVO Message");
        return;
    }
    const std::string target = m_Folder + name;
    std::error_code ec;
    const bool exists = fs::exists(target, ec);
    if (!Ask(StrPrintf("%i %s:\n\n", selected,
                       exists ? "waypoints to Add to file" : "waypoints to Save to new file") +
                 "\"" + target + "\"",
             "Save Waypoint(s)"))
        return;
    // Owns the records read from the existing file. The write list holds plain pointers to them,
    // so this must live until the write is done.
    std::vector<std::unique_ptr<CWaypoint>> kept;
    if (exists) {
        // The file's records are written again in the current layout with
        // the new ones after them (an older layout is archived first).
        const auto read = kvo::routes::ReadWaypointFile(target, kept);
        if (!read.opened) {
            Tell("\"" + target + "\" cannot be read: " + read.error + "\nNothing was saved.",
                 "KVO Message");
            return;
        }
    }
    std::vector<CWaypoint*> out;
    for (auto& wp : kept) out.push_back(wp.get());
    for (int r : m_SelectedWaypoints) out.push_back(RowWaypoint(r));
    std::string error;
    if (!kvo::routes::WriteWaypointFile(target, out, &error)) {
        Tell("\"" + target + "\" could not be written: " + error, "KVO Message");
        return;
    }
    // A failed write has returned already, so the marks change only when the file was saved.
    for (int r : m_SelectedWaypoints) RowWaypoint(r)->save_in_default = check ? 1 : 0;
    ListFolder();
}

// ---------------------------------------------------------------- exports

void AllWaypointsForm::OnExport(int kind) {
    const std::string file = GetSelectedFileName();
    if (file.empty()) {
        Tell("Please select a file from the blue list", "No file to Export");
        return;
    }
    // Fixed before the question and handed on to the export, so the path the user agrees to is the
    // one written.
    const std::string output = kvo::routes::ExportOutputName(m_Folder, file, kind);
    if (output.empty()) return;
    const std::string path = m_Folder + output;
    std::string text, caption;
    if (kind == 1) {
        caption = "Export Waypoint file to Text list";
        // The sample coordinate is formatted with the current style, the same one passed to the
        // export, so the user sees the real output format.
        text = "Waypoints in file : \"" + file + "\"\nwill be exported to file:\n\"" + path +
               "\"\n\nLat/Lng will be in this example format: " +
               CUtils::FormatCoordinate(55.5083, "lat", g_NavTools.Coordinates, 4) +
               "\nTo export using a different format, close this AllWaypoints form,\ndisplay "
               "page 3 of the Ship's Form [F9] and select the lat/lng style\nthat you wish to "
               "use.\n\nContinue ...";
    } else {
        caption = "Export Waypoint file to XML (GPX format)";
        text = "Waypoints in file : \n\"" + file + "\"\n\n\nwill be exported to file:\n\"" + path +
               "\"\n\n";
    }
    if (!Ask(text, caption)) return;
    const auto r =
        kvo::routes::ExportWaypointFile(m_Folder, file, kind, output, g_NavTools.Coordinates);
    if (!r.error.empty()) {
        Tell("Nothing was exported: " + r.error, caption);
        return;
    }
    // A count of 0 without an error ends silently, and the folder is not listed again.
    if (r.count > 0) {
        Tell(StrPrintf("%i waypoints have been exported to file:\n\n %s", r.count, path.c_str()),
             "Wpt Export Successful");
        ListFolder();
    }
}

// ---------------------------------------------------------------- buttons

void AllWaypointsForm::UpdateButtons() {
    // Without a selected file the caption is left as ShowFileWaypoints set it. Callers that need a
    // different caption must set it after this call.
    if (m_SelectedFile >= 0)
        m_WaypointsCaption =
            "Loaded Waypoints from file:\n " + QuotedShortName(GetSelectedFileName());
    m_GpsSaveEnabled = !m_GpsRows.empty();
}

// Maps a control id to its enabled state and text, computed from the current selections. An empty
// text means no caption is chosen here, and ids not listed are enabled.
ButtonState AllWaypointsForm::Button(int id) const {
    const size_t s = m_SelectedWaypoints.size();
    const bool f = m_SelectedFile >= 0;
    switch (id) {
        case 1308:
            return {m_LeftSlotEnabled, ""};
        case 1309:
            return {m_RightSlotEnabled, ""};
        case 1315:
            return {f, ""};
        case 1314:
            return {m_SelectedCardRow >= 0, ""};
        case 1323: {
            if (!f) return {false, "Nothing selected"};
            const FileRow& row = m_FileRows[size_t(m_SelectedFile)];
            // Only "yes" offers "Unload"; "no", "---", "gpx" and the other words all give "Load",
            // for example "Load 'trip.wpt'".
            return {true, (row.loaded == kYes ? "Unload" : "Load") + QuotedShortName(row.name)};
        }
        case 32784:
        case 32785:
            // Compared in lower case, so "a.Wpt" enables these buttons too, although
            // IsWaypointFile does not accept it. Without a selection the name is empty and they
            // stay disabled.
            return {kvo::routes::ToLower(GetSelectedFileName()).find(".wpt") != std::string::npos,
                    ""};
        case 1318:
            return {s > 0, s == 0   ? "Nothing selected"
                           : s == 1 ? "Delete Waypoint"
                                    : "Delete Waypoints"};
        case 1319:
        case 1326:
            return {s > 0, ""};
        case 1312:
            // Either selected waypoints or a selected file is enough here, unlike the neighbouring
            // buttons, which need one particular kind of selection.
            return {s > 0 || f, ""};
        case 1313:
            return {m_GpsSaveEnabled, ""};
        case 1334:
            return {true, m_CaptureCaption};
        default:
            return {true, ""};
    }
}

void AllWaypointsForm::Tell(const std::string& text, const std::string& caption) const {
    // An installed handler takes the message; otherwise it goes to the general user prompt.
    if (m_Tell)
        m_Tell(text, caption);
    else
        AskUser(text, caption);
}

bool AllWaypointsForm::Ask(const std::string& text, const std::string& caption) const {
    // Without a handler the answer is no, so the GPX import, save and export, which all ask first,
    // do nothing.
    return m_AskYesNo ? m_AskYesNo(text, caption) : false;
}
