#pragma once
// Drawing the past track on the chart view's device context: the whole
// track on a full redraw (thinned at wide scales, shaded by depth, boat
// speed or wind, with time and depth stamps), the newest point on the one-
// second timer, the colour-scale legend and the hover search that uses the
// rectangles the drawing left. Plain functions: the view calls them with its
// device context and what it knows of the chart.
//
// Coordinates are the view's drawing coordinates (pixels, y downward).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kvo/weather/pasttrack/poo.h"
#include "platform/raster/dc.h"

class PastTrackRecorder;
struct PastTrackSettings;
struct ColourScaleRange;

// The 15 colours of the scale, lowest value (blue) to highest (red).
extern const uint32_t PastTrackPalette[15];

// The palette index of a value v above the range's low end within a range
// of r: 0 to 14, or -1 when the point keeps its mode colour (beyond the
// range, or no range).
int ShadingIndex(float v, float r);
// The colour argument of CPoo::Draw for a point: a palette colour, or
// kPooModeColour. `source`: 0 mode colours, 1 depth, 2 boat speed, 3 wind.
int32_t ShadingColour(const CPoo& point, int source, const ColourScaleRange& range);
// Every n-th point is drawn at a display scale: 50 above 1:3,500,000, 8 above
// 1:750,000, otherwise 1 (every point).
int ThinningStep(uint32_t display_scale);

// What the drawing needs of the chart view.
struct PastTrackView {
    // A position to drawing coordinates; false when it has none.
    std::function<bool(double lat, double lon, int* x, int* y)> project;
    kvo::raster::Rect client;   // the view's client rectangle
    uint32_t display_scale = 0;  // denominator
    bool declutter = false;
    int depth_unit = 0;         // the user's depth unit (CNavTools::Depths)
    bool vector_mode3 = false;  // the own ship's "Vector" setting is 3
    PooViewFacts facts;
};

// The whole track; each point's m_ScreenRect is left for the hover.
void DrawPastTrack(kvo::raster::DC& dc, PastTrackRecorder& track, const PastTrackSettings& settings,
                   const ColourScaleRange& range, const PastTrackView& view);
// The newest point only, always a square in its mode colour.
void DrawNewestTrackPoint(kvo::raster::DC& dc, PastTrackRecorder& track,
                          const PastTrackSettings& settings, const PastTrackView& view);
// The first point, walked with the drawing's thinning, whose last drawing
// holds the device point; null for none.
CPoo* FindHoverPoint(PastTrackRecorder& track, uint32_t display_scale, int x, int y);

// A text of the legend: the values stand just above the colour cells (at
// their bottom edge), the end words just below (at their top edge).
struct LegendLabel {
    std::string text;
    int x, y;
    bool above_cells;
};
// The labels of the legend at x for the shading source (none for the mode
// colours or an empty range).
std::vector<LegendLabel> ColourScaleLabels(int x, int clientBottom, int source,
                                           const ColourScaleRange& range);
// The legend at x above the client rectangle's bottom edge; returns the
// rectangle it covers, which is its hit area too.
kvo::raster::LRect DrawColourScale(kvo::raster::DC& dc, int x, int clientBottom, int source,
                                   const ColourScaleRange& range);
