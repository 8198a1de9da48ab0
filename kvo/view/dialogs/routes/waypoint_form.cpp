#include "kvo/view/dialogs/routes/waypoint_form.h"

#include <cmath>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/waypoint_symbols.h"
#include "kvo/routes/route_text.h"
#include "kvo/routes/waypoint.h"

WaypointForm::WaypointForm(CWaypoint& wp) : m_Wp(wp) {}

void WaypointForm::Init() {
    m_OpenLat = m_Wp.lat;
    m_OpenLon = m_Wp.lon;
    for (int i = 0; i < 5; ++i) m_LabelBox[i] = (m_Wp.label >> i) & 1;
}

WaypointLiveTexts WaypointForm::LiveData() const {
    WaypointLiveTexts t;
    t.position =
        "Location:  " + CUtils::FormatPosition(m_Wp.lat, m_Wp.lon, g_NavTools.Coordinates, 4);
    double d = 0, bearing = 0;
    CUtils::DistanceBearing(g_NMEA.m_Lat, g_NMEA.m_Lng, m_Wp.lat, m_Wp.lon, &d, &bearing);
    t.distance = CUtils::FormatDistance(d, g_NavTools.Distances, 0);
    t.heading = StrPrintf("%03.0f\xc2\xb0T ", bearing);
    t.bearing_from = StrPrintf("%03i\xc2\xb0T ", int(std::fmod(bearing + 180.0, 360.0)));
    const float speeds[3] = {g_NMEA.m_Sog, g_NMEA.m_Stw,
                             float(CUtils::VelocityMadeGood(g_NMEA.m_Sog, g_NMEA.m_Cog, bearing))};
    const char* labels[3] = {"SOG:", "SPD:", "VMG:"};
    const int64_t now = CUtcClock::Now();
    for (int i = 0; i < 3; ++i) {
        const LegTime leg = TimeToGo(d, speeds[i], now);
        t.ttg[i] = leg.text;
        // Opening the distance (a negative speed towards it) gives no arrival,
        // never a time already past.
        const bool arrives = leg.known && leg.hours >= 0;
        t.eta[i] = arrives ? CUtcClock().FormatTimeStyle(leg.arrival, 6) : std::string(kNoTime);
        t.speed_label[i] = labels[i] + CUtils::FormatSpeed(speeds[i], g_NavTools.Speeds, 1, 0);
    }
    return t;
}

bool WaypointForm::StyleControlsEnabled() const {
    return WaypointShapeIsDrawn(m_Wp.shape);
}

bool WaypointForm::Set(const std::string& latText, const std::string& lonText,
                       std::string* problem) {
    double la = 0, lo = 0;
    std::string why;
    if (!ParseCoordinateText(latText, 90, &la))
        why = "Latitude: \"" + latText + "\" is no position";
    if (!ParseCoordinateText(lonText, 180, &lo))
        why +=
            std::string(why.empty() ? "" : "\n") + "Longitude: \"" + lonText + "\" is no position";
    if (!why.empty()) {
        if (m_Beep) m_Beep();
        if (problem) *problem = why;
        return false;
    }
    m_Wp.lat = la;
    m_Wp.lon = lo;
    return true;
}

void WaypointForm::Reset() {
    m_Wp.lat = m_OpenLat;
    m_Wp.lon = m_OpenLon;
}

std::string WaypointForm::LatitudeFeedback(const std::string& text) const {
    double v = 0;
    return ParseCoordinateText(text, 90, &v) ? StrPrintf("Lat = %5.4f\xc2\xb0", v)
                                             : std::string("Lat: unreadable");
}

std::string WaypointForm::LongitudeFeedback(const std::string& text) const {
    double v = 0;
    return ParseCoordinateText(text, 180, &v) ? StrPrintf("Lng = %5.4f\xc2\xb0", v)
                                              : std::string("Lng: unreadable");
}

void WaypointForm::LabelFromBoxes() {
    int label = 0;
    for (int i = 0; i < 5; ++i) label |= m_LabelBox[i] ? 1 << i : 0;
    m_Wp.label = label;
}

void WaypointForm::OnShowHide(bool visible) {
    m_Wp.visible = visible;
    m_LabelBox[0] = false;
    LabelFromBoxes();
    m_LabelBox[0] = m_Wp.visible;
}

void WaypointForm::OnDestination(bool destination) {
    m_Wp.destination = destination;
    if (destination) {
        m_Wp.alarm = 1;
        m_Wp.arr_utc = CUtcClock::Now();
        for (int i = 1; i < 5; ++i) m_LabelBox[i] = true;
        LabelFromBoxes();
    } else {
        m_Wp.alarm = 0;
    }
    if (m_RestartLeg) m_RestartLeg();
}

void WaypointForm::OnShowLabel() {
    m_Wp.label ^= 1;
    m_LabelBox[0] = m_Wp.label & 1;
}

void WaypointForm::OnShapeChosen(int result, int shapeButtonId) {
    if (result != 1) return;
    const int shape = shapeButtonId - 1117;
    if (shape >= 0 && shape < 40) m_Wp.shape = shape;
}
