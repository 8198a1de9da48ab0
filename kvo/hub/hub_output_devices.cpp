// The hub's NMEA output to a GPS set (WPL, the Magellan commands), to an AIS
// transponder (SSD, VSD) and to the raw log (ZDA), and the output schedule
// that the chart view's 1999 ms timer runs.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/ais_static_codes.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_output_text.h"
#include "kvo/res/string_table.h"
#include "platform/profile/profile_store.h"
#include "platform/serial/serial_port.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kOutputDisabled = 36140,
};

}  // namespace

using nmeaout::FieldText;
using nmeaout::UtcText;
using nmeaout::WithChecksum;

namespace {

// Upload ticks of one AIS transponder upload: both sentences 12 times, about
// every 4 seconds.
constexpr int kAisUploadTicks = 12;
constexpr Colour kAisWaitColour = 0x0000C0;  // red

}  // namespace

void kvoNMEA::SendWPL(kvo::serial::SerialPort* port, const std::string& name,
                      const std::string& lat, const std::string& lng) {
    std::string id = FieldText(name, 8);
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The parsers' failure values lie beyond any coordinate and are written
    // as no field: a GPS set must not store a waypoint at a made-up place.
    const std::string latField = NmeaLatLonField(CUtils::ParseLatLong(lat), "lat", 3);
    const std::string lngField = NmeaLatLonField(CUtils::ParseLatLong(lng), "long", 3);
    if (latField == "," || lngField == ",") return;
    SendSentence(WithChecksum("$GPWPL," + latField + "," + lngField + "," + id + "*"), port);
}

std::string kvoNMEA::MakeZDA() const {
    const int64_t now = m_pWallClock();
    // The zone is the PC's offset as it is now, whatever the clock says; + 0.0
    // turns UTC's -0 into 0, which prints "+0".
    char zone[16];
    std::snprintf(zone, sizeof zone, "%+02.0f", double(CUtcClock().GetOffsetHours()) + 0.0);
    return "$GPZDA," + UtcText(now, "%H%M%S,%d,%m,%Y,") + zone + "\r\n";
}

void kvoNMEA::SendGLL(kvo::serial::SerialPort* port) {
    SendSentence("$GPGLL," + NmeaLatLonField(m_Lat, "lat", 2) + "," +
                     NmeaLatLonField(m_Lng, "lng", 2) + "\r\n",
                 port);
}

void kvoNMEA::SendNasaSettings(kvo::serial::SerialPort* port, int channel) {
    if (!m_bAis) {
        PostMessagesPanel("NASA " + ResString(kOutputDisabled) + "\n");
        return;
    }
    static const char* const kChannels[] = {"A", "B", "S"};  // "A", "B", "Switch"
    if (channel >= 0 && channel <= 2)
        SendSentence(WithChecksum(std::string("$PNMLC,") + kChannels[channel] + "*"), port);
    const int threshold = std::atoi(m_NasaThreshold.c_str());
    if (threshold >= 1) {
        char text[32];
        std::snprintf(text, sizeof text, "$PNMLT,%i*", std::min(threshold, 63));
        SendSentence(WithChecksum(text), port);
    }
    kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
    kvo::profile::ProfileBatch batch(profile);
    profile.WriteInt("Settings\\AIS", "NASA_Channel", channel);
    profile.WriteInt("Settings\\AIS", "NASA_Threshold", threshold);
}

int kvoNMEA::SendMagellanCommand(int selector, kvo::serial::SerialPort* port) {
    if (selector == 2) {
        SendSentence(WithChecksum("$PMGNCMD,WAYPOINT*"), port);
    } else if (selector == 1) {
        m_GpsKind = 0;
        m_GpsModel.clear();
        m_GpsVersion.clear();
        m_GpsInfo.clear();
        for (const char* command : {"HANDOFF", "TOFF", "NMEAON", "VERSION"})
            SendSentence(WithChecksum(std::string("$PMGNCMD,") + command + "*"), port);
    }
    return 1;
}

