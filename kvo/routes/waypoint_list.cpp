/*
 * Holds the waypoints in memory, checks their alarm zones against the ship's position, and moves
 * the records to and from waypoint files. CWaypointList owns the waypoints; CWaypointsAll reads
 * one file and appends its records to that list, marking those that repeat a position. A waypoint
 * flagged as deleted can stay in the list, so that the next save rewrites the file it came from
 * without it. Saving first groups the records by file and only then writes. Two flags decide the
 * zones: alarm alone means an anchor zone, alarm together with destination an arrival zone.
 */
#include "kvo/routes/waypoint_list.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/list_cursor.h"
#include "kvo/routes/waypoint_file.h"

namespace {

constexpr const char* kDefaultFile = "!default.wpt";
// One degree of latitude taken as 60 nautical miles of 1852 m, or 111120 m, and inverted; 50 m
// come to about 0.00045 degrees.
constexpr double kDegreesPerMetre = 8.999280057595393e-06;
constexpr Colour kBlack = 0;
constexpr Colour kLastColour = 0xffffffff;  // keeps the panel's last colour

// Metres from the own ship to the waypoint (plane sailing).
double MetresFromShip(const CWaypoint& wp) {
    double d = 0;
    CUtils::DistanceBearing(wp.lat, wp.lon, g_NMEA.m_Lat, g_NMEA.m_Lng, &d, nullptr);
    return d * 1852.0;
}

void PostEvent(const std::string& message) {
    PostMessagesPanel("\n", 10, kLastColour, false);
    PostMessagesPanel("UTC:\t" + CUtcClock().FormatTimeStyle(-CUtcClock::Now(), 12), 8, 0x000000ff,
                      true);
    PostMessagesPanel(message, 0, kBlack, false);
}

}  // namespace

// The list keeps ownership. The pointer returned stays valid while the vector grows, since each
// waypoint is allocated by itself, but not past DeleteAllWaypoints. The cursor moves to the new
// entry, so adding during a GetFirstWaypoint and GetNextWaypoint walk disturbs that walk.
CWaypoint* CWaypointList::AddWaypoint(double latitude, double longitude, const std::string& name) {
    m_Items.push_back(std::make_unique<CWaypoint>());
    m_Cursor = m_Items.size() - 1;
    CWaypoint* wp = m_Items.back().get();
    wp->SetPosition(latitude, longitude, name);
    return wp;
}

CWaypoint* CWaypointList::GetFirstWaypoint() {
    return CursorFirst(m_Items, &m_Cursor);
}

CWaypoint* CWaypointList::GetNextWaypoint() {
    return CursorNext(m_Items, &m_Cursor);
}

int CWaypointList::FindWaypointPosAt(int x, int y, int pickSize) const {
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (!m_Items[i]->deleted && m_Items[i]->HitTest(x, y, pickSize)) return int(i);
    return -1;
}

CWaypoint* CWaypointList::FindWaypointAt(int x, int y, int pickSize) const {
    return GetWaypointAt(FindWaypointPosAt(x, y, pickSize));
}

CWaypoint* CWaypointList::GetWaypointAt(int index) const {
    return index >= 0 && index < GetCount() ? m_Items[size_t(index)].get() : nullptr;
}

void CWaypointList::DrawWaypoints(kvo::raster::DC& dc, int wind, int declutter, bool printing) {
    for (auto& wp : m_Items) wp->Draw(dc, wind, declutter, printing);
}

// Returns the first waypoint whose anchor zone the ship has left; a distance equal to the radius
// is still inside. m_pCurrent moves along and stays on the last waypoint looked at.
CWaypoint* CWaypointList::FindAnchorZoneBreach() {
    for (auto& wp : m_Items) {
        m_pCurrent = wp.get();
        if (wp->deleted || wp->destination || !wp->alarm) continue;
        if (MetresFromShip(*wp) > wp->alarm_radius) return wp.get();
    }
    return nullptr;
}

// Only the first destination is considered. *inside becomes true only if its alarm is on and the
// ship is nearer than the radius.
CWaypoint* CWaypointList::GetDestinationWaypoint(bool* inside) {
    if (inside) *inside = false;
    for (auto& wp : m_Items) {
        m_pCurrent = wp.get();
        if (wp->deleted || !wp->destination) continue;
        if (inside && wp->alarm && MetresFromShip(*wp) < wp->alarm_radius) *inside = true;
        return wp.get();
    }
    return nullptr;
}

