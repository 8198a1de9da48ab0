#include "platform/raster/dc.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "platform/raster/mask.h"
#include "platform/raster/text_mask.h"

namespace kvo::raster {
namespace {

constexpr double kPi = 3.14159265358979323846;

// On/off pixel runs of the styled one-pixel pens.
const std::vector<int>& StylePattern(int style) {
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3}, solid{};
    switch (style) {
        case PS_DASH:
            return dash;
        case PS_DOT:
            return dot;
        case PS_DASHDOT:
            return dashDot;
        case PS_DASHDOTDOT:
            return dashDotDot;
        default:
            return solid;
    }
}

bool StyleOn(const std::vector<int>& pattern, int counter) {
    if (pattern.empty()) return true;
    int period = 0;
    for (int v : pattern) period += v;
    int pos = counter % period;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pos < pattern[i]) return i % 2 == 0;
        pos -= pattern[i];
    }
    return true;
}

int EffectiveWidth(const Pen& pen) {
    return std::max(pen.width, 1);
}

// A pen draws styled only at one pixel; wider styled pens draw solid.
bool Styled(const Pen& pen) {
    return EffectiveWidth(pen) == 1 && pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT;
}

void AppendInts(std::string& key, std::initializer_list<int> values) {
    for (int v : values) key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Bounding box of device points, grown by a margin.
Rect BoundsOf(const std::vector<Point>& pts, int margin) {
    Rect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const Point& p : pts) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return {r.left - margin, r.top - margin, r.right + margin + 1, r.bottom + margin + 1};
}

// The cache key of a figure, built in one buffer that keeps its capacity:
// looking up a cached figure allocates nothing. One for each thread, so that
// dcs of their own may draw on several.
std::string& KeyBuffer(char kind) {
    static thread_local std::string key;
    key.clear();
    key += kind;
    return key;
}

// Figures larger than this are not cached (they rarely repeat) and are
// rendered only within the clip.
constexpr int64_t kCacheableArea = 256 * 256;

// In 64 bits: a ring or a line at a high zoom spans more pixels than an
// int can count.
bool IsCacheable(const Rect& box) {
    const int64_t width = int64_t{box.right} - box.left, height = int64_t{box.bottom} - box.top;
    return width * height <= kCacheableArea;
}

}  // namespace

DC::DC(Raster& raster) : m_Raster(&raster), m_Cache(std::make_unique<MaskCache>()) {
    m_State.clip = kNoClip;
}

DC::~DC() = default;

Pen DC::SelectPen(const Pen& pen) {
    return std::exchange(m_State.pen, pen);
}
Brush DC::SelectBrush(const Brush& brush) {
    return std::exchange(m_State.brush, brush);
}
Font DC::SelectFont(const Font& font) {
    return std::exchange(m_State.font, font);
}
int DC::SetROP2(int rop) {
    return std::exchange(m_State.rop2, rop < R2_BLACK || rop > R2_WHITE ? R2_COPYPEN : rop);
}
int DC::SetBkMode(int mode) {
    return std::exchange(m_State.bkMode, mode == TRANSPARENT ? TRANSPARENT : OPAQUE);
}
uint32_t DC::SetBkColor(uint32_t colour) {
    return std::exchange(m_State.bkColour, colour & kPixelMask);
}
uint32_t DC::SetTextColor(uint32_t colour) {
    return std::exchange(m_State.textColour, colour & kPixelMask);
}
unsigned DC::SetTextAlign(unsigned align) {
    return std::exchange(m_State.textAlign, align);
}

// --- Mapping --------------------------------------------------------------

int DC::SetMapMode(int mode) {
    const int old = m_State.mapMode;
    m_State.mapMode = (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) ? mode : MM_TEXT;
    if (m_State.mapMode == MM_TEXT)
        m_State.winExtX = m_State.winExtY = m_State.vpExtX = m_State.vpExtY = 1;
    return old;
}

Size DC::SetWindowExt(int cx, int cy) {
    const Size old{m_State.winExtX, m_State.winExtY};
    if (m_State.mapMode != MM_TEXT && cx != 0 && cy != 0) {
        m_State.winExtX = cx;
        m_State.winExtY = cy;
    }
    return old;
}

Size DC::SetViewportExt(int cx, int cy) {
    const Size old{m_State.vpExtX, m_State.vpExtY};
    if (m_State.mapMode != MM_TEXT && cx != 0 && cy != 0) {
        m_State.vpExtX = cx;
        m_State.vpExtY = cy;
    }
    return old;
}