int kvoNMEA::SendAisStaticData(kvo::serial::SerialPort* port, const std::string& callsign,
                               const std::string& name, int a, int b, int c, int d) {
    char text[128];
    std::snprintf(text, sizeof text, "$ECSSD,%.7s,%.20s,%i,%i,%i,%i,1,EC*",
                  kvo::ais::SixBitText(callsign, 7).c_str(), kvo::ais::SixBitText(name, 20).c_str(),
                  a, b, c, d);
    return SendSentence(WithChecksum(text), port);
}

int kvoNMEA::SendAisVoyageData(kvo::serial::SerialPort* port, int shipType, float draught,
                               int persons, const std::string& destination, int64_t eta,
                               int navStatus) {
    const bool none = eta == kAisEtaNotAvailable;
    char text[128];
    std::snprintf(
        text, sizeof text, "$ECVSD,%02i,%.1f,%i,%.20s,%s,%s,%s,%i,%i*", shipType,
        static_cast<double>(draught), persons, kvo::ais::SixBitText(destination, 20).c_str(),
        none ? "246000" : UtcText(eta, "%H%M%S").c_str(), none ? "00" : UtcText(eta, "%d").c_str(),
        none ? "00" : UtcText(eta, "%m").c_str(), navStatus, 0);
    return SendSentence(WithChecksum(text), port);
}

void kvoNMEA::RunOutputSchedule() {
    // The timer's simulation step is the simulation's, called by the timer
    // before this.
    if (m_bLogRaw && m_bInsertZda && m_RawLog.is_open()) m_RawLog << MakeZDA();

    if (g_NavTools.BaseStationMode == 0) {
        kvo::serial::SerialPort* port = RolePort(PortRole::kAutopilot);
        if (m_bAutopilot && port) {
            if (m_bOutAPA) SendAPA(port);
            if (m_bOutAPB) SendAPB(port);
            if (m_bOutRMCRMB) SendRMC(port);
            if (m_bOutBWRBWC) SendBWR(port);
            if (m_bOutBODXTE) SendBOD(port);
        }
    }

    m_bAisTickHalf = !m_bAisTickHalf;
    if (m_bAisTickHalf || !m_bAisUploadPending) return;
    RunAisUploadTick();
}

void kvoNMEA::RunAisUploadTick() {
    kvo::serial::SerialPort* port = RolePort(PortRole::kNasa);
    // The upload waits for its port: a tick the transponder cannot hear is
    // not one of the twelve, and the sailor learns once why nothing is sent.
    if (!port || !port->IsOpen()) {
        if (!m_bAisUploadWaitReported) {
            const int index = m_pView ? m_pView->PortIndex(PortRole::kNasa) : -1;
            PostMessagesPanel(
                index < 0 ? std::string("AIS upload waiting: no AIS port is chosen.\n")
                          : StrPrintf("AIS upload waiting: the AIS port (Port %i) is not open.\n",
                                      index + 1),
                9, kAisWaitColour, true);
            m_bAisUploadWaitReported = true;
        }
        return;
    }
    m_bAisUploadWaitReported = false;
    const ShipStaticDataRecord& ship = g_NavTools.ShipStaticData;
    // The settings keep the list positions; the transponder gets the standard's codes.
    const int staticSent =
        SendAisStaticData(port, ship.Callsign, ship.Name, ship.A, ship.B, ship.C, ship.D);
    const int voyageSent = SendAisVoyageData(
        port, kvo::ais::ShipTypeCode(ship.ShipType), ship.Draught, 0, ship.Destination,
        kvo::ais::EtaTime(ship, m_pWallClock()), kvo::ais::NavStatusCode(ship.NavStatus));
    if (!staticSent || !voyageSent) return;
    if (++m_AisUploadTicks >= kAisUploadTicks) {
        m_bAisUploadPending = 0;
        m_AisUploadTicks = 0;
    }
}
