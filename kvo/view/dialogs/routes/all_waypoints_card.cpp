// The All Waypoints dialog's user-card side. Every operation builds its own
// card object and lets it go, so nothing of a card stays open between them.
// A copy to disk reads the whole card file first and writes its targets only
// then, each through a temporary file, so a card file that cannot be read to
// its end leaves no target; names taken from card entries are reduced to
// safe file names and every target is checked to lie in its folder.

#include <filesystem>
#include <memory>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/text_as_utf8.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/gpx_file.h"
#include "kvo/routes/route.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_file.h"
#include "kvo/usercard/user_card_io.h"
#include "kvo/usercard/user_card_tracks.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/routes/all_waypoints_form.h"
#include "kvo/view/dialogs/routes/user_card_form.h"
#include "kvo/weather/pasttrack/past_track.h"

namespace fs = std::filesystem;
using Target = CDlgUserCardForm::Target;

namespace {

// A slot number indexes this table everywhere: 1 and 2 are the left and right slot, 3 and 4 the MM
// place on the same side, 0 is no slot. Both callers build a caption from it only after a present
// slot was found, so the empty entry is not shown.
const char* const kSlotNames[] = {"", "Left Slot", "Right Slot", "Left MM Slot", "Right MM Slot"};
const char kNoCard[] = "No UserCard found";
const char kSaveCaption[] = "Error Saving File to UserCard";
const char kTag[] = "kVo.3";

// Only the kind column of the card list comes from here. A type outside 1 to 8 gives an empty text
// and its row is still listed.
std::string KindText(int kind) {
    switch (kind) {
        case 1:
        case 2:
        case 3:
        case 5:
        case 6:
        case 7:
            return "MARK";
        case 4:
            return "ROUTE";
        case 8:
            return "TRACK";
        default:
            return "";
    }
}

// A folder of the data root the copies go to, made when missing; empty
// without a data root.
std::string CopyFolder(const char* name) {
    std::string folder = CUtils::DataRootFile(name);
    if (folder.empty()) return {};
    // The error code keeps a failure from throwing. Its value is not looked at: the directory test
    // after it decides, so a folder that was already there and one just made count the same.
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return {};
    // Callers join folder, name and extension directly, so the result must end in a slash.
    return folder.back() == '/' ? folder : folder + "/";
}

// The base of a disk name from a card entry, whose bytes are outside data.
std::string DiskBase(const std::string& entry) {
    // An entry with no usable character would give an empty base, hence the fixed fallback: "no
    // name" must stay the sign that no free file name was left.
    const std::string base = kvo::routes::SafeFileName(TextAsUtf8(entry));
    return base.empty() ? "NONAME" : base;
}

// The records of a mark file in order; a break (a mark without a position)
// ends a route.
struct MarkRecord {
    MERStructure mark;
    bool route_end;
};

// Returns FS_OK only when the card reported the end of the records. A caller that gets anything
// else must drop what was collected, because the list is then incomplete.
int ReadMarks(CUserCardIO& card, std::vector<MarkRecord>& records) {
    for (;;) {
        // Value-initialised on each pass, so nothing of the previous mark can show through in a
        // record that LoadMark fills only in part.
        MarkRecord r{};
        const FsResult result = card.LoadMark(r.mark);
        if (result == CS_R_NO_MORE) return FS_OK;
        // A missing position is not an error here but a route break. An unexpected result that is
        // not negative becomes CS_E_END, so the caller gets an error code and not a stray status.
        if (result != FS_OK && result != CS_R_NO_POSITION) return result < 0 ? result : CS_E_END;
        r.route_end = result == CS_R_NO_POSITION;
        records.push_back(r);
    }
}

// One disk file a copy makes: its name without folder and extension, and
// its text.
struct DiskFile {
    std::string name, text;
};

}  // namespace

// ------------------------------------------------------------ the places

