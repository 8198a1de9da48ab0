// CGrib::Draw: every checked and selected message on the chart, kind by
// kind, with its bounding box, information text and forecast time label.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/grib_contours.h"
#include "kvo/weather/grib_overlay.h"
#include "kvo/weather/grib_selection.h"
#include "kvo/weather/grib_tables.h"

using kvo::raster::Brush;
using kvo::raster::Font;
using kvo::raster::Pen;
using kvo::raster::Point;
using kvo::raster::Rgb;

namespace {

// Paints the checked messages in two nested passes: the outer one walks a fixed order of parameter
// kinds, the inner one the item table, so overlap depends on the kind first and on the load order
// only within a kind. A message is decoded when it is first needed, its screen box is stored in
// its record, its cells are coloured, and contour lines, frame and texts go over them. Messages
// that failed to decode are remembered outside their records until ForgetGribDecodeFailure drops
// them.
constexpr int kMaxItems = 9999;
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kBoxRed = Rgb(250, 0, 0);

// The defaults serve a direct call of DrawMessage without settings; Draw returns early when
// m_Settings is null.
const GribDisplaySettings& SettingsOf(const CGrib& grib) {
    static const GribDisplaySettings kDefaults;
    return grib.m_Settings ? *grib.m_Settings : kDefaults;
}

// Messages that could not be decoded, by file and offset: reported once,
// not again at every redraw, until the user checks them anew.
std::set<std::pair<std::string, int64_t>>& FailedDecodes() {
    // The key is path and offset, not a record pointer, so it still matches after the tree has
    // been rebuilt with new records.
    static std::set<std::pair<std::string, int64_t>> failed;
    return failed;
}

// Later kinds cover earlier ones, so pressure (2) ends on top. Kinds 34 and 50 are not listed, so
// Draw passes over them even when they are checked.
std::vector<int> KindOrder(bool isobars) {
    std::vector<int> order = {91, 238, 7, 11, 80, 82, 103, 100, 59, 61, 49, 101, 33, 2};
    if (isobars) std::swap(order[9], order[11]);  // ..., 59, 101, 49, 61, 33, 2
    return order;
}

// The message's extent: the outer edges of its cells.
struct GeoBox {
    double north, south, west, span;
};
// Needs at least one cell, because front() and back() are read. The span is one cell's width times
// the columns: 81 columns of 1 degree give 81, and a grid of one point spans its own cell.
GeoBox GeoBoxOf(const GribMessage& r) {
    const GribCell& first = r.m_Cells.front();
    const GribCell& last = r.m_Cells.back();
    const double width = first.m_East - first.m_West;
    return {first.m_North, last.m_South, first.m_West, width * std::max(r.m_Ni, 1)};
}

// The four corners in drawing coordinates: north-west, north-east,
// south-east, south-west.
struct Corners {
    Point p[4];
};
// The eastern corners are given as west plus span, so no east longitude has to be wrapped at 180
// degrees here. The corners go round the box in order, which Draw relies on when it joins each to
// the next.
Corners CornersOf(const GeoBox& g) {
    Corners c;
    c.p[0] = GribDrawingPoint(g.north, g.west);
    c.p[1] = GribDrawingPointEastOf(g.north, g.west, g.span);
    c.p[3] = GribDrawingPoint(g.south, g.west);
    c.p[2] = GribDrawingPointEastOf(g.south, g.west, g.span);
    return c;
}

// All four corners are compared, since on a turned chart any of them can be the outermost. Top
// gets the smallest y and Bottom the largest, so where y counts up Bottom is the upper edge on the
// screen.
void SetScreenBox(GribMessage& r, const Corners& c) {
    int left = c.p[0].x, right = c.p[0].x, top = c.p[0].y, bottom = c.p[0].y;
    for (const Point& p : c.p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    r.m_ScreenLeft = left;
    r.m_ScreenRight = right;
    r.m_ScreenTop = top;
    r.m_ScreenBottom = bottom;
}

}  // namespace

void ForgetGribDecodeFailure(const GribMessage& record) {
    FailedDecodes().erase({record.m_FilePath, record.m_FileOffset});
}

void CGrib::Draw(GribCanvas& canvas) {
    // GribFilesForm::Attach sets the tree, table and count pointers and its destructor clears
    // them, so a redraw without a form ends here, before Save, and leaves the canvas state alone.
    if (!m_Settings || !m_Settings->m_ShowGribs || !m_Tree || !m_Items || !m_ItemCount) return;
    const GribDisplaySettings& s = SettingsOf(*this);
    canvas.Save();
    canvas.SetPen(Pen{kvo::raster::PS_SOLID, 1, kBoxRed});
    canvas.SetBrush(Brush::None());
    canvas.SetFont(Font{"Verdana", GribFontPixels(6.8)});
    // Slots count from 1 and slot 0 is not read. A slot that holds 0 gives no record and is passed
    // over below.
    const int count = std::min(*m_ItemCount, kMaxItems);
    for (int kind : KindOrder(s.m_PressureSolid == 0)) {
        for (int i = 1; i <= count; ++i) {
            const GribTreeItem item = m_Items[i];
            GribMessage* record = item ? m_Tree->Record(item) : nullptr;
            if (!record || !m_Tree->IsChecked(item) || record->m_Parameter != kind) continue;
            if (!IsGribKindSelected(record->m_Parameter) ||
                !IsGribIssueSelected(record->m_RefTime, 1) ||
                !IsGribForecastSelected(record->m_ForecastHours))
                continue;
            // Cells are made on demand: a message that is checked but not yet decoded is decoded
            // at its first redraw. From here on the cells must not be empty, as GeoBoxOf reads the
            // first and last.
            if (record->m_Cells.empty()) {
                const std::pair<std::string, int64_t> key{record->m_FilePath, record->m_FileOffset};
                if (FailedDecodes().count(key)) continue;
                // A decode that reports success but leaves no cells counts as a failure too.
                if (!GribDecodeMessage(item, *record) || record->m_Cells.empty()) {
                    FailedDecodes().insert(key);
                    BeepIfEnabled(500, 300);
                    continue;
                }
            }
            const Corners corners = CornersOf(GeoBoxOf(*record));
            // Stored even when boxes are switched off, so the record holds the extent of the
            // latest redraw.
            SetScreenBox(*record, corners);
            DrawMessage(canvas, *record);
            if (!s.m_ShowBoxes) continue;

            const std::string centre = m_Tables ? m_Tables->Centre(record->m_Centre) : "";
            char info[512];
            // snprintf cuts a long file or centre name to fit the 512 bytes, ending zero included.
            // Hours get at least two digits: 6 prints as 06hrs, 120 as 120hrs.
            std::snprintf(info, sizeof info,
                          "\nFile: %s \nIssuer: %s \nIssued: %s   Forecast: %02ihrs\n",
                          CUtils::GetFileNamePart(record->m_FilePath, 0).c_str(), centre.c_str(),
                          FormatGribIssueText(record->m_RefTime).c_str(), record->m_ForecastHours);
            canvas.SetTextColour(kBoxRed);
            canvas.SetTransparentText(true);
            canvas.TextBlock(record->m_ScreenLeft + 1, record->m_ScreenBottom, info);
            DrawTimeLabel(canvas, record->m_ValidTime);
            canvas.SetPen(Pen{kvo::raster::PS_SOLID, 1, kBoxRed});
            canvas.SetBrush(Brush::None());
            // Only on an unturned chart do the stored extremes coincide with the area's edges. On
            // a turned one they enclose it with room to spare, so the corners themselves are
            // joined.
            if (ovGetRotAngle() == 0) {
                canvas.Rectangle(record->m_ScreenLeft, record->m_ScreenTop, record->m_ScreenRight,
                                 record->m_ScreenBottom);
            } else {
                // Turned with the chart: the four edges corner to corner.
                for (int k = 0; k < 4; ++k) canvas.Line(corners.p[k], corners.p[(k + 1) % 4]);
            }
        }
    }
    canvas.Restore();
}

// Sets pen, brush and font for the message's kind, passes the cells one by one to DrawCell and
// adds contour lines last, over the cells. Save and Restore keep these changes from the frame and
// texts Draw adds next.
void CGrib::DrawMessage(GribCanvas& canvas, GribMessage& record) {
    const GribDisplaySettings& s = SettingsOf(*this);
    canvas.Save();
    canvas.SetBrush(Brush::None());
    const int scale = ovGetZoomedDisplayScale();
    const GribZoom zoom = GribZoomOf(record, scale);
    GribCellStyle style;
    style.m_Fine = zoom.m_Fine;
    style.m_Near = zoom.m_Near;
    // Each step of m_Large adds half the set length and the cast drops the fraction: 25 with
    // m_Large 1 gives 37.5, stored as 37.
    style.m_Pole = static_cast<int>(s.m_PoleLength * (1 + 0.5 * s.m_Large));
    style.m_Feather = static_cast<int>(s.m_FlagLength * (1 + 0.5 * s.m_Large));
    style.m_Rotation = ovGetRotAngle();
    style.m_Settings = &s;
    GribMercatorMemo memo;
    // The style borrows the memo, which lives on this stack frame, so the style must not be kept
    // beyond this call.
    style.m_Memo = &memo;

    const int p = record.m_Parameter;
    int contourMode = 0;
    int kind = p;
    const Pen nullPen{kvo::raster::PS_NULL, 1, kBlack};
    const Pen blackPen{kvo::raster::PS_SOLID, 1, kBlack};
    switch (p) {
        case 2:
            if (s.m_PressureSolid == 0) {
                contourMode = 1;
                // DrawCell gets -1 instead of 2, which leaves the pressure field to the lines
                // drawn after the loop.
                kind = -1;
            }
            break;
        case 11:
        case 80:
            if (zoom.m_Coarse) canvas.SetPen(nullPen);
            break;
        case 49:
            canvas.SetPen(zoom.m_Fine ? blackPen : nullPen);
            canvas.SetBrush(Brush::SolidColour(kBlack));
            break;
        case 82:
            canvas.SetPen(zoom.m_Fine ? blackPen : nullPen);
            break;
        case 91:
        case 238:
            canvas.SetPen(nullPen);
            break;
        case 100:
            if (s.m_PressureSolid && zoom.m_Coarse) contourMode = 2;
            break;
        case 101:
            canvas.SetPen(Pen{kvo::raster::PS_SOLID, 1, Rgb(0, 0, 255)});
            break;
        default:
            break;
    }
    canvas.SetFont(Font{"Verdana", GribFontPixels(8.5)});
    canvas.SetTransparentText(true);
    canvas.SetTextColour(kBlack);

    // Negative counts are raised to 0 before the cast; as size_t they would become huge loop
    // limits.
    const size_t ni = static_cast<size_t>(std::max(record.m_Ni, 0));
    const size_t nj = static_cast<size_t>(std::max(record.m_Nj, 0));
    uint32_t colour = 0;
    bool coloured = false;
    for (size_t r = 0; r < nj; ++r) {
        for (size_t c = 0; c < ni; ++c) {
            // Cells lie row by row: with 81 columns, row 2 and column 5 is index 167. The check
            // below guards against fewer cells than rows times columns.
            const size_t index = r * ni + c;
            if (index >= record.m_Cells.size()) break;
            GribCell& cell = record.m_Cells[index];
            if (cell.m_South > 80 || cell.m_North < -80 || cell.m_Missing) {
                // An empty rectangle marks the cell as not drawn and wipes the one from an earlier
                // redraw. Only cells wholly beyond 80 degrees are left out; one that straddles the
                // limit is drawn.
                cell.m_ScreenLeft = cell.m_ScreenTop = cell.m_ScreenRight = cell.m_ScreenBottom = 0;
                continue;
            }
            // A point of exactly 0 keeps the colour of the point before it
            // (the first point of a message takes its own).
            if (cell.m_Value != 0 || !coloured) {
                // The values 5, 0, 0, 7 take the colours of 5, 5, 5 and 7. The memory runs on
                // across row ends, and skipped cells do not touch it.
                colour = GribPointColour(record, cell.m_Value, m_Colours);
                coloured = true;
            }
            DrawCell(canvas, cell, colour, kind, style);
        }
    }

    if (contourMode) {
        double step = zoom.m_Near ? 1 : 2;
        if (contourMode == 2) step *= 0.2;
        // The range is widened to tens: a minimum of 987 gives 980 and a maximum of 1013 gives
        // 1020. The step is 1 when near and 2 otherwise; mode 2 makes that 0.2 or 0.4.
        const double low = std::trunc(record.m_Min * 0.1) * 10;
        const double high = (1 - std::trunc(-0.1 * record.m_Max)) * 10;
        std::vector<double> levels;
        MakeContourLevels(levels, low, high, step);
        DrawGribContours(canvas, record, levels, contourMode == 2);
    }
    canvas.Restore();
}
