// The tide view's prediction, extremes, scale, texts, date and hover.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/dialogs/chartinfo/carto_info_form.h"

float CDlgCartoInfoForm::s_ScaleTop = 200;
float CDlgCartoInfoForm::s_ScaleBottom = 0;
float CDlgCartoInfoForm::s_LevelHeight = 0;
int CDlgCartoInfoForm::s_LastLevelRow = -1;
int64_t CDlgCartoInfoForm::s_LastCalendarDay = 0;

namespace {

// "Fit" on a flat day still spreads the scale over this many centimetres.
constexpr float kFitMinimumSpan = 10.0f;
constexpr int kYearsAround = 10;  // the year list: this many before and after now

int Depths() {
    return g_NavTools.Depths;
}

std::string Depth(double metres, int style) {
    return CUtils::FormatDepth(metres, Depths(), style);
}

const char* TrendWord(double metresPerHour) {
    if (std::fabs(metresPerHour) < 0.01) return "Standing";
    return metresPerHour >= 0 ? "Rising" : "Falling";
}

std::tm Breakdown(int64_t t) {
    std::tm out{};
    const time_t tt = static_cast<time_t>(t);
    gmtime_r(&tt, &out);
    return out;
}

}  // namespace

int64_t CDlgCartoInfoForm::LocalNow() const {
    const time_t now = static_cast<time_t>(Now());
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int64_t>(now) + local.tm_gmtoff;
}

int64_t CDlgCartoInfoForm::DateMidnight() const {
    std::tm t{};
    t.tm_year = m_PredictionDate.year - 1900;
    t.tm_mon = m_PredictionDate.month - 1;
    t.tm_mday = m_PredictionDate.day;
    return static_cast<int64_t>(timegm(&t));
}

std::string CDlgCartoInfoForm::DateText() const {
    return CUtcClock().FormatTimeStyle(DateMidnight(), 11);
}

bool CDlgCartoInfoForm::IsToday(int year, int month, int day) const {
    const std::tm today = Breakdown(LocalNow());
    return today.tm_year + 1900 == year && today.tm_mon + 1 == month && today.tm_mday == day;
}

int CDlgCartoInfoForm::DaylightShown() const {
    tzset();
    return m_DST && daylight ? 1 : 0;
}

std::vector<std::string> CDlgCartoInfoForm::DayEntries() {
    std::vector<std::string> days;
    for (int d = 1; d <= 31; ++d) days.push_back(std::to_string(d));
    return days;
}

std::vector<std::string> CDlgCartoInfoForm::MonthEntries() {
    std::vector<std::string> months;
    for (int m = 0; m < 12; ++m) months.push_back(CUtils::MonthName(m, true));
    return months;
}

std::vector<std::string> CDlgCartoInfoForm::YearEntries() const {
    // Around the present year, so that today can always be chosen.
    const int year = Breakdown(LocalNow()).tm_year + 1900;
    std::vector<std::string> years;
    for (int y = year - kYearsAround; y <= year + kYearsAround; ++y)
        years.push_back(std::to_string(y));
    return years;
}

int CDlgCartoInfoForm::ClampDay(int day, int month, int year) {
    if (month == 2 && day >= 29) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11)) return 30;
    return day;
}

void CDlgCartoInfoForm::SetDate(int year, int month, int day) {
    m_PredictionDate = {static_cast<int16_t>(year), static_cast<uint8_t>(month),
                        static_cast<uint8_t>(day)};
    m_Day = std::to_string(day);
    m_Month = CUtils::MonthName(month - 1, true);
    m_Year = std::to_string(year);
    m_CalendarDate = m_PredictionDate;
}

