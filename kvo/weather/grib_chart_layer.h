#pragma once
// The chart view's share of the weather overlay, window-free: what its
// drawing-layer row, its one-second timer, its mouse move, the "GRIB
// Weather Overlays [G]" command and its start-up call. The window half of
// the view only forwards to these.

#include <string>

#include "kvo/weather/grib_canvas.h"
#include "kvo/weather/grib_viewer_form.h"

// What the view's layer knows of itself when the overlay is drawn.
struct GribLayerView {
    bool m_Perspective = false;  // the chart is seen in perspective
    bool m_TopBar = false;       // the view's top bar is shown
};

// The weather layer of the chart's paint, after the chart and the
// magnetic-variation layer (g_Grib.DrawMagVarContours, while that overlay is
// on): unless the chart is in perspective and while Show / Hide GRIBS is
// set, the GRIB messages, the chart library's object class 81 redrawn on top
// of them, and the colour-scale legend when it is switched on (15 pixels in,
// 30 below the top, 70 under the top bar).
void DrawGribLayer(GribCanvas& canvas, const GribLayerView& view, const GribViewerForm& viewer);

// The view's one-second timer: while Show / Hide GRIBS and animate are set,
// one step of the slide-show; 1 when the forecast changed, in which case
// the redraw flag is set and the view invalidated.
int GribAnimationTimer(GribViewerForm& viewer);
// The same on the program's GRIB Viewer (g_DlgGribViewer).
int GribAnimationTimer();

// The read-out as the view's pop-up shows it: a non-empty read-out gets
// "^" appended; ", ^", ",^", "^" and ", " become line breaks, in that order;
// and "-----\r\n" closes it.
std::string GribPopupText(const std::string& readout);