Point DC::SetWindowOrg(int x, int y) {
    const Point old{m_State.winOrgX, m_State.winOrgY};
    m_State.winOrgX = x;
    m_State.winOrgY = y;
    return old;
}

Point DC::SetViewportOrg(int x, int y) {
    const Point old{m_State.vpOrgX, m_State.vpOrgY};
    m_State.vpOrgX = x;
    m_State.vpOrgY = y;
    return old;
}

void DC::SetYUpMapping(int height) {
    SetMapMode(MM_ISOTROPIC);
    SetWindowExt(1, -1);
    SetViewportExt(1, 1);
    SetWindowOrg(0, 0);
    SetViewportOrg(0, height);
}

double DC::ScaleX() const {
    const double sx = static_cast<double>(m_State.vpExtX) / m_State.winExtX;
    if (m_State.mapMode != MM_ISOTROPIC) return sx;
    const double sy = static_cast<double>(m_State.vpExtY) / m_State.winExtY;
    return std::copysign(std::min(std::abs(sx), std::abs(sy)), sx);
}

double DC::ScaleY() const {
    const double sy = static_cast<double>(m_State.vpExtY) / m_State.winExtY;
    if (m_State.mapMode != MM_ISOTROPIC) return sy;
    const double sx = static_cast<double>(m_State.vpExtX) / m_State.winExtX;
    return std::copysign(std::min(std::abs(sx), std::abs(sy)), sy);
}

DC::DevPoint DC::ToDevice(int x, int y) const {
    return {(x - m_State.winOrgX) * ScaleX() + m_State.vpOrgX,
            (y - m_State.winOrgY) * ScaleY() + m_State.vpOrgY};
}

Point DC::ToDeviceInt(int x, int y) const {
    // Unit scales (the plain and the y-up mappings) in integers.
    if (std::abs(m_State.winExtX) == std::abs(m_State.vpExtX) &&
        std::abs(m_State.winExtY) == std::abs(m_State.vpExtY) && std::abs(x) < (1 << 28) &&
        std::abs(y) < (1 << 28)) {
        const int sx = (m_State.winExtX > 0) == (m_State.vpExtX > 0) ? 1 : -1;
        const int sy = (m_State.winExtY > 0) == (m_State.vpExtY > 0) ? 1 : -1;
        return {(x - m_State.winOrgX) * sx + m_State.vpOrgX,
                (y - m_State.winOrgY) * sy + m_State.vpOrgY};
    }
    const DevPoint d = ToDevice(x, y);
    // Far-off points stay far off without overflowing.
    auto conv = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, -1.0e8, 1.0e8)));
    };
    return {conv(d.x), conv(d.y)};
}

void DC::LPtoDP(Point* points, int count) const {
    for (int i = 0; i < count; ++i) points[i] = ToDeviceInt(points[i].x, points[i].y);
}

void DC::DPtoLP(Point* points, int count) const {
    const double sx = ScaleX(), sy = ScaleY();
    for (int i = 0; i < count; ++i) {
        points[i].x =
            static_cast<int>(std::lround((points[i].x - m_State.vpOrgX) / sx + m_State.winOrgX));
        points[i].y =
            static_cast<int>(std::lround((points[i].y - m_State.vpOrgY) / sy + m_State.winOrgY));
    }
}

// --- Clipping and saved states --------------------------------------------

void DC::IntersectClipRect(int left, int top, int right, int bottom) {
    const Point a = ToDeviceInt(left, top), b = ToDeviceInt(right, bottom);
    const Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    m_State.clip = m_State.clip.Intersect(r);
}

void DC::SelectClipRect(const Rect& device) {
    m_State.clip = device;
}
void DC::ResetClip() {
    m_State.clip = kNoClip;
}
Rect DC::ClipBox() const {
    return m_State.clip.Intersect(m_Raster->Bounds());
}

int DC::SaveDC() {
    m_Saved.push_back(m_State);
    return static_cast<int>(m_Saved.size());
}

bool DC::RestoreDC(int saved) {
    const int n = static_cast<int>(m_Saved.size());
    const int target = saved < 0 ? n + saved + 1 : saved;
    if (target < 1 || target > n) return false;
    m_State = m_Saved[static_cast<size_t>(target - 1)];
    m_Saved.resize(static_cast<size_t>(target - 1));
    return true;
}

