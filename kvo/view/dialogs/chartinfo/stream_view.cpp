// The stream view: a day of a stream station's set and rate drawn as a
// trace over a compass rose.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/text_as_utf8.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/chartinfo/carto_info_form.h"
#include "kvo/view/scale/chart_scale_ctl.h"

namespace {

using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::Font;
using kvo::raster::LRect;
using kvo::raster::Pen;
using kvo::raster::Rgb;

constexpr int kStreamStationString = 35688;
constexpr double kPi = 3.14159265358979323846;
// "Fit" on a day without stream still gives the rose a scale.
constexpr double kFitMinimumKnots = 0.1;

const Font kRingFont{"Arial", 9, 400, false};  // 7 points
const Font kLetterFont{"MS Sans Serif", 7, 900, false};
const Font kTraceFont{"Arial", 11, 400, false};  // 8 points

}  // namespace

// Fills m_Streams from local midnight of the day that lies m_StreamDayOffset days from start; a
// start of 0 means the present. The trace, its scale and the hover texts read these samples, so
// the prediction has to run first.
void CDlgCartoInfoForm::PredictStreamDay(int64_t start) {
    const time_t t = static_cast<time_t>(start ? start : Now());
    std::tm day{};
    localtime_r(&t, &day);
    // Step calendar days, not 86400 s: a day of 23 or 25 hours must not
    // land on the day before or after the date the view shows.
    day.tm_mday += m_StreamDayOffset;
    // Midnight is set after the offset, and mktime() normalises the result: 31 July with an offset
    // of 1 makes tm_mday 32 and comes back as 1 August.
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    // -1 lets mktime() work out whether daylight saving holds at that midnight; the flag left by
    // localtime_r() belongs to the start moment and may differ.
    day.tm_isdst = -1;
    int64_t moment = static_cast<int64_t>(std::mktime(&day));
    CChartScaleCtl ctl;
    for (StreamSample& s : m_Streams) {
        ctl.GetStreamPrediction(&m_Selected, moment, &s.rate, &s.direction);
        // Ten minutes exactly, every sample on the clock's minute.
        moment += kStreamStepSeconds;
    }
}

// Gives the knots that the outer ring stands for. Unfitted, the limits are strict: 4.99 gives 5,
// 5.0 gives 10 and 12 stays 12. Fitted, the result is never below the minimum, so GetRoseScale()
// does not divide by zero.
double CDlgCartoInfoForm::StreamScaleFor(double largest, bool fit) {
    if (fit) return std::max(largest, kFitMinimumKnots);
    return largest < 5 ? 5 : largest < 10 ? 10 : largest;
}

// A square from the frame's shorter side with a 10 pixel border: a frame of 400 by 300 gives 10 to
// 290 both ways. Rose and trace both use it and so share a centre.
LRect CDlgCartoInfoForm::GetRoseRect() const {
    const int side = std::min(m_FrameWidth, m_FrameHeight);
    return {10, 10, side - 10, side - 10};
}

// Pixels per knot: half the square's width over the outer ring's knots. A 380 pixel square at 5
// knots gives 38, so 2 knots lie 76 pixels from the centre.
double CDlgCartoInfoForm::GetRoseScale() const {
    const LRect r = GetRoseRect();
    return (r.right - r.left) / m_StreamScale * 0.5;
}

void CDlgCartoInfoForm::DrawStreamGraph(DC& dc) {
    if (m_Mode != kModeStream) return;
    PredictStreamDay(0);
    double largest = -10000;
    for (const StreamSample& s : m_Streams)
        largest = std::max(largest, static_cast<double>(s.rate));
    // The scale is set before drawing, because the ring labels and the trace's distances both come
    // from it.
    m_StreamScale = StreamScaleFor(largest, m_Fit);

    ovExpandedObject x{};
    if (ovExpandObject(&m_Selected, &x)) {
        ovInitAttributeExpansion(&x);
        ovAttribute first{};
        char value[500] = "";
        if (ovExpandAttribute(&x, &first))
            CUtils::FormatAttributeValue(&first, value, sizeof value);
        // strnlen() keeps the copy inside the buffer, and TextAsUtf8() makes a Latin-1 station
        // name show its letters.
        const std::string title =
            ResString(kStreamStationString) +
            StrPrintf(" : %s",
                      TextAsUtf8(std::string(value, strnlen(value, sizeof value))).c_str());
        m_DetailCaption = title;
        m_Streams.front().name = title;
    }
    m_ShowGraphFrame = true;
    m_ShowStreamPointer = true;
    m_EnlargeText = "View Table";
    m_ShowEnlarge = true;
    DrawStreamRose(dc);
    DrawStreamTrace(dc);
}

