// Building the tree of loaded GRIB messages from the inbox folder, and
// checking its messages for display.

#include "kvo/weather/grib_files_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/weather/grib_overlay.h"
#include "kvo/weather/grib_selection.h"

namespace fs = std::filesystem;

namespace {

// Loads GRIB files into a tree of two roots, CURRENT and PAST, with groups of equal area and issue
// below them and one item per message. Beside the tree runs m_Items, a table of item handles in
// slots 1 to m_ItemCount; CGrib::Draw reads both through the pointers Attach hands out, so each
// change must keep them in step. BuildTree fills them and RemoveMessageItem closes gaps.
// ToggleTreeItem checks a message only once it decodes.
constexpr const char* kAppTitle = "KVO";
constexpr int kFileNotFound = 35504;  // "File Not Found"

// A file shorter than four bytes fails the read and counts as not GRIB. ReadFileIntoTree passes
// over such files without a message.
bool StartsWithGrib(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    if (!in || !in.read(head, 4)) return false;
    return head[0] == 'G' && head[1] == 'R' && head[2] == 'I' && head[3] == 'B';
}

// The letter carries the sign, as GroupText prints absolute values; 0 counts as north, and in
// LonLetter as east.
char LatLetter(double lat) {
    return lat < 0 ? 'S' : 'N';
}
char LonLetter(double lon) {
    return lon < 0 ? 'W' : 'E';
}

// A wind or current component whose values its partner already unpacked
// needs no decoding of its own: only the first component is drawn.
bool NeedsDecode(const GribMessage& r) {
    if (!r.m_Cells.empty()) return false;
    const bool second = r.m_Parameter == 34 || r.m_Parameter == 50;
    return !(second && r.m_FirstValues && r.m_SecondValues);
}

// True means the message is ready to show, also when there was nothing to do. Forgetting the
// earlier failure first lets Draw try the message again and report it again.
bool Decode(GribTreeItem item, GribMessage& record) {
    if (!NeedsDecode(record)) return true;
    ForgetGribDecodeFailure(record);
    return GribDecodeMessage(item, record) == 1;
}

// The higher value comes first: latitudes -10 to -50 and longitudes 140 to 170 read "Lat 10S 50S
// Lng 170E 140E".
std::string GroupText(const GribMessage& r) {
    const double latHigh = std::max(r.m_FirstLat, r.m_LastLat);
    const double latLow = std::min(r.m_FirstLat, r.m_LastLat);
    const double lonHigh = std::max(r.m_FirstLon, r.m_LastLon);
    const double lonLow = std::min(r.m_FirstLon, r.m_LastLon);
    return StrPrintf("%s: Lat %02.0f%c %02.0f%c  Lng %03.0f%c %03.0f%c | %s: %s", "Bounds",
                     std::abs(latHigh), LatLetter(latHigh), std::abs(latLow), LatLetter(latLow),
                     std::abs(lonHigh), LonLetter(lonHigh), std::abs(lonLow), LonLetter(lonLow),
                     "Issue Date", FormatGribIssueText(r.m_RefTime).c_str());
}

}  // namespace

GribFilesForm::GribFilesForm() : m_Now([] { return CUtcClock::Now(); }) {}

// Lets go only if g_Grib still points at this form's tree, so another form attached in the
// meantime keeps its link. Draw returns at once when the tree pointer is null.
GribFilesForm::~GribFilesForm() {
    // The data object must not keep pointing at a table that is gone.
    if (g_Grib.m_Tree == &m_Tree) {
        g_Grib.m_Tree = nullptr;
        g_Grib.m_Items = nullptr;
        g_Grib.m_ItemCount = nullptr;
        g_Grib.m_Tables = nullptr;
    }
}

// The grib object only borrows these members: the form must outlive the link, and the storage of
// m_Items must not move while it lasts.
void GribFilesForm::Attach(CGrib& grib) {
    grib.m_Tree = &m_Tree;
    grib.m_Items = m_Items.data();
    grib.m_ItemCount = &m_ItemCount;
    grib.m_Tables = &m_Tables;
}

// Looks through the messages, not the groups, and returns the parent of the first one that
// matches. A group without messages is therefore not found, and 0 tells the caller to make a new
// one.
GribTreeItem GribFilesForm::FindGroup(const GribMessage& record) const {
    for (int slot = 1; slot <= m_ItemCount; ++slot) {
        const GribMessage* other = m_Tree.Record(m_Items[static_cast<size_t>(slot)]);
        if (other && IsSameGribAreaAndIssue(*other, record))
            return m_Tree.Parent(m_Items[static_cast<size_t>(slot)]);
    }
    return 0;
}

