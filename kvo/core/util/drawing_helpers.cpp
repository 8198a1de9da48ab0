#include "kvo/core/util/drawing_helpers.h"

#include <algorithm>
#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/res/icons.h"
#include "platform/raster/raster.h"

using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::Font;
using kvo::raster::Pen;
using kvo::raster::Point;
using kvo::raster::Raster;
using kvo::raster::Size;

namespace {

constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

// Saves the DC's whole state and puts it back on the way out.
class SavedState {
  public:
    explicit SavedState(DC& dc) : m_Dc(dc), m_Saved(dc.SaveDC()) {}
    ~SavedState() { m_Dc.RestoreDC(m_Saved); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

  private:
    DC& m_Dc;
    int m_Saved;
};

// Device pixels as logical ones, for drawing upright whatever the mapping.
void UseDevicePixels(DC& dc) {
    dc.SetMapMode(kvo::raster::MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
}

// The label box's background bitmap: 168 x 37, white but for a green band
// from x = 130 to 164 that shows behind texts reaching that far.
const Raster& LabelBoxBitmap() {
    static const Raster bitmap = [] {
        constexpr int kWidth = 168, kHeight = 37, kBandLeft = 130, kBandRight = 164;
        Raster b(kWidth, kHeight, kvo::raster::Rgb(255, 255, 255));
        for (int y = 0; y < kHeight; ++y)
            for (int x = kBandLeft; x < kBandRight; ++x)
                b.SetPixel(x, y, kvo::raster::Rgb(0, 255, 0));
        return b;
    }();
    return bitmap;
}

// A point of the ship (u forward, v to starboard) as offsets from the centre,
// each rounded; `radians` in single precision as the outline asks.
Point ShipCorner(float radians, double u, double v) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {CUtils::RoundToInt(u * c + v * s), CUtils::RoundToInt(u * s - v * c)};
}

// from + fraction (to - from), the offset truncated per coordinate.
Point Towards(Point from, Point to, double fraction) {
    return {from.x + static_cast<int>(fraction * (to.x - from.x)),
            from.y + static_cast<int>(fraction * (to.y - from.y))};
}

Point Moved(Point p, int x, int y) {
    return {p.x + x, p.y + y};
}

}  // namespace

Size DrawIconCentred(DC& dc, int x, int y, int icon_id) {
    const Size drawn{IconImage::kSize, IconImage::kSize};
    const IconImage* icon = FindIcon(icon_id);
    if (!icon) return drawn;
    Point at{x, y};
    dc.LPtoDP(&at);
    const kvo::raster::Rect box{at.x - 16, at.y - 16, at.x + 16, at.y + 16};
    Raster& target = dc.Target();
    const kvo::raster::Rect clip = box.Intersect(dc.ClipBox());
    // Rows straight from the raster (the clip lies inside it): the AND and
    // XOR of the colour values, in the raster's stored byte order.
    for (int py = clip.top; py < clip.bottom; ++py) {
        uint32_t* row = target.Row(py);
        const size_t first = static_cast<size_t>(py - box.top) * IconImage::kSize;
        for (int px = clip.left; px < clip.right; ++px) {
            const size_t i = first + static_cast<size_t>(px - box.left);
            const uint32_t colour =
                (kvo::raster::ToColour(row[px]) & icon->and_mask[i]) ^ icon->xor_image[i];
            row[px] = kvo::raster::ToPixel(colour & kvo::raster::kPixelMask);
        }
    }
    target.AddDamage(clip);
    return drawn;
}

Font TextLabelBoxFont(bool large) {
    Font font;
    font.face = "Tahoma";
    font.height = large ? 14 : 10;
    font.weight = large ? 900 : 500;
    return font;
}

TextLabelBox ComposeTextLabelBox(const std::string& text, bool large, bool transparent,
                                 uint32_t background, uint32_t text_colour) {
    const Font font = TextLabelBoxFont(large);

    // The text is written on the background bitmap and the box cut from it
    // at the text's size; what lies beyond the bitmap copies as black, as a
    // copy from outside a source does. Thousands of labels are composed at
    // once: each is written straight into its box, over the part of the
    // bitmap the box takes, and what the text wrote beyond the bitmap is
    // made black again.
    TextLabelBox box;
    DC memory(box.pixels);  // follows the box as it is sized
    memory.SelectFont(font);
    memory.SetTextAlign(kvo::raster::TA_LEFT | kvo::raster::TA_TOP);
    if (transparent) {
        memory.SetBkMode(kvo::raster::TRANSPARENT);
        memory.SetTextColor(kvo::raster::Rgb(0, 0, 0));
    } else {
        memory.SetBkMode(kvo::raster::OPAQUE);
        memory.SetBkColor(background);
        memory.SetTextColor(text_colour);
    }
    const Size extent = memory.GetTextExtent(text);
    box.size = {extent.cx + 4, extent.cy};
    box.large = large;
    box.transparent = transparent;
    const int width = std::max(box.size.cx, 0), height = std::max(box.size.cy, 0);
    box.pixels.Resize(width, height, 0);
    const Raster& bitmap = LabelBoxBitmap();
    const int inside_x = std::min(width, bitmap.Width()),
              inside_y = std::min(height, bitmap.Height());
    for (int y = 0; y < inside_y; ++y)
        std::copy(bitmap.Row(y), bitmap.Row(y) + inside_x, box.pixels.Row(y));
    memory.TextOut(2, 0, text);
    const uint32_t black = kvo::raster::ToPixel(0) & kvo::raster::kPixelMask;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = box.pixels.Row(y);
        std::fill(row + (y < inside_y ? inside_x : 0), row + width, black);
    }
    return box;
}