// --- Lines ----------------------------------------------------------------

Point DC::MoveTo(int x, int y) {
    return std::exchange(m_State.pos, Point{x, y});
}

void DC::DrawThinLine(Point a, Point b, int& counter) {
    // Bresenham from a up to, not including, b.
    const std::vector<int>& pattern =
        StylePattern(Styled(m_State.pen) ? m_State.pen.style : PS_SOLID);
    const uint32_t pen = ToPixel(m_State.pen.colour) & kPixelMask;
    const uint32_t bg = ToPixel(m_State.bkColour) & kPixelMask;
    const bool opaqueGaps = m_State.bkMode == OPAQUE && !pattern.empty();
    const Rect clip = m_State.clip.Intersect(m_Raster->Bounds());
    // A long line is first cut to the clip (with a margin), keeping its
    // style phase, so that far-off end points cost nothing.
    if (std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) > 4096) {
        const double x0 = a.x, y0 = a.y, ddx = b.x - a.x, ddy = b.y - a.y;
        double t0 = 0.0, t1 = 1.0;
        const double p[4] = {-ddx, ddx, -ddy, ddy};
        const double q[4] = {x0 - (clip.left - 2), (clip.right + 1) - x0, y0 - (clip.top - 2),
                             (clip.bottom + 1) - y0};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) return;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        if (t0 >= t1) return;
        const Point na{static_cast<int>(std::lround(x0 + t0 * ddx)),
                       static_cast<int>(std::lround(y0 + t0 * ddy))};
        const Point nb{static_cast<int>(std::lround(x0 + t1 * ddx)),
                       static_cast<int>(std::lround(y0 + t1 * ddy))};
        counter += std::max(std::abs(na.x - a.x), std::abs(na.y - a.y));
        if (t1 < 1.0) {
            // The cut end is inside the margin: its pixel may be drawn.
            a = na;
            b = {nb.x + (ddx > 0 ? 1 : ddx < 0 ? -1 : 0), nb.y + (ddy > 0 ? 1 : ddy < 0 ? -1 : 0)};
        } else {
            a = na;
        }
    }
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int stepX = a.x < b.x ? 1 : -1, stepY = a.y < b.y ? 1 : -1;
    const int steps = std::max(dx, -dy);
    // The pixels walked lie in the box of the two end points: a line wholly
    // outside the clip (a coastline off the view) only moves the style on.
    const Rect walked{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                      std::max(a.y, b.y) + 1};
    if (walked.Intersect(clip).Empty()) {
        counter += steps;
        return;
    }
    int err = dx + dy;
    int x = a.x, y = a.y;
    const bool solid = pattern.empty();
    const int rop = m_State.rop2;
    for (int i = 0; i < steps; ++i) {
        const bool on = solid || StyleOn(pattern, counter);
        ++counter;
        if ((on || opaqueGaps) && x >= clip.left && x < clip.right && y >= clip.top &&
            y < clip.bottom) {
            uint32_t& d = m_Raster->Row(y)[x];
            const uint32_t p = on ? pen : bg;
            if (rop == R2_NOTXORPEN)
                d = ~(d ^ p) & kPixelMask;
            else if (rop == R2_COPYPEN)
                d = p;
            else
                d = ApplyRop2(rop, p, d);
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y += stepY;
        }
    }
    if (steps > 0) m_Raster->AddDamage(walked.Intersect(clip));
}

