// The hub's NMEA output to an autopilot or repeater: the own position (RMC)
// and the leg being navigated (RMB, BWR, BWC, BOD, XTE, APA, APB), the one
// send operation every port write goes through, and the position field.
//
// Status letters: an autopilot steers on these sentences, so RMC, RMB, XTE,
// APA and APB say "V" (not valid) whenever the own position is not a real
// fix: while simulating, while a log replays, while a network connection
// feeds the own ship, without a valid fix, and when the own position cannot
// be written at all.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "chartlib/ovlib.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_output_text.h"
#include "kvo/targets/wan_target.h"
#include "platform/serial/serial_port.h"

using nmeaout::Direction;
using nmeaout::FieldText;
using nmeaout::Number;
using nmeaout::UtcText;
using nmeaout::WithChecksum;

namespace nmeaout {

std::string FieldText(const std::string& text, size_t length) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E || std::strchr("$!*,\\^~", c)) continue;
        out += c;
    }
    if (out.size() > length) out.resize(length);
    return out;
}

std::string WithChecksum(std::string text) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02X\r\n", kvoNMEA::NmeaChecksum(text) & 0xFF);
    return text + digits;
}

std::string UtcText(int64_t time, const char* format) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    const size_t n = std::strftime(text, sizeof text, format, &tm);
    return std::string(text, n);
}

int LocalYear(int64_t time) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_year + 1900;
}

std::string Number(const char* format, double value) {
    if (!std::isfinite(value)) return {};
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Direction(const char* format, double degrees) {
    const std::string text = Number(format, degrees);
    if (text.empty() || std::strtod(text.c_str(), nullptr) < 360.0) return text;
    return Number(format, std::max(0.0, degrees - 360.0));
}

}  // namespace nmeaout