Point TextLabelBoxCorner(int x, int y, int position_mode, bool large) {
    if (position_mode == 2 || position_mode == 4)
        return large ? Point{x - 90, y - 8} : Point{x - 50, y - 5};
    return large ? Point{x + 6, y - 4} : Point{x + 6, y - 2};
}

Size CopyTextLabelBox(DC& dc, int x, int y, const TextLabelBox& box, int position_mode) {
    Point corner = TextLabelBoxCorner(x, y, position_mode, box.large);
    // Upright on the target, its top left at the corner, whatever the
    // target's mapping.
    dc.LPtoDP(&corner);
    SavedState saved(dc);
    UseDevicePixels(dc);
    // The box is read through a dc of its own; a const raster is never
    // written through it.
    DC source(const_cast<Raster&>(box.pixels));
    dc.BitBlt(corner.x, corner.y, box.size.cx, box.size.cy, source, 0, 0,
              box.transparent ? kvo::raster::NOTSRCERASE : kvo::raster::SRCINVERT);
    return box.size;
}

Size DrawTextLabelBox(DC& dc, int x, int y, const std::string& text, int position_mode, bool large,
                      bool transparent, uint32_t background, uint32_t text_colour) {
    return CopyTextLabelBox(dc, x, y,
                            ComposeTextLabelBox(text, large, transparent, background, text_colour),
                            position_mode);
}

void ArrowHeadPoints(Point out[4], int x, int y, double direction, double half_angle, float length,
                     bool closed) {
    const double l = length;
    const Point p1{x + static_cast<int>(std::cos(Radians(direction + half_angle)) * l),
                   y + static_cast<int>(std::sin(Radians(direction + half_angle)) * l)};
    const Point p2{x + static_cast<int>(std::cos(Radians(direction - half_angle)) * l),
                   y + static_cast<int>(std::sin(Radians(direction - half_angle)) * l)};
    out[0] = p1;
    out[1] = {x, y};
    out[2] = p2;
    out[3] = closed ? p1 : p2;
}

void DrawArrowHead(DC& dc, int x, int y, double direction, double half_angle, bool filled,
                   float length, bool closed) {
    Point points[4];
    ArrowHeadPoints(points, x, y, direction, half_angle, length, closed);
    if (filled) {
        dc.Polygon(points, 4);
    } else {
        dc.Polyline(points, 4);
    }
}

void DrawArrowLine(DC& dc, int x, int y, double direction, int half_angle, int length, bool hatched,
                   bool outline) {
    if (!hatched && !outline) return;
    SavedState saved(dc);
    if (hatched) {
        const uint32_t grey = kvo::raster::Rgb(200, 200, 200);
        dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, grey});
        dc.SelectBrush(Brush::Hatch(kvo::raster::HS_DIAGCROSS, grey));
        dc.SetBkMode(kvo::raster::TRANSPARENT);
        DrawArrowHead(dc, x, y, direction, half_angle - 1, true, length * 0.75f, false);
    }
    if (outline) {
        dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, kvo::raster::Rgb(0, 0, 0)});
        DrawArrowHead(dc, x, y, direction, half_angle, false, static_cast<float>(length), false);
    }
}

