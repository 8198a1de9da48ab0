#include "kvo/view/dialogs/routes/race_start_form.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_list.h"

CDlgRaceStartForm g_DlgRaceStart;

namespace {

constexpr double kRadians = 0.017453292519943295;
constexpr double kMetresToNm = 0.0005399568034557236;
constexpr double kNoSpeed = 0.00001;
constexpr double kNoOptimum = -999;
// Below this sine the course runs along the line and never meets it.
constexpr double kParallel = 1e-9;

// Which of g_NavTools.RaceStart holds a strategy's track switch.
int TrackFlag(int strategy) {
    switch (strategy) {
        case CDlgRaceStartForm::kClosestPoint:
            return 1;
        case CDlgRaceStartForm::kPortTack:
            return 2;
        case CDlgRaceStartForm::kStarboardTack:
            return 3;
        default:
            return 4;
    }
}

const char* const kDescriptions[] = {"", "Final approach using current COG",
                                     "Final approach close-hauled on Port Tack",
                                     "Final approach close-hauled on Starboard Tack",
                                     "Final approach to closest point on Start Line"};

std::string SpeedText(double knots) {
    return CUtils::FormatSpeed(float(knots), g_NavTools.Speeds, 1, 0);
}

std::string DistanceOf(double nm) {
    return std::isnan(nm) ? "N/A" : CUtils::FormatDistance(nm, g_NavTools.Distances, 0);
}

// The whole degrees of a heading, 0 to 359.
double WholeDegrees(double degrees) {
    double h = std::trunc(degrees);
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360.0;
    return h;
}

}  // namespace

void CDlgRaceStartForm::Init() {
    FillMarkLists();
    ShowLineLength();
    for (int& flag : g_NavTools.RaceStart) flag = 0;
    m_Countdown = 0;
    m_Running = false;
    m_Paused = false;
    m_Calculated = false;
    m_Strategy = kUseCog;
    SelectStrategy(kUseCog);
}

void CDlgRaceStartForm::Detach() {
    m_pWaypoints = nullptr;
    m_pMark1 = m_pMark2 = nullptr;
    m_Choices.clear();
    m_Redraw = nullptr;
}

// ------------------------------------------------------------ start line

void CDlgRaceStartForm::FillMarkLists() {
    m_pMark1 = m_pMark2 = nullptr;
    m_Choices.clear();
    if (!m_pWaypoints) return;
    for (const auto& wp : m_pWaypoints->All())
        if (!wp->deleted) m_Choices.push_back(wp.get());
    for (CWaypoint* wp : m_Choices) {
        if (wp->name.find("Start") == std::string::npos) continue;
        if (!m_pMark1)
            m_pMark1 = wp;
        else if (!m_pMark2)
            m_pMark2 = wp;
    }
    const size_t n = m_Choices.size();
    if (!m_pMark1 && n >= 2) m_pMark1 = m_Choices[n - 2];
    if (!m_pMark2 && n >= 1 && m_Choices[n - 1] != m_pMark1) m_pMark2 = m_Choices[n - 1];
    RefreshMarkPositions();
}

void CDlgRaceStartForm::OnShow() {
    size_t n = 0;
    if (m_pWaypoints)
        for (const auto& wp : m_pWaypoints->All())
            if (!wp->deleted) ++n;
    if (n != m_Choices.size()) {
        FillMarkLists();
        ShowLineLength();
    }
}

int CDlgRaceStartForm::MarkIndex(int which) const {
    const CWaypoint* mark = which == 1 ? m_pMark1 : m_pMark2;
    for (size_t i = 0; i < m_Choices.size(); ++i)
        if (m_Choices[i] == mark) return int(i);
    return -1;
}

void CDlgRaceStartForm::SelectMark(int which, int index) {
    if (index < 0 || index >= int(m_Choices.size())) return;
    (which == 1 ? m_pMark1 : m_pMark2) = m_Choices[size_t(index)];
    RefreshMarkPositions();
    ShowLineLength();
    if (m_Redraw) m_Redraw();
}

void CDlgRaceStartForm::RefreshMarkPositions() {
    if (m_pMark1) {
        m_Mark1Lat = m_pMark1->lat;
        m_Mark1Lon = m_pMark1->lon;
    }
    if (m_pMark2) {
        m_Mark2Lat = m_pMark2->lat;
        m_Mark2Lon = m_pMark2->lon;
    }
}

void CDlgRaceStartForm::ShowLineLength() {
    double length = 0;
    CUtils::DistanceBearing(m_Mark1Lat, m_Mark1Lon, m_Mark2Lat, m_Mark2Lon, &length, nullptr);
    m_LengthText = "Length: " + DistanceOf(length);
}