namespace {

constexpr double kOriginNotSet = -99999.0;

struct StatusLetters {
    char status;  // "A" valid, "V" not valid
    char mode;    // "A" autonomous; "E", "S", "M", "N" as below
};

// First match wins.
StatusLetters OwnShipStatus(const kvoNMEA& hub) {
    if (hub.m_bSimulate) return {'V', 'E'};
    if (hub.m_ReplayState == 2) return {'V', 'S'};
    if (hub.HasActiveWanEntry()) return {'V', 'M'};
    if (!hub.m_bFixValid) return {'V', 'N'};
    return {'A', 'A'};
}

// The own position as its two field pairs; empty pairs (and status "V") for
// both when either coordinate cannot be written.
struct OwnPosition {
    std::string lat, lng;
    bool ok;
};
OwnPosition OwnPositionFields(const kvoNMEA& hub, int decimals) {
    OwnPosition p{kvoNMEA::NmeaLatLonField(hub.m_Lat, "lat", decimals),
                  kvoNMEA::NmeaLatLonField(hub.m_Lng, "lng", decimals), true};
    if (p.lat == "," || p.lng == ",") p = {",", ",", false};
    return p;
}

StatusLetters LegStatus(const kvoNMEA& hub) {
    StatusLetters s = OwnShipStatus(hub);
    if (s.status == 'A' && !OwnPositionFields(hub, 4).ok) s = {'V', 'N'};
    return s;
}

// The destination's field pairs, both empty when either cannot be written.
void DestinationFields(const OutputLeg& leg, int decimals, std::string& lat, std::string& lng) {
    lat = kvoNMEA::NmeaLatLonField(leg.m_LegDestLat, "lat", decimals);
    lng = kvoNMEA::NmeaLatLonField(leg.m_LegDestLng, "lng", decimals);
    if (lat == "," || lng == ",") lat = lng = ",";
}

// The leg starts where the ship was when the output first described it.
void FillLegOrigin(kvoNMEA& hub) {
    OutputLeg& leg = hub.m_OutLeg;
    if (leg.m_LegOriginLat == kOriginNotSet) {
        leg.m_LegOriginLat = hub.m_Lat;
        leg.m_LegOriginLng = hub.m_Lng;
    }
}

// Cross-track distance (Nm, magnitude) and the letter to steer: "R" when the
// ship lies left of the leg.
struct CrossTrack {
    double magnitude;
    char steer;
};
CrossTrack LegCrossTrack(const kvoNMEA& hub) {
    const OutputLeg& leg = hub.m_OutLeg;
    const double xte =
        CUtils::CrossTrackDistance(hub.m_Lat, hub.m_Lng, leg.m_LegOriginLat, leg.m_LegOriginLng,
                                   leg.m_LegDestLat, leg.m_LegDestLng);
    return {std::fabs(xte), xte > 0 ? 'R' : 'L'};
}

// Magnetic bearing of the leg, origin to destination.
double LegBearingMagnetic(const kvoNMEA& hub, int year) {
    const OutputLeg& leg = hub.m_OutLeg;
    double bearing = 0;
    CUtils::DistanceBearing(leg.m_LegOriginLat, leg.m_LegOriginLng, leg.m_LegDestLat,
                            leg.m_LegDestLng, nullptr, &bearing);
    return CUtils::TrueToMagnetic(bearing, leg.m_LegOriginLat, leg.m_LegOriginLng, year);
}

// The two status fields of XTE, APA and APB: "A,A" or "V,V".
std::string StatusPair(const StatusLetters& s) {
    return std::string(1, s.status) + "," + s.status;
}

// The port slot 1-4 that holds the port object; 0 when the view has it in
// no slot.
int SlotOf(const kvoNMEA& hub, kvo::serial::SerialPort* port) {
    if (!hub.m_pView || !port) return 0;
    for (int slot = 1; slot <= 4; ++slot)
        if (hub.m_pView->PortObject(slot) == port) return slot;
    return 0;
}

// RMC and RMB carry a checksum only when the carrying slot's setting is on.
std::string EndForSlot(const kvoNMEA& hub, kvo::serial::SerialPort* port, std::string text) {
    const int slot = SlotOf(hub, port);
    if (slot && hub.m_pView->CommChecksums(slot)) return WithChecksum(text + "*");
    return text + "\r\n";
}

}  // namespace

int64_t kvoNMEA::SystemUtcSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

int kvoNMEA::SendSentence(std::string text, kvo::serial::SerialPort* port) {
    if (!port || !port->IsOpen()) return 0;
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) text += "\r\n";
    // A failed write is the port's to report; the sentence is not repeated.
    port->Write(text);
    return 1;
}

std::string kvoNMEA::NmeaLatLonField(double value, const std::string& kind, int decimals) {
    const bool lat = kind == "lat";
    const char letter = lat ? (value < 0 ? 'S' : 'N') : (value < 0 ? 'W' : 'E');
    const double magnitude = std::fabs(value);
    // Below 1e-9 is "no position" throughout the program; no field ever
    // reads "Error" or an impossible coordinate.
    if (!(magnitude >= 1e-9) || magnitude > (lat ? 90.0 : 180.0)) return ",";
    const std::string text = CUtils::FormatLatLong(magnitude, decimals, lat ? "lat" : kind);
    static const std::string kDegree = "\xC2\xB0";
    const size_t sign = text.find(kDegree);
    if (sign == std::string::npos) return ",";
    std::string minutes = text.substr(sign + kDegree.size());
    if (!minutes.empty() && minutes.back() == '\'') minutes.pop_back();
    return text.substr(0, sign) + minutes + "," + letter;
}

