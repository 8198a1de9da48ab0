#include "kvo/view/dialogs/options/ship_position_page.h"

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"

const std::vector<CFrmShipForm::Label>& CFrmShipForm::Labels() {
    static const std::vector<Label> labels = {
        {kLatitudeLabel, "Latitude"},
        {kLongitudeLabel, "Longitude"},
        {kSet, "Set"},
        {kReset, "Reset"},
        {kDeadReckoning, "&Dead Reckoning Mode"},
        {kDrHeading, "Heading\n(Magnetic)"},
        {kDrSpeed, "Speed\n(nm/hr)"},
        {kShowPastTrack, "Show Past Track"},
        {kManagePastTracksButton, "Manage PastTracks ..."},
        {kTrueNorthUp, "True North Up"},
        {kMagNorthUp, "Mag North Up"},
        {kHeadingUp, "Heading Up"},
        {kDestinationUp, "Destination Up"},
        {kAutoCentre, "Auto Centre Mode"},
        {kCentrePosition, "Centre Position"},
        {kEdgeLimit, "Edge Limit"},
        {kRingsOff, "Off"},
        {kRingsDistance, "Distance (nm)"},
        {kRingsTime, "Time (min)"},
        {kRingSettingLabel, "Setting"},
        {kNavLine, "&Quick Navigation Line"},
        {kStartLine, "&Start Line (for Race Start Form)"},
        {kLabelOff, "Off"},
        {kLabelSimple, "Simple"},
        {kLabelComplex, "Complex"},
        {kLabelTransparent, "Transparent"},
    };
    return labels;
}

const std::vector<CFrmShipForm::Label>& CFrmShipForm::ToolTips() {
    static const std::vector<Label> tips = {
        {kDeadReckoning, "Turn ON/OFF Dead Reckoning mode"},
        {kDrHeading, "Set the Dead-Reckoning compass heading"},
        {kLatitude, "Set the latitude to manually move the Ship"},
        {kLongitude, "Set the longitude to manually move the Ship"},
        {kDrSpeed, "Set the Dead-Reckoning boat speed"},
        {kLabelOff, "Velocity and Position Label"},
    };
    return tips;
}

const std::vector<CFrmShipForm::SettingBinding>& CFrmShipForm::Settings() {
    static const std::vector<SettingBinding> settings = {
        {kRingsOff, [] { return &g_NavTools.RRings; }},
        {kNavLine, [] { return &g_NavTools.NavLine; }},
        {kStartLine, [] { return &g_NavTools.RaceStart[0]; }},
        {kLabelOff, [] { return &g_NavTools.Label; }},
    };
    return settings;
}

CFrmShipForm::RangeRingControls CFrmShipForm::RangeRings(int choice) {
    if (choice == 1) return {true, "nm"};
    if (choice == 2) return {true, "min"};
    return {false, ""};
}

CFrmShipForm::RangeRingControls CFrmShipForm::RangeRingState() const {
    return RangeRings(g_NavTools.RRings);
}

bool CFrmShipForm::OnSetActive() {
    UpdatePositionText(g_NMEA.m_Lat, g_NMEA.m_Lng);
    const bool first = !m_ToolTipsMade;
    m_ToolTipsMade = true;
    return first;
}

void CFrmShipForm::UpdatePositionText(double latitude, double longitude) {
    const int style = g_NavTools.Coordinates;
    m_PositionText = "Position: Lat " + CUtils::FormatCoordinate(latitude, "lat", style, 6) +
                     "   Long " + CUtils::FormatCoordinate(longitude, "long", style, 6);
}

bool CFrmShipForm::OnSet() {
    if (!CUtils::IsValidLatLong(m_EntryLat, m_EntryLon)) return false;
    UpdatePositionText(m_EntryLat, m_EntryLon);
    g_NMEA.m_Lat = m_EntryLat;
    g_NMEA.m_Lng = m_EntryLon;
    return true;
}

void CFrmShipForm::OnReset() {
    m_EntryLat = m_SavedLat;
    m_EntryLon = m_SavedLon;
    g_NMEA.m_Lat = m_SavedLat;
    g_NMEA.m_Lng = m_SavedLon;
    UpdatePositionText(m_EntryLat, m_EntryLon);
}

namespace {

// A failed parse shows its sentinel (-99999.0 and the like), which Set then
// refuses as no position.
CFrmShipForm::EditLeft LeftEdit(const char* what, const std::string& typed, double* value) {
    *value = CUtils::ParseLatLong(typed);
    BeepAcknowledge(5000, 30);
    return {StrPrintf("%.6f", *value), std::string(what) + ": " + typed};
}

}  // namespace

CFrmShipForm::EditLeft CFrmShipForm::OnKillFocusLatitude(const std::string& typed) {
    return LeftEdit("Latitude", typed, &m_EntryLat);
}

CFrmShipForm::EditLeft CFrmShipForm::OnKillFocusLongitude(const std::string& typed) {
    return LeftEdit("Longitude", typed, &m_EntryLon);
}