void DrawRotatedArrow(DC& dc, int cx, int cy, int diameter) {
    if (diameter == 0) diameter = 100;
    const int r = diameter / 2;
    const uint32_t dark_blue = kvo::raster::Rgb(40, 40, 128);
    SavedState saved(dc);
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 4, dark_blue});
    dc.SelectBrush(Brush::None());
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    dc.Ellipse(cx - r, cy - r, cx + r, cy + r);

    const double a = CUtils::CompassToScreenAngle(ovGetRotAngle());
    const int tx = cx + static_cast<int>(r * std::cos(Radians(a)));
    const int ty = cy + static_cast<int>(r * std::sin(Radians(a)));
    dc.SelectBrush(Brush::SolidColour(dark_blue));
    dc.SelectPen(Pen{kvo::raster::PS_NULL, 1, dark_blue});
    DrawArrowHead(dc, tx, ty, CUtils::ReciprocalBearing(a), 15.0, true,
                  static_cast<float>(diameter), true);
}

int BuildShipOutline(Point out[5], int cx, int cy, float angle, bool large) {
    const int k = large ? 2 : 1;
    const double f = 30 * k, p = 12 * k, s = 12 * k, aft = 30 * k;
    const float radians = angle * static_cast<float>(kPi) / 180.0f;
    const Point bp = Moved(ShipCorner(radians, f, -p), cx, cy);
    const Point bs = Moved(ShipCorner(radians, f, s), cx, cy);
    const Point ss = Moved(ShipCorner(radians, -aft, s), cx, cy);
    const Point sp = Moved(ShipCorner(radians, -aft, -p), cx, cy);
    out[0] = Towards(sp, bp, 0.7);
    out[1] = {(bp.x + bs.x) / 2, (bp.y + bs.y) / 2};
    out[2] = Towards(ss, bs, 0.7);
    out[3] = ss;
    out[4] = sp;
    return 5;
}

double RememberedShipScale(double measured) {
    static double remembered = 0;
    if (std::fabs(remembered - measured) / measured >= 0.04) remembered = measured;
    return remembered;
}

int BuildShipOutlineAtScale(Point out[7], int x, int y, float angle, int a, int b, int c, int d,
                            double scale) {
    // A dimension of exactly 0 keeps its corner off the centre line's sign.
    auto scaled = [](double v) { return v == 0.0 ? 0.00001 : v; };
    const double fwd = scaled(a * scale), back = scaled(-(b * scale));
    const double port = scaled(-(c * scale)), stbd = scaled(d * scale);
    const float radians = angle * static_cast<float>(kPi) / 180.0f;
    const Point bp = Moved(ShipCorner(radians, fwd, port), x, y);
    const Point bs = Moved(ShipCorner(radians, fwd, stbd), x, y);
    const Point ss = Moved(ShipCorner(radians, back, stbd), x, y);
    const Point sp = Moved(ShipCorner(radians, back, port), x, y);
    out[0] = Towards(sp, bp, 0.66);
    out[1] = {(bp.x + bs.x) / 2, (bp.y + bs.y) / 2};
    out[2] = Towards(ss, bs, 0.66);
    out[3] = {ss.x + (bs.x - ss.x) / 7, ss.y + (bs.y - ss.y) / 7};
    out[4] = {ss.x + (sp.x - ss.x) / 5, ss.y + (sp.y - ss.y) / 5};
    out[5] = {ss.x + 4 * (sp.x - ss.x) / 5, ss.y + 4 * (sp.y - ss.y) / 5};
    out[6] = {sp.x + (bp.x - sp.x) / 7, sp.y + (bp.y - sp.y) / 7};
    return 7;
}

double ChartPixelsPerMetre(int x, int y) {
    // 100 m of latitude north of the point, on the flat chart.
    constexpr double k100Metres = 0.0008999280057595393;
    double lat = 0, lon = 0;
    ScreenToDegree(x, y, &lat, &lon, 0);
    int nx = 0, ny = 0;
    DegreeToScreen(lat + k100Metres, lon, &nx, &ny, 0);
    return std::hypot(nx - x, ny - y) * 0.01;
}

int BuildShipOutlineToScale(Point out[7], int x, int y, float angle, int a, int b, int c, int d) {
    if (a + b + c + d == 0) return 0;
    const double measured = ChartPixelsPerMetre(x, y);
    if (measured > kDuzShipPixelsPerMetre) return 0;
    return BuildShipOutlineAtScale(out, x, y, angle, a, b, c, d, RememberedShipScale(measured));
}