void DC::DrawWidePath(const std::vector<Point>& pts, bool closed) {
    const int w = EffectiveWidth(m_State.pen);
    const Rect box = BoundsOf(pts, w / 2 + 2);
    const Rect clip = m_State.clip.Intersect(m_Raster->Bounds());
    const bool cacheable = IsCacheable(box);
    // Large figures are rendered only within the clip.
    const Rect area = cacheable ? box : box.Intersect(clip);
    if (area.Empty()) return;
    auto render = [&]() {
        return RenderMask(area.Width(), area.Height(), [&](cairo_t* cr) {
            cairo_set_line_width(cr, w);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            for (size_t i = 0; i < pts.size(); ++i) {
                const double x = pts[i].x - area.left + 0.5, y = pts[i].y - area.top + 0.5;
                i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            if (closed) cairo_close_path(cr);
            cairo_stroke(cr);
        });
    };
    Paint paint;
    paint.fg = ToPixel(m_State.pen.colour) & kPixelMask;
    if (!cacheable) {
        ApplyMask(*m_Raster, render(), area.left, area.top, clip, m_State.rop2, paint);
        return;
    }
    std::string& key = KeyBuffer('W');
    AppendInts(key, {w, closed ? 1 : 0});
    for (const Point& p : pts) AppendInts(key, {p.x - area.left, p.y - area.top});
    const MaskCache::Entry* e = m_Cache->Find(key);
    if (!e) e = &m_Cache->Put(key, {render(), 0, 0, 0});
    ApplyMask(*m_Raster, e->mask, area.left, area.top, clip, m_State.rop2, paint);
}

void DC::LineTo(int x, int y) {
    const Point a = ToDeviceInt(m_State.pos.x, m_State.pos.y), b = ToDeviceInt(x, y);
    m_State.pos = {x, y};
    if (m_State.pen.style == PS_NULL) return;
    if (EffectiveWidth(m_State.pen) == 1) {
        int counter = 0;
        DrawThinLine(a, b, counter);
    } else {
        DrawWidePath({a, b}, false);
    }
}

void DC::Polyline(const Point* points, int count) {
    if (count < 2 || m_State.pen.style == PS_NULL) return;
    std::vector<Point> dev(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        dev[static_cast<size_t>(i)] = ToDeviceInt(points[i].x, points[i].y);
    if (EffectiveWidth(m_State.pen) == 1) {
        int counter = 0;  // the style runs on across the corners
        for (size_t i = 1; i < dev.size(); ++i) DrawThinLine(dev[i - 1], dev[i], counter);
    } else {
        DrawWidePath(dev, false);
    }
}

// --- Filled figures -------------------------------------------------------

void DC::FillDevicePolygon(const std::vector<Point>& pts, const Brush& brush) {
    if (brush.kind == Brush::Hollow || pts.size() < 3) return;
    const Rect box = BoundsOf(pts, 1);
    const Rect clip = m_State.clip.Intersect(m_Raster->Bounds());
    const bool cacheable = IsCacheable(box);
    const Rect area = cacheable ? box : box.Intersect(clip);
    if (area.Empty()) return;
    auto render = [&]() {
        return RenderMask(area.Width(), area.Height(), [&](cairo_t* cr) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            for (size_t i = 0; i < pts.size(); ++i) {
                const double x = pts[i].x - area.left, y = pts[i].y - area.top;
                i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
        });
    };
    Paint paint;
    paint.fg = ToPixel(brush.colour) & kPixelMask;
    if (brush.kind == Brush::Hatched) {
        paint.hatch = brush.hatch;
        paint.opaqueBg = m_State.bkMode == OPAQUE;
        paint.bg = ToPixel(m_State.bkColour) & kPixelMask;
    }
    if (!cacheable) {
        ApplyMask(*m_Raster, render(), area.left, area.top, clip, m_State.rop2, paint);
        return;
    }
    std::string& key = KeyBuffer('P');
    for (const Point& p : pts) AppendInts(key, {p.x - area.left, p.y - area.top});
    const MaskCache::Entry* e = m_Cache->Find(key);
    if (!e) e = &m_Cache->Put(key, {render(), 0, 0, 0});
    ApplyMask(*m_Raster, e->mask, area.left, area.top, clip, m_State.rop2, paint);
}

void DC::Polygon(const Point* points, int count) {
    if (count < 2) return;
    // One buffer for the device points, kept between calls (one a thread).
    static thread_local std::vector<Point> dev;
    dev.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        dev[static_cast<size_t>(i)] = ToDeviceInt(points[i].x, points[i].y);
    FillDevicePolygon(dev, m_State.brush);
    if (m_State.pen.style == PS_NULL) return;
    if (EffectiveWidth(m_State.pen) == 1) {
        int counter = 0;
        for (size_t i = 0; i < dev.size(); ++i)
            DrawThinLine(dev[i], dev[(i + 1) % dev.size()], counter);
    } else {
        DrawWidePath(dev, true);
    }
}

void DC::Rectangle(int left, int top, int right, int bottom) {
    Point a = ToDeviceInt(left, top), b = ToDeviceInt(right, bottom);
    const int l = std::min(a.x, b.x), r = std::max(a.x, b.x);
    const int t = std::min(a.y, b.y), bt = std::max(a.y, b.y);
    if (r <= l || bt <= t) return;
    FillDevicePolygon({{l, t}, {r, t}, {r, bt}, {l, bt}}, m_State.brush);
    if (m_State.pen.style == PS_NULL) return;
    const int w = EffectiveWidth(m_State.pen);
    if (w == 1) {
        // The outline runs on the rectangle's own edge pixels.
        const std::vector<Point> c{{l, t}, {r - 1, t}, {r - 1, bt - 1}, {l, bt - 1}};
        int counter = 0;
        if (r - l == 1 || bt - t == 1) {
            DrawThinLine(c[0], {c[2].x + (r - l == 1 ? 0 : 1), c[2].y + (r - l == 1 ? 1 : 0)},
                         counter);
            return;
        }
        for (size_t i = 0; i < 4; ++i) DrawThinLine(c[i], c[(i + 1) % 4], counter);
    } else {
        // Wide pens are centred on the edge, or kept inside with PS_INSIDEFRAME.
        const int in = m_State.pen.style == PS_INSIDEFRAME ? w / 2 : 0;
        DrawWidePath({{l + in, t + in},
                      {r - 1 - in, t + in},
                      {r - 1 - in, bt - 1 - in},
                      {l + in, bt - 1 - in}},
                     true);
    }
}

void DC::Ellipse(int left, int top, int right, int bottom) {
    DrawEllipticFigure(0, left, top, right, bottom, 0, 0, 0, 0);
}

void DC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    DrawEllipticFigure(1, left, top, right, bottom, x1, y1, x2, y2);
}

void DC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    DrawEllipticFigure(2, left, top, right, bottom, x1, y1, x2, y2);
}

