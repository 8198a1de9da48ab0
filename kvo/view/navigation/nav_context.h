#pragma once
// What the navigation panels and the arrival watch work on: the hub, the
// settings record, the routes and waypoints, the View Panels they write,
// the quick-info pop-up's text and the view's cross-track warning state,
// the clock, and the outputs that sound, speak and show (NavAlerts). Each
// panel update is a plain function over one of these; the chart view fills
// it every tick (view_navigation.cpp) and tests fill it with recorders.
//
// Colours are 0x00BBGGRR as the panels take them; times seconds since
// 1970 UTC; distances nautical miles.

#include <cstdint>
#include <string>

#include "kvo/view/panels/view_panel.h"
#include "platform/raster/dc.h"

class CNavTools;
class CRouteList;
class CWaypoint;
class CWaypointList;
class cQuickInfoForm;
class kvoNMEA;

constexpr Colour NavRgb(int r, int g, int b) {
    return static_cast<Colour>(r | (g << 8) | (b << 16));
}
inline constexpr Colour kNavBlack = NavRgb(0, 0, 0);
inline constexpr Colour kNavWhite = NavRgb(255, 255, 255);
inline constexpr Colour kNavCyan = NavRgb(0, 255, 255);
inline constexpr Colour kNavYellow = NavRgb(255, 255, 0);
inline constexpr Colour kNavRed = NavRgb(255, 0, 0);
inline constexpr Colour kNavBlue = NavRgb(0, 0, 255);
inline constexpr Colour kNavDarkBlue = NavRgb(40, 40, 128);
inline constexpr Colour kNavGrey = NavRgb(180, 180, 180);
inline constexpr Colour kNavDarkGrey = NavRgb(50, 50, 50);

// The sounds, the voice and the pop-up window. The defaults are the
// program's own (PlaySignal, the announcement worker); the pop-up calls do
// nothing until the view's window gives them a place.
class NavAlerts {
  public:
    virtual ~NavAlerts() = default;
    // PlaySignal(code, enabled, 0).
    virtual void Signal(int code, int enabled);
    // The destination (N2D) speech channel of the Talking Pilot: switched
    // on, due once its period has passed since it last spoke, and its
    // "Range to Dest", "Time to Dest" and "XTE larger than" boxes.
    virtual bool ChannelEnabled();
    virtual bool ChannelDue(int64_t now);
    virtual bool RangeBox();
    virtual bool TimeBox();
    virtual bool XteBox();
    // Another announcement is being spoken.
    virtual bool SpeechBusy();
    // Speaks on the channel's worker; never waits. Nothing while it is off.
    virtual void Say(const std::string& text, int64_t now);
    // The pop-up with the quick-info form's text: near a point of the view
    // (device pixels), or where it stands. An empty title keeps the title.
    virtual void ShowPopupNear(const std::string& /*title*/, kvo::raster::Point /*device*/) {}
    virtual void ShowPopupInPlace(const std::string& /*title*/) {}
    virtual void HidePopup() {}
    virtual bool PopupShown() { return false; }
    // The view's client width in pixels (the pop-up's top centre).
    virtual int ClientWidth() { return 0; }
    // The chart is drawn again in full at the next paint.
    virtual void FullRedraw() {}
};

// What survives from one pass to the next: the off-course alarm's report
// (said once when it starts and once when it clears) and the arrival
// watch's flags.
struct NavState {
    bool off_course_reported = false;
    bool anchor_reported = false;
    int mark_reach_count = 0;  // 0 none, 1 detected, 2 warned
    bool arrival_armed = true;
    // The man-overboard waypoint last seen as the destination, and whether
    // the ship has since been outside its zone (it is made inside it).
    const CWaypoint* mob_destination = nullptr;
    bool mob_left_zone = false;
    bool gps_arrival_armed = true;
    // The destination panel's caption still has to be set.
    bool caption_pending = true;
    // The MMSI of the target the targets panel last showed.
    int32_t shown_mmsi = 0;
    // The text of the cross-track warning's box while the box is up; empty
    // once it is down. A warning reset (an arrival, "Reset XTE", a route
    // started) leaves the box up until a pass finds the warning gone.
    std::string xte_box_text;
};

struct NavContext {
    kvoNMEA& hub;
    CNavTools& nav;
    CRouteList& routes;
    CWaypointList& waypoints;
    cQuickInfoForm& quick_info;
    bool& xte_warning_shown;
    NavState& state;
    NavAlerts& alerts;
    ViewPanelForm* n2d = nullptr;       // the destination panel
    ViewPanelForm* messages = nullptr;  // the Messages panel
    int64_t now = 0;
};

// Shows a panel's window when it is hidden.
void ShowPanelWindow(ViewPanelForm* panel);
// A line on the Messages panel (none without one).
void PostMessage(NavContext& c, const std::string& text, int size, Colour colour, bool bold);
void PostStamp(NavContext& c);
// Takes the cross-track warning's box down when it is still up and still
// shows the warning (another pop-up may have taken the box since).
void HideCrossTrackBox(NavContext& c);
