// Routes and waypoints a GPS sends: RTE announces a route's waypoint
// identifiers, WPL (and the Furuno and Magellan forms rewritten into it)
// brings each waypoint into m_GpsWaypoints while the route or waypoint
// dialog captures; "$PMGNVER" tells which Magellan set is connected.

#include <cstdio>

#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_sentence.h"
#include "kvo/hub/hub_text_fields.h"
#include "kvo/res/string_table.h"

namespace {

// The capture drops waypoints once the list holds more than this many.
constexpr size_t kMostCapturedGpsWaypoints = 1000;
constexpr double kFeetToMetres = 0.3048;
constexpr Colour kBlack = 0x000000;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kGrey = 0x646464;  // RGB 100, 100, 100
constexpr Colour kPreviousColour = 0xFFFFFFFF;

constexpr int kStrFound = 36068;
constexpr int kStrGenericGps = 36070;
constexpr int kStrCaptureLimit = 37045;
constexpr int kStrTooManyWaypoints = 37046;

// Moves field `from` (text and emptiness) to field `to`.
void MoveField(NmeaSentence& s, size_t to, size_t from) {
    s.f[to] = s.f[from];
    s.empty[to] = s.empty[from];
}

void SetField(NmeaSentence& s, size_t i, const std::string& text) {
    s.f[i] = text;
    s.empty[i] = text.empty();
}

}  // namespace

void kvoNMEA::SwitchGpsRouteCapture(bool on) {
    m_bCaptureGpsRoute = on ? 1 : 0;
    if (!on) return;
    m_GpsRouteWaypointText.clear();
    m_GpsRouteName.clear();
    m_bGpsRouteComplete = 0;
    m_GpsRouteDownload.Restart();
}

void kvoNMEA::SwitchGpsWaypointCapture(bool on) {
    m_bCaptureGpsWaypoints = on ? 1 : 0;
    // Switched off, the captured waypoints stay for the dialog to take.
    if (!on) return;
    m_GpsWaypoints.clear();
    m_GpsRouteDownload.limit_reported = false;
}

int kvoNMEA::OnRTE(NmeaSentence& s) {
    if (!m_bCaptureGpsRoute) return 0;
    if (s.n() <= 4) {
        m_GpsRouteName = "{invalid RTE data}";
        return 1;
    }
    GpsRouteDownload& download = m_GpsRouteDownload;
    std::string name = NameField(s, 4);
    if (name.empty()) name = "gpsrte";

    const int identifiers = static_cast<int>(s.n()) - 5;
    if (s.Text(2) == "1") {
        m_GpsRouteWaypointText = "WPL - ";
        m_GpsRouteWaypointCount = 0;
        m_GpsWaypoints.clear();
        download.Restart();
        download.running_count = identifiers;
    } else {
        download.running_count += identifiers;
    }
    m_GpsRouteWaypointCount = download.running_count;

    for (size_t i = 5; i < s.n(); ++i) {
        m_GpsRouteWaypointText += s.f[i] + ",";
        const std::string id = WithoutTrailingBlanks(WithoutLineEnd(s.f[i]));
        if (!id.empty()) download.announced.insert(id);
    }
    if (s.Text(1) == s.Text(2)) {
        // The last sentence: no "," after the last identifier, nor the line
        // end a sentence without checksum carries in.
        if (!m_GpsRouteWaypointText.empty()) m_GpsRouteWaypointText.pop_back();
        m_GpsRouteWaypointText = WithoutLineEnd(m_GpsRouteWaypointText);
        download.last_sentence_seen = true;
        if (download.Complete()) m_bGpsRouteComplete = 1;
    }

    if (name == "0") name = "GPSRTE";
    if (m_GpsRouteWaypointCount < 1) {
        name += " [None] ";
    } else {
        name += " [" + std::to_string(m_GpsRouteWaypointCount) + "] ";
    }
    m_GpsRouteName = name;
    return 1;
}