// kind 0 ellipse, 1 arc, 2 pie. Arcs run counter-clockwise as seen on the
// device from the ray through the first point to the ray through the second.
void DC::DrawEllipticFigure(int kind, int left, int top, int right, int bottom, int x1, int y1,
                            int x2, int y2) {
    const Point a = ToDeviceInt(left, top), b = ToDeviceInt(right, bottom);
    const int l = std::min(a.x, b.x), r = std::max(a.x, b.x);
    const int t = std::min(a.y, b.y), bt = std::max(a.y, b.y);
    if (r <= l || bt <= t) return;
    const double cx = (l + r) / 2.0, cy = (t + bt) / 2.0;
    const double rx = (r - l) / 2.0, ry = (bt - t) / 2.0;
    double a1 = 0, a2 = 0;
    if (kind != 0) {
        const Point p1 = ToDeviceInt(x1, y1), p2 = ToDeviceInt(x2, y2);
        a1 = std::atan2((p1.y - cy) / ry, (p1.x - cx) / rx);
        a2 = std::atan2((p2.y - cy) / ry, (p2.x - cx) / rx);
        // Counter-clockwise on a y-down device is decreasing angle.
        if (a2 >= a1) a2 -= 2 * kPi;
    }
    const int w = EffectiveWidth(m_State.pen);
    const bool pen = m_State.pen.style != PS_NULL;
    const Rect box{l - w - 1, t - w - 1, r + w + 2, bt + w + 2};
    const Rect clip = m_State.clip.Intersect(m_Raster->Bounds());
    const bool cacheable = IsCacheable(box);
    const Rect area = cacheable ? box : box.Intersect(clip);
    if (area.Empty()) return;
    const double inset = m_State.pen.style == PS_INSIDEFRAME ? w / 2.0 : (w == 1 ? 0.5 : 0.0);

    // path: 0 fill, 1 outline (with dashes when styled), 2 outline without dashes
    auto render = [&](int path) {
        return RenderMask(area.Width(), area.Height(), [&](cairo_t* cr) {
            const double ox = cx - area.left, oy = cy - area.top;
            const double ex = std::max(rx - (path == 0 ? 0.0 : inset), 0.01);
            const double ey = std::max(ry - (path == 0 ? 0.0 : inset), 0.01);
            cairo_save(cr);
            cairo_translate(cr, ox, oy);
            cairo_scale(cr, ex, ey);
            if (kind == 0) {
                cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                cairo_close_path(cr);
            } else {
                if (kind == 2) cairo_move_to(cr, 0, 0);
                cairo_arc_negative(cr, 0, 0, 1, a1, a2);
                if (kind == 2) cairo_close_path(cr);
            }
            cairo_restore(cr);
            if (path == 0) {
                cairo_fill(cr);
                return;
            }
            cairo_set_line_width(cr, w);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            if (path == 1 && Styled(m_State.pen)) {
                std::vector<double> dashes;
                for (int v : StylePattern(m_State.pen.style)) dashes.push_back(v);
                cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
            }
            cairo_stroke(cr);
        });
    };
    Mask holder[3];
    auto mask = [&](int path) -> const Mask& {
        if (!cacheable) return holder[path] = render(path);
        std::string& key = KeyBuffer('E');
        AppendInts(key, {kind, path, w, m_State.pen.style, l - area.left, t - area.top, r - l,
                         bt - t, static_cast<int>(std::lround(a1 * 1e6)),
                         static_cast<int>(std::lround(a2 * 1e6))});
        const MaskCache::Entry* e = m_Cache->Find(key);
        if (!e) e = &m_Cache->Put(key, {render(path), 0, 0, 0});
        return e->mask;
    };

    if (kind != 1 && m_State.brush.kind != Brush::Hollow) {
        Paint paint;
        paint.fg = ToPixel(m_State.brush.colour) & kPixelMask;
        if (m_State.brush.kind == Brush::Hatched) {
            paint.hatch = m_State.brush.hatch;
            paint.opaqueBg = m_State.bkMode == OPAQUE;
            paint.bg = ToPixel(m_State.bkColour) & kPixelMask;
        }
        ApplyMask(*m_Raster, mask(0), area.left, area.top, clip, m_State.rop2, paint);
    }
    if (!pen) return;
    Paint paint;
    paint.fg = ToPixel(m_State.pen.colour) & kPixelMask;
    ApplyMask(*m_Raster, mask(1), area.left, area.top, clip, m_State.rop2, paint);
    if (Styled(m_State.pen) && m_State.bkMode == OPAQUE) {
        // The cache may drop entries between the two look-ups: keep a copy.
        const Mask outline = mask(1);
        Paint gaps;
        gaps.fg = ToPixel(m_State.bkColour) & kPixelMask;
        ApplyMask(*m_Raster, Subtract(mask(2), outline), area.left, area.top, clip, m_State.rop2,
                  gaps);
    }
}

