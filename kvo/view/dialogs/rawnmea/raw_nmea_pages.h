#pragma once
// The window-free half of the "Raw NMEA Data" window: its tab pages, the
// entries of its lists, and its controls of the "COM" and "NMEA Output"
// pages with what each is bound to in the hub or in the view's port
// records. The window builds itself from these tables; what a control does
// is the hub's (kvoNMEA::TogglePort, OnSetupComPorts, OnSelchangeMuxPort,
// ShowTabPage, ...) or the exchange below.

#include <string>
#include <vector>

#include "kvo/hub/hub.h"

struct OutputPortSettings;

// The tab control (1155) and its pages, in their order.
inline constexpr int kCtlRawTabs = 1155;
enum RawNmeaTab : int { kTabCom = 0, kTabNmeaOutput = 1, kTabReplayLogs = 2, kTabSatellites = 3 };
std::vector<std::string> RawNmeaTabTitles();

// Control ids of the two pages beside those the hub writes to
// (raw_window_ids.h, port_panel_controls.h).
enum RawNmeaPortControl : int {
    kCtlDeviceManager = 1053,
    kCtlApPortList = 1176,
    kCtlGpsPortList = 1179,
    kCtlAisPortList = 1182,
    kCtlChannelList = 1186,
    kCtlNasaThreshold = 1187,
    kCtlLogRaw = 1300,
    kCtlInsertZda = 1301,
};

// The entries of the "Output to:" list, of the three port lists and of
// the channel list.
const std::vector<std::string>& MuxDestinations();
const std::vector<std::string>& PortChoices();
const std::vector<std::string>& ChannelChoices();

// A check box bound to a switch of the hub (0 or 1).
struct RawNmeaCheck {
    int id;
    const char* label;
    RawNmeaTab page;
    int kvoNMEA::*value;
};
const std::vector<RawNmeaCheck>& RawNmeaChecks();

// A port list of a device (autopilot, GPS, AIS display): its selection is
// the device's port index in the view's records, and choosing an entry
// enables the device's check box.
struct RawNmeaRoleList {
    int list_id;
    int check_id;
    int OutputPortSettings::*port;
};
const std::vector<RawNmeaRoleList>& RawNmeaRoleLists();

// The check box `id` changed to `on`: the hub takes it. The two title-depth
// boxes exclude each other (the other one is cleared).
void TakeRawNmeaCheck(kvoNMEA& hub, int id, bool on);
// "Insert UTC in logfile (ZDA)" can be ticked only while received data is logged.
bool InsertZdaEnabled(const kvoNMEA& hub);
