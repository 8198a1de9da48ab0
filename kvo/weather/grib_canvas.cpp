// The chart view's device context as the weather overlay's surface.

#include "kvo/weather/grib_canvas.h"

#include <cmath>

using kvo::raster::LRect;
using kvo::raster::Point;
using kvo::raster::Size;

int GribFontPixels(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

GribDcCanvas::GribDcCanvas(kvo::raster::DC& dc, int width, int height)
    : dc_(dc), width_(width), height_(height) {}

void GribDcCanvas::Save() {
    dc_.SaveDC();
}

void GribDcCanvas::Restore() {
    dc_.RestoreDC(-1);
}

void GribDcCanvas::SetPen(const kvo::raster::Pen& pen) {
    dc_.SelectPen(pen);
}

void GribDcCanvas::SetBrush(const kvo::raster::Brush& brush) {
    dc_.SelectBrush(brush);
}

void GribDcCanvas::SetFont(const kvo::raster::Font& font) {
    dc_.SelectFont(font);
}

void GribDcCanvas::SetTextColour(uint32_t colour) {
    dc_.SetTextColor(colour);
}

void GribDcCanvas::SetTransparentText(bool transparent) {
    dc_.SetBkMode(transparent ? kvo::raster::TRANSPARENT : kvo::raster::OPAQUE);
}

void GribDcCanvas::Line(Point from, Point to) {
    dc_.MoveTo(from.x, from.y);
    dc_.LineTo(to.x, to.y);
}

void GribDcCanvas::Polyline(const Point* points, int count) {
    dc_.Polyline(points, count);
}

void GribDcCanvas::Polygon(const Point* points, int count) {
    dc_.Polygon(points, count);
}

void GribDcCanvas::Rectangle(int left, int bottom, int right, int top) {
    dc_.Rectangle(left, top, right, bottom);
}

void GribDcCanvas::FillRect(int left, int bottom, int right, int top, uint32_t colour) {
    dc_.FillSolidRect(LRect{left, top, right, bottom}, colour);
}

void GribDcCanvas::Text(int x, int y, const std::string& text) {
    // The bottom of the text box on the reference point: in the y-up
    // mapping the text then rises from it.
    const unsigned align = dc_.SetTextAlign(kvo::raster::TA_LEFT | kvo::raster::TA_BOTTOM);
    dc_.TextOut(x, y, text);
    dc_.SetTextAlign(align);
}

void GribDcCanvas::TextBlock(int x, int top, const std::string& text) {
    LRect r{x, top, x, top};
    dc_.DrawText(text, &r, kvo::raster::DT_CALCRECT);
    dc_.DrawText(text, &r, kvo::raster::DT_LEFT | kvo::raster::DT_NOCLIP);
}

Size GribDcCanvas::TextSize(const std::string& text) {
    LRect r{0, 0, 0, 0};
    dc_.DrawText(text, &r, kvo::raster::DT_CALCRECT);
    return {std::abs(r.right - r.left), std::abs(r.bottom - r.top)};
}
