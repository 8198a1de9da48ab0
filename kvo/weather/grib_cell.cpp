// CGrib::DrawCell: one grid point of a message, by kind: a shaded cell, a
// value text, a wind barb, a current or wave arrow.

#include <algorithm>
#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/grib_overlay.h"

using kvo::raster::Brush;
using kvo::raster::Pen;
using kvo::raster::Point;
using kvo::raster::Rgb;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kBlack = Rgb(0, 0, 0);

double Rad(double degrees) {
    return degrees * kPi / 180.0;
}

// `length` pixels along the angle `a` turned half round: the way a pole or
// shaft points from the grid point to where the flow comes from.
Point Back(double a, double length) {
    return {static_cast<int>(length * -std::cos(Rad(a))),
            static_cast<int>(length * -std::sin(Rad(a)))};
}

Point Plus(Point p, Point q) {
    return {p.x + q.x, p.y + q.y};
}

struct CellPlace {
    Point m;  // centre of the cell's screen rectangle
    Point r;  // where the value texts hang from
};

void Fill(GribCanvas& canvas, const GribCell& cell, uint32_t colour) {
    canvas.FillRect(cell.m_ScreenLeft, cell.m_ScreenTop, cell.m_ScreenRight, cell.m_ScreenBottom,
                    colour);
}

// A text centred on the cell at text level k below the reference point.
void LevelText(GribCanvas& canvas, const CellPlace& at, const std::string& text, int level) {
    const kvo::raster::Size size = canvas.TextSize(text);
    canvas.Text(at.m.x - size.cx / 2, at.r.y - level * size.cy, text);
}

// The wind or current text below the symbol.
void FlowText(GribCanvas& canvas, const CellPlace& at, const std::string& text, int pole) {
    const kvo::raster::Size size = canvas.TextSize(text);
    canvas.Text(at.m.x - size.cx / 2, at.r.y - size.cy - pole - 1, text);
}

void WaveArrow(GribCanvas& canvas, const GribCell& cell, const CellPlace& at,
               const GribCellStyle& st) {
    const double d = cell.m_Value;
    const double a = 270 - d - st.m_Rotation;
    if (st.m_Near) canvas.Line(at.m, Plus(at.m, Back(a, (3 * st.m_Pole) / 4)));
    GribArrowHead(canvas, at.m.x, at.m.y, 90 - d - st.m_Rotation, 15, false, 8);
}

void CurrentArrow(GribCanvas& canvas, const GribCell& cell, uint32_t colour, const CellPlace& at,
                  const GribCellStyle& st) {
    if (!st.m_Near) {
        Fill(canvas, cell, colour);
        return;
    }
    const double v = cell.m_Value;
    const double size = v < 1 ? 12 : std::trunc(st.m_Pole * 0.5 * std::max(v, 0.001));
    canvas.SetBrush(Brush::SolidColour(colour));
    GribArrowHead(canvas, at.m.x, at.m.y, 90 - cell.m_Direction - st.m_Rotation, 10, true, size);
}

// A wind barb: the pole from the grid point toward where the wind comes
// from; near enough, its marks by the WMO convention from the pole's outer
// end inward (pennants, full feathers, half feather), or an arrow head when
// flags are not shown. False when the cell was shaded instead (no text).
bool WindBarb(GribCanvas& canvas, GribCell& cell, uint32_t colour, const CellPlace& at,
              const GribCellStyle& st) {
    const GribDisplaySettings& s = *st.m_Settings;
    if (s.m_DitherShade) {
        Fill(canvas, cell, colour);
        return false;
    }
    canvas.SetPen(
        Pen{kvo::raster::PS_SOLID, 2 + 2 * s.m_Large, s.m_ColouredPoles ? colour : kBlack});
    double d = cell.m_Direction;
    while (d > 360) d -= 360;
    cell.m_Direction = d;
    const double a = 270 - d - st.m_Rotation;
    const double b = a - s.m_FlagAngle;
    const Point m = at.m;
    const Point e = Plus(m, Back(a, st.m_Pole));
    canvas.Line(m, e);
    if (!s.m_ShowFlags) {
        if (st.m_Near)
            GribArrowHead(canvas, m.x, m.y, 90 - d - st.m_Rotation, 25, false, 6 + 3 * s.m_Large);
        return true;
    }
    if (!st.m_Near) return true;

    const uint32_t featherColour = s.m_ColouredFlags ? colour : kBlack;
    canvas.SetPen(Pen{kvo::raster::PS_SOLID, 1, featherColour});
    canvas.SetBrush(Brush::SolidColour(featherColour));
    // Stations along the pole, a sixth of it apart, from its outer end.
    const Point step{static_cast<int>((e.x - m.x) * (1.0 / 6)),
                     static_cast<int>((e.y - m.y) * (1.0 / 6))};
    auto station = [&](int k) { return Point{e.x - k * step.x, e.y - k * step.y}; };
    const Point full = Back(b, 2 * st.m_Feather);
    const Point half = Back(b, st.m_Feather);
    const GribBarbMarks marks = GribBarbMarksFor(cell.m_Value);
    int k = 0;
    for (int i = 0; i < marks.m_Pennants; ++i, ++k) {
        const Point pennant[3] = {station(k), Plus(station(k), full), station(k + 1)};
        canvas.Polygon(pennant, 3);
    }
    if (marks.m_Pennants && (marks.m_Feathers || marks.m_Halves)) ++k;  // a gap after pennants
    for (int i = 0; i < marks.m_Feathers; ++i, ++k) canvas.Line(station(k), Plus(station(k), full));
    if (marks.m_Halves) {
        // A half feather alone sits one station in, so it cannot be read
        // as a full one.
        if (k == 0) k = 1;
        canvas.Line(station(k), Plus(station(k), half));
    }
    return true;
}

}  // namespace

