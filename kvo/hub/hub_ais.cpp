// The hub's AIS intake (VDM and VDO sentences) and its target list: adding a
// report as a new target or merging it into the known one, and clearing the
// list.

#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/ais_assembly.h"
#include "kvo/targets/ais_bits.h"
#include "kvo/targets/ais_friend.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/targets_panel.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAISTransponder = 36006,
    kDest = 36252,
    kNewTargetText = 36121,
};

constexpr uint32_t kRed = TargetRgb(255, 0, 0);
constexpr uint32_t kBlack = TargetRgb(0, 0, 0);

bool IsPositionType(int type) {
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 9:
        case 18:
        case 19:
        case 21:
            return true;
        default:
            return false;
    }
}

bool IsStaticType(int type) {
    switch (type) {
        case 4:
        case 5:
        case 11:
        case 19:
        case 21:
        case 24:
            return true;
        default:
            return false;
    }
}

bool BeginsWithBrace(const std::string& text) {
    return !text.empty() && text[0] == '{';
}

// What the friends list says about an MMSI.
struct FriendMarks {
    bool found = false;
    bool remembered = false;  // a remembered AIS ship name, not a friend
    std::string name;
    uint32_t colour = 0;
    int hide = 0;
};

FriendMarks MarksOf(const kvoNMEA& hub, int32_t mmsi, int any) {
    const int at = hub.FindFriend(mmsi, any);
    if (at < 0) return {};
    const CAisFriend& f = *hub.m_FriendsList[static_cast<size_t>(at)];
    return {true, f.m_Remembered != 0, f.m_Name, f.m_Colour, f.m_Hide};
}

void ApplyFriendMarks(CTargets& target, const FriendMarks& marks) {
    target.m_IsFriend = 1;
    target.m_FriendName = marks.name;
    target.m_FriendColour = marks.colour;
    target.m_Visible = marks.hide == 0 ? 1 : 0;
}

// The name and destination lines under a new target's announcement.
void PostNameAndDestination(const CTargets& target, const std::string& destLabel) {
    if (BeginsWithBrace(target.m_Name)) return;
    std::string text = target.m_Name + "\n";
    if (!BeginsWithBrace(target.m_Destination)) {
        text += destLabel + target.m_Destination + "\n";
    }
    PostTargetsPanel(text, kBlack);
}

// Splits the work copy of a sentence at every ",".
void SplitFields(std::string_view text, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return;
        }
        fields.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

bool IsOwnShipPosition(const CTargets& r) {
    // The decoder gives 0 for the "not available" 91 and 181 degrees.
    return r.m_Lat != 0.0 && r.m_Lon != 0.0 && std::fabs(r.m_Lat) <= 90.0 &&
           std::fabs(r.m_Lon) <= 180.0;
}

}  // namespace

int kvoNMEA::FindFriend(int32_t mmsi, int any) const {
    for (size_t i = 0; i < m_FriendsList.size(); ++i) {
        const CAisFriend& f = *m_FriendsList[i];
        if (f.m_Mmsi != mmsi) continue;
        // Only the first record of the MMSI counts.
        return (!any && f.m_Remembered) ? -1 : static_cast<int>(i);
    }
    return -1;
}

CTargets* kvoNMEA::FindTarget(int32_t mmsi) const {
    // A busy receiver reports every one of two thousand ships a second:
    // the index saves a search of the list for each report.
    const auto known = m_TargetIndex.find(mmsi);
    if (known != m_TargetIndex.end() && known->second < m_TargetList.size()) {
        CTargets* t = m_TargetList[known->second].get();
        if (t && t->m_Mmsi == mmsi) return t;
    }
    for (size_t i = 0; i < m_TargetList.size(); ++i) {
        CTargets* t = m_TargetList[i].get();
        if (t && t->m_Mmsi == mmsi) {
            m_TargetIndex[mmsi] = i;
            return t;
        }
    }
    if (known != m_TargetIndex.end()) m_TargetIndex.erase(known);
    return nullptr;
}