void AllWaypointsForm::ProbeCards(CUserCardIO& card, bool present[5]) {
    // The array is indexed by slot number, and entry 0 stays false so that a search never picks
    // "no slot". ListSlot calls SelectSlot after this probe and before it reads files, because
    // probing the places can leave another device current.
    present[0] = false;
    present[1] = card.IsCardInA();
    present[2] = card.IsCardInB();
    present[3] = card.ChangeToTrx(17);
    present[4] = card.ChangeToTrx(18);
    m_LeftSlotEnabled = present[1] || present[3];
    m_RightSlotEnabled = present[2] || present[4];
}

// Forgetting the last slot button makes the next press start with the MM place again, whatever was
// listed before.
void AllWaypointsForm::ListUserCard(int request) {
    m_LastSlotButton = 0;
    ListSlot(request, true);
}

void AllWaypointsForm::ListCardAgain() {
    // The card just written, even where a TRX place on its side would come first.
    m_LastSlotButton = 0;
    // With the flag false, slot 1 resolves to 1 even if place 3 is present; with it true, slot 3
    // resolves to 3. So the list returns to the place that was written, as long as its card is
    // still there.
    ListSlot(card_slot, card_slot == 3 || card_slot == 4);
}

// Repeated presses alternate between the two places of a side. With cards in 1 and 3, the first
// left press lists 3; the second finds the same button and slot 3 listed, so it lists 1; the third
// finds slot 1 listed and goes back to 3.
void AllWaypointsForm::OnSlotButton(int side) {
    const int trx = side == 1 ? 3 : 4;
    const bool again = m_LastSlotButton == side && m_ListedSlot == trx;
    ListSlot(side, !again);
    m_LastSlotButton = side;
}

// Chooses a place from the request and what is present, then fills the card rows. A row keeps the
// raw entry name and type beside the displayed texts, since the copies open the card file by
// those.
void AllWaypointsForm::ListSlot(int request, bool trxFirst) {
    CUserCardIO card([this](const std::string& t, const std::string& c) { Tell(t, c); });
    bool present[5];
    ProbeCards(card, present);
    // Cleared before any return, so that neither a missing card nor a failed SelectSlot leaves
    // rows of an earlier card that could still be selected.
    m_CardRows.clear();
    m_SelectedCardRow = -1;
    m_ListedSlot = -1;
    if (!present[1] && !present[2] && !present[3] && !present[4]) {
        m_SlotCaption = kNoCard;
        card_slot = request;
        return;
    }
    int slot = 0;
    const bool left = request == 1 || request == 3, right = request == 2 || request == 4;
    // With both left places present, request 1 gives 3 when trxFirst is set and 1 otherwise. With
    // just one of them present, that one is taken whatever the flag says.
    if (left) slot = present[3] && (trxFirst || !present[1]) ? 3 : present[1] ? 1 : 0;
    if (right) slot = present[4] && (trxFirst || !present[2]) ? 4 : present[2] ? 2 : 0;
    // Reached with slot 0 for request 0 or when the requested side is empty; the first present
    // place in this order wins. Request 2 with a card only in place 3 gives 3. As some place is
    // present here, slot is not 0 afterwards.
    for (int s : {1, 3, 2, 4})
        if (slot == 0 && present[s]) slot = s;
    m_SlotCaption = std::string("[") + kSlotNames[slot] + "]";
    // Set before SelectSlot, whereas m_ListedSlot follows only on success. After a failure the two
    // differ, which makes OnUserCardSource list the card again.
    card_slot = slot;
    if (!card.SelectSlot(slot)) return;
    m_ListedSlot = slot;
    // A directory that cannot be read to its end lists what it gave.
    for (const CUserCardIO::CardEntry& e : card.ListFiles())
        m_CardRows.push_back({CUserCardIO::ListedName(e.name, e.type), KindText(e.type),
                              std::to_string(e.type), e.name, e.type});
}

