#include "kvo/view/model/view_lifecycle.h"

#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/panels/view_panels.h"
#include "platform/profile/profile_store.h"

using kvo::raster::Rgb;

namespace {

// The chart library's user palettes.
constexpr int kDayPalette = 0;
constexpr int kNightPalette = 3;
constexpr int kFullBrightness = 120;

}  // namespace

bool CursorFormPlace(int x, int y, const kvo::raster::Rect& view, bool form_shown, int form_width,
                     int form_height, kvo::raster::Rect* place) {
    if (form_shown || x - view.left >= 100 || view.bottom - y != 2) return false;
    *place = {view.left, view.bottom - form_height, view.left + form_width, view.bottom};
    return true;
}

const std::array<ShutdownStep, 11>& ViewShutdownSteps() {
    using H = ViewShutdownHost;
    static const std::array<ShutdownStep, 11> kSteps = {{
        {"restore the user's window colours", &H::RestoreSystemColours},
        {"log the past track's last points", &H::LogPastTrackOnExit},
        {"save the last track", &H::SaveLastTrack},
        {"flush the past track", &H::FlushPastTrack},
        {"save the waypoints", &H::SaveWaypoints},
        {"free the waypoints", &H::DeleteAllWaypoints},
        {"destroy the panels", &H::DestroyPanels},
        {"destroy the panel menu", &H::DestroyPanelMenu},
        {"keep the view's window rectangle", &H::SaveCanvasWindow},
        {"save the weather display settings", &H::SaveGribSettings},
        {"save and remove the routes", &H::RemoveAllRoutes},
    }};
    return kSteps;
}

void RunViewShutdown(ViewShutdownHost& host) {
    // All six, the light animation's 100 ms and the saving 60000 ms among
    // them: a tick of either would find the panels or the lists gone.
    for (int id : ChartViewModel::kTimerIds) host.KillTimer(id);
    for (const ShutdownStep& step : ViewShutdownSteps()) (host.*step.run)();
}

void SaveCanvasWindow(kvo::profile::ProfileStore& profile, const kvo::raster::Rect& w) {
    profile.WriteString("Settings\\GRIBS\\WindowPos", "Canvas Win",
                        StrPrintf("%05i %05i %05i %05i", w.left, w.right, w.top, w.bottom));
}

namespace {

constexpr WindowColourSet kGrey = {
    Rgb(191, 191, 191), Rgb(0, 78, 152),    Rgb(31, 31, 31),    Rgb(85, 85, 85),
    Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(0, 0, 0),       Rgb(192, 220, 192), Rgb(85, 85, 85),    Rgb(0, 0, 0),
    Rgb(192, 192, 192), Rgb(49, 106, 197),  Rgb(255, 255, 255), Rgb(128, 128, 128),
    Rgb(85, 85, 85),    Rgb(85, 85, 85),    Rgb(0, 0, 0),       Rgb(192, 192, 192),
    Rgb(191, 191, 191), Rgb(113, 111, 100), Rgb(128, 128, 128), Rgb(0, 0, 0),
    Rgb(255, 255, 225), Rgb(31, 31, 131),   Rgb(34, 82, 170),   Rgb(0, 0, 128),
    Rgb(49, 106, 197),  Rgb(236, 233, 216),
};
constexpr WindowColourSet kRed = {
    Rgb(255, 28, 28),   Rgb(58, 110, 165), Rgb(45, 0, 0),      Rgb(36, 0, 0),   Rgb(55, 0, 0),
    Rgb(128, 128, 128), Rgb(0, 0, 0),      Rgb(128, 128, 128), Rgb(0, 74, 0),   Rgb(255, 255, 255),
    Rgb(55, 0, 0),      Rgb(55, 0, 0),     Rgb(36, 0, 0),      Rgb(0, 0, 64),   Rgb(255, 255, 255),
    Rgb(55, 0, 0),      Rgb(36, 0, 0),     Rgb(36, 0, 0),      Rgb(53, 53, 53), Rgb(128, 128, 128),
    Rgb(255, 28, 28),   Rgb(64, 64, 64),   Rgb(55, 0, 0),      Rgb(0, 0, 0),    Rgb(255, 255, 225),
    Rgb(165, 55, 55),   Rgb(45, 0, 0),     Rgb(0, 0, 128),     Rgb(0, 0, 0),    Rgb(212, 208, 200),
};
constexpr WindowColourSet kBlack = {
    Rgb(127, 127, 127), Rgb(58, 110, 165),  Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(0, 0, 0),       Rgb(85, 85, 85),    Rgb(0, 0, 0),       Rgb(128, 128, 128),
    Rgb(128, 128, 128), Rgb(128, 128, 128), Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(0, 0, 0),       Rgb(10, 36, 106),   Rgb(255, 255, 255), Rgb(0, 0, 0),
    Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(128, 128, 128), Rgb(128, 128, 128),
    Rgb(127, 127, 127), Rgb(64, 64, 64),    Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(255, 255, 225), Rgb(0, 0, 0),       Rgb(0, 0, 115),     Rgb(0, 0, 128),
    Rgb(0, 0, 0),       Rgb(212, 208, 200),
};

}  // namespace

const WindowColourSet& NightColourScheme(int scheme) {
    switch (scheme) {
        case 1:
            return kGrey;
        case 2:
            return kRed;
        default:
            return kBlack;
    }
}

void ShowNightModeSettings(ChartViewModel& view, ViewPanels* panels,
                           const WindowColourSet& user_colours, const NightModeDialog& dialog) {
    const int brightness = view.m_NightLevel;
    const int scheme = view.m_ColourScheme;
    int new_brightness = brightness, new_scheme = scheme;
    bool ok = false;
    if (dialog) {
        ok = dialog(&new_brightness, &new_scheme);
    } else {
        NotBuilt("the Night Mode Settings dialog");
    }
    if (ok) {
        view.m_NightLevel = new_brightness;
        view.m_ColourScheme = new_scheme;
        view.m_Palette = new_brightness == kFullBrightness ? kDayPalette : kNightPalette;
    }
    // Cancelled too, the scheme in force is applied again.
    const int in_force = view.m_ColourScheme;
    CUtils::ApplySystemColours(in_force == 0 ? user_colours.data()
                                             : NightColourScheme(in_force).data());
    if (panels) {
        (*panels)[kTargetsPanel].m_BackColour =
            in_force > 0 ? Rgb(100, 100, 100) : Rgb(255, 255, 255);
        (*panels)[kWindPanel].m_NightColours = in_force > 0 ? 1 : 0;
    }
    view.FullRedraw();
}
