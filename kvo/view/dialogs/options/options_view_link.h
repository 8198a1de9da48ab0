#pragma once
// What the options sheet and its pages need of the chart view. The view
// gives its display settings and the few actions the sheet's take-back
// asks of it; tests give a recording link. UI thread only.

#include "kvo/core/settings/stored_values.h"

namespace kvo::raster {
class DC;
}
struct OwnShipSample;

class OptionsViewLink {
  public:
    virtual ~OptionsViewLink() = default;
    // The view's display switches, orientation, auto-centre and screen width.
    virtual ChartViewStoredValues& DisplaySettings() = 0;
    // The chart is drawn afresh at the next paint (m_RedrawChart).
    virtual void SetRedrawChart() = 0;
    // The depth, distance and speed units of g_NavTools to the chart library.
    virtual void ApplyChartUnits() = 0;
    // The perspective view on or off through the tool bar's own toggle
    // (which applies it to the library and shows or hides its bar): the
    // view's switch is set to the opposite, the bar's flag cleared, and the
    // toggle run.
    virtual void SetPerspectiveThroughToggle(bool on) = 0;
    // Shows the past-track window.
    virtual void ShowPastTrackWindow() = 0;
    // The COM number of the serial port chosen for AIS; 0 when it is not open.
    virtual int AisPortComNumber() const = 0;
    // Draws the own ship and the wind tools of `sample` at the centre of
    // `dc`'s clip box with the display choices of g_NavTools (the Ship
    // Display page's preview); false when the view has no such drawing.
    virtual bool DrawOwnShipPreview(kvo::raster::DC& dc, const OwnShipSample& sample) = 0;
};