int kvoNMEA::OnAisSentence(const std::string& line, int port) {
    // ParseSentence has already forwarded the line to the multiplexer when
    // "Multiplex" is on; forwarding it here again would send it twice.
    AisDropCounts& dropped = m_AisParts.dropped;
    if (CheckNmeaChecksum(line) == 0) {
        ++dropped.checksum;
        return 0;
    }

    // The work copy ends before the "*", or before the line end without one.
    std::string_view work(line);
    const size_t star = work.find('*');
    if (star != std::string_view::npos && star >= 2) {
        work = work.substr(0, star);
    } else {
        while (!work.empty() && (work.back() == '\r' || work.back() == '\n')) work.remove_suffix(1);
    }
    std::vector<std::string_view> fields;
    SplitFields(work, fields);
    CountSentence(std::string(fields[0]));

    const std::string_view address = fields[0];
    const std::string_view kind =
        address.size() >= 3 ? address.substr(address.size() - 3) : std::string_view();
    if ((kind != "VDM" && kind != "VDO") || fields.size() != 7) return 1;

    AisFragment part;
    AisFragmentStatus status;
    if (!AisFragmentFromFields(fields, port, part, status)) {
        switch (status) {
            case AisFragmentStatus::kBadFill:
                ++dropped.fill;
                return 0;
            case AisFragmentStatus::kBadPayload:
                ++dropped.payload;
                return 0;
            case AisFragmentStatus::kTooLong:
                ++dropped.too_long;
                return 0;
            default:
                ++dropped.malformed;
                return 1;
        }
    }
    std::string payload;
    int fill_bits = 0;
    switch (m_AisParts.Add(part, payload, fill_bits)) {
        case AisFragmentStatus::kComplete:
            break;
        case AisFragmentStatus::kPending:
            return 1;
        case AisFragmentStatus::kOutOfOrder:
            ++dropped.order;
            return 0;
        case AisFragmentStatus::kTooLong:
            ++dropped.too_long;
            return 0;
        default:
            ++dropped.malformed;
            return 0;
    }

    ++m_nAisReceived;
    auto record = std::make_unique<CTargets>();
    const int type = record->DecodeAisPayload(payload, 0, fill_bits);
    if (type == 0) {
        if (AisIsDecodedType(AisSixBit(payload[0]))) {
            ++dropped.truncated;
        } else {
            ++dropped.unknown_type;
        }
        return 0;
    }
    if (type == 999) return 1;

    const int32_t mmsi = record->m_Mmsi;
    CTargets* known = FindTarget(mmsi);

    // The own transponder's reports feed the own ship, never a target: a
    // VDO is its own whatever MMSI is stored (often none), a VDM with the
    // stored MMSI too. A report without a position (no fix at the
    // transponder) is not stored, so the own ship does not jump to 0, 0.
    const int ownMmsi = g_NavTools.ShipStaticData.MMSI;
    const bool ownPosition = type <= 3 || type == 18;
    if (kind == "VDO" || (mmsi != 0 && mmsi == ownMmsi && ownPosition)) {
        if (ownPosition && IsOwnShipPosition(*record)) {
            const CTargets& r = *record;
            const float cog = IsCogNotAvailable(r.m_Cog) ? 0.0f : r.m_Cog;
            m_Hdg = r.m_Heading == kHeadingNotAvailable ? cog : r.m_Heading;
            m_Sog = IsSogNotAvailable(r.m_Sog) ? 0.0f : r.m_Sog;
            m_Cog = cog;
            m_Lat = r.m_Lat;
            m_Lng = r.m_Lon;
            if (m_pWindow) {
                m_pWindow->SetItemText(kCtlDataSource, ResString(kAISTransponder));
                m_pWindow->ShowHubValues();
            }
        }
        return 1;
    }

    const FriendMarks marks = MarksOf(*this, mmsi, 1);
    if (marks.found && marks.remembered) {
        record->m_Name = marks.name;
        record->m_StaticReceived = 1;
    } else if (marks.found) {
        ApplyFriendMarks(*record, marks);
    } else if (g_NavTools.AutoSaveAllAISNames && (type == 5 || type == 19) &&
               !BeginsWithBrace(record->m_Name) && (!known || BeginsWithBrace(known->m_Name))) {
        auto remembered = std::make_unique<CAisFriend>();
        remembered->m_Mmsi = mmsi;
        remembered->m_Name = record->m_Name;
        remembered->m_Remembered = 1;
        remembered->m_Hide = 0;
        m_FriendsList.push_back(std::move(remembered));
    }

    if (known) {
        if (IsPositionType(type)) known->AddHistoryPoint(*record);
        if (IsStaticType(type)) known->MergeStaticData(*record);
        return 1;
    }

    if (m_TargetList.size() >= kMaxTargets) {
        if (!m_bTargetListFullWarned) {
            m_bTargetListFullWarned = true;
            char text[128];
            std::snprintf(text, sizeof text,
                          "The target list is full (%zu targets): new targets are not added.\n",
                          kMaxTargets);
            PostMessagesPanel(text, 9, kRed, true);
        }
        return 1;
    }

    CTargets& target = *record;
    m_TargetList.push_back(std::move(record));
    if (IsPositionType(type)) target.AddHistoryPoint(target);
    target.m_FirstLat = target.m_Lat;
    target.m_FirstLon = target.m_Lon;

    std::string announced = "New target MMSI";
    if (target.m_IsFriend) {
        PlaySignal(6, g_NavTools.NewTarget, 0);  // a new friend
        announced = "Friend " + target.m_FriendName;
    } else {
        target.m_Kind = kTargetKindAis;
        PlaySignal(5, g_NavTools.NewTarget, 0);  // a new target
    }
    char text[160];
    std::snprintf(text, sizeof text, "[%i] %s: %i\n", type, announced.c_str(), mmsi);
    PostTargetsPanel(text, kRed);
    PostNameAndDestination(target, "Dest: ");
    return 1;
}

int kvoNMEA::UpdateTarget(std::unique_ptr<CTargets> report, const std::string& tag) {
    if (!report || report->m_Mmsi == 0) return 1;

    const FriendMarks marks = MarksOf(*this, report->m_Mmsi, 0);
    if (marks.found) ApplyFriendMarks(*report, marks);

    if (CTargets* known = FindTarget(report->m_Mmsi)) {
        known->AddHistoryPoint(*report);
        known->MergeStaticData(*report);
        return 1;
    }

    if (m_TargetList.size() >= kMaxTargets) {
        if (!m_bTargetListFullWarned) {
            m_bTargetListFullWarned = true;
            PostMessagesPanel("The target list is full: new targets are not added.\n", 9, kRed,
                              true);
        }
        return 1;
    }

    CTargets& target = *report;
    m_TargetList.push_back(std::move(report));
    target.AddHistoryPoint(target);
    target.m_FirstLat = target.m_Lat;
    target.m_FirstLon = target.m_Lon;

    char text[160];
    std::snprintf(text, sizeof text, "[%s] %s MMSI: %i\n", tag.c_str(),
                  ResString(kNewTargetText).c_str(), target.m_Mmsi);
    PostTargetsPanel(text, kRed);
    PostNameAndDestination(target, ResString(kDest) + ": ");
    return 0;
}

int kvoNMEA::ClearTargets() {
    for (const auto& target : m_TargetList)
        if (m_pRemovedTargetLog) m_pRemovedTargetLog->LogTargetToAisLog(target.get());
    m_TargetList.clear();
    m_bTargetListFullWarned = false;
    return 1;
}
