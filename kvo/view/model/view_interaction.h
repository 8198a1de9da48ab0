#pragma once
// The chart view's paint and interaction state, window-free: the mode, the
// drag rectangles, the range and bearing points and the switches the paint,
// the mouse and the keys share, in the raster's own point and rectangle
// types. ChartViewModel holds it as a base, so the members keep the names
// the rest of the program uses (view.m_Mode, view.m_RedrawChart, ...).

#include <cstdint>

#include "kvo/view/model/mouse/view_mouse_state.h"
#include "platform/raster/dc.h"

// Click tolerance in pixels: the display's full-screen width / 35 (25 until
// the chart view is built).
extern int g_PickRadius;
// Resource id of the cursor the view shows; whoever changes the mode stores
// the new mode's cursor here (ModeCursor).
extern int g_CursorId;

// The interaction modes (m_Mode). No other value is ever set.
enum ViewMode : int {
    kModeNormal = 1,
    kModeNavigationLine = 2,
    kModeRangeAndBearing = 4,
    kModeWaypoints = 8,
    kModeRoutingTool = 16,
    kModeInfo = 64,
};

// The cursor resource of a mode, normal or large (206 / 212 for mode 1);
// 0 for a value that is no mode.
int ModeCursor(int mode, bool large);

// The own-ship values the own ship and the targets were last drawn with
// (NOT-XOR), so the one-second pass can erase them before drawing anew.
struct DrawnShipRecord {
    double lng = 0, lat = 0;
    float heading = 0, stw = 0, sog = 0;
    float direction = 0;  // course over ground, or the true heading when the course is exactly 0
    float app_wind_speed = 0, app_wind_angle = 0;
    float true_wind_speed = 0;
    float true_wind_angle = 0;  // the compass direction the true wind comes from
    double radar_cursor_lat = 0, radar_cursor_lng = 0;
    // The own ship stands on the picture as drawn from these values; a
    // chart redraw or a new picture clears the whole record.
    bool drawn = false;
};

struct ViewInteraction : ViewMouseState {
    bool m_Declutter = false;
    bool m_RedrawChart = true;    // the chart library draws the charts again at the next paint
    bool m_WaypointDrag = false;  // a waypoint move or copy is under way
    bool m_AutoPan = false;
    bool m_InTimer = false;  // the timer handler runs: no paint
    bool m_InDraw = false;   // the paint runs: no timer work
    bool m_LargeCursors = false;
    kvo::raster::Rect m_DragRect;      // middle-button drag: press point to current point
    kvo::raster::Rect m_LastDragRect;  // the outline as it was last drawn
    bool m_Dragging = false;           // the middle button is down
    bool m_DragRectShown = false;      // the outline was drawn
    int m_Mode = kModeNormal;
    uint8_t m_PartialPaint = 0;          // the current paint covers part of the window
    kvo::raster::Rect m_LastClientRect;  // of the previous paint; empty: the next one is new
    bool m_XteWarningShown = false;
    bool m_DeleteMarksMode = false;  // route tool sub-modes
    bool m_InsertMarksMode = false;
    bool m_RouteHelpOn = false;
    bool m_MOBActive = false;    // a man-over-board scenario runs
    double m_NavLineLat = 68.0;  // end of the navigation line, degrees
    double m_NavLineLon = 123.0;
    bool m_FixBoxHover = false;        // the mouse is over the fix box
    bool m_PerspectiveBarSet = false;  // the perspective bar was shown by the perspective toggle
    DrawnShipRecord m_DrawnShip;
    double m_LastShipPos[2] = {0, 0};  // ship latitude and longitude at the last paint
    // Which of the four navigation-panel sections are shown; set at start-up.
    int m_NavSectionShown[4] = {0, 0, 0, 0};
    // The MOB button's check as last shown; kept while in base-station mode.
    mutable bool m_MobButtonChecked = false;
};