void DC::FillRect(const LRect& r, const Brush& brush) {
    if (brush.kind == Brush::Hollow) return;
    const Point a = ToDeviceInt(r.left, r.top), b = ToDeviceInt(r.right, r.bottom);
    const Rect d =
        Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}
            .Intersect(m_State.clip)
            .Intersect(m_Raster->Bounds());
    if (d.Empty()) return;
    const uint32_t fg = ToPixel(brush.colour) & kPixelMask;
    const uint32_t bg = ToPixel(m_State.bkColour) & kPixelMask;
    const bool opaque = m_State.bkMode == OPAQUE;
    for (int y = d.top; y < d.bottom; ++y) {
        uint32_t* row = m_Raster->Row(y);
        if (brush.kind == Brush::Solid) {
            std::fill(row + d.left, row + d.right, fg);
            continue;
        }
        for (int x = d.left; x < d.right; ++x) {
            if (HatchBit(brush.hatch, x, y))
                row[x] = fg;
            else if (opaque)
                row[x] = bg;
        }
    }
    m_Raster->AddDamage(d);
}

void DC::FillSolidRect(const LRect& r, uint32_t colour) {
    FillRect(r, Brush::SolidColour(colour));
}

void DC::InvertRect(const LRect& r) {
    const Point a = ToDeviceInt(r.left, r.top), b = ToDeviceInt(r.right, r.bottom);
    const Rect d =
        Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}
            .Intersect(m_State.clip)
            .Intersect(m_Raster->Bounds());
    if (d.Empty()) return;
    Mask m;
    for (int y = d.top; y < d.bottom; ++y) m.Add(y, d.left, d.right);
    ApplyMask(*m_Raster, m, 0, 0, d, R2_NOT, Paint{});
}

uint32_t DC::SetPixel(int x, int y, uint32_t colour) {
    const Point d = ToDeviceInt(x, y);
    const Rect clip = ClipBox();
    if (d.x < clip.left || d.x >= clip.right || d.y < clip.top || d.y >= clip.bottom)
        return 0xffffffffu;
    m_Raster->SetPixel(d.x, d.y, colour);
    return m_Raster->Pixel(d.x, d.y);
}

uint32_t DC::GetPixel(int x, int y) const {
    const Point d = ToDeviceInt(x, y);
    return m_Raster->Pixel(d.x, d.y);
}

