/*
 * Carries the polar diagram's drawing operations to a device context, or stores them as records.
 * The device canvas borrows the context for its lifetime and puts its state back at the end. The
 * recorder only remembers pen, brush and font when they are set, and copies them into the next
 * shape or text it appends, so the list reads in drawing order.
 */
#include "kvo/weather/polars/polar_canvas.h"

#include <algorithm>
#include <sstream>

using kvo::raster::LRect;
using kvo::raster::Point;
using kvo::raster::Size;

// The state is saved before the background mode changes, so the destructor's restore undoes that
// as well as later pens, fonts and clipping. The context must outlive this object, which holds
// only a reference.
PolarDcCanvas::PolarDcCanvas(kvo::raster::DC& dc) : m_Dc(dc), m_Saved(dc.SaveDC()) {
    m_Dc.SetBkMode(kvo::raster::TRANSPARENT);
}

PolarDcCanvas::~PolarDcCanvas() {
    m_Dc.RestoreDC(m_Saved);
}

void PolarDcCanvas::SetPen(const kvo::raster::Pen& pen) {
    m_Dc.SelectPen(pen);
}
void PolarDcCanvas::SetBrush(const kvo::raster::Brush& brush) {
    m_Dc.SelectBrush(brush);
}
void PolarDcCanvas::SetFont(const kvo::raster::Font& font) {
    m_Dc.SelectFont(font);
}

void PolarDcCanvas::Clip(const LRect& r) {
    m_Dc.IntersectClipRect(r.left, r.top, r.right, r.bottom);
}

void PolarDcCanvas::Line(Point from, Point to) {
    m_Dc.MoveTo(from.x, from.y);
    m_Dc.LineTo(to.x, to.y);
}

void PolarDcCanvas::Polygon(const std::vector<Point>& points) {
    m_Dc.Polygon(points.data(), int(points.size()));
}

void PolarDcCanvas::Rectangle(const LRect& r) {
    m_Dc.Rectangle(r.left, r.top, r.right, r.bottom);
}

void PolarDcCanvas::Circle(Point c, int radius) {
    m_Dc.Ellipse(c.x - radius, c.y - radius, c.x + radius, c.y + radius);
}

void PolarDcCanvas::FillRect(const LRect& r, uint32_t colour) {
    m_Dc.FillSolidRect(r, colour);
}

// The width is measured first because a right-aligned box must grow leftwards from x: with x = 100
// and a width of 40 it spans 60 to 100.
void PolarDcCanvas::Text(int x, int y, const std::string& text, bool right, uint32_t colour) {
    m_Dc.SetTextColor(colour);
    const Size size = TextSize(text);
    LRect r{right ? x - size.cx : x, y, right ? x : x + size.cx, y + size.cy};
    m_Dc.DrawText(text, &r,
                  (right ? kvo::raster::DT_RIGHT : kvo::raster::DT_LEFT) | kvo::raster::DT_NOCLIP);
}

// DT_CALCRECT only measures and draws nothing, so the result depends on the font selected
// beforehand.
Size PolarDcCanvas::TextSize(const std::string& text) {
    LRect r{0, 0, 0, 0};
    m_Dc.DrawText(text, &r, kvo::raster::DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
}

// The values follow the order of Op's fields, so a field added or moved there must be matched
// here.
RecordingPolarCanvas::Op RecordingPolarCanvas::Make(Op::Kind kind) const {
    Op op{kind, {}, {}, 0, 0, {}, false, m_Pen, m_Brush, m_Font};
    return op;
}

void RecordingPolarCanvas::Line(Point from, Point to) {
    Op op = Make(Op::kLine);
    op.points = {from, to};
    ops.push_back(op);
}

void RecordingPolarCanvas::Polygon(const std::vector<Point>& points) {
    Op op = Make(Op::kPolygon);
    op.points = points;
    ops.push_back(op);
}

void RecordingPolarCanvas::Rectangle(const LRect& r) {
    Op op = Make(Op::kRectangle);
    op.rect = r;
    ops.push_back(op);
}

void RecordingPolarCanvas::Circle(Point centre, int radius) {
    Op op = Make(Op::kCircle);
    op.points = {centre};
    op.radius = radius;
    ops.push_back(op);
}

void RecordingPolarCanvas::FillRect(const LRect& r, uint32_t colour) {
    Op op = Make(Op::kFill);
    op.rect = r;
    op.colour = colour;
    ops.push_back(op);
}

void RecordingPolarCanvas::Text(int x, int y, const std::string& text, bool right,
                                uint32_t colour) {
    Op op = Make(Op::kText);
    op.points = {{x, y}};
    op.text = text;
    op.right = right;
    op.colour = colour;
    ops.push_back(op);
}

// Counts bytes: the two-byte degree sign adds 14 pixels. "ab\nabcd" gives 28 x 26, and an empty
// text 0 x 13.
Size RecordingPolarCanvas::TextSize(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    int widest = 0, count = 0;
    while (std::getline(lines, line)) {
        widest = std::max(widest, int(line.size()) * 7);
        ++count;
    }
    return {widest, std::max(count, 1) * 13};
}
