#pragma once
// The chart view's mouse state, window-free: the rubber band, the range and
// bearing points, a waypoint drag, the hover anchor and the counters the
// mouse-move handler keeps for the program's run.

#include <map>
#include <string>

#include "kvo/core/util/rubber_band.h"
#include "kvo/view/navigation/nav_lines.h"
#include "platform/raster/dc.h"

class CWaypoint;

// The texts the cursor read-out gives the status bar's first pane and the
// Cursor form (its fields "Lat:", "Lng:", "Rng:", "Brg:", "RBL Rng:", the
// RBL bearing and "Rel:").
struct CursorReadoutTexts {
    std::string line;  // the status bar's first pane
    std::string lat, lng, range, bearing;
    std::string rbl_range, rbl_bearing;  // empty outside range and bearing mode
    std::string relative;
};

// The modifier keys held with a mouse event.
struct MouseKeys {
    bool shift = false;
    bool ctrl = false;
};

struct ViewMouseState {
    CRubberBand m_RubberBand;
    // Range and bearing points 1 to 6 (index 0 to 5); m_RBLCount of them
    // placed (0 to 5: the sixth does not count).
    RangeBearingPoint m_RBLPoints[kRangeBearingPoints];
    int m_RBLCount = 0;
    CWaypoint* m_pDragWaypoint = nullptr;  // moved or copied by the next click
    CWaypoint* m_pNewWaypoint = nullptr;   // the waypoint the last click made
    // The middle-button press point: the drag rectangle spans from it to
    // the pointer.
    kvo::raster::Point m_DragStart;
    // The raw NMEA window was opened by a double click.
    bool m_RawWindowShown = false;
    // The last mouse point over the chart, which the paint's read-out uses.
    kvo::raster::Point m_CursorPt;
    // The pointer is over the chart (from a move until it leaves the window).
    bool m_CursorOverChart = false;
    // Every second move while auto-panning runs the edge test.
    int m_AutoPanMoves = 0;
    // The read-out as last given (the Cursor form shows it).
    CursorReadoutTexts m_Readout;
    // The scale, level, unit and zoom-state panes as the read-out last
    // wrote them: it writes them again only when they change.
    std::map<int, std::string> m_ReadoutPanes;
};