// --- Text -----------------------------------------------------------------

namespace {

// A text's mask with its width, height and ascent in device pixels.
const MaskCache::Entry& TextEntry(MaskCache& cache, const Font& font, const std::string& text) {
    std::string& key = KeyBuffer('T');
    key += font.face;
    key += '\x1f';
    AppendInts(key, {std::abs(font.height), font.weight >= 600 ? 1 : 0, font.italic ? 1 : 0});
    key += text;
    if (const MaskCache::Entry* e = cache.Find(key)) return *e;
    TextMask text_mask = RenderTextMask(font, text);
    MaskCache::Entry entry;
    entry.a = text_mask.width;
    entry.b = text_mask.height;
    entry.c = text_mask.ascent;
    entry.mask = std::move(text_mask.mask);
    return cache.Put(key, std::move(entry));
}

}  // namespace

Size DC::GetTextExtent(const std::string& text) {
    const MaskCache::Entry& e = TextEntry(*m_Cache, m_State.font, text);
    return {static_cast<int>(std::lround(e.a / std::abs(ScaleX()))),
            static_cast<int>(std::lround(e.b / std::abs(ScaleY())))};
}

void DC::TextOut(int x, int y, const std::string& text) {
    const MaskCache::Entry& e = TextEntry(*m_Cache, m_State.font, text);
    Point d = ToDeviceInt(x, y);
    const unsigned h = m_State.textAlign & TA_CENTER;
    if (h == TA_CENTER)
        d.x -= e.a / 2;
    else if (h == TA_RIGHT)
        d.x -= e.a;
    const unsigned v = m_State.textAlign & TA_BASELINE;
    if (v == TA_BASELINE)
        d.y -= e.c;
    else if (v == TA_BOTTOM)
        d.y -= e.b;
    const Rect clip = m_State.clip.Intersect(m_Raster->Bounds());
    if (m_State.bkMode == OPAQUE) {
        Mask box;
        for (int row = 0; row < e.b; ++row) box.Add(row, 0, e.a);
        Paint bg;
        bg.fg = ToPixel(m_State.bkColour) & kPixelMask;
        ApplyMask(*m_Raster, box, d.x, d.y, clip, R2_COPYPEN, bg);
    }
    Paint fg;
    fg.fg = ToPixel(m_State.textColour) & kPixelMask;
    ApplyMask(*m_Raster, e.mask, d.x, d.y, clip, R2_COPYPEN, fg);
}