// a0 and d0 are the alarm and destination flags before the edit; wp holds the new ones. Only a
// newly set anchor zone returns true. The order of the branches matters: an arrival zone that
// loses its destination but keeps its alarm takes the first branch and is reported as a new anchor
// zone, not as a cancelled arrival.
bool CWaypointList::ReportZoneAlarmChange(CWaypoint& wp, int a0, int d0) {
    const bool a1 = wp.alarm != 0, d1 = wp.destination != 0;
    const bool wasAnchor = a0 && !d0, wasArrival = a0 && d0;
    std::string message;
    bool zoom = false;
    auto setOnlyThis = [&] {
        // This clears wp as well, so its flag is set again afterwards. The negated test below
        // gives 10 m for zero, negative and NaN radii alike.
        ClearWaypointAlarms();
        wp.alarm = 1;
        if (!(wp.alarm_radius > 0)) wp.alarm_radius = 10.0;
    };
    if (a1 && !d1 && !wasAnchor) {
        setOnlyThis();
        message = "Anchor Zone Alarm set for: " + wp.name + "\n" +
                  StrPrintf(" >>%s = %.0f mtr.", "radius", wp.alarm_radius) + "\n";
        zoom = true;
    } else if (a1 && d1 && !wasArrival) {
        setOnlyThis();
        message = "Waypoint Arrival Zone Alarm\n >>Enabled: " + wp.name + "\n" +
                  StrPrintf(" >>%s = %.0f mtr.", "radius", wp.alarm_radius) + "\n";
    } else if (wasArrival && !d1) {
        message = "Waypoint Arrival Zone Alarm\n >>Cancelled : " + wp.name + "\n--------\n";
        ClearWaypointAlarms();
    } else if (wasAnchor && !a1) {
        message = "Anchor Zone Alarm\n >>Cancelled : " + wp.name + "\n--------\n";
        ClearWaypointAlarms();
    }
    if (!message.empty()) PostEvent(message);
    return zoom;
}

void CWaypointList::ZoomToAlarmZone(CWaypoint& wp) {
    ovSetChartLock(0);
    ovSetVirtualCartography(1);
    ClearWaypointAlarms();
    wp.alarm = 1;
    // The box is centred on the ship, not on the waypoint, and reaches one radius, turned into
    // degrees, to each side: 100 m give about 0.0009.
    const double d = wp.alarm_radius * kDegreesPerMetre;
    const double lat = g_NMEA.m_Lat, lon = g_NMEA.m_Lng;
    if (m_ZoomToArea) m_ZoomToArea(lon + d, lon - d, lat + d, lat - d);
    if (m_ZoomOutStep) m_ZoomOutStep();
    BeepClick();
}

void CWaypointList::ClearWaypointDestination() {
    for (auto& wp : m_Items) {
        m_pCurrent = wp.get();
        if (wp->destination) {
            wp->destination = 0;
            // The alarm goes too; left on without a destination, it would count as an anchor zone
            // in FindAnchorZoneBreach.
            wp->alarm = 0;
        }
    }
    if (m_OnDestinationCleared) m_OnDestinationCleared();
}

void CWaypointList::ClearWaypointAlarms() {
    for (auto& wp : m_Items) {
        m_pCurrent = wp.get();
        wp->alarm = 0;
    }
}

void CWaypointList::DeleteAllWaypoints() {
    m_Items.clear();
    m_Cursor = 0;
    m_pCurrent = nullptr;
}

// Returns the files written times 10000 plus the waypoints saved: 3 files with 25 waypoints give
// 30025, which SaveOrLoadWaypoints cuts to 25.
int CWaypointList::SaveWaypointsToFiles(bool closing) {
    const std::string folder = kvo::routes::WaypointsFolder(false);
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        AskUser(folder + "\n\n Folder Not Found.\n", "Error saving Waypoints");
        return 0;
    }
    // The files (full paths) in the order they are first named, each with
    // its records. A waypoint from a file of another folder goes back there.
    std::vector<std::string> order;
    std::map<std::string, std::vector<CWaypoint*>> files;
    std::map<CWaypoint*, std::string> home;
    std::vector<const CWaypoint*> unfiled;
    // The path of `file` for `wp`, started in this save; empty when the
    // name would lead out of the folder. Each folder and name is looked up
    // on the disk once: many waypoints share a few files.
    std::map<std::pair<std::string, std::string>, std::string> resolved;
    auto start = [&](const std::string& file, const CWaypoint* wp) {
        const std::string& dir =
            file == kDefaultFile || wp->source_folder.empty() ? folder : wp->source_folder;
        auto [at, fresh] = resolved.try_emplace({dir, file});
        if (fresh) {
            at->second = CUtils::ResolveNoCase(dir, file);
            // A refused name is remembered as an empty path, so it is refused again without
            // another look at the disk.
            if (!kvo::routes::IsBelowFolder(at->second, dir)) at->second.clear();
        }
        const std::string path = at->second;
        if (path.empty()) return path;
        if (!files.count(path)) {
            order.push_back(path);
            // Creates an empty record list, which is enough to have the file rewritten.
            files[path];
        }
        return path;
    };
    for (auto& item : m_Items) {
        CWaypoint* wp = item.get();
        // A file keeps its name as it is on the disk: a name cleaned of
        // characters some other system forbids would be another file.
        const std::string& from = wp->source_file;
        if (wp->deleted) {
            // The file a deleted waypoint came from is rewritten without
            // it, even when nothing is left of it but its tag line.
            if (!from.empty()) start(from, wp);
            if (!from.empty() && wp->save_in_default) start(kDefaultFile, wp);
            continue;
        }
        // A new waypoint without a file goes to the default file if marked for it; otherwise it
        // has no target and is listed as unfiled.
        const std::string target = from.empty() && wp->save_in_default ? kDefaultFile : from;
        const std::string path = target.empty() ? std::string() : start(target, wp);
        if (path.empty()) {
            unfiled.push_back(wp);
            continue;
        }
        files[path].push_back(wp);
        home[wp] = path;
        // A second copy for the default file; the test keeps a waypoint that already belongs there
        // from being written twice.
        if (wp->save_in_default && target != kDefaultFile)
            files[start(kDefaultFile, wp)].push_back(wp);
    }
    int created = 0, written = 0;
    std::map<std::string, bool> ok;
    for (const std::string& path : order) {
        // Said when it was loaded: saving it now would replace what could
        // not be read with what was added since.
        if (kvo::routes::IsKeptUnread(path)) continue;
        std::string error;
        ok[path] = kvo::routes::WriteWaypointFile(path, files[path], &error);
        if (ok[path])
            ++created;
        else
            PostMessagesPanel("Waypoints not saved to " + path + ": " + error, 0, 0x000000ff,
                              false);
    }
    // Counts each waypoint once through its own file, so the extra copy in the default file adds
    // nothing. A file passed over above has no entry in ok, and the lookup yields false.
    for (const auto& [wp, file] : home)
        if (ok[file]) ++written;
    if (closing && !unfiled.empty()) {
        std::string names;
        for (const CWaypoint* wp : unfiled)
            names += "\n  " + wp->name + "  " + CUtils::FormatPosition(wp->lat, wp->lon, 1, 3);
        PostMessagesPanel(
            StrPrintf("%i waypoint(s) belong to no file and were not saved:", int(unfiled.size())) +
                names,
            0, 0x000000ff, false);
    }
    return created * 10000 + written;
}

