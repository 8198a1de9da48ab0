// The hub's side of the network link: the output server's start and stop
// for the "Output to:" choice, the connections of the WAN entries, the lines
// and reports their threads hand over, and the position-sharing service's
// ping and own position on the 4510 ms tick.

#include <cmath>
#include <cstdio>

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_output_text.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/hub/wan_link.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/wan_target.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kConnectionClosed = 37146,
    kErrorStartingIPServer = 35402,
};

// Only the ASCII letters A to Z are changed, whatever the locale; all other bytes pass through as
// they are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

void kvoNMEA::OnNetworkConnections() {
    if (m_OpenWanDialog) m_OpenWanDialog();
}

// Takes one line read by a connection's thread. An entry without a connection holds id 0, so id 0
// is not looked up and counts as no entry. The result is 1 whether the line was parsed or dropped.
int kvoNMEA::OnWanText(const std::string& line, uint32_t connectionId) {
    CWanTarget* entry = connectionId ? FindWanEntry(connectionId) : nullptr;
    if (!entry || !entry->m_Connect) {
        // Deleted or switched off since the line was read: the connection ends.
        if (m_pWanLink) m_pWanLink->StopConnection(connectionId);
        return 1;
    }
    // Lines are counted before they are parsed, so one the parser has no use for still adds to
    // both totals.
    m_nBytes += static_cast<int64_t>(line.size());
    m_nSentences += 1;
    if (m_bVisible && m_pWindow) {
        m_WindowTexts.counters = false;  // this line's counters are the last
        // 1536 bytes show as " 1.50 Kb".
        m_pWindow->SetItemText(kCtlTotalBytes, StrPrintf("%5.2f Kb", m_nBytes / 1024.0));
        m_pWindow->SetItemText(kCtlSentenceCount, StrPrintf("%lld", (long long)m_nSentences));
        m_pWindow->SetItemText(kCtlBytesRead, StrPrintf("%i char", static_cast<int>(line.size())));
    }
    // An own-ship entry's line is parsed without the entry and with the last argument true; the
    // lines of other entries carry their entry along.
    if (entry->m_OwnShip)
        ParseSentence(line, nullptr, 0, true);
    else
        ParseSentence(line, entry, 0);
    return 1;
}

// The size also selects the destination: kStatusLine replaces the window's status text, or drops
// it when there is no window. Other values go to the messages panel as a text size, with 0
// standing for 8.
int kvoNMEA::OnUserText(const std::string& text, int size) {
    if (size == WanLink::kStatusLine) {
        if (m_pWindow) m_pWindow->SetItemText(kCtlNetworkStatus, text);
        return 1;
    }
    PostMessagesPanel(text, size == 0 ? 8 : size, 0, false);
    return 1;
}

std::string kvoNMEA::StartWanServer() {
    if (!m_pWanLink) return ResString(kErrorStartingIPServer);
    return m_pWanLink->StartServer(m_WanServer.m_ServerIp, m_WanServer.m_ServerPort,
                                   m_WanServer.m_HomePage);
}

void kvoNMEA::StopWanServer() {
    if (m_pWanLink) m_pWanLink->StopServer();
}

// Returns the new connection's id, or 0 on failure. Without a link the entry stays untouched;
// otherwise m_Connect follows the id, so a failed start also switches the entry off. An id the
// entry already holds is overwritten without being stopped here.
uint32_t kvoNMEA::StartWanConnection(CWanTarget& entry) {
    if (!m_pWanLink) return 0;
    WanConnectionRequest r;
    r.name = entry.m_Name;
    r.host = entry.m_Host;
    r.port = entry.m_Port;
    r.timeout = entry.m_Timeout;
    r.proxy = m_WanServer.m_Proxy;
    r.gps_gate = IsGpsGateHost(entry.m_Host);
    // Texts of ours inside the sentences we send: nothing may end or split one.
    r.own_name = nmeaout::FieldText(g_NavTools.ShipStaticData.Name);
    r.user = nmeaout::FieldText(g_NavTools.GpsGateUsername);
    r.password = g_NavTools.GpsGatePassword;
    entry.m_ConnectionId = m_pWanLink->StartConnection(r);
    entry.m_Connect = entry.m_ConnectionId ? 1 : 0;
    return entry.m_ConnectionId;
}