void kvoNMEA::SendRMC(kvo::serial::SerialPort* port) {
    const int64_t now = m_pWallClock();
    const float variation =
        static_cast<float>(ovMagvar(float(m_Lat), float(m_Lng), float(nmeaout::LocalYear(now))));
    const OwnPosition pos = OwnPositionFields(*this, 4);
    const StatusLetters s = LegStatus(*this);
    const std::string text = "$GPRMC," + UtcText(now, "%H%M%S") + "," + s.status + "," + pos.lat +
                             "," + pos.lng + "," + Number("%.1f", m_Sog) + "," +
                             Direction("%04.1f", m_Cog) + "," + UtcText(now, "%d%m%y") + "," +
                             Number("%.1f", std::fabs(variation)) + "," +
                             (variation > 0 ? 'E' : 'W') + "," + s.mode;
    SendSentence(EndForSlot(*this, port, text), port);
    SendRMB(port);
}

void kvoNMEA::SendRMB(kvo::serial::SerialPort* port) {
    if (!m_OutLeg.m_bLegActive) return;
    StatusLetters s = LegStatus(*this);
    FillLegOrigin(*this);
    const CrossTrack xte = LegCrossTrack(*this);
    double range = 0, bearing = 0;
    CUtils::DistanceBearing(m_Lat, m_Lng, m_OutLeg.m_LegDestLat, m_OutLeg.m_LegDestLng, &range,
                            &bearing);
    const double closing = CUtils::VelocityMadeGood(m_Sog, m_Cog, bearing);
    std::string lat, lng;
    DestinationFields(m_OutLeg, 4, lat, lng);
    if (lat == ",") s = {'V', s.status == 'A' ? 'N' : s.mode};
    // The sentence's own limits: a receiver reads 9.99 and 999.9 as "at
    // least", and they keep the sentence within 82 characters.
    const std::string text =
        "$GPRMB," + std::string(1, s.status) + "," + Number("%.2f", std::min(xte.magnitude, 9.99)) +
        "," + xte.steer + "," + FieldText(m_OutLeg.m_LegOriginName, 6) + "," +
        FieldText(m_OutLeg.m_LegDestName, 6) + "," + lat + "," + lng + "," +
        Number("%.1f", std::min(range, 999.9)) + "," + Direction("%.1f", bearing) + "," +
        Number("%.1f", closing) + ",V," + s.mode;
    SendSentence(EndForSlot(*this, port, text), port);
}

void kvoNMEA::SendBWR(kvo::serial::SerialPort* port) {
    if (!m_OutLeg.m_bLegActive) return;
    const int64_t now = m_pWallClock();
    double range = 0, bearing = 0;
    CUtils::DistanceBearing(m_Lat, m_Lng, m_OutLeg.m_LegDestLat, m_OutLeg.m_LegDestLng, &range,
                            &bearing);
    const double magnetic = CUtils::TrueToMagnetic(bearing, m_Lat, m_Lng, nmeaout::LocalYear(now));
    std::string lat, lng;
    DestinationFields(m_OutLeg, 2, lat, lng);
    const std::string head = "$GPBWR," + UtcText(now, "%H%M%S") + "," + lat + "," + lng + "," +
                             Direction("%4.1f", bearing) + ",T," + Direction("%4.1f", magnetic) +
                             ",M," + Number("%3.1f", range) + ",N,";
    // The whole name goes out as far as the sentence's 82 characters allow
    // ("*hh" and CR LF take 5).
    const size_t room = head.size() < 77 ? 77 - head.size() : 0;
    const std::string bwr = head + FieldText(m_OutLeg.m_LegDestName, room) + "*";
    SendSentence(WithChecksum(bwr), port);
    // The same fields as BWC; only the address changes, never a name that
    // happens to hold "BWR".
    std::string bwc = bwr;
    bwc.replace(3, 3, "BWC");
    SendSentence(WithChecksum(bwc), port);
}