void CDlgCartoInfoForm::DrawStreamRose(DC& dc) {
    const LRect sq = GetRoseRect();
    const int r = (sq.right - sq.left) / 2;
    // A quarter of the radius in whole pixels. For r = 190, q is 47 and the inner rings lie at
    // 143, 96 and 49; the dropped fraction can put them a pixel or two outside the exact quarters.
    const int q = r / 4;
    const int cx = (sq.left + sq.right) / 2, cy = (sq.top + sq.bottom) / 2;
    const Pen dark{kvo::raster::PS_SOLID, 2, Rgb(100, 100, 100)};
    const Pen grey{kvo::raster::PS_SOLID, 1, Rgb(150, 150, 150)};
    const Pen dotted{kvo::raster::PS_DOT, 1, Rgb(150, 150, 150)};
    const Pen dashed{kvo::raster::PS_DASH, 1, Rgb(200, 200, 250)};
    dc.SaveDC();
    dc.FillSolidRect(sq, Rgb(255, 255, 255));
    // No brush, so that a ring drawn later does not paint over those inside it.
    dc.SelectBrush(Brush::None());
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    dc.SetTextAlign(kvo::raster::TA_CENTER | kvo::raster::TA_TOP);
    auto ring = [&](int radius, const Pen& pen, double knots) {
        dc.SelectPen(pen);
        dc.Ellipse(cx - radius, cy - radius, cx + radius, cy + radius);
        dc.SelectFont(kRingFont);
        dc.SetTextColor(Rgb(100, 100, 100));
        const std::string label = StrPrintf("%2.2f kn", knots);
        dc.TextOut(cx - 23, cy - radius, label);
        dc.TextOut(cx + 20, cy + radius - 12, label);
    };
    ring(r, grey, m_StreamScale);
    ring(r - 2 * q, grey, m_StreamScale / 2);
    ring(r - q, dotted, m_StreamScale * 3 / 4);
    ring(r - 3 * q, dotted, m_StreamScale / 4);
    dc.SelectPen(dashed);
    dc.Rectangle(sq.left - 2, sq.top - 2, sq.right + 2, sq.bottom + 2);
    // The compass cross, each end barbed, and its letters.
    dc.SelectPen(dark);
    dc.MoveTo(sq.left, cy);
    dc.LineTo(sq.right, cy);
    dc.MoveTo(cx, sq.top);
    dc.LineTo(cx, sq.bottom);
    // side is -1 for the left and top ends and 1 for the right and bottom ones, so subtracting
    // side * 15 leads the barbs back towards the centre.
    for (int side : {-1, 1}) {
        const int ex = side < 0 ? sq.left : sq.right, ey = side < 0 ? sq.top : sq.bottom;
        dc.MoveTo(ex, cy);
        dc.LineTo(ex - side * 15, cy - 4);
        dc.MoveTo(ex, cy);
        dc.LineTo(ex - side * 15, cy + 4);
        dc.MoveTo(cx, ey);
        dc.LineTo(cx - 4, ey - side * 15);
        dc.MoveTo(cx, ey);
        dc.LineTo(cx + 4, ey - side * 15);
    }
    dc.SelectFont(kLetterFont);
    dc.SetTextColor(0);
    dc.TextOut(sq.left + 6, cy + 6, "W");
    dc.TextOut(sq.right - 6, cy + 6, "E");
    dc.TextOut(cx + 10, sq.top + 2, "N");
    dc.TextOut(cx - 14, sq.bottom - 12, "S");  // left of the line: the ring label stands right
    dc.SelectPen(dotted);
    dc.MoveTo(sq.left, sq.top);
    dc.LineTo(sq.right, sq.bottom);
    dc.MoveTo(sq.right, sq.top);
    dc.LineTo(sq.left, sq.bottom);
    dc.RestoreDC(-1);
}

