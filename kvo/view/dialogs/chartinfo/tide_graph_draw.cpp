// The tide graph on the graph frame's dc: day, twilight and night, the
// 24-hour grid, the curve, the present moment, the level line, the hover
// marker and the date.

#include <algorithm>
#include <cmath>
#include <ctime>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/dialogs/chartinfo/carto_info_form.h"

namespace {

using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::Font;
using kvo::raster::Pen;
using kvo::raster::Point;
using kvo::raster::Rgb;

constexpr uint32_t kFrameGrey = Rgb(192, 192, 192);
constexpr uint32_t kNight = Rgb(50, 50, 100);
constexpr uint32_t kDaylight = Rgb(50, 100, 230);
constexpr uint32_t kTwilight = Rgb(100, 100, 100);
constexpr uint32_t kGridGrey = Rgb(150, 150, 150);
constexpr uint32_t kLevelGrey = Rgb(200, 200, 200);
constexpr uint32_t kYellow = Rgb(255, 255, 0);

const Font kSmallFont{"MS Sans Serif", 7, 400, false};
const Font kDateFont{"Arial", 11, 400, false};  // 8 points on the 96 dpi screen

// Minutes since midnight: 6:30 gives 390. The hour must not be -1, the mark of an event that does
// not happen that day.
int Minutes(const ovAstroTime& t) {
    return t.hour * 60 + t.minute;
}

}  // namespace

void CDlgCartoInfoForm::SetTideGraphGeometry(int frameWidth, int frameHeight, int thumbRight) {
    m_FrameWidth = frameWidth;
    m_FrameHeight = frameHeight;
    m_ThumbRight = thumbRight;
    m_MarginLeft = thumbRight + 32;
    // The right and top margins are settled by the first frame size; later calls renew just the
    // frame and the left margin.
    if (m_MarginsSettled) return;
    m_MarginsSettled = true;
    m_MarginRight = 5;
    m_MarginTop = 8;
    // The plot's width divides by 24 hours and its height by 6 rows.
    const Plot p = PlotRect();
    // The remainder goes into the margin. A 400 pixel frame with the thumb at 20 leaves 400 - 52 -
    // 5 = 343; 343 % 24 = 7 makes the margin 12 and the plot 336, or 14 pixels an hour.
    if (p.Width() > 0) m_MarginRight += p.Width() % 24;
    if (p.Height() > 0) m_MarginTop += p.Height() % 6;
}

CDlgCartoInfoForm::Plot CDlgCartoInfoForm::PlotRect() const {
    return {m_MarginLeft, m_MarginTop, m_FrameWidth - m_MarginRight,
            m_FrameHeight - m_MarginBottom};
}

// Predicts and scans the day, then paints from back to front: the background's solid fills would
// cover a grid or curve drawn before them. The slider and button settings are made first and so
// hold even when the prediction is refused.
void CDlgCartoInfoForm::DrawTideGraph(DC& dc) {
    if (m_Mode != kModeTide || m_StationKey < 0) return;
    m_SliderTop = m_MarginTop - 6;
    m_SliderHeight = m_FrameHeight - m_MarginTop - m_MarginBottom + 12;
    m_EnlargeText = "View Table";
    m_ShowEnlarge = true;
    // A refused prediction leaves the graph as it was.
    if (PredictTideDay(m_SampleCount) == 0xFFFF) return;
    ScanTideDay();
    DrawTideBackground(dc);
    DrawTideGrid(dc);
    DrawTideCurve(dc);
    UpdateTideTexts();
    m_LevelText = CUtils::FormatDepth(s_LevelHeight * 0.01, g_NavTools.Depths, 1);
}