void CDlgRaceStartForm::OnDrawStartLine(bool on) {
    g_NavTools.RaceStart[0] = on ? 1 : 0;
    RefreshMarkPositions();
    Calculate();
    if (m_Redraw) m_Redraw();
}

// -------------------------------------------------------------- countdown

void CDlgRaceStartForm::StartCountdown(int seconds) {
    m_Running = true;
    m_Paused = false;
    m_Countdown = seconds;
    Calculate();
}

void CDlgRaceStartForm::OnReset() {
    m_Running = false;
    m_Countdown = 0;
    Calculate();
}

void CDlgRaceStartForm::OnZeroSec() {
    const int r = m_Countdown % 60;
    int minutes = (m_Countdown - r) / 60;
    if (r > 29) ++minutes;
    m_Countdown = minutes * 60;
    Calculate();
}

void CDlgRaceStartForm::OnPause(bool paused) {
    m_Paused = paused;
    m_Running = !paused;
}

void CDlgRaceStartForm::OnTimer() {
    if (!m_Running) return;
    --m_Countdown;
    if (m_Countdown == 0) {
        auto beep = m_Beep ? m_Beep : [](int f, int ms) { BeepAcknowledge(f, ms); };
        beep(1500, 300);
        beep(800, 80);
        beep(1500, 300);
        beep(800, 80);
        m_Running = false;
    }
    Calculate();
}

void CDlgRaceStartForm::SelectStrategy(int strategy) {
    if (strategy < kUseCog || strategy > kClosestPoint) return;
    m_Strategy = strategy;
    for (int s = kUseCog; s <= kClosestPoint; ++s) g_NavTools.RaceStart[TrackFlag(s)] = 1;
    Calculate();
    if (m_Redraw) m_Redraw();
}

// ------------------------------------------------------------ the figures

int CDlgRaceStartForm::TimeSeconds(const Figures& f) const {
    // Whole seconds; a time that is none or beyond the integers reads as
    // the most negative one, which shows as "N/A".
    if (!std::isfinite(f.time) || f.time >= double(INT_MAX) || f.time <= double(INT_MIN))
        return INT_MIN;
    return int(f.time);
}

void CDlgRaceStartForm::Calculate() {
    const float hdg = g_NMEA.m_Hdg != 0 ? g_NMEA.m_Hdg : g_NMEA.m_Cog;
    CUtils::GreatCircleDestination(g_NMEA.m_Lat, g_NMEA.m_Lng,
                                   g_NavTools.ShipStaticData.A * kMetresToNm, hdg, &m_BowLat,
                                   &m_BowLon);
    m_Twd = g_NMEA.m_WindTrueAngle;
    m_Cog = g_NMEA.m_Cog;
    // No speed (also the hub's "no data" values) is the smallest speed.
    m_Sog = g_NMEA.m_Sog > 0 ? g_NMEA.m_Sog : kNoSpeed;
    RefreshMarkPositions();
    double d1 = 0, b1 = 0, dL = 0, bL = 0;
    CUtils::DistanceBearing(m_Mark1Lat, m_Mark1Lon, m_BowLat, m_BowLon, &d1, &b1);
    CUtils::DistanceBearing(m_Mark1Lat, m_Mark1Lon, m_Mark2Lat, m_Mark2Lon, &dL, &bL);
    m_Perp = std::sin((b1 - bL) * kRadians) * d1;
    const double t = m_Countdown != 0 ? m_Countdown / 3600.0 : kNoSpeed;
    const double angle = g_NavTools.WindAlpha;

    m_Figures[kUseCog].heading = m_Cog;
    m_Figures[kPortTack].heading = WholeDegrees(angle + m_Twd);
    m_Figures[kStarboardTack].heading = WholeDegrees(m_Twd - angle);
    for (int s : {kUseCog, kPortTack, kStarboardTack}) {
        const double sine = std::sin((bL - m_Figures[s].heading) * kRadians);
        m_Figures[s].distance = std::fabs(sine) < kParallel ? NAN : m_Perp / sine;
    }
    // The nearest point of the line lies square to it on the bow's side:
    // to the left of mark 1 -> mark 2 when the bow is on its right.
    const double square = m_Perp >= 0 ? bL - 90 : bL + 90;
    m_Figures[kClosestPoint].heading = std::fmod(square + 360.0, 360.0);
    m_Figures[kClosestPoint].distance = std::fabs(m_Perp);
    for (int s = kUseCog; s <= kClosestPoint; ++s) {
        Figures& f = m_Figures[s];
        f.time = f.distance / m_Sog * 3600.0;
        f.optimum = m_Sog == kNoSpeed || std::isnan(f.distance) ? 0 : f.distance / t;
        if (f.optimum > 999) f.optimum = kNoOptimum;
    }
    m_Time = TimeSeconds(m_Figures[m_Strategy]);
    m_Calculated = true;
    UpdateColours();
}