int CWaypointList::SaveOrLoadWaypoints(bool save, bool closing) {
    int count = 0;
    if (save) {
        count = SaveWaypointsToFiles(closing);
    } else {
        const std::string folder = kvo::routes::WaypointsFolder(false);
        // Loading reads the default file only and adds to the list without clearing it.
        if (!folder.empty()) count = CWaypointsAll(this).LoadWaypointFile(folder, kDefaultFile);
    }
    return count % 10000;
}

CWaypoint* CWaypointList::AddGpsWaypoint(double latitude, double longitude,
                                         const std::string& name) {
    g_NMEA.m_bShowGotoWpt = 0;  // the new-GPS-waypoint flag
    if (!CUtils::IsValidLatLong(latitude, longitude)) return nullptr;
    ClearWaypointDestination();
    CWaypoint* wp = AddWaypoint(latitude, longitude, name);
    m_pCurrent = wp;
    g_NavTools.CourseLine = 1;
    const int64_t now = CUtcClock::Now();
    wp->arr_utc = now;
    wp->save_in_default = 0;
    wp->autoload = 0;
    wp->alarm = 0;
    wp->alarm_radius = 50.0;
    wp->destination = 0;
    wp->clr_back = 0;
    wp->label = 27;
    wp->size = 1;
    wp->note = "Imported from GPS. Logged at: " + CWaypoint::CreatedText(now);
    return wp;
}

// ---------------------------------------------------------------- loader

bool CWaypointsAll::IsDuplicatePosition(double latitude, double longitude) const {
    if (!waypoint_list) return false;
    for (const auto& wp : waypoint_list->All()) {
        // Duplicates do not serve as references. Of latitudes 0, 0.00001 and 0.00002 on one
        // meridian, the second is marked as repeating the first; the third is then compared with
        // the first alone and is not marked.
        if (wp->deleted || wp->duplicate) continue;
        // The files keep six decimals: an offset of exactly 1e-5 reads back
        // a hair larger and must still count.
        constexpr double kWithin = 1e-5 + 1e-9;
        if (std::fabs(wp->lat - latitude) <= kWithin && std::fabs(wp->lon - longitude) <= kWithin)
            return true;
    }
    return false;
}

int CWaypointsAll::LoadWaypointFile(const std::string& folder, const std::string& name) {
    if (!waypoint_list) return 0;
    const std::string path = CUtils::ResolveNoCase(folder, name);
    if (!kvo::routes::IsBelowFolder(path, folder)) return 0;
    std::vector<std::unique_ptr<CWaypoint>> read;
    kvo::routes::ReadWaypointFile(path, read);
    int count = 0;
    for (auto& wp : read) {
        wp->source_file = name;
        // Must run before the record joins the list, or it would match itself. Earlier records of
        // the same file already count. A duplicate is kept and only marked.
        wp->duplicate = IsDuplicatePosition(wp->lat, wp->lon) ? 1 : 0;
        wp->save_in_default = name == kDefaultFile ? 1 : 0;
        wp->deleted = 0;
        wp->visible = wp->autoload;
        waypoint_list->All().push_back(std::move(wp));
        ++count;
    }
    return count;
}
