#pragma once
// The chart view's list of every waypoint of the running program: those
// loaded at start-up from "!default.wpt", added on the chart, imported from
// files or received from the GPS. It owns them, in insertion order; a
// deleted waypoint stays in the list until the view goes and is skipped by
// every operation that says so.
//
// What it needs of the windows (the chart zoom, a message box) comes
// through hooks; empty hooks do nothing. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvo/routes/waypoint.h"

namespace kvo::raster {
class DC;
}

class CWaypointList {
  public:
    using Items = std::vector<std::unique_ptr<CWaypoint>>;

    CWaypointList() = default;
    CWaypointList(const CWaypointList&) = delete;
    CWaypointList& operator=(const CWaypointList&) = delete;

    Items& All() { return m_Items; }
    const Items& All() const { return m_Items; }
    int GetCount() const { return int(m_Items.size()); }

    // A new waypoint in the default style, appended, the cursor on it.
    CWaypoint* AddWaypoint(double latitude, double longitude, const std::string& name);
    // The walk: the first puts the cursor on the head without moving on.
    CWaypoint* GetFirstWaypoint();
    CWaypoint* GetNextWaypoint();
    bool CursorAtEnd() const { return m_Cursor >= m_Items.size(); }
    // The index of the first waypoint, not deleted, whose symbol lies under
    // (x, y); -1 for none.
    int FindWaypointPosAt(int x, int y, int pickSize) const;
    CWaypoint* FindWaypointAt(int x, int y, int pickSize) const;
    CWaypoint* GetWaypointAt(int index) const;
    void DrawWaypoints(kvo::raster::DC& dc, int wind, int declutter, bool printing = false);

    // Zone watch against the own ship (g_NMEA): the first waypoint with an
    // anchor alarm the ship lies farther from than its radius; the first
    // destination, with `inside` set when its alarm is on and the ship lies
    // nearer than the radius. Exactly at the radius is neither.
    CWaypoint* FindAnchorZoneBreach();
    CWaypoint* GetDestinationWaypoint(bool* inside);
    CWaypoint* GetCurrentWaypoint() const { return m_pCurrent; }
    // The waypoint the view works on next (man overboard makes its own one).
    void SetCurrentWaypoint(CWaypoint* waypoint) { m_pCurrent = waypoint; }

    // After the waypoint's dialog closed: reports a change of its zone alarm
    // (alarm and destination as they were before, a0 and d0) in the
    // Messages panel. True when the anchor zone was just set (the caller
    // then zooms to it with ZoomToAlarmZone).
    bool ReportZoneAlarmChange(CWaypoint& wp, int a0, int d0);
    // Fits the chart to the anchor zone around the own ship, one step wider.
    void ZoomToAlarmZone(CWaypoint& wp);
    void ClearWaypointDestination();
    void ClearWaypointAlarms();
    void DeleteAllWaypoints();

    // Saving: every file named by a waypoint is written whole (through a
    // temporary file); a file that cannot be written is reported with its
    // reason and the others are still written. Returns files created x 10000
    // + waypoints written. With `closing`, the waypoints that belong to no
    // file are listed in the Messages panel.
    int SaveWaypointsToFiles(bool closing = false);
    // Save, or load "!default.wpt"; the count of waypoints (below 10000).
    int SaveOrLoadWaypoints(bool save, bool closing = false);
    // The waypoint the GPS reported; null for an invalid position.
    CWaypoint* AddGpsWaypoint(double latitude, double longitude, const std::string& name);

    // The chart view's zoom to an area (longitude 1, longitude 2, latitude 1,
    // latitude 2) and its one step out through the display-scale table.
    std::function<void(double, double, double, double)> m_ZoomToArea;
    std::function<void()> m_ZoomOutStep;
    // Switches the navigate-to-destination panel's details button off.
    std::function<void()> m_OnDestinationCleared;

  private:
    Items m_Items;
    size_t m_Cursor = 0;
    CWaypoint* m_pCurrent = nullptr;
};

// The file manager's loader, used without a window by the view's start-up
// and by dropped ".wpt" files: reads a waypoint file into a list.
class CWaypointsAll {
  public:
    explicit CWaypointsAll(CWaypointList* list = nullptr) : waypoint_list(list) {}
    // Appends the waypoints of folder + name (folder ends in '/'); the count
    // read, 0 when the file cannot be opened. A bad record is skipped,
    // reported with the file and line, and reading goes on.
    int LoadWaypointFile(const std::string& folder, const std::string& name);
    // A waypoint of the list, neither deleted nor a duplicate, lies within
    // 1e-5 degrees in both coordinates.
    bool IsDuplicatePosition(double latitude, double longitude) const;

    CWaypointList* waypoint_list;
};
