#pragma once
// What the display forms' tests share: a chart view that records what the
// forms ask of it.

#include <cstdint>
#include <string>
#include <vector>

#include "kvo/view/dialogs/display/display_view_link.h"

namespace displaytest {

class RecordingView : public DisplayViewLink {
  public:
    ChartViewStoredValues& DisplaySettings() override { return settings; }
    int& ColourScheme() override { return scheme; }
    void SetRedrawChart() override { calls.push_back("redraw"); }
    void InvalidateView() override { calls.push_back("invalidate"); }
    void RepaintNow() override { calls.push_back("repaint"); }
    void SetPanelBackground(Panel panel, uint32_t colour) override { panels[panel] = colour; }
    void SetWindPanelNightColours(bool on) override { wind_night = on; }
    void RefreshDestinationPanel() override { calls.push_back("destination panel"); }

    ChartViewStoredValues settings;
    int scheme = 0;
    std::vector<std::string> calls;
    uint32_t panels[3] = {};
    bool wind_night = false;
};

}  // namespace displaytest