void kvoNMEA::SendBOD(kvo::serial::SerialPort* port) {
    if (!m_OutLeg.m_bLegActive) return;
    FillLegOrigin(*this);
    const int year = nmeaout::LocalYear(m_pWallClock());
    double bearing = 0;
    CUtils::DistanceBearing(m_OutLeg.m_LegOriginLat, m_OutLeg.m_LegOriginLng, m_OutLeg.m_LegDestLat,
                            m_OutLeg.m_LegDestLng, nullptr, &bearing);
    const double magnetic = LegBearingMagnetic(*this, year);
    if (m_OutLeg.m_LegOriginName.empty()) m_OutLeg.m_LegOriginName = "START";
    const std::string text =
        "$GPBOD," + Direction("%4.1f", bearing) + ",T," + Direction("%4.1f", magnetic) + ",M," +
        FieldText(m_OutLeg.m_LegDestName, 6) + "," + FieldText(m_OutLeg.m_LegOriginName, 6) + "*";
    SendSentence(WithChecksum(text), port);
    SendXTE(port);
}

void kvoNMEA::SendXTE(kvo::serial::SerialPort* port) {
    if (!m_OutLeg.m_bLegActive) return;
    FillLegOrigin(*this);
    const StatusLetters s = LegStatus(*this);
    const CrossTrack xte = LegCrossTrack(*this);
    const std::string text =
        "$GPXTE," + StatusPair(s) + "," + Number("%.2f", xte.magnitude) + "," + xte.steer + ",N*";
    SendSentence(WithChecksum(text), port);
}

void kvoNMEA::SendAPA(kvo::serial::SerialPort* port) {
    if (!m_OutLeg.m_bLegActive) return;
    const StatusLetters s = LegStatus(*this);
    FillLegOrigin(*this);
    const CrossTrack xte = LegCrossTrack(*this);
    const double magnetic = LegBearingMagnetic(*this, nmeaout::LocalYear(m_pWallClock()));
    const std::string text = "$GPAPA," + StatusPair(s) + "," + Number("%.2f", xte.magnitude) + "," +
                             xte.steer + ",N,V,V," + Direction("%03.1f", magnetic) + ",M," +
                             FieldText(m_OutLeg.m_LegDestName, 6) + "*";
    SendSentence(WithChecksum(text), port);
}

void kvoNMEA::SendAPB(kvo::serial::SerialPort* port) {
    if (!m_OutLeg.m_bLegActive) return;
    const StatusLetters s = LegStatus(*this);
    FillLegOrigin(*this);
    const int year = nmeaout::LocalYear(m_pWallClock());
    const CrossTrack xte = LegCrossTrack(*this);
    const double legMagnetic = LegBearingMagnetic(*this, year);
    double bearing = 0;
    CUtils::DistanceBearing(m_Lat, m_Lng, m_OutLeg.m_LegDestLat, m_OutLeg.m_LegDestLng, nullptr,
                            &bearing);
    const std::string toDest =
        Direction("%03.1f", CUtils::TrueToMagnetic(bearing, m_Lat, m_Lng, year));
    // The bearing to the destination is also the heading to steer.
    const std::string text = "$GPAPB," + StatusPair(s) + "," + Number("%.2f", xte.magnitude) + "," +
                             xte.steer + ",N,V,V," + Direction("%.1f", legMagnetic) + ",M," +
                             FieldText(m_OutLeg.m_LegDestName, 6) + "," + toDest + ",M," + toDest +
                             ",M*";
    SendSentence(WithChecksum(text), port);
}

int kvoNMEA::IsAutopilotOutputOn() const {
    return m_bAutopilot && (m_bOutAPA || m_bOutAPB || m_bOutBWRBWC || m_bOutBODXTE) ? 1 : 0;
}

void kvoNMEA::AutopilotOutputOff() {
    m_bAutopilot = 0;
}

bool kvoNMEA::HasActiveWanEntry() const {
    for (const auto& wan : m_WanList)
        if (wan && wan->m_OwnShip && wan->m_Connect && wan->m_ConnectionId) return true;
    return false;
}

kvo::serial::SerialPort* kvoNMEA::RolePort(PortRole role) const {
    if (!m_pView) return nullptr;
    const int index = m_pView->PortIndex(role);
    if (index < 0 || index > 3) return nullptr;
    return m_pView->PortObject(index + 1);
}
