#pragma once
// What the night-mode, depth-shading and coverage-borders forms need of the
// chart view: its display settings and the few things they make it do.
// Tests give a recording link. UI thread only.

#include <cstdint>

#include "kvo/core/settings/stored_values.h"

class DisplayViewLink {
  public:
    // The data panels whose background follows the night scheme.
    enum Panel { kTargetsPanel, kNavigationPanel, kDestinationPanel };

    virtual ~DisplayViewLink() = default;
    // Palette, night level, depth shading, coverage borders and flags.
    virtual ChartViewStoredValues& DisplaySettings() = 0;
    // The window colour scheme: 0 normal, 1 grey, 2 red, 3 black.
    virtual int& ColourScheme() = 0;
    // The chart is drawn afresh at the next paint (m_RedrawChart).
    virtual void SetRedrawChart() = 0;
    // Asks for a paint without erasing; RepaintNow paints at once.
    virtual void InvalidateView() = 0;
    virtual void RepaintNow() = 0;
    // A data panel's background colour (a colour value, red in the low byte).
    virtual void SetPanelBackground(Panel panel, uint32_t colour) = 0;
    // The wind panel's night colours on or off.
    virtual void SetWindPanelNightColours(bool on) = 0;
    // The destination panel, when it is shown, is written afresh (its
    // label empty, no start time, no position).
    virtual void RefreshDestinationPanel() = 0;
};