// Returns false only when the tree refuses an item. A full table returns true with `full` set, so
// BuildTree stops without a second error box.
bool GribFilesForm::ReadFileIntoTree(const std::string& folder, const std::string& name,
                                     GribTreeItem currentRoot, GribTreeItem pastRoot, bool& full) {
    const std::string path = folder + name;
    if (!StartsWithGrib(path)) return true;
    // Three hours apply without settings; a setting that does not start with a number gives 0
    // through atoi.
    const int hours = m_Settings ? std::atoi(m_Settings->m_HoursForCurrent.c_str()) : 3;
    int64_t position = 0;
    // One file can hold many messages. The position is carried from one read to the next, and the
    // first read that fails ends the file.
    while (true) {
        GribMessage record;
        if (!GribReadFile(record, path, position)) break;
        std::unique_ptr<GribMessage> copy = CopyGribMessage(record);
        // Keep the message's own bytes only, not the whole read buffer.
        if (copy->m_Header && copy->m_Header->m_MessageLength < copy->m_Header->m_Buffer.size()) {
            copy->m_Header->m_Buffer.resize(copy->m_Header->m_MessageLength);
            // resize alone would leave the large allocation in place; shrink_to_fit asks for it to
            // be given back.
            copy->m_Header->m_Buffer.shrink_to_fit();
        }
        const GribTreeItem root = IsGribForecastCurrent(hours, m_Now()) ? currentRoot : pastRoot;
        GribTreeItem group = FindGroup(*copy);
        // The root matters only for a new group. A message that matches an existing group joins
        // it, whichever root that group is under.
        if (!group) group = m_Tree.Insert(root, GroupText(*copy));
        const GribParameterEntry& parameter = m_Tables.Parameter(copy->m_Parameter);
        const std::string text =
            StrPrintf("[F'cast %03ihrs %s] %0.1f°x%0.1f° %s (%s)  [%s]", copy->m_ForecastHours,
                      FormatGribValidText(nullptr).c_str(), copy->m_Di, copy->m_Dj,
                      parameter.m_Name.c_str(), parameter.m_Units.c_str(), name.c_str());
        // Slots start at 1, so the highest one used is kMaxItems. The message just read is
        // dropped.
        if (m_ItemCount >= kMaxItems) {
            AskUser("Too many files in '..\\GRIBS\\Inbox' folder", "GRIB Problem");
            full = true;
            return true;
        }
        const GribTreeItem item = m_Tree.Insert(group, text);
        if (!item) return false;
        ++m_ItemCount;
        m_Items[static_cast<size_t>(m_ItemCount)] = item;
        // Must come before the move in the next step, which leaves `copy` null.
        copy->m_TreeItem = item;
        m_Tree.SetRecord(item, std::move(copy));
    }
    return true;
}

// Reads a whole folder, or adds one file when `single` is set. Returns the number of messages now
// in the table, earlier ones included, or 0 when the path does not exist.
int GribFilesForm::BuildTree(const std::string& path, int single) {
    m_Busy = true;
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) {
        AskUser(single ? "GRIB " + ResString(kFileNotFound) : "Path to GRIB files not found",
                kAppTitle);
        m_Busy = false;
        return 0;
    }
    std::string folder;
    if (single) {
        folder = CUtils::GetFolder(path);
    } else {
        folder = path + "/";
        // Doubled slashes are cut to one: "INBOX/" became "INBOX//" above and ends as "INBOX/"
        // again.
        for (size_t at; (at = folder.find("//")) != std::string::npos;) folder.erase(at, 1);
    }
    if (!single || m_FirstBuild) {
        ClearTree();
        // Only after ClearTree, which uses the old count to find the slots it has to empty.
        m_ItemCount = 0;
        m_FirstBuild = false;
    }
    GribTreeItem currentRoot = 0, pastRoot = 0;
    const std::vector<GribTreeItem> roots = m_Tree.Roots();
    // Relies on CURRENT having been inserted before PAST, as the other branch does.
    if (single && roots.size() >= 2) {
        currentRoot = roots[0];
        pastRoot = roots[1];
    } else {
        currentRoot = m_Tree.Insert(0, "CURRENT");
        pastRoot = m_Tree.Insert(0, "PAST");
    }

    // The files in name order, as the platform's folder listing gives them.
    std::vector<std::string> names;
    if (single) {
        names.push_back(CUtils::GetFileNamePart(path, 0));
    } else {
        for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
            if (!e.is_directory(ec)) names.push_back(e.path().filename().string());
        // directory_iterator promises no order. The comparison is by character code, so "B.grb"
        // comes before "a.grb".
        std::sort(names.begin(), names.end());
    }
    std::string reading;
    // The try is around the whole loop: an exception ends the loading, while messages already
    // added stay. `reading` is declared outside so that the handler can name the file.
    try {
        bool full = false;
        for (const std::string& name : names) {
            if (full) break;
            reading = name;
            if (!ReadFileIntoTree(folder, name, currentRoot, pastRoot, full)) {
                AskUser(StrPrintf("Can't add file '%s' to KVO GRIB Tree list", name.c_str()),
                        "Error");
                break;
            }
        }
    } catch (const std::exception& e) {
        KvoTrace("GribFilesForm::BuildTree: %s: %s", reading.c_str(), e.what());
        AskUser(StrPrintf("Can't add file '%s' to KVO GRIB Tree list", reading.c_str()), "Error");
    }
    m_Busy = false;
    return m_ItemCount;
}