void CGrib::DrawCell(GribCanvas& canvas, GribCell& cell, uint32_t colour, int kind,
                     const GribCellStyle& st) {
    Point nw, se;
    if (st.m_Memo) {
        nw = {st.m_Memo->East(cell.m_West), st.m_Memo->North(cell.m_North)};
        se = {st.m_Memo->East(cell.m_East), st.m_Memo->North(cell.m_South)};
        ovMercLine2Screen(&nw.x, &nw.y, &se.x, &se.y);
    } else {
        GribDrawingSegment(cell.m_North, cell.m_West, cell.m_South, cell.m_East, nw, se);
    }
    const int left = std::min(nw.x, se.x), right = std::max(nw.x, se.x);
    const int top = std::min(nw.y, se.y), bottom = std::max(nw.y, se.y);
    if (left > canvas.Width() || right < 0 || top > canvas.Height() || bottom < 0) {
        cell.m_ScreenLeft = cell.m_ScreenTop = cell.m_ScreenRight = cell.m_ScreenBottom = 0;
        return;
    }
    cell.m_ScreenLeft = left;
    cell.m_ScreenRight = right;
    cell.m_ScreenTop = top;
    cell.m_ScreenBottom = bottom;
    if (kind == -1 && !st.m_Fine) return;

    CellPlace at;
    at.m = {(left + right) / 2, (top + bottom) / 2};
    at.r = {at.m.x, at.m.y - 1 - st.m_Pole};
    const GribDisplaySettings& s = *st.m_Settings;
    const double v = cell.m_Value;
    switch (kind) {
        case 91:
        case 238:
            if (st.m_Fine)
                LevelText(canvas, at, StrPrintf("%i%c Ice", static_cast<int>(v), '%'), 1);
            else if (v != 0 && st.m_Near)
                Fill(canvas, cell, colour);
            break;
        case 82:
            if (st.m_Fine)
                LevelText(canvas, at, StrPrintf("MSL: %.3fm", v), 2);
            else if (v != 0)
                Fill(canvas, cell, colour);
            break;
        case 11:
        case 80:
            if (st.m_Fine)
                LevelText(canvas, at,
                          s.m_Fahrenheit ? StrPrintf("Temp: %.0f°F", v * 1.8 + 32)
                                         : StrPrintf("Temp: %.0f°C", v),
                          3);
            else
                Fill(canvas, cell, colour);
            break;
        case 7:
            if (st.m_Fine)
                LevelText(canvas, at, StrPrintf("GPH: %.0fgpm", v), 4);
            else if (v != 0)
                Fill(canvas, cell, colour);
            break;
        case 100:
            if (v == 0) break;
            if (st.m_Fine)
                LevelText(canvas, at, StrPrintf("Wave Height: %.1fm", v), 3);
            else
                Fill(canvas, cell, colour);
            break;
        case 103:
            if (v == 0) break;
            if (st.m_Fine)
                LevelText(canvas, at, StrPrintf("Wave Period: %.1fs", v), 4);
            else
                Fill(canvas, cell, colour);
            break;
        case 59:
        case 61:
            if (v == 0) break;
            if (st.m_Fine)
                LevelText(canvas, at,
                          StrPrintf("%s: %.2f ", "Rain", v) + (kind == 59 ? "mm/hr" : "kg/m²"), 5);
            else
                Fill(canvas, cell, colour);
            break;
        case 2:
        case -1:
            if (st.m_Fine)
                LevelText(canvas, at, StrPrintf("PRMSL: %.0fmb", v), 2);
            else if (kind == 2)
                Fill(canvas, cell, colour);
            break;
        case 101:
            if (v == 0) break;
            if (st.m_Fine) LevelText(canvas, at, StrPrintf("Wave Dir (from): %.1f°T", v), 2);
            WaveArrow(canvas, cell, at, st);
            break;
        case 49:
            if (IsGribCalm(cell)) break;
            CurrentArrow(canvas, cell, colour, at, st);
            if (st.m_Fine)
                FlowText(canvas, at,
                         StrPrintf("%s: %.1fkn %.0f°", "Current", v, cell.m_Direction) + "[" +
                             CUtils::CompassPointText(cell.m_Direction) + "]",
                         st.m_Pole);
            break;
        case 33:
            if (IsGribCalm(cell)) break;
            if (WindBarb(canvas, cell, colour, at, st) && st.m_Fine)
                FlowText(canvas, at,
                         StrPrintf("%s: %.0fkn %.0f°", "Wind", v, cell.m_Direction) + "[" +
                             CUtils::CompassPointText(cell.m_Direction) + "]",
                         st.m_Pole);
            break;
        default:
            if (v == 0) break;
            if (st.m_Fine)
                LevelText(canvas, at, StrPrintf("Value: %.2f", v), 7);
            else
                Fill(canvas, cell, colour);
            break;
    }
}