int DC::DrawText(const std::string& text, LRect* r, unsigned format) {
    std::vector<std::string> lines;
    if (format & DT_SINGLELINE) {
        std::string one = text;
        std::replace(one.begin(), one.end(), '\n', ' ');
        lines.push_back(one);
    } else {
        size_t start = 0;
        while (true) {
            const size_t nl = text.find('\n', start);
            std::string line =
                text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
    int maxWidth = 0, lineHeight = 0;
    std::vector<int> widths;
    for (const std::string& line : lines) {
        const MaskCache::Entry& e = TextEntry(*m_Cache, m_State.font, line);
        widths.push_back(e.a);
        maxWidth = std::max(maxWidth, e.a);
        lineHeight = std::max(lineHeight, e.b);
    }
    const int total = lineHeight * static_cast<int>(lines.size());
    Point a = ToDeviceInt(r->left, r->top), b = ToDeviceInt(r->right, r->bottom);
    const Rect dev{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    const double sy = ScaleY();
    const int logicalHeight = static_cast<int>(std::lround(total / std::abs(sy)));
    if (format & DT_CALCRECT) {
        // The rectangle grows from its left-top corner as seen on the device.
        Point corner{dev.left + maxWidth, dev.top + total};
        Point origin{dev.left, dev.top};
        DPtoLP(&origin);
        DPtoLP(&corner);
        r->left = origin.x;
        r->right = corner.x;
        r->top = origin.y;
        r->bottom = corner.y;
        return logicalHeight;
    }
    int top = dev.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = dev.top + (dev.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = dev.bottom - lineHeight;
    }
    const Rect savedClip = m_State.clip;
    if (!(format & DT_NOCLIP)) m_State.clip = m_State.clip.Intersect(dev);
    const unsigned savedAlign = m_State.textAlign;
    m_State.textAlign = TA_LEFT | TA_TOP;
    // Draw in device pixels: a plain mapping for the moment.
    State keep = m_State;
    m_State.mapMode = MM_TEXT;
    m_State.winOrgX = m_State.winOrgY = m_State.vpOrgX = m_State.vpOrgY = 0;
    m_State.winExtX = m_State.winExtY = m_State.vpExtX = m_State.vpExtY = 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = dev.left;
        if (format & DT_CENTER)
            x = dev.left + (dev.Width() - widths[i]) / 2;
        else if (format & DT_RIGHT)
            x = dev.right - widths[i];
        TextOut(x, top + static_cast<int>(i) * lineHeight, lines[i]);
    }
    m_State = keep;
    m_State.textAlign = savedAlign;
    m_State.clip = savedClip;
    return logicalHeight;
}

// --- Block transfers ------------------------------------------------------

void DC::BitBlt(int x, int y, int width, int height, const DC& source, int xs, int ys,
                uint32_t rop) {
    const Point a = ToDeviceInt(x, y), b = ToDeviceInt(x + width, y + height);
    const Rect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    const Point sa = source.ToDeviceInt(xs, ys), sb = source.ToDeviceInt(xs + width, ys + height);
    const int srcLeft = std::min(sa.x, sb.x), srcTop = std::min(sa.y, sb.y);
    // Rows run the other way when one mapping turns y upside down.
    const bool flip = ((b.y - a.y) > 0) != ((sb.y - sa.y) > 0);
    const Raster& src = *source.m_Raster;
    const Rect clip = m_State.clip.Intersect(m_Raster->Bounds()).Intersect(dst);
    if (clip.Empty()) return;
    const uint32_t pat = ToPixel(m_State.brush.colour) & kPixelMask;
    const bool hatch = m_State.brush.kind == Brush::Hatched;
    const uint32_t bg = ToPixel(m_State.bkColour) & kPixelMask;
    for (int dy = clip.top; dy < clip.bottom; ++dy) {
        const int row = dy - dst.top;
        const int sy = flip ? srcTop + (dst.Height() - 1 - row) : srcTop + row;
        uint32_t* out = m_Raster->Row(dy);
        // The copies label boxes use, on rows inside the source, without the
        // per-pixel look-ups.
        const int sx0 = srcLeft + (clip.left - dst.left), sx1 = srcLeft + (clip.right - dst.left);
        if ((rop == SRCINVERT || rop == SRCCOPY) && sy >= 0 && sy < src.Height() && sx0 >= 0 &&
            sx1 <= src.Width()) {
            const uint32_t* in = src.Row(sy) + sx0;
            if (rop == SRCCOPY)
                std::copy(in, in + (sx1 - sx0), out + clip.left);
            else
                for (int i = 0; i < sx1 - sx0; ++i) out[clip.left + i] ^= in[i];
            continue;
        }
        for (int dx = clip.left; dx < clip.right; ++dx) {
            const int sx = srcLeft + (dx - dst.left);
            // Pixels from outside the source count as black.
            const uint32_t s =
                (sx >= 0 && sy >= 0 && sx < src.Width() && sy < src.Height()) ? src.Row(sy)[sx] : 0;
            const uint32_t p = hatch && !HatchBit(m_State.brush.hatch, dx, dy) ? bg : pat;
            out[dx] = ApplyRop3(rop, p, s, out[dx]);
        }
    }
    m_Raster->AddDamage(clip);
}

void DC::PatBlt(int x, int y, int width, int height, uint32_t rop) {
    const Point a = ToDeviceInt(x, y), b = ToDeviceInt(x + width, y + height);
    const Rect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    const Rect clip = m_State.clip.Intersect(m_Raster->Bounds()).Intersect(dst);
    if (clip.Empty()) return;
    const uint32_t pat = ToPixel(m_State.brush.colour) & kPixelMask;
    const bool hatch = m_State.brush.kind == Brush::Hatched;
    const uint32_t bg = ToPixel(m_State.bkColour) & kPixelMask;
    for (int dy = clip.top; dy < clip.bottom; ++dy) {
        uint32_t* out = m_Raster->Row(dy);
        for (int dx = clip.left; dx < clip.right; ++dx) {
            const uint32_t p = hatch && !HatchBit(m_State.brush.hatch, dx, dy) ? bg : pat;
            out[dx] = ApplyRop3(rop, p, 0, out[dx]);
        }
    }
    m_Raster->AddDamage(clip);
}

}  // namespace kvo::raster