void AllWaypointsForm::OnUserCardSource() {
    m_CardSourceShown = true;
    CUserCardIO card([this](const std::string& t, const std::string& c) { Tell(t, c); });
    bool present[5];
    ProbeCards(card, present);
    int slot = 0;
    // There is no early exit, so the highest present number wins: cards in 1 and 4 give 4, where
    // the fallback in ListSlot would give 1.
    for (int s = 1; s <= 4; ++s)
        if (present[s]) slot = s;
    if (slot == 0) {
        card_slot = 0;
        m_SlotCaption = kNoCard;
        return;
    }
    // The list must be of the slot the copies use.
    if (slot != m_ListedSlot) {
        // ListSlot resolves this request to the same slot, because no higher-numbered place is
        // present that could come before it.
        ListUserCard(slot);
        return;
    }
    card_slot = slot;
    m_SlotCaption = std::string("[") + kSlotNames[slot] + "]";
}

// Any row out of range becomes -1, the value that OnCopyCardFile and the card copy button take as
// no selection.
void AllWaypointsForm::SelectCardRow(int row) {
    m_SelectedCardRow = row >= 0 && row < int(m_CardRows.size()) ? row : -1;
    UpdateButtons();
}

// ------------------------------------------------------ file onto the card

void AllWaypointsForm::OnCopyFileToCard() {
    const std::string file = GetSelectedFileName();
    const std::string path = m_Folder + file;
    if (card_slot == 0) {
        Tell(std::string("No Orvane UserCard found.\n\nInsert UserCard and try again") + " ...",
             kSaveCaption);
        return;
    }
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(path, ec)) {
        Tell(std::string("Select a Waypoint Filename,\nand try again") + " ...", kSaveCaption);
        return;
    }
    std::vector<std::unique_ptr<CWaypoint>> waypoints;
    // The file is read before the card is opened for writing, so a file that cannot be opened
    // leaves the card's contents as they were.
    if (!kvo::routes::ReadWaypointFile(path, waypoints).opened) {
        ListCardAgain();
        return;
    }
    CUserCardIO card([this](const std::string& t, const std::string& c) { Tell(t, c); });
    // The card keeps 8 characters of a name: none go to ".wpt".
    if (!card.SelectSlot(card_slot) ||
        !card.OpenWrite(CUtils::GetFileNamePart(file, 1), CUserCardIO::kWaypointType) ||
        !card.WriteHeader())
        return;
    int saved = 0;
    bool failed = false;
    for (const auto& wp : waypoints) {
        if (!card.WaypointToCard(*wp)) {
            failed = true;
            break;
        }
        ++saved;
    }
    if (failed) {
        // A card that filled up keeps no part of the file.
        card.DiscardWrite();
    } else {
        // CloseWrite can still fail, so success is reported only after its result is known.
        failed = !card.CloseWrite();
    }
    if (failed) {
        Tell(StrPrintf("'%s'\n\n%s.\n\n%i %s.", file.c_str(),
                       "An error occurred while saving file to UserCard", saved, "Waypoints Saved"),
             kSaveCaption);
        return;
    }
    if (saved > 0)
        Tell(StrPrintf("%s: ", "Waypoint file") + "\"" + file + "\"" + "  " +
                 StrPrintf("\n\n\t%i %s.", saved, "Waypoints Saved"),
             "KVO Waypoints Saved to UserCard");
    ListCardAgain();
}

// ------------------------------------------------------- card file to disk

void AllWaypointsForm::OnCopyCardFile() {
    if (m_SelectedCardRow < 0) return;
    // Taken by value, because any relisting clears m_CardRows and would leave a reference
    // dangling.
    const CardRow row = m_CardRows[size_t(m_SelectedCardRow)];
    CUserCardIO card([this](const std::string& t, const std::string& c) { Tell(t, c); });
    if (!card.SelectSlot(card_slot)) return;
    CDlgUserCardForm dialog(card, row.name, row.number);
    const int result =
        m_RunUserCardDialog ? m_RunUserCardDialog(dialog) : int(kvo::view::kResultCancel);
    // Relies on the order of the Target values: a new target must lie between these two or it is
    // ignored like a cancel.
    if (result < Target::kWaypointXml || result > Target::kTrack) return;
    // The dialog's presence tests moved the card's current device.
    if (!card.SelectSlot(card_slot)) return;
    if (result == Target::kOtherUserCard) {
        if (card.CopyToOtherSlot(row.entry, row.number) == FS_OK) ListUserCard(0);
        return;
    }
    CopyRecords(card, row, result);
    ListFolder();
}