void CDlgRaceStartForm::UpdateColours() {
    // A time beyond showing is neither early nor late.
    const bool known = m_Time != INT_MIN;
    m_Early = known && m_Time < m_Countdown - 5;
    m_Late = known && m_Countdown + 5 < m_Time;
}

// ------------------------------------------------------------------ texts

std::string CDlgRaceStartForm::FormatCountdown(int seconds) {
    if (seconds < -1000) return "N/A";
    const char* sign = seconds < 0 ? "-" : "";
    const long long s = std::llabs(static_cast<long long>(seconds));
    const long long m = s / 60, r = s % 60;
    if (m < 100) return StrPrintf("%s%02i:%02i", sign, int(m), int(r));
    return StrPrintf("%s%imin", sign, int(m));
}

std::string CDlgRaceStartForm::FastSlowText() const {
    if (m_Time == INT_MIN) return "N/A";
    const Figures& f = m_Figures[m_Strategy];
    const bool early = m_Time < m_Countdown;
    const long long gap = std::llabs(static_cast<long long>(m_Time) - m_Countdown);
    const bool none = f.optimum == kNoOptimum;
    return StrPrintf("%s %s\n%s %s", early ? "Early" : "Late",
                     FormatCountdown(int(std::min<long long>(gap, INT_MAX))).c_str(),
                     none ? "" : SpeedText(std::fabs(f.optimum - m_Sog)).c_str(),
                     none    ? ""
                     : early ? "slower"
                             : "faster");
}

std::string CDlgRaceStartForm::BearingText() const {
    return StrPrintf("%03.f\u00b0T", m_Figures[m_Strategy].heading);
}

std::string CDlgRaceStartForm::DistanceText() const {
    return DistanceOf(m_Figures[m_Strategy].distance);
}

std::string CDlgRaceStartForm::CurrentSpeedText() const {
    return SpeedText(m_Sog);
}

std::string CDlgRaceStartForm::OptimumText() const {
    return SpeedText(m_Figures[m_Strategy].optimum);
}

std::string CDlgRaceStartForm::StrategyTitle() const {
    return kDescriptions[m_Strategy];
}

CDlgRaceStartForm::Row CDlgRaceStartForm::StrategyRow(int strategy) const {
    if (strategy < kUseCog || strategy > kClosestPoint) return {};
    const Figures& f = m_Figures[strategy];
    return {StrPrintf("%s, %03.f\u00b0T", DistanceOf(f.distance).c_str(), f.heading),
            SpeedText(f.optimum), FormatCountdown(TimeSeconds(f))};
}

std::string CDlgRaceStartForm::AtSpeedText() const {
    std::string text = "TTG @ " + SpeedText(m_Sog);
    for (size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
    return text;
}

// ---------------------------------------------------------------- drawing

void CDlgRaceStartForm::DrawStartLine(kvo::raster::DC& dc) {
    if (!m_pMark1 || !m_pMark2) return;
    using namespace kvo::raster;
    const int saved = dc.SaveDC();
    auto segment = [&dc](double lat1, double lon1, double lat2, double lon2, const Pen& pen) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        DegreeToViewLogical(lat1, lon1, &x1, &y1);
        DegreeToViewLogical(lat2, lon2, &x2, &y2);
        dc.SelectPen(pen);
        dc.MoveTo(x2, y2);
        dc.LineTo(x1, y1);
    };
    RefreshMarkPositions();
    segment(m_Mark1Lat, m_Mark1Lon, m_Mark2Lat, m_Mark2Lon, {PS_SOLID, 2, Rgb(0, 0, 0)});
    g_NavTools.LubberLineCOG = g_NavTools.RaceStart[TrackFlag(kUseCog)];
    struct Track {
        int strategy;
        double lengths;
        PenStyle style;
        uint32_t colour;
    } tracks[] = {{kPortTack, 4, PS_DASHDOT, Rgb(255, 0, 0)},
                  {kStarboardTack, 4, PS_DASHDOT, Rgb(0, 255, 0)},
                  {kClosestPoint, 3, PS_DASH, Rgb(0, 0, 0)}};
    for (const Track& t : tracks) {
        const Figures& f = m_Figures[t.strategy];
        if (!m_Calculated || !g_NavTools.RaceStart[TrackFlag(t.strategy)] || std::isnan(f.distance))
            continue;
        double lat = 0, lon = 0;
        CUtils::GreatCircleDestination(m_BowLat, m_BowLon, t.lengths * f.distance, f.heading, &lat,
                                       &lon);
        segment(m_BowLat, m_BowLon, lat, lon,
                {t.style, t.strategy == m_Strategy ? 2 : 1, t.colour});
    }
    dc.RestoreDC(saved);
}