// The default folder is filled in once and then kept; a folder set beforehand is respected.
int GribFilesForm::RefreshTreeFromFolder() {
    if (m_InboxFolder.empty()) m_InboxFolder = CUtils::DataRootFile("GRIBS/INBOX/");
    return BuildTree(m_InboxFolder, 0);
}

void GribFilesForm::ToggleTreeItem(GribTreeItem item) {
    if (!m_Tree.Exists(item)) return;
    if (GribMessage* record = m_Tree.Record(item)) {
        const bool checked = m_Tree.IsChecked(item);
        // The second wind component follows its first.
        if (checked && record->m_Parameter == 34) return;
        // Decoding comes before the check mark, so a message that fails stays unchecked.
        // Unchecking needs no decoding.
        if (!checked && !Decode(item, *record)) return;
        m_Tree.SetChecked(item, !checked);
        return;
    }
    GribTreeItem leaf = item;
    // Follows first children down to a message, whose parent is the group. A root thus stands for
    // its first group; an empty root has no parent and ends at the return below.
    for (std::vector<GribTreeItem> c; !(c = m_Tree.Children(leaf)).empty();) leaf = c.front();
    const GribTreeItem group = m_Tree.Parent(leaf);
    if (!group) return;
    m_Tree.SetChecked(group, true);
    const std::vector<GribTreeItem> messages = m_Tree.Children(group);
    // Decided before the loop changes anything. With three of five messages checked, the other two
    // get checked; only when all five are does the toggle clear them.
    const bool all = std::all_of(messages.begin(), messages.end(),
                                 [&](GribTreeItem m) { return m_Tree.IsChecked(m); });
    for (GribTreeItem m : messages) {
        GribMessage* record = m_Tree.Record(m);
        if (all) {
            m_Tree.SetChecked(m, false);
        } else if (record && !m_Tree.IsChecked(m) && Decode(m, *record)) {
            m_Tree.SetChecked(m, true);
        }
    }
    m_Tree.Expand(group);
}

int GribFilesForm::RemoveMessageItem(int slot, std::unique_ptr<GribMessage>* record) {
    if (slot < 1 || slot > m_ItemCount) return 0;
    const GribTreeItem item = m_Items[static_cast<size_t>(slot)];
    // Delete destroys whatever record the item still holds, so it is taken out first. If the
    // caller passes no place for it, it is freed on return.
    std::unique_ptr<GribMessage> taken = m_Tree.TakeRecord(item);
    if (!m_Tree.Delete(item)) return 0;
    if (record) *record = std::move(taken);
    // Closes the gap: removing slot 3 of 5 moves 4 to 3 and 5 to 4, empties slot 5 and leaves a
    // count of 4. Slot numbers noted earlier above the removed one are then off by one.
    for (int s = slot; s < m_ItemCount; ++s)
        m_Items[static_cast<size_t>(s)] = m_Items[static_cast<size_t>(s + 1)];
    m_Items[static_cast<size_t>(m_ItemCount)] = 0;
    --m_ItemCount;
    return 1;
}

// Empties the slots but leaves m_ItemCount as it is; BuildTree sets it to 0 afterwards. The
// selection is dropped because its handle no longer names an item.
void GribFilesForm::ClearTree() {
    for (int slot = 1; slot <= m_ItemCount; ++slot) {
        std::unique_ptr<GribMessage> record = m_Tree.TakeRecord(m_Items[static_cast<size_t>(slot)]);
        FreeGribMessage(record);
        m_Items[static_cast<size_t>(slot)] = 0;
    }
    m_Tree.Clear();
    m_Selected = 0;
}

void GribFilesForm::FreeGribMessage(std::unique_ptr<GribMessage>& record) {
    // The value arrays and the message bytes are shared by reference count:
    // a pair's arrays are freed with the second of its two records.
    record.reset();
}

// Nothing is touched unless the user agrees. The selection lists are emptied before the folder is
// read again.
void GribFilesForm::OnRefreshTree() {
    if (!AskUser("Any loaded GRIB messages will be unloaded" + std::string(".\n\n") +
                     "Do you wish to continue" + "?",
                 "Refresh GRIB messages", UserPrompt::kOkCancel))
        return;
    ClearGribLists();
    RefreshTreeFromFolder();
}

// The four actions are switched on when a message is selected; selecting a root or group leaves
// them as they were.
void GribFilesForm::OnTreeSelChanged(GribTreeItem item) {
    m_Selected = item;
    if (m_Tree.Record(item))
        m_InfoEnabled = m_RenameEnabled = m_ArchiveEnabled = m_DeleteEnabled = true;
}

void GribFilesForm::OnDblClkTree() {
    if (m_Selected) ToggleTreeItem(m_Selected);
}
