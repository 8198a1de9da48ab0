// The recording surface of the weather overlay's tests.

#include "kvo/weather/recording_grib_canvas.h"

#include <algorithm>
#include <cstdlib>

using kvo::raster::Point;

void RecordingGribCanvas::Save() {
    saved_.push_back(state_);
}

void RecordingGribCanvas::Restore() {
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

GribDrawOp RecordingGribCanvas::Op(GribDrawOp::Kind kind) const {
    GribDrawOp op;
    op.m_Kind = kind;
    op.m_Pen = state_.pen;
    op.m_Brush = state_.brush;
    op.m_Font = state_.font;
    op.m_Colour = state_.textColour;
    op.m_TransparentText = state_.transparent;
    return op;
}

void RecordingGribCanvas::Line(Point from, Point to) {
    GribDrawOp op = Op(GribDrawOp::kLine);
    op.m_Points = {from, to};
    ops_.push_back(std::move(op));
}

void RecordingGribCanvas::Polyline(const Point* points, int count) {
    GribDrawOp op = Op(GribDrawOp::kPolyline);
    op.m_Points.assign(points, points + count);
    ops_.push_back(std::move(op));
}

void RecordingGribCanvas::Polygon(const Point* points, int count) {
    GribDrawOp op = Op(GribDrawOp::kPolygon);
    op.m_Points.assign(points, points + count);
    ops_.push_back(std::move(op));
}

void RecordingGribCanvas::Rectangle(int left, int bottom, int right, int top) {
    GribDrawOp op = Op(GribDrawOp::kRectangle);
    op.m_Points = {{left, bottom}, {right, top}};
    ops_.push_back(std::move(op));
}

void RecordingGribCanvas::FillRect(int left, int bottom, int right, int top, uint32_t colour) {
    GribDrawOp op = Op(GribDrawOp::kFill);
    op.m_Points = {{left, bottom}, {right, top}};
    op.m_Colour = colour;
    ops_.push_back(std::move(op));
}

void RecordingGribCanvas::Text(int x, int y, const std::string& text) {
    GribDrawOp op = Op(GribDrawOp::kText);
    op.m_Points = {{x, y}};
    op.m_Text = text;
    ops_.push_back(std::move(op));
}

void RecordingGribCanvas::TextBlock(int x, int top, const std::string& text) {
    GribDrawOp op = Op(GribDrawOp::kTextBlock);
    op.m_Points = {{x, top}};
    op.m_Text = text;
    ops_.push_back(std::move(op));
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
    return {6 * longest, std::abs(state_.font.height) * lines};
}

std::vector<std::string> RecordingGribCanvas::Texts() const {
    std::vector<std::string> out;
    for (const GribDrawOp& op : ops_)
        if (op.m_Kind == GribDrawOp::kText || op.m_Kind == GribDrawOp::kTextBlock)
            out.push_back(op.m_Text);
    return out;
}