void CDlgCartoInfoForm::DrawTideBackground(DC& dc) {
    const Plot p = PlotRect();
    dc.FillSolidRect({1, 1, m_FrameWidth - 1, m_FrameHeight - 1}, kFrameGrey);
    dc.FillSolidRect({p.left, p.top, p.right, p.bottom}, kNight);
    // Paints a span of minutes as a full-height band. In a 336 pixel plot, minute 390 falls 390 *
    // 336 / 1440 = 91 pixels from the left. The ends are cut to the plot, because the daylight
    // hour can push them past midnight.
    auto band = [&](int fromMinutes, int toMinutes, uint32_t colour) {
        const int a = p.left + fromMinutes * p.Width() / 1440;
        const int b = p.left + toMinutes * p.Width() / 1440;
        dc.FillSolidRect({std::max(a, p.left), p.top, std::min(b, p.right), p.bottom}, colour);
    };
    const ovAstroTime& begin = m_AstroTimes[0];
    const ovAstroTime& rise = m_AstroTimes[1];
    const ovAstroTime& set = m_AstroTimes[2];
    const ovAstroTime& end = m_AstroTimes[3];
    const bool twilight = begin.hour != -1 && end.hour != -1;
    const bool sun = rise.hour != -1 && set.hour != -1;
    // Twilight goes down first and daylight over its middle, which leaves strips at dawn and dusk.
    // While daylight saving is shown, both move by 60 minutes, as the curve moves by an hour of
    // samples.
    if (twilight && sun) {
        const int shift = DaylightShown() ? 60 : 0;
        band(Minutes(begin) + shift, Minutes(end) + shift, kTwilight);
        band(Minutes(rise) + shift, Minutes(set) + shift, kDaylight);
    } else if (sun && begin.hour == -1 && end.hour == -1) {
        // Sunrise and sunset without twilight limits: it stays twilight all night, so the whole
        // plot is filled before the daylight band.
        band(0, 1440, kTwilight);
        band(Minutes(rise), Minutes(set), kDaylight);
    } else if (twilight && rise.hour == -1 && set.hour == -1) {
        band(Minutes(begin), Minutes(end), kTwilight);
    } else if (begin.hour == -1 && rise.hour == -1 && set.hour == -1 && end.hour == -1) {
        // Polar day or night: summer is daylight.
        const int month = m_PredictionDate.month;
        // April to September north of the equator, October to March south of it. Otherwise the
        // night fill stays.
        const bool summer = (m_InfoLat > 0 && month >= 4 && month <= 9) ||
                            (m_InfoLat < 0 && (month >= 10 || month <= 3));
        if (summer) band(0, 1440, kDaylight);
    }
}

void CDlgCartoInfoForm::DrawTideGrid(DC& dc) {
    const Plot p = PlotRect();
    const int columnStep = p.Width() / 24, rowStep = p.Height() / 6;
    dc.SaveDC();
    dc.SelectPen(Pen{kvo::raster::PS_DOT, 1, kGridGrey});
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    dc.SelectFont(kSmallFont);
    dc.SetTextColor(0);
    for (int i = 0; i <= 24; ++i) {
        const int x = p.left + i * columnStep;
        dc.MoveTo(x, p.bottom);
        dc.LineTo(x, p.top);
        if (i % 2 == 0) {
            dc.SetTextAlign(kvo::raster::TA_CENTER | kvo::raster::TA_TOP);
            dc.TextOut(x, p.bottom + 2, StrPrintf("%d", i));
        }
    }
    for (int j = 0; j <= 6; ++j) {
        const int y = p.bottom - j * rowStep;
        dc.MoveTo(p.left, y);
        dc.LineTo(p.right, y);
        const double cm = (s_ScaleTop - s_ScaleBottom) * j / 6.0 + s_ScaleBottom;
        dc.SetTextAlign(kvo::raster::TA_LEFT | kvo::raster::TA_TOP);
        dc.TextOut(m_ThumbRight + 5, y - 8, CUtils::FormatDepth(cm * 0.01, g_NavTools.Depths, 0));
    }
    dc.RestoreDC(-1);
}

void CDlgCartoInfoForm::DrawTideCurve(DC& dc) {
    const Plot p = PlotRect();
    const double span = s_ScaleTop - s_ScaleBottom;
    // The 0.98 leaves a little air above the curve: a height equal to the top of the scale reaches
    // 294 of 300 pixels.
    const double scale = p.Height() / span * 0.98;
    const int d = DaylightShown();
    const int shift = d ? static_cast<int>(1 / kStep) : 0;  // one hour of samples
    // m_SampleCount points have one gap fewer between them, so without a shift the last sample
    // falls on the right edge.
    const double column = p.Width() / static_cast<double>(m_SampleCount - 1);
    dc.SaveDC();
    // Shifted by an hour, the last samples lie right of the plot and are cut off here.
    dc.IntersectClipRect(p.left, p.top, p.right + 1, p.bottom + 1);
    std::vector<Point> curve;
    for (int k = 0; k < m_SampleCount; ++k)
        curve.push_back(
            {p.left + static_cast<int>((k + shift) * column),
             p.bottom - static_cast<int>((m_Heights[size_t(k)] - s_ScaleBottom) * scale)});
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 3, Rgb(255, 0, 0)});
    dc.Polyline(curve.data(), static_cast<int>(curve.size()));
    if (m_Today) {
        std::tm now{};
        const time_t local = static_cast<time_t>(LocalNow());
        gmtime_r(&local, &now);
        // Takes the same daylight hour as the curve's shift, so that the two stay aligned.
        const double hours = now.tm_hour + now.tm_min / 60.0 + d;
        const int x = p.left + static_cast<int>(hours / kStep * column);
        dc.SelectPen(Pen{kvo::raster::PS_DOT, 1, kYellow});
        dc.MoveTo(x, p.top);
        dc.LineTo(x, p.bottom);
    }
    // OnVScroll() has the same formula; the two must agree, since the row stored here is what it
    // compares and erases.
    const int row =
        p.bottom - static_cast<int>((s_LevelHeight - s_ScaleBottom) * p.Height() / span);
    DrawLevelBand(dc, row);
    s_LastLevelRow = row;
    dc.RestoreDC(-1);

    dc.SaveDC();
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    dc.SelectFont(kDateFont);
    dc.SetTextAlign(kvo::raster::TA_LEFT | kvo::raster::TA_TOP);
    const bool today = IsToday(m_PredictionDate.year, m_PredictionDate.month, m_PredictionDate.day);
    if (today) {
        dc.SetTextColor(Rgb(255, 255, 255));
        dc.TextOut(m_MarginLeft + 3, 23, "Today");
    }
    dc.SetTextColor(today ? Rgb(255, 255, 255) : Rgb(240, 240, 180));
    dc.TextOut(m_MarginLeft + 3, 12, DateText());
    dc.RestoreDC(-1);
}

