#pragma once
// The chart view's share of the weather overlay (layer_weather.cpp): its two
// drawing layers, its start-up and its end. The overlay itself, the GRIB
// Viewer's form g_DlgGribViewer and the data object g_Grib are kvo/weather's.

#include <string>

#include "kvo/view/model/layers/chart_layers.h"
#include "kvo/weather/grib_viewer_form.h"

class ChartViewModel;

// The magnetic-variation contours, while that overlay is switched on.
void DrawMagneticVariationLayer(DrawContext& ctx);
// The GRIB messages, the chart objects drawn over them and the legend,
// unless the chart is in perspective or Show / Hide GRIBS is clear. The
// viewer's redraw request is taken here.
void DrawWeatherLayer(DrawContext& ctx);

// At the view's first update, after the chart library started: the viewer
// asks for redraws through the view's full redraw, is attached to g_Grib,
// reads its settings and placement, and the look-up tables are loaded from
// the data root. True when a placement was saved (then in `placement`).
bool StartWeatherOverlay(ChartViewModel& view, const kvo::profile::ProfileStore& profile,
                         const std::string& data_root, GribWindowRect& placement);
// At the view's end: no more redraws are asked of it, and the display
// settings are saved.
void StopWeatherOverlay();
