#pragma once
// The drawing helpers of the CUtils holder, shared by the chart view's
// overlays (targets, waypoints, routes, the rotation indicator) and other
// windows: an icon centred on a point, a target's label box, arrow heads,
// the chart's rotation indicator, and a ship's outline as a fixed-size
// symbol or to true scale. Free functions beside CUtils, as the conversions
// are (a class cannot be declared in two files).
//
// They draw on our raster DC in the coordinates it is given (the chart
// view's overlays use a y-up mapping) and leave it as they found it: every
// pen, brush, font and mode they select is put back before they return.
// Angles are degrees. A direction a points along (cos a, sin a) in the
// DC's coordinate plane; compass bearings become such angles through
// CompassToScreenAngle. "Rounded" means halves away from zero, "truncated"
// towards zero.

#include <string>

#include "platform/raster/dc.h"

// A line from `a` to `b` with the current pen (the last pixel left out),
// and a circle of radius `r` around `c` with the current pen and brush.
inline void DrawLine(kvo::raster::DC& dc, kvo::raster::Point a, kvo::raster::Point b) {
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
}
inline void DrawCircle(kvo::raster::DC& dc, kvo::raster::Point c, int r) {
    dc.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
}

// Draws icon `icon_id` (32 x 32, kvo/res/icons.h) upright with its centre
// on the logical point (x, y); an unknown icon draws nothing. The size drawn.
kvo::raster::Size DrawIconCentred(kvo::raster::DC& dc, int x, int y, int icon_id);

// A label box beside a target symbol at (x, y): Tahoma 14 px bold (large)
// or 10 px; beside the point to the right, or to the left for position
// modes 2 and 4. Opaque: `background` and `text_colour`, copied with
// SRCINVERT so drawing it again removes it; transparent: black on white,
// copied with NOTSRCERASE. The size of the box (text width + 4, height).
kvo::raster::Size DrawTextLabelBox(kvo::raster::DC& dc, int x, int y, const std::string& text,
                                   int position_mode, bool large, bool transparent,
                                   uint32_t background, uint32_t text_colour);

// The two halves of DrawTextLabelBox, for callers that copy one label many
// times (a target's label, drawn and erased every second): the box as it is
// composed, cut to its size, and its copy beside the point.
struct TextLabelBox {
    kvo::raster::Raster pixels;  // the composed box, size.cx x size.cy
    kvo::raster::Size size;
    bool large = false;
    bool transparent = false;
};
TextLabelBox ComposeTextLabelBox(const std::string& text, bool large, bool transparent,
                                 uint32_t background, uint32_t text_colour);
// The font the box's text is written in.
kvo::raster::Font TextLabelBoxFont(bool large);
// The box's top-left corner for the point (x, y), in the dc's coordinates.
kvo::raster::Point TextLabelBoxCorner(int x, int y, int position_mode, bool large);
// Copies the box beside (x, y) exactly as DrawTextLabelBox draws it; its size.
kvo::raster::Size CopyTextLabelBox(kvo::raster::DC& dc, int x, int y, const TextLabelBox& box,
                                   int position_mode);

// An arrow head with its tip at (x, y), pointing back along `direction`:
// two points `length` away at direction +- `half_angle`, then a filled
// polygon (current pen and brush) or a poly-line; `closed` ends it where it
// began.
void DrawArrowHead(kvo::raster::DC& dc, int x, int y, double direction, double half_angle,
                   bool filled, float length, bool closed);
// The four points DrawArrowHead draws through: the first arm's end, the
// tip, the second arm's end, and the first again when `closed` (else the
// second again). Offsets are truncated towards zero.
void ArrowHeadPoints(kvo::raster::Point out[4], int x, int y, double direction, double half_angle,
                     float length, bool closed);

// A hatched grey head (three quarters long) and/or a black outline head;
// nothing at all when both flags are off.
void DrawArrowLine(kvo::raster::DC& dc, int x, int y, double direction, int half_angle, int length,
                   bool hatched, bool outline);

// The chart's rotation indicator: a dark blue ring of `diameter` (0 means
// 100) around (cx, cy) and a long narrow arrow across it from the point of
// the ring the chart's rotation (ovGetRotAngle) points to.
void DrawRotatedArrow(kvo::raster::DC& dc, int cx, int cy, int diameter);

// The fixed-size ship symbol: 60 x 24 pixels (120 x 48 when large) around
// (cx, cy), the bow along `angle`: port shoulder, bow, starboard shoulder,
// starboard and port stern corners. Returns 5.
int BuildShipOutline(kvo::raster::Point out[5], int cx, int cy, float angle, bool large);

// The ship to true scale from its AIS dimensions in metres (A reference
// point to bow, B to stern, C to port, D to starboard) at the reference
// point (x, y) in view pixels. The scale comes from the chart (100 m north
// of the point) and is kept program-wide until it changes by 4 % or more.
// Returns 7, or 0 when all dimensions are 0 or the scale is above 700
// pixels a metre.
int BuildShipOutlineToScale(kvo::raster::Point out[7], int x, int y, float angle, int a, int b,
                            int c, int d);

// The chart's scale at the view pixel (x, y) (y downward), pixels a metre,
// measured over 100 m of latitude on the flat chart.
double ChartPixelsPerMetre(int x, int y);
// The largest scale at which a ship is drawn to scale.
inline constexpr double kDuzShipPixelsPerMetre = 700.0;

// The two halves of BuildShipOutlineToScale, for callers that know the
// scale. The remembered scale: `measured` becomes it when it differs by
// 4 % of `measured` or more; the scale to use is returned.
double RememberedShipScale(double measured);
// The seven points at `pixels_per_metre`. Returns 7.
int BuildShipOutlineAtScale(kvo::raster::Point out[7], int x, int y, float angle, int a, int b,
                            int c, int d, double pixels_per_metre);