void CDlgCartoInfoForm::SetDateToday() {
    const std::tm today = Breakdown(LocalNow());
    SetDate(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
    // The month list finds its entry by this short name's prefix.
    m_Month = CUtils::MonthName(today.tm_mon, false);
}

void CDlgCartoInfoForm::DateChanged() {
    s_LastLevelRow = -1;
    if (m_Redraw) m_Redraw();
}

void CDlgCartoInfoForm::OnSelChangeDay(const std::string& day) {
    const int month = CUtils::MonthFromName(m_Month, false);
    const int year = std::atoi(m_Year.c_str());
    SetDate(year, month, ClampDay(std::atoi(day.c_str()), month, year));
    m_Today = false;
    DateChanged();
}

void CDlgCartoInfoForm::OnSelChangeMonth(const std::string& month) {
    const int m = CUtils::MonthFromName(month, false);
    const int year = std::atoi(m_Year.c_str());
    SetDate(year, m, ClampDay(std::atoi(m_Day.c_str()), m, year));
    m_Today = false;
    DateChanged();
}

void CDlgCartoInfoForm::OnSelChangeYear(const std::string& year) {
    const int y = std::atoi(year.c_str());
    const int month = CUtils::MonthFromName(m_Month, false);
    SetDate(y, month, ClampDay(std::atoi(m_Day.c_str()), month, y));
    m_Today = false;
    DateChanged();
}

void CDlgCartoInfoForm::OnToday(bool ticked) {
    m_Today = ticked;
    if (ticked) SetDateToday();
    DateChanged();
}

void CDlgCartoInfoForm::OnDST(bool ticked) {
    m_DST = ticked;
    UpdateTideTexts();
    DateChanged();
}

void CDlgCartoInfoForm::OnFit(bool ticked) {
    m_Fit = ticked;
    DateChanged();
}

bool CDlgCartoInfoForm::OnSelChangeCalendar(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    const int64_t chosen = static_cast<int64_t>(timegm(&t));
    // The same day as the last choice (of any opening) changes nothing.
    if (chosen == s_LastCalendarDay) return false;
    s_LastCalendarDay = chosen;
    m_Today = IsToday(year, month, day);
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    SetDate(year, month, day);
    DateChanged();
    return true;
}

uint16_t CDlgCartoInfoForm::PredictTideDay(uint16_t limit) {
    ovGetAstro(m_StationKey, static_cast<int>(m_StationId), m_InfoLat, m_InfoLon, &m_PredictionDate,
               m_AstroTimes);
    const int16_t count = static_cast<int16_t>(
        ovStartPrediction(m_StationKey, static_cast<int>(m_StationId), &m_PredictionDate, kStep));
    const int s = count - 1;
    // No heights at all is a refusal too: the curve is never made up.
    if (s < 1) {
        m_PredictionProblem = "No tide predictions for " + m_StationName + " on this day";
        return 0xFFFF;
    }
    if (s > m_SampleCount || s > limit) {
        m_PredictionProblem = "Too many tide predictions for the graph";
        return 0xFFFF;
    }
    m_PredictionProblem.clear();
    m_HoverMarkerShown = false;
    for (int k = 0; k < s; ++k) m_Heights[static_cast<size_t>(k)] = ovGetNextPredict();
    // A short day keeps its last height to the end of the graph.
    for (int k = s; k < m_SampleCount; ++k)
        m_Heights[static_cast<size_t>(k)] = m_Heights[size_t(s - 1)];
    return static_cast<uint16_t>(s);
}

float CDlgCartoInfoForm::DayHighest() const {
    if (m_High1Used && m_High2Used) return std::max(m_High1, m_High2);
    if (m_High1Used) return m_High1;
    return m_DuzHeight;
}

float CDlgCartoInfoForm::DayLowest() const {
    if (m_Low1Used && m_Low2Used) return std::min(m_Low1, m_Low2);
    if (m_Low1Used) return m_Low1;
    return m_MinHeight;
}

void CDlgCartoInfoForm::ScanTideDay() {
    m_DuzHeight = -10000;
    m_MinHeight = 10000;
    m_High1Used = m_High2Used = m_Low1Used = m_Low2Used = false;
    m_High1 = m_High2 = m_Low1 = m_Low2 = 0;
    m_High1Time = m_High2Time = m_Low1Time = m_Low2Time = 0;
    auto high = [this](int k) {
        const float h = m_Heights[static_cast<size_t>(k)], t = static_cast<float>(k * kStep);
        if (!m_High1Used) {
            m_High1 = h, m_High1Time = t, m_High1Used = true;
        } else {
            m_High2 = h, m_High2Time = t, m_High2Used = true;
        }
    };
    auto low = [this](int k) {
        const float h = m_Heights[static_cast<size_t>(k)], t = static_cast<float>(k * kStep);
        if (!m_Low1Used) {
            m_Low1 = h, m_Low1Time = t, m_Low1Used = true;
        } else {
            m_Low2 = h, m_Low2Time = t, m_Low2Used = true;
        }
    };
    float p = 0;
    for (int k = 1; k < m_SampleCount; ++k) {
        const float h = m_Heights[static_cast<size_t>(k)];
        const float d = h - m_Heights[static_cast<size_t>(k - 1)];
        if (d == 0) {
            if (p > 0)
                high(k);
            else
                low(k);
        } else if (d < 0 && p > 0) {
            high(k - 1);
        } else if (d > 0 && p < 0) {
            low(k - 1);
        }
        if (h > m_DuzHeight) m_DuzHeight = h, m_DuzTime = static_cast<float>(k * kStep);
        if (h < m_MinHeight) m_MinHeight = h, m_MinTime = static_cast<float>(k * kStep);
        p = d;
    }
    ScaleTideGraph();
}

void CDlgCartoInfoForm::ScaleTideGraph() {
    if (m_Fit) {
        s_ScaleTop = m_DuzHeight;
        s_ScaleBottom = m_MinHeight;
        if (s_ScaleTop - s_ScaleBottom < kFitMinimumSpan) {
            const float mid = (s_ScaleTop + s_ScaleBottom) / 2;
            s_ScaleTop = mid + kFitMinimumSpan / 2;
            s_ScaleBottom = mid - kFitMinimumSpan / 2;
        }
    } else {
        s_ScaleTop = m_DuzHeight > 505 ? 1000 : m_DuzHeight > 205 ? 500 : 200;
        s_ScaleBottom = m_MinHeight < 0 ? -100 : 0;
    }
    m_SliderPos =
        static_cast<int>(-(s_LevelHeight - s_ScaleBottom) / ((s_ScaleTop - s_ScaleBottom) * 0.01));
}

float CDlgCartoInfoForm::RateOfRise(float hours) const {
    const int last = m_SampleCount - 1;
    const int k = std::clamp(static_cast<int>(std::floor(hours / kStep)), 0, last);
    auto h = [this](int i) { return m_Heights[static_cast<size_t>(i)]; };
    if (k == 0) return static_cast<float>((h(2) - h(0)) / (2 * kStep));
    if (k == last) return static_cast<float>((h(last) - h(last - 2)) / (2 * kStep));
    return static_cast<float>((h(k + 1) - h(k - 1)) / (2 * kStep));
}

int CDlgCartoInfoForm::ExtremeAt(int k) const {
    if (k <= 0 || k >= m_SampleCount - 1) return 0;
    const float a = m_Heights[size_t(k - 1)], h = m_Heights[size_t(k)],
                b = m_Heights[size_t(k + 1)];
    if (h >= a && h >= b) return 1;
    if (h <= a && h <= b) return -1;
    return 0;
}

void CDlgCartoInfoForm::UpdateTideTexts() {
    const int d = DaylightShown();
    m_BeginTwilight.clear();
    m_Sunrise.clear();
    m_Sunset.clear();
    m_EndTwilight.clear();
    m_DetailCaption = std::string("Tide Predictions (") +
                      (d ? "using Daylight Time" : "using Standard Time") + ")";
    m_Zone = StrPrintf("%+d", d - std::atoi(m_ZoneText.c_str()));

    // The present: the sample under the graph's present-moment line.
    const std::tm now = Breakdown(LocalNow());
    const float hours = static_cast<float>(now.tm_hour + now.tm_min / 60.0);
    const int index = std::clamp(static_cast<int>(std::floor(hours / kStep)), 0, m_SampleCount - 1);
    m_HeightNow = m_Heights[static_cast<size_t>(index)] * 0.01f;
    const double r = RateOfRise(hours) * 0.01;
    const char* trend = TrendWord(r);

    const double range = (DayHighest() - DayLowest()) * 0.01;
    m_Range = Depth(range, 1);
    if (m_Today)
        m_NowLine = "NOW: " + Depth(m_HeightNow, 4) + " " + trend + " at " +
                    Depth(std::fabs(r), 2) + " per hr. Rng=" + Depth(range, 1);

    struct Line {
        const char* label;
        float height, time;
    };
    auto text = [this, d](const Line& l) {
        const int hour = static_cast<int>(std::floor(l.time)) + d;
        const int minute = static_cast<int>((l.time - std::floor(l.time)) * 60);
        return StrPrintf("%s\t%s\t[%02d:%02d]", l.label, Depth(l.height * 0.01, 1).c_str(), hour,
                         minute);
    };
    const Line h1{"High", m_High1, m_High1Time}, h2{"High", m_High2, m_High2Time};
    const Line l1{"Low", m_Low1, m_Low1Time}, l2{"Low", m_Low2, m_Low2Time};
    const bool lowFirst = m_Low1Time <= m_High1Time;
    const Line order[4] = {lowFirst ? l1 : h1, lowFirst ? h1 : l1, lowFirst ? l2 : h2,
                           lowFirst ? h2 : l2};
    m_Extremes = text(order[0]) + "\r\n" + text(order[1]) + "\r\n" + text(order[2]) + "\r\n" +
                 text(order[3]);

    std::string* fields[4] = {&m_BeginTwilight, &m_Sunrise, &m_Sunset, &m_EndTwilight};
    for (int i = 0; i < 4; ++i)
        if (m_AstroTimes[i].hour != -1)
            *fields[i] = StrPrintf("%02d:%02d", m_AstroTimes[i].hour + d, m_AstroTimes[i].minute);
}

void CDlgCartoInfoForm::OnMouseMoveTide(int x, int y, kvo::raster::DC& dc) {
    if (m_Mode != kModeTide || m_StationKey < 0) return;
    if (x == m_LastHoverX && y == m_LastHoverY) return;
    m_LastHoverX = x;
    m_LastHoverY = y;
    const Plot p = PlotRect();
    if (x < p.left || x > p.right || y < p.top || y > p.bottom || p.Width() <= 0) return;
    const int d = DaylightShown();
    const float t = static_cast<float>((x - p.left) / (p.Width() * (1.0 / 24)));
    const int index = std::clamp(static_cast<int>(std::floor(t / kStep)), 0, m_SampleCount - 1);
    const float height = m_Heights[static_cast<size_t>(index)];
    const int hour = static_cast<int>(std::floor(t));
    m_HoverTime =
        StrPrintf("%02i:%02i", hour + d, static_cast<int>((t - static_cast<float>(hour)) * 60));
    m_HoverHeight = Depth(height * 0.01, 1);
    if (t + static_cast<float>(d) <= 24) DrawHoverMarker(dc, x, index);
    const double r = RateOfRise(t) * 0.01;
    m_RateText = Depth(r, 2) + "/hr";
    m_Trend = TrendWord(r);
}