// Works in three stages: find a free name, read the whole card file into memory, then convert and
// write. Returns the number of converted records, or for a backup what BackupToDisk returned.
// Errors give 0, and so does the past track, which makes no file.
int AllWaypointsForm::CopyRecords(CUserCardIO& card, const CardRow& row, int target) {
    const char* folderName = target == Target::kRouteFile  ? "Routes"
                             : target == Target::kTextFile ? "LogFiles"
                             : target == Target::kBackup   ? "UserCard"
                                                           : "Waypoints";
    // A backup carries the card type as a three-digit extension, so type 8 becomes ".008".
    const std::string ext = target == Target::kRouteFile     ? ".rte"
                            : target == Target::kTextFile    ? ".txt"
                            : target == Target::kBackup      ? StrPrintf(".%03i", row.number)
                            : target == Target::kWaypointXml ? ".gpx"
                                                             : ".wpt";
    const std::string folder = target == Target::kTrack ? "" : CopyFolder(folderName);
    std::string name;
    if (target != Target::kTrack) {
        // The name comes back without its extension. A folder that could not be made also leaves
        // it empty and ends in the same message.
        name = folder.empty() ? "" : CUtils::MakeNextFileName(folder, DiskBase(row.entry), ext, 0);
        if (name.empty()) {
            Tell("No free file name is left for \"" + row.name + "\" in the " + folderName +
                     " folder: nothing was copied.",
                 "Error using ORVANE UserCard");
            return 0;
        }
    }
    // A backup goes by entry and type straight to BackupToDisk, without the conversion of records
    // below.
    if (target == Target::kBackup) {
        const std::string path = folder + name + ext;
        if (!kvo::routes::IsBelowFolder(path, folder)) return 0;
        return int(card.BackupToDisk(row.entry, path, row.number));
    }
    const int16_t h = card.OpenRead(row.entry, row.number);
    if (h < 0) {
        card.ShowCardError(h);
        return 0;
    }
    if (card.LoadStart() != FS_OK) return 0;
    const bool track = card.GetFamily() == CUserCardIO::kTrackFamily;
    std::vector<TrackStructure> points;
    std::vector<MarkRecord> marks;
    // Only one of the two lists is filled and the other stays empty, which is why later code can
    // loop over both without asking for the family again.
    const int read = track ? kvo::usercard::ReadTrackPoints(card, points) : ReadMarks(card, marks);
    // Closed before the result is examined, so a failed read does not leave the card file open.
    card.CloseRead();
    if (read != FS_OK) {
        card.ShowCardError(read);
        return 0;
    }

    if (target == Target::kTrack) {
        // Into the past track; no file, no count.
        if (!m_PastTrack) return 0;
        for (const TrackStructure& p : points)
            CUserCardIO::TrackToPastTrackPoint(p, m_PastTrack->AddPastTrackPoint());
        for (const MarkRecord& m : marks)
            if (!m.route_end)
                CUserCardIO::MarkToPastTrackPoint(m.mark, m_PastTrack->AddPastTrackPoint());
        return 0;
    }

    int count = 0;
    std::vector<DiskFile> files;
    std::vector<std::unique_ptr<CWaypoint>> waypoints;
    if (target == Target::kRouteFile) {
        auto route = std::make_unique<CRoute>();
        DiskFile file{name, ""};
        // Points the route at the mark just appended, since TurnMarkToText works on the current
        // mark. The captures are references, so the lambda follows route and file when a break
        // replaces them.
        auto addMark = [&] {
            route->m_pCurrentMark = route->GetLastTurnMark();
            file.text += route->TurnMarkToText(kTag);
            ++count;
        };
        if (track) {
            // A track has no breaks and becomes a single route. Its name is set before ToText is
            // called, so the header text can carry it.
            kvo::usercard::TrackPointsToRoute(points, *route);
            route->m_Name = "[UC] " + name + ext;
            file.text = route->ToText(kTag);
            for (const auto& mark : route->TurnMarks()) {
                route->m_pCurrentMark = mark.get();
                file.text += route->TurnMarkToText(kTag);
                ++count;
            }
        } else {
            // Marks A, B, a break, then C give two files: the first with a header, A and B, the
            // second with a header and C.
            for (const MarkRecord& m : marks) {
                if (m.route_end) {
                    // A break ends the route; the next route takes the next free name.
                    if (file.text.empty()) continue;
                    // Empty text means no mark has come since the last break, so leading or
                    // doubled breaks make no file and use up no name.
                    files.push_back(file);
                    // If no further name is free, the name becomes empty and the write loop below
                    // stops at that file.
                    file = {CUtils::MakeNextFileName(folder, file.name, ext, 0), ""};
                    route = std::make_unique<CRoute>();
                    continue;
                }
                // Must be taken before MarkToTurnMark, which adds to the route and so changes the
                // count.
                const bool first = route->GetTurnMarkCount() == 0;
                CUserCardIO::MarkToTurnMark(m.mark, *route);
                if (first) {
                    route->m_Name = "[UC] " + file.name + ext;
                    file.text = route->ToText(kTag);
                }
                addMark();
            }
        }
        // The last route has no break after it and is added here; after a closing break its text
        // is empty and nothing is added.
        if (!file.text.empty()) files.push_back(file);
        for (DiskFile& f : files) f.text = kvo::routes::ToFileLineEnds(f.text);
    } else if (target == Target::kTextFile) {
        DiskFile file{name,
                      track ? CUserCardIO::TrackText({}, true) : CUserCardIO::MarkText({}, true)};
        for (const TrackStructure& p : points) file.text += CUserCardIO::TrackText(p, false);
        for (const MarkRecord& m : marks) file.text += CUserCardIO::MarkText(m.mark, false);
        count = int(points.size() + marks.size());
        files.push_back(file);
    } else {
        // Waypoint files and GPX take the marks; a track has none.
        CWaypoint scratch;
        for (const MarkRecord& m : marks) {
            if (m.route_end) continue;
            CUserCardIO::MarkToWaypoint(m.mark, scratch);
            // Cleared before the copy is made, so a converted waypoint does not ask to be kept in
            // the default file.
            scratch.save_in_default = 0;
            waypoints.push_back(std::make_unique<CWaypoint>(scratch));
        }
        count = int(waypoints.size());
        std::vector<const CWaypoint*> gpx;
        for (const auto& wp : waypoints) gpx.push_back(wp.get());
        if (target == Target::kWaypointXml)
            files.push_back({name, kvo::routes::GpxDocumentText(gpx)});
    }
    // Nothing is written and nothing is said. A track sent to a waypoint or GPX file ends here,
    // because it has no marks.
    if (count == 0) return 0;

    std::string error;
    bool written = true;
    if (target == Target::kWaypointFile) {
        std::vector<CWaypoint*> out;
        for (const auto& wp : waypoints) out.push_back(wp.get());
        const std::string path = folder + name + ext;
        written = kvo::routes::IsBelowFolder(path, folder) &&
                  kvo::routes::WriteWaypointFile(path, out, &error);
    } else {
        // Files are written in order and the first failure ends the loop; routes written before it
        // stay on disk.
        for (const DiskFile& f : files) {
            const std::string path = folder + f.name + ext;
            if (f.name.empty() || !kvo::routes::IsBelowFolder(path, folder) ||
                !kvo::routes::AtomicWriteFile(path, f.text, &error)) {
                written = false;
                break;
            }
        }
    }
    if (!written) {
        Tell("\"" + name + ext + "\" could not be written: " + error,
             "Error using ORVANE UserCard");
        return 0;
    }
    // With several routes the count is the sum over all files, while the name is that of the
    // first.
    Tell(StrPrintf("%i ", count) + "points converted",
         "\"" + row.name + "\" to \"" + name + ext + "\"");
    return count;
}
