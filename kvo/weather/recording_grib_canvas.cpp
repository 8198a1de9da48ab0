// The recording surface of the weather overlay's tests.

#include "kvo/weather/recording_grib_canvas.h"

#include <algorithm>
#include <cstdlib>

using kvo::raster::Point;

void RecordingGribCanvas::Save() {
    m_Saved.push_back(m_State);
}

void RecordingGribCanvas::Restore() {
    if (m_Saved.empty()) return;
    m_State = m_Saved.back();
    m_Saved.pop_back();
}

GribDrawOp RecordingGribCanvas::Op(GribDrawOp::Kind kind) const {
    GribDrawOp op;
    op.m_Kind = kind;
    op.m_Pen = m_State.pen;
    op.m_Brush = m_State.brush;
    op.m_Font = m_State.font;
    op.m_Colour = m_State.text_colour;
    op.m_TransparentText = m_State.transparent;
    return op;
}

void RecordingGribCanvas::Line(Point from, Point to) {
    GribDrawOp op = Op(GribDrawOp::kLine);
    op.m_Points = {from, to};
    m_Ops.push_back(std::move(op));
}

void RecordingGribCanvas::Polyline(const Point* points, int count) {
    GribDrawOp op = Op(GribDrawOp::kPolyline);
    op.m_Points.assign(points, points + count);
    m_Ops.push_back(std::move(op));
}

void RecordingGribCanvas::Polygon(const Point* points, int count) {
    GribDrawOp op = Op(GribDrawOp::kPolygon);
    op.m_Points.assign(points, points + count);
    m_Ops.push_back(std::move(op));
}

void RecordingGribCanvas::Rectangle(int left, int bottom, int right, int top) {
    GribDrawOp op = Op(GribDrawOp::kRectangle);
    op.m_Points = {{left, bottom}, {right, top}};
    m_Ops.push_back(std::move(op));
}

void RecordingGribCanvas::FillRect(int left, int bottom, int right, int top, uint32_t colour) {
    GribDrawOp op = Op(GribDrawOp::kFill);
    op.m_Points = {{left, bottom}, {right, top}};
    op.m_Colour = colour;
    m_Ops.push_back(std::move(op));
}

void RecordingGribCanvas::Text(int x, int y, const std::string& text) {
    GribDrawOp op = Op(GribDrawOp::kText);
    op.m_Points = {{x, y}};
    op.m_Text = text;
    m_Ops.push_back(std::move(op));
}

void RecordingGribCanvas::TextBlock(int x, int top, const std::string& text) {
    GribDrawOp op = Op(GribDrawOp::kTextBlock);
    op.m_Points = {{x, top}};
    op.m_Text = text;
    m_Ops.push_back(std::move(op));
}

kvo::raster::Size RecordingGribCanvas::TextSize(const std::string& text) {
    int lines = 1, longest = 0, run = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    return {6 * longest, std::abs(m_State.font.height) * lines};
}

std::vector<std::string> RecordingGribCanvas::Texts() const {
    std::vector<std::string> out;
    for (const GribDrawOp& op : m_Ops)
        if (op.m_Kind == GribDrawOp::kText || op.m_Kind == GribDrawOp::kTextBlock)
            out.push_back(op.m_Text);
    return out;
}
