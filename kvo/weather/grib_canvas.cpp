// The chart view's device context as the weather overlay's surface.

#include "kvo/weather/grib_canvas.h"

#include <cmath>

using kvo::raster::LRect;
using kvo::raster::Point;
using kvo::raster::Size;

// One point is 4/3 of a pixel, rounded to the nearest: 9 points give 12 pixels, 10 points give 13.
int GribFontPixels(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

// Keeps a reference to the dc, which must outlive the canvas. The size is stored as given, not
// read from the dc.
GribDcCanvas::GribDcCanvas(kvo::raster::DC& dc, int width, int height)
    : m_Dc(dc), m_Width(width), m_Height(height) {}

void GribDcCanvas::Save() {
    m_Dc.SaveDC();
}

// -1 means the most recently saved state, so Save and Restore calls must pair up and may nest.
void GribDcCanvas::Restore() {
    m_Dc.RestoreDC(-1);
}

void GribDcCanvas::SetPen(const kvo::raster::Pen& pen) {
    m_Dc.SelectPen(pen);
}

void GribDcCanvas::SetBrush(const kvo::raster::Brush& brush) {
    m_Dc.SelectBrush(brush);
}

void GribDcCanvas::SetFont(const kvo::raster::Font& font) {
    m_Dc.SelectFont(font);
}

void GribDcCanvas::SetTextColour(uint32_t colour) {
    m_Dc.SetTextColor(colour);
}

void GribDcCanvas::SetTransparentText(bool transparent) {
    m_Dc.SetBkMode(transparent ? kvo::raster::TRANSPARENT : kvo::raster::OPAQUE);
}

void GribDcCanvas::Line(Point from, Point to) {
    m_Dc.MoveTo(from.x, from.y);
    m_Dc.LineTo(to.x, to.y);
}

void GribDcCanvas::Polyline(const Point* points, int count) {
    m_Dc.Polyline(points, count);
}

void GribDcCanvas::Polygon(const Point* points, int count) {
    m_Dc.Polygon(points, count);
}

// The canvas order is left, bottom, right, top, while the dc wants top before bottom, so the two
// are swapped here and in FillRect.
void GribDcCanvas::Rectangle(int left, int bottom, int right, int top) {
    m_Dc.Rectangle(left, top, right, bottom);
}

void GribDcCanvas::FillRect(int left, int bottom, int right, int top, uint32_t colour) {
    m_Dc.FillSolidRect(LRect{left, top, right, bottom}, colour);
}

void GribDcCanvas::Text(int x, int y, const std::string& text) {
    // The bottom of the text box on the reference point: in the y-up
    // mapping the text then rises from it.
    const unsigned align = m_Dc.SetTextAlign(kvo::raster::TA_LEFT | kvo::raster::TA_BOTTOM);
    m_Dc.TextOut(x, y, text);
    // The previous alignment goes back so that later text drawn on the same dc keeps its own
    // reference point.
    m_Dc.SetTextAlign(align);
}

void GribDcCanvas::TextBlock(int x, int top, const std::string& text) {
    LRect r{x, top, x, top};
    // The first call only measures, growing the empty rectangle from its top-left corner to the
    // size of the text; the second draws into it.
    m_Dc.DrawText(text, &r, kvo::raster::DT_CALCRECT);
    m_Dc.DrawText(text, &r, kvo::raster::DT_LEFT | kvo::raster::DT_NOCLIP);
}

Size GribDcCanvas::TextSize(const std::string& text) {
    LRect r{0, 0, 0, 0};
    m_Dc.DrawText(text, &r, kvo::raster::DT_CALCRECT);
    // With y counted upward the measured bottom can be less than the top, so the height is taken
    // without its sign. The font must be selected before measuring.
    return {std::abs(r.right - r.left), std::abs(r.bottom - r.top)};
}
