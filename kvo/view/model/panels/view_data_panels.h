#pragma once
// The view's seven View Panels with the Messages panel's log, and the panel
// menu.
// The start-up makes them (CreateDataPanels); they live as long as the view.

#include <memory>
#include <string>

#include "kvo/view/panels/message_log.h"
#include "kvo/view/panels/panel_menu.h"
#include "kvo/view/panels/view_panels.h"

class ChartViewModel;

struct ViewDataPanels {
    // `text_scale` is the panels' text scale ("VPScaleFactor" / 100).
    ViewDataPanels(const std::string& data_root, float text_scale, ChartViewStoredValues& view);

    MessageLog log;
    ViewPanels panels;
    PanelMenuForm menu;
    // The core's messages to the Messages panel (and on to the main
    // window's status line), once the panels have windows; last, so it goes
    // before the panel it writes to.
    std::unique_ptr<MessagesPanelSink> sink;
};

// The night scheme's colours of the data panels: a panel's background
// (a colour value, red in the low byte), the wind dial's night colours.
// Nothing before the panels exist.
void SetPanelBackground(ChartViewModel& view, int kind, Colour colour);
void SetWindPanelNightColours(ChartViewModel& view, bool on);

// The start-up's panels, in two passes of the event loop: made hidden, then
// shown as their switches say, their places restored.
void CreateDataPanels(ChartViewModel& view);
void ShowDataPanels(ChartViewModel& view);
// The anti-grounding zone's report in the Chart Objects panel: its
// heading line and its body, in place of what the panel said before.
void ShowAntiGroundingReport(ChartViewModel& view, const std::string& heading,
                             const std::string& body);
// The 1999 ms tick's target panel, window title, own-ship and wind panels.
void UpdateTitleAndPanels(ChartViewModel& view);
