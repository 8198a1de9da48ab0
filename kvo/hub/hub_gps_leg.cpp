// The leg a GPS steers: RMB, BWC, BWR, BOD, XTE, WCV and WDC fill the hub's
// next-waypoint fields. While the raw-data window's "GOTO" waypoint is being
// taken over by the chart (m_bShowGotoWpt), the waypoint's position stays
// as it is.

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_sentence.h"
#include "kvo/hub/hub_text_fields.h"

namespace {

float FloatField(const NmeaSentence& s, size_t i) {
    return static_cast<float>(s.Value(i));
}

double Coordinate(const NmeaSentence& s, size_t value, size_t hemisphere) {
    return NmeaLatLonToDegrees(s.Text(value), std::string(1, s.First(hemisphere)));
}

}  // namespace

int kvoNMEA::OnRMB(NmeaSentence& s) {
    m_WptXte = FloatField(s, 2);
    m_WptSteer = s.empty[3] ? 'L' : static_cast<uint8_t>(s.First(3));
    m_RteFromNumber = NameField(s, 4);
    m_RteToNumber = NameField(s, 5);
    const double lat = Coordinate(s, 6, 7), lng = Coordinate(s, 8, 9);
    if (!m_bShowGotoWpt && IsOnTheGlobe(lat, lng)) {
        m_WptLat = lat;
        m_WptLng = lng;
    }
    m_WptRange = FloatField(s, 10);
    if (s.n() > 11) m_WptBearing = FloatField(s, 11);
    if (s.n() > 12) m_WptVmg = FloatField(s, 12);
    if (s.n() > 13 && !s.empty[13]) {
        // A last field without checksum carries the line end, which is no letter.
        if (const char letter = LetterField(s, 13)) m_WptArrived = static_cast<uint8_t>(letter);
    }
    // A destination with neither cross-track error, direction nor origin is
    // how a man-overboard system names its waypoint.
    if (s.Text(2) == "0" && s.Text(3) == "0" && s.Text(4) == "0") TestManOverBoardWaypoint(s);
    return 1;
}

int kvoNMEA::OnBWC(NmeaSentence& s) {
    if (m_bShowGotoWpt) return 1;
    const double lat = Coordinate(s, 2, 3), lng = Coordinate(s, 4, 5);
    if (IsOnTheGlobe(lat, lng)) {
        m_WptLat = lat;
        m_WptLng = lng;
    }
    m_WptBearing = FloatField(s, 6);
    m_WptRange = FloatField(s, 10);
    m_WptNumber = NameField(s, 12);
    return 1;
}

int kvoNMEA::OnBOD(NmeaSentence& s) {
    m_WptBod = FloatField(s, 1);
    m_RteToName = NameField(s, 5);
    m_RteFromName = NameField(s, 6);
    return 1;
}

int kvoNMEA::OnXTE(NmeaSentence& s) {
    if (s.Text(1) != "A") return 1;
    m_WptXte = FloatField(s, 3);
    m_WptSteer = static_cast<uint8_t>(LetterField(s, 4));
    return 1;
}

int kvoNMEA::OnWCV(NmeaSentence& s) {
    m_WptVmg = FloatField(s, 1);
    m_WptVmgText = NameField(s, 3);
    return 1;
}

int kvoNMEA::OnWDC(NmeaSentence& s) {
    m_WptRange = FloatField(s, 1);
    m_WptNumber = NameField(s, 3);
    return 1;
}

int kvoNMEA::OnR00(NmeaSentence&) {
    return m_bCaptureGpsRoute ? 1 : 0;
}