void CDlgCartoInfoForm::DrawStreamTrace(DC& dc) {
    const LRect sq = GetRoseRect();
    const int cx = (sq.left + sq.right) / 2, cy = (sq.top + sq.bottom) / 2;
    const double scale = GetRoseScale();
    const int perHour = m_StreamCount / 24;
    dc.SaveDC();
    dc.SelectFont(kTraceFont);
    dc.SetTextColor(0);
    dc.SelectBrush(Brush::None());
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    std::vector<kvo::raster::Point> points;
    for (int i = 0; i < m_StreamCount; ++i) {
        StreamSample& s = m_Streams[static_cast<size_t>(i)];
        const double a = CUtils::CompassToScreenAngle(s.direction) * kPi / 180;
        const double rho = s.rate * scale;
        const int x = static_cast<int>(cx + rho * std::cos(a));
        // The angle runs anticlockwise from the right, while screen rows count downwards, hence
        // the minus.
        const int y = static_cast<int>(cy - rho * std::sin(a));
        // Kept for OnMouseMoveStream(), which searches these boxes and so needs the trace drawn
        // first.
        s.hit = {x - 4, y - 4, x + 4, y + 4};
        points.push_back({x, y});
        if (i == 0) {
            dc.SelectPen(Pen{kvo::raster::PS_SOLID, 3, Rgb(190, 110, 110)});
            dc.MoveTo(x, y);
            continue;
        }
        // The afternoon in the heavier pen.
        if (i == m_StreamCount / 2 + 1)
            dc.SelectPen(Pen{kvo::raster::PS_SOLID, 4, Rgb(250, 100, 100)});
        // With 144 samples the pen changes at i = 73, so the segment leaving sample 72, at 12:00,
        // is the first in the afternoon's colour.
        dc.LineTo(x, y);
    }
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, 0});
    dc.SetTextAlign(kvo::raster::TA_LEFT | kvo::raster::TA_TOP);
    auto mark = [&dc](kvo::raster::Point p, int hour) {
        dc.Ellipse(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
        dc.TextOut(p.x + 4, p.y + 2, StrPrintf("%04i", hour * 100));
    };
    // 36 samples are six hours: 0, 36, 72 and 108 are marked 0000, 0600, 1200 and 1800.
    for (int i = 0; i < m_StreamCount; i += 36) mark(points[static_cast<size_t>(i)], i / perHour);
    // The last sample, 23:50, closes the day and carries 144 / 6 = 24 as 2400.
    mark(points.back(), m_StreamCount / perHour);

    if (m_StreamDayOffset == 0) {
        std::tm now{};
        const time_t local = static_cast<time_t>(LocalNow());
        // LocalNow() already counts in local time; gmtime_r() splits it without adding the zone a
        // second time.
        gmtime_r(&local, &now);
        // Rounds down to the sample at or before now: 16:47 gives 100.7 and so sample 100, 16:40.
        // The clamp keeps the index inside points.
        const int index = std::clamp(static_cast<int>((now.tm_hour + now.tm_min / 60.0) * perHour),
                                     0, m_StreamCount - 1);
        const kvo::raster::Point p = points[static_cast<size_t>(index)];
        dc.SelectPen(Pen{kvo::raster::PS_SOLID, 2, Rgb(0, 0, 250)});
        dc.MoveTo(cx, cy);
        dc.LineTo(p.x, p.y);
        dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, Rgb(0, 0, 250)});
        dc.Ellipse(p.x - 3, p.y - 3, p.x + 4, p.y + 4);
        const std::string text = StrPrintf("%02i%02i", now.tm_hour, now.tm_min);
        dc.SetTextColor(Rgb(0, 0, 250));
        dc.SetBkMode(kvo::raster::OPAQUE);
        dc.TextOut(p.x + 5, p.y + 5, text);
        const kvo::raster::Size size = dc.GetTextExtent(text);
        dc.SelectBrush(Brush::None());
        dc.Rectangle(p.x + 3, p.y + 5, p.x + 7 + size.cx, p.y + 5 + size.cy);
    }
    dc.SetTextColor(0);
    dc.SetBkMode(kvo::raster::OPAQUE);
    // Whole days added to local seconds keep the clock time, so the date moves by the offset even
    // across a daylight saving change.
    dc.TextOut(10, 10,
               CUtcClock().FormatTimeStyle(
                   LocalNow() + static_cast<int64_t>(m_StreamDayOffset) * 86400, 11));
    const char* word = m_StreamDayOffset == -1  ? "Yesterday"
                       : m_StreamDayOffset == 0 ? "Today"
                       : m_StreamDayOffset == 1 ? "Tomorrow"
                                                : "";
    if (*word) dc.TextOut(10, 23, word);
    dc.RestoreDC(-1);
}

// Turns a pointer position into the time, rate and direction of a sample whose box holds it. Where
// boxes overlap, the earliest sample wins; a miss returns false and leaves the texts as they were.
bool CDlgCartoInfoForm::OnMouseMoveStream(int x, int y) {
    if (m_Mode != kModeStream || x < 0 || y < 0 || x >= m_FrameWidth || y >= m_FrameHeight)
        return false;
    for (int i = 0; i < m_StreamCount; ++i) {
        const StreamSample& s = m_Streams[static_cast<size_t>(i)];
        if (x < s.hit.left || x >= s.hit.right || y < s.hit.top || y >= s.hit.bottom) continue;
        m_HoverTime = StrPrintf("%02i:%02i", i / 6, (i % 6) * 10);
        m_RateText =
            StrPrintf("%s %5.2fkn\r\n%s %03.f\xC2\xB0T", "Drift", static_cast<double>(s.rate),
                      "Set", static_cast<double>(s.direction));
        return true;
    }
    return false;
}