// Case is ignored. With no host configured nothing matches, not even an entry whose own host is
// empty.
bool kvoNMEA::IsGpsGateHost(const std::string& host) const {
    return !m_WanServer.m_GpsGateHost.empty() && Lower(host) == Lower(m_WanServer.m_GpsGateHost);
}

// The entry is cleared even without a link. Once its id is 0, a line still on its way no longer
// finds the entry, and OnWanText drops it.
void kvoNMEA::StopWanConnection(CWanTarget& entry) {
    if (m_pWanLink && entry.m_ConnectionId) m_pWanLink->StopConnection(entry.m_ConnectionId);
    entry.m_ConnectionId = 0;
    entry.m_Connect = 0;
}

void kvoNMEA::OnWanConnected(uint32_t connectionId, bool gps_gate, int timeout) {
    CWanTarget* entry = FindWanEntry(connectionId);
    if (entry) entry->m_Timeout = timeout;
    // The period of 10 is what switches GpsGateTick on. This happens even when the entry is gone,
    // and a later connection takes the place of an earlier one.
    if (gps_gate) {
        m_GpsGateConnection = connectionId;
        m_GpsGatePeriod = 10;
    }
}

void kvoNMEA::OnWanConnectionEnded(uint32_t connectionId, bool gps_gate,
                                   const std::string& entryName) {
    // The entry's name now, or the one it had when its connection started.
    std::string name = entryName;
    // After StopWanConnection the entry no longer carries this id, so the lookup fails and the
    // name passed in is used.
    if (CWanTarget* entry = FindWanEntry(connectionId)) {
        name = entry->m_Name;
        entry->m_ConnectionId = 0;
        entry->m_Connect = 0;
    }
    OnUserText(StrPrintf("%s : TID %u \nWAN %s.\n\n", name.c_str(), connectionId,
                         ResString(kConnectionClosed).c_str()),
               0);
    if (!gps_gate) return;
    // A newer connection may have taken over by now; its ping must go on when an older one ends.
    if (m_GpsGateConnection == connectionId) {
        m_GpsGateConnection = 0;
        m_GpsGatePeriod = 0;
        m_GpsGateTicks = 0;
    }
    OnUserText("GpsGate " + ResString(kConnectionClosed) + "\n\n", 10);
    PlaySignal(12, 1, 0);
}

// Builds an RMC sentence whose status is fixed at "A" (valid), so the caller must check
// m_bFixValid first.
std::string kvoNMEA::GpsGatePositionLine() const {
    // The clock is read once, so the time and date fields cannot fall on different sides of
    // midnight.
    const int64_t now = m_pWallClock();
    const float variation =
        static_cast<float>(ovMagvar(float(m_Lat), float(m_Lng), float(nmeaout::LocalYear(now))));
    // The variation is sent as a size and a letter: -3.2 becomes "3.2,W".
    const std::string text =
        "$GPRMC," + nmeaout::UtcText(now, "%H%M%S") + ",A," + NmeaLatLonField(m_Lat, "lat", 4) +
        "," + NmeaLatLonField(m_Lng, "lng", 4) + "," + nmeaout::Number("%.1f", m_Sog) + "," +
        nmeaout::Direction("%04.1f", m_Cog) + "," + nmeaout::UtcText(now, "%d%m%y") + "," +
        nmeaout::Number("%.1f", std::fabs(variation)) + "," + (variation > 0 ? 'E' : 'W') + ",A*";
    return nmeaout::WithChecksum(text);
}

// Pings on each tick and sends the position on every third: the count goes 5, 10, 15, and only 15
// exceeds the period of 10, which makes about 13.5 s between positions.
void kvoNMEA::GpsGateTick() {
    // Period 0 means no such connection; clearing the count lets the next one start from the
    // beginning.
    if (m_GpsGatePeriod == 0 || !m_pWanLink) {
        m_GpsGateTicks = 0;
        return;
    }
    m_GpsGateTicks += 5;
    // The text never changes, so its checksum is written out: the exclusive or of the letters
    // FRPNG is 4D.
    m_pWanLink->SendOnConnection(m_GpsGateConnection, "$FRPNG*4D\r\n");
    if (m_GpsGateTicks > m_GpsGatePeriod) {
        m_GpsGateTicks = 0;
        // Without a fix the position is skipped, but the count has restarted, so the next try
        // comes three ticks later.
        if (m_bFixValid) m_pWanLink->SendOnConnection(m_GpsGateConnection, GpsGatePositionLine());
    }
}