// The hatched level area from a row to the plot's bottom and its line, in
// XOR: drawing it again at the same row takes it away.
void CDlgCartoInfoForm::DrawLevelBand(DC& dc, int row) {
    const Plot p = PlotRect();
    dc.SaveDC();
    dc.SetROP2(kvo::raster::R2_XORPEN);
    dc.SelectPen(Pen{kvo::raster::PS_NULL, 1, 0});
    dc.SelectBrush(Brush::Hatch(kvo::raster::HS_BDIAGONAL, kLevelGrey));
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    dc.Rectangle(p.left, row, p.right + 1, p.bottom + 1);
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, kLevelGrey});
    dc.MoveTo(p.left, row);
    dc.LineTo(p.right, row);
    dc.RestoreDC(-1);
}

// The position runs from -100 at the top of the scale to 0 at the bottom: with a scale from 0 to
// 400, -25 gives a level of 100. Moves that stay within a pixel row change the level but not the
// drawing or its text.
void CDlgCartoInfoForm::OnVScroll(int position, DC& dc) {
    if (m_Mode != kModeTide || m_StationKey < 0) return;
    const Plot p = PlotRect();
    const double span = s_ScaleTop - s_ScaleBottom;
    m_SliderPos = std::clamp(position, -100, 0);
    s_LevelHeight = static_cast<float>(span * -m_SliderPos * 0.01 + s_ScaleBottom);
    const int row =
        p.bottom - static_cast<int>((s_LevelHeight - s_ScaleBottom) * p.Height() / span);
    if (row == s_LastLevelRow) return;
    dc.SaveDC();
    // Clipped exactly as in DrawTideCurve(), or the XOR would leave parts of the old band behind.
    dc.IntersectClipRect(p.left, p.top, p.right + 1, p.bottom + 1);
    if (s_LastLevelRow != -1) DrawLevelBand(dc, s_LastLevelRow);
    DrawLevelBand(dc, row);
    dc.RestoreDC(-1);
    s_LastLevelRow = row;
    m_LevelText = CUtils::FormatDepth(s_LevelHeight * 0.01, g_NavTools.Depths, 1);
}

void CDlgCartoInfoForm::OnHeight(DC& dc) {
    s_LevelHeight = 0;
    // Forgets the old band, because the full repaint covers it and a later scroll must not try to
    // erase it.
    s_LastLevelRow = -1;
    DrawTideGraph(dc);
}

// The hover marker in XOR: a line up from the plot's bottom to the curve at
// the hovered column and one across from the plot's left edge.
void CDlgCartoInfoForm::DrawHoverMarker(DC& dc, int x, int sample) {
    const Plot p = PlotRect();
    // The same 0.98 as the curve's, or the marker would miss the line.
    const double scale = p.Height() / (s_ScaleTop - s_ScaleBottom) * 0.98;
    const int y = p.bottom - static_cast<int>((m_Heights[size_t(sample)] - s_ScaleBottom) * scale);
    dc.SaveDC();
    dc.SetROP2(kvo::raster::R2_XORPEN);
    dc.SelectPen(Pen{kvo::raster::PS_DASHDOTDOT, 2, kYellow});
    auto draw = [&dc, &p](int mx, int my) {
        dc.MoveTo(mx, p.bottom);
        dc.LineTo(mx, my);
        dc.MoveTo(p.left, my);
        dc.LineTo(mx, my);
    };
    // The old marker is drawn a second time to remove it, which needs the position saved at the
    // end of the last call.
    if (m_HoverMarkerShown)
        draw(m_MarkerX, m_MarkerY);
    else
        m_HoverMarkerShown = true;
    draw(x, y);
    m_MarkerX = x;
    m_MarkerY = y;
    dc.RestoreDC(-1);
}
