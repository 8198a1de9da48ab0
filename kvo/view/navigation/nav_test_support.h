#pragma once
// For the navigation tests: outputs that record what would sound, be said
// and pop up, and a context over the global hub with its own settings
// record, routes, waypoints and panels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/waypoint_list.h"
#include "kvo/view/navigation/nav_context.h"
#include "kvo/view/quickinfo/quick_info_form.h"
#include "testing/test_support.h"

namespace navtest {

struct Popup {
    std::string how;  // "near" or "in place"
    std::string title;
    kvo::raster::Point at;
};

class RecordingAlerts : public NavAlerts {
  public:
    void Signal(int code, int enabled) override { signals.push_back({code, enabled}); }
    bool ChannelEnabled() override { return enabled; }
    bool ChannelDue(int64_t) override { return due; }
    bool RangeBox() override { return range; }
    bool TimeBox() override { return time; }
    bool XteBox() override { return xte; }
    bool SpeechBusy() override { return busy; }
    void Say(const std::string& text, int64_t) override { spoken.push_back(text); }
    void ShowPopupNear(const std::string& title, kvo::raster::Point at) override {
        popups.push_back({"near", title, at});
        shown = true;
    }
    void ShowPopupInPlace(const std::string& title) override {
        popups.push_back({"in place", title, {}});
        shown = true;
    }
    void HidePopup() override {
        ++hides;
        shown = false;
    }
    bool PopupShown() override { return shown; }
    int ClientWidth() override { return 800; }
    void FullRedraw() override { ++redraws; }

    std::vector<std::pair<int, int>> signals;  // code, enabled
    std::vector<std::string> spoken;
    std::vector<Popup> popups;
    bool due = false, busy = false, shown = false;
    // The destination channel's switch and boxes.
    bool enabled = true, range = true, time = true, xte = true;
    int hides = 0, redraws = 0;
};

// One line of a panel as posted.
struct Line {
    std::string text;
    int points;
    Colour colour;
    bool bold;
    bool operator==(const Line&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << '"' << l.text << "\" " << l.points << "pt #" << std::hex << l.colour << std::dec
              << (l.bold ? " bold" : "");
}

inline std::vector<Line> Lines(const ViewPanelForm& p) {
    std::vector<Line> out;
    for (const TextRun& r : p.Runs()) out.push_back({r.text, r.points, r.colour, r.bold});
    return out;
}

inline const TextRun* FindRun(const ViewPanelForm& p, const std::string& text) {
    for (const TextRun& r : p.Runs())
        if (r.text == text) return &r;
    return nullptr;
}

inline int CountContaining(const ViewPanelForm& p, const std::string& text) {
    int n = 0;
    for (const TextRun& r : p.Runs())
        if (r.text.find(text) != std::string::npos) ++n;
    return n;
}

struct NavFixture : ::testing::Test {
    NavFixture() : log(root.path().string()), n2d(kN2DPanel, log), messages(kMessagesPanel, log) {
        g_NMEA.m_OutLeg = OutputLeg{};
        g_NMEA.m_Lat = 50.0;
        g_NMEA.m_Lng = -4.0;
        g_NMEA.m_Cog = 0.0f;
        g_NMEA.m_Sog = 6.0f;
        g_NMEA.m_WptLat = g_NMEA.m_WptLng = 0;
        g_NMEA.m_bAutopilot = 0;
        nav.Distances = 1;
        nav.Speeds = 1;
        nav.Coordinates = 1;
        nav.CompassDecimal = 0;
    }
    NavContext Context() {
        NavContext c{g_NMEA, nav, routes, waypoints, quick, xte_shown, state, alerts};
        c.n2d = &n2d;
        c.messages = &messages;
        c.now = now;
        return c;
    }
    // A route of marks (lat, lon), named M1, M2, ...
    CRoute* AddRoute(const std::vector<std::pair<double, double>>& marks) {
        CRoute* r = routes.AddNewRoute(0, 0, "Passage");
        int i = 1;
        for (auto [lat, lon] : marks) r->AddTurnMark(lat, lon, "M" + std::to_string(i++));
        return r;
    }

    kvo::testing::TempDir root;
    MessageLog log;
    ViewPanelForm n2d, messages;
    CNavTools nav;
    CRouteList routes;
    CWaypointList waypoints;
    cQuickInfoForm quick;
    bool xte_shown = false;
    NavState state;
    RecordingAlerts alerts;
    int64_t now = 1773241200;  // 2026-03-11 15:00 UTC
};

}  // namespace navtest