int kvoNMEA::OnWPL(NmeaSentence& s) {
    const double lat = NmeaLatLonToDegrees(s.Text(1), std::string(1, s.First(2)));
    const double lng = NmeaLatLonToDegrees(s.Text(3), std::string(1, s.First(4)));
    // An empty name read "0" unless it was the last field.
    const std::string name = s.empty[5] ? std::string() : NameField(s, 5);
    if (!IsOnTheGlobe(lat, lng)) return 1;
    if (m_bCaptureGpsRoute || m_bCaptureGpsWaypoints) CaptureGpsWaypoint(s, lat, lng, name);
    return 1;
}

void kvoNMEA::CaptureGpsWaypoint(const NmeaSentence& s, double lat, double lng, std::string name) {
    GpsRouteDownload& download = m_GpsRouteDownload;
    if (m_GpsWaypoints.size() > kMostCapturedGpsWaypoints) {
        // Said once per capture, in the Messages panel: a box opened from
        // inside the parse would stop every port until someone answers it.
        if (!download.limit_reported) {
            download.limit_reported = true;
            PostMessagesPanel(
                ResString(kStrTooManyWaypoints) + ": " + ResString(kStrCaptureLimit) + ".\n", 9,
                kRed, true);
            ShowMessagesPanel();
        }
        return;
    }
    // A new capture starts with an empty list, so the notice may come again.
    download.limit_reported = false;

    if (!IsGpsWaypointCaptured(name, lat, lng)) {
        auto waypoint = std::make_unique<CGpsWaypoint>();
        waypoint->m_Lat = lat;
        waypoint->m_Lng = lng;
        waypoint->m_Name = name;
        if (s.n() > 9) {
            waypoint->m_Comment = s.empty[6] ? ResString(kStrGenericGps) : NameField(s, 6);
            waypoint->m_Symbol = s.Int(7);
            waypoint->m_Altitude = static_cast<float>(s.Value(8));
            waypoint->m_Number = s.Int(9);
        } else {
            waypoint->m_Comment = ResString(kStrGenericGps);
        }
        m_GpsWaypoints.push_back(std::move(waypoint));
    }
    // Arrived, whether captured or skipped as the repeat of a captured
    // position (the closing point of a circular route).
    const std::string id = WithoutTrailingBlanks(name);
    if (download.announced.count(id)) download.arrived.insert(id);
    if (download.Complete()) m_bGpsRouteComplete = 1;
}

int kvoNMEA::OnPFEC(NmeaSentence& s) {
    if (s.Text(1) != "GPwpl") return kGoOn;
    if (s.n() < 9) return 1;
    for (size_t i = 1; i <= 5; ++i) MoveField(s, i, i + 1);
    MoveField(s, 6, 8);
    return OnWPL(s);
}

int kvoNMEA::OnPMGNWPL(NmeaSentence& s) {
    const std::string icon = NameField(s, 9);
    std::string altitude = s.Text(5);
    if (s.First(6) == 'f' || s.First(6) == 'F') {
        char metres[64];
        std::snprintf(metres, sizeof metres, "%f", s.Value(5) * kFeetToMetres);
        altitude = metres;
    }
    MoveField(s, 5, 7);
    MoveField(s, 6, 8);
    SetField(s, 7, WaypointSymbolName(1, icon));
    SetField(s, 8, altitude);
    SetField(s, 9, "0");
    return OnWPL(s);
}

int kvoNMEA::OnPMGNVER(NmeaSentence& s) {
    m_GpsKind = 1;
    m_GpsModel = s.Text(1);
    m_GpsVersion = s.Text(2);
    m_GpsInfo = NameField(s, 3);
    PostMessagesPanel("MAGELLAN GPS " + ResString(kStrFound) + ":\n", 8, kBlack, false);
    PostMessagesPanel(m_GpsInfo, 8, kPreviousColour, true);
    PostMessagesPanel("\nID: " + m_GpsModel + " - " + m_GpsVersion + "\n", 8, kGrey, false);
    PostMessagesPanel("\n", 10, kPreviousColour, false);
    return 1;
}
