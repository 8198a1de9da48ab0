#include "kvo/targets/target_figure.h"

#include <algorithm>
#include <cstring>

namespace kvo::targetdraw {

using kvo::raster::DC;
using kvo::raster::Point;
using kvo::raster::Raster;
using kvo::raster::Rect;

namespace {

// Larger figures (a ship to scale, much zoomed in) are drawn directly.
constexpr int kMaxImageSide = 1024;

bool SamePen(const kvo::raster::Pen& a, const kvo::raster::Pen& b) {
    return a.style == b.style && a.width == b.width && a.colour == b.colour;
}

bool SameBrush(const kvo::raster::Brush& a, const kvo::raster::Brush& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == kvo::raster::Brush::Hollow) return true;
    return a.colour == b.colour && (a.kind != kvo::raster::Brush::Hatched || a.hatch == b.hatch);
}

Raster& Scratch(int width, int height) {
    static Raster scratch;
    if (scratch.Width() < width || scratch.Height() < height)
        scratch.Resize(std::max(width, scratch.Width()), std::max(height, scratch.Height()), 0);
    return scratch;
}

}  // namespace

bool FigureOp::operator==(const FigureOp& o) const {
    if (kind != o.kind || count != o.count || label != o.label) return false;
    if (!SamePen(pen, o.pen) || !SameBrush(brush, o.brush)) return false;
    return std::equal(points.begin(), points.begin() + count, o.points.begin());
}

Rect FigureBounds(const Figure& figure) {
    Rect bounds;
    for (const FigureOp& op : figure) {
        if (op.kind == FigureOp::kLabel) {
            if (!op.label) continue;
            const Point c = op.points[0];
            bounds = bounds.Union({c.x, c.y, c.x + op.label->size.cx, c.y + op.label->size.cy});
            continue;
        }
        const int margin = std::max(op.pen.width, 1) + 2;
        for (int i = 0; i < op.count; ++i) {
            const Point p = op.points[static_cast<size_t>(i)];
            bounds = bounds.Union({p.x - margin, p.y - margin, p.x + margin + 1, p.y + margin + 1});
        }
    }
    return bounds;
}

void DrawFigure(DC& dc, const Figure& figure, int x, int y) {
    const int saved = dc.SaveDC();
    dc.SetMapMode(kvo::raster::MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(x, y);
    for (const FigureOp& op : figure) {
        dc.SelectPen(op.pen);
        dc.SelectBrush(op.brush);
        const Point* p = op.points.data();
        switch (op.kind) {
            case FigureOp::kPolygon:
                dc.Polygon(p, op.count);
                break;
            case FigureOp::kPolyline:
                dc.Polyline(p, op.count);
                break;
            case FigureOp::kEllipse:
                dc.Ellipse(p[0].x, p[0].y, p[1].x, p[1].y);
                break;
            case FigureOp::kRectangle:
                dc.Rectangle(p[0].x, p[0].y, p[1].x, p[1].y);
                break;
            case FigureOp::kLabel:
                if (op.label) {
                    // Read through a dc of its own; the box is never written.
                    DC source(const_cast<Raster&>(op.label->pixels));
                    dc.BitBlt(
                        p[0].x, p[0].y, op.label->size.cx, op.label->size.cy, source, 0, 0,
                        op.label->transparent ? kvo::raster::NOTSRCERASE : kvo::raster::SRCINVERT);
                }
                break;
        }
    }
    dc.RestoreDC(saved);
}

bool XorImage::Build(const Figure& figure) {
    runs_.clear();
    values_.clear();
    bounds_ = {};
    // A transparent label's copy (NOTSRCERASE) is no XOR: draw such figures directly.
    for (const FigureOp& op : figure)
        if (op.kind == FigureOp::kLabel && op.label && op.label->transparent) return false;
    const Rect b = FigureBounds(figure);
    if (b.Empty()) return true;
    if (b.Width() > kMaxImageSide || b.Height() > kMaxImageSide) return false;
    Raster& scratch = Scratch(b.Width(), b.Height());
    {
        DC dc(scratch);
        dc.SelectClipRect({0, 0, b.Width(), b.Height()});
        dc.SetROP2(kvo::raster::R2_NOTXORPEN);
        dc.SetBkMode(kvo::raster::TRANSPARENT);
        DrawFigure(dc, figure, -b.left, -b.top);
    }
    // Keep the changed pixels, and leave the scratch empty again.
    for (int y = 0; y < b.Height(); ++y) {
        uint32_t* row = scratch.Row(y);
        int x = 0;
        while (x < b.Width()) {
            while (x < b.Width() && (row[x] & kvo::raster::kPixelMask) == 0) ++x;
            const int start = x;
            while (x < b.Width() && (row[x] & kvo::raster::kPixelMask) != 0) ++x;
            if (x == start) continue;
            runs_.push_back({static_cast<int16_t>(y + b.top), static_cast<int16_t>(start + b.left),
                             static_cast<uint16_t>(x - start),
                             static_cast<uint32_t>(values_.size())});
            for (int i = start; i < x; ++i) values_.push_back(row[i] & kvo::raster::kPixelMask);
            bounds_ = bounds_.Union({start + b.left, y + b.top, x + b.left, y + b.top + 1});
        }
        std::fill(row, row + b.Width(), 0u);
    }
    return true;
}

void XorImage::Apply(Raster& raster, int x, int y, const Rect& clipIn) const {
    const Rect clip = clipIn.Intersect(raster.Bounds());
    const Rect touched =
        Rect{bounds_.left + x, bounds_.top + y, bounds_.right + x, bounds_.bottom + y}.Intersect(
            clip);
    if (touched.Empty()) return;
    const uint32_t* values = values_.data();
    for (const Run& r : runs_) {
        const int py = r.dy + y;
        if (py < clip.top || py >= clip.bottom) continue;
        int x0 = r.dx + x, x1 = x0 + r.length;
        const uint32_t* v = values + r.first;
        if (x0 < clip.left) {
            v += clip.left - x0;
            x0 = clip.left;
        }
        x1 = std::min(x1, clip.right);
        uint32_t* out = raster.Row(py) + x0;
        int n = x1 - x0;
        // Two pixels at a time: the runs are the hot loop of the target layer.
        for (; n >= 2; n -= 2, out += 2, v += 2) {
            uint64_t a, b;
            std::memcpy(&a, out, sizeof a);
            std::memcpy(&b, v, sizeof b);
            a ^= b;
            std::memcpy(out, &a, sizeof a);
        }
        if (n > 0) *out ^= *v;
    }
    raster.AddDamage(touched);
}

}  // namespace kvo::targetdraw
