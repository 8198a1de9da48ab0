// Other equipment's alarms (ALR, acknowledged on the port they came from),
// free texts (TXT), and the man-overboard systems: a pendant's events
// ("$PMOB") and a waypoint named "MOB" in an RMB sentence start the view's
// man-overboard procedure.

#include <cmath>
#include <string>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_message_line.h"
#include "kvo/hub/hub_sentence.h"
#include "kvo/hub/hub_text_fields.h"
#include "kvo/res/string_table.h"

namespace {

constexpr int kStrAlarm = 36007;
constexpr const char* kUnknown = "unknown";

const char* const kMobDevices[] = {"MOB controller", "MOB pendant", "MOB repeater", "MOB display"};

struct MobEvent {
    int code;
    const char* text;
    bool shows_panel;
    bool alarm;  // a person may be in the water
};

const MobEvent kMobEvents[] = {
    {1, "Device Alive", false, false}, {2, "Device Help", true, true},
    {3, "Device Lost", true, true},    {8, "Device Shut Down", true, false},
    {9, "Device OFF", true, false},    {10, "Confirm / Cancel emergency event", false, false},
};
constexpr MobEvent kUnknownEvent = {-1, kUnknown, false, false};

const MobEvent& MobEventOf(int code) {
    for (const MobEvent& e : kMobEvents)
        if (e.code == code) return e;
    return kUnknownEvent;
}

const char* MobDeviceOf(int code) {
    return (code >= 0 && code < 4) ? kMobDevices[code] : kUnknown;
}

}  // namespace

int kvoNMEA::OnALR(NmeaSentence& s) {
    if (s.Text(1) == "0" && s.Text(2) == "0" && s.Text(3) == "0" && s.Text(4) == "0") return 1;
    const std::string id = NameField(s, 2);
    // The alarm is shown before it is acknowledged: none is acknowledged unseen.
    PostMessageLine(StrPrintf("%s-%s (UTC %s):\n%s\n---\n", ResString(kStrAlarm).c_str(),
                              id.c_str(), s.Text(1).substr(0, 4).c_str(), NameField(s, 5).c_str()));
    ShowMessagesPanel();
    PlaySignal(9, g_NavTools.AISMsgReceived, 0);
    SendAlarmAck(id, s.port);
    return 1;
}

int kvoNMEA::OnTXT(NmeaSentence& s) {
    PostMessageLine(StrPrintf("MSG-%s (UTC %s):\n%s\n----\n", NameField(s, 3).c_str(),
                              CUtcClock().FormatTimeStyle(0, -1).c_str(), NameField(s, 4).c_str()));
    PlaySignal(9, g_NavTools.AISMsgReceived, 0);
    return 1;
}

int kvoNMEA::OnPMOB(NmeaSentence& s) {
    const MobEvent& event = MobEventOf(s.Int(3));
    PostMessageLine(
        "MOB Dolphin Message (UTC: " + CUtcClock().FormatTimeStyle(CUtcClock::Now(), 0) + ")\n" +
        "\tID = " + s.Text(1) + "  (Sender: " + MobDeviceOf(s.Int(2)) + ")\n" +
        "\tMessage: " + event.text + "\n");
    if (event.shows_panel) ShowMessagesPanel();
    if (!event.alarm) {
        PostMessageLine("\n");
        return 1;
    }
    PostMessageLine("---------------------------------------------------\nSplash point: " +
                    CUtils::FormatPosition(m_Lat, m_Lng, 1, 2) + "\n" +
                    "===================================================\n\n");
    // A pendant repeats its alarm: while the procedure runs it is posted
    // only, and never offers to end the procedure.
    if (m_pView && !m_pView->IsManOverBoardActive()) m_pView->StartManOverBoard(1);
    return 1;
}

void kvoNMEA::TestManOverBoardWaypoint(const NmeaSentence& s) {
    if (NameField(s, 5) != "MOB" || !m_pView || m_pView->IsManOverBoardActive()) return;
    // Empty fields, 0, 0 or a place off the globe name no place: the
    // waypoint then stays where the boat is rather than going there.
    const bool onGlobe = IsOnTheGlobe(NmeaLatLonToDegrees(s.Text(6), std::string(1, s.First(7))),
                                      NmeaLatLonToDegrees(s.Text(8), std::string(1, s.First(9))));
    const bool placed = !s.empty[6] && !s.empty[8] && onGlobe &&
                        (std::fabs(m_WptLat) >= 1e-9 || std::fabs(m_WptLng) >= 1e-9);
    // A waypoint already at the destination is the one made before.
    if (placed && IsWaypointAt("", m_WptLat, m_WptLng)) return;
    m_pView->StartManOverBoard(1);
    if (placed) m_pView->MoveManOverBoardWaypoint(m_WptLat, m_WptLng, "Raymarine: ");
}
