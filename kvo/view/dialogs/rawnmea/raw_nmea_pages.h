#pragma once
// The window-free half of the "Raw NMEA Data" window's port pages: its
// check boxes of the "COM" and "NMEA Output" pages and the device port
// lists, with what each is bound to in the hub or in the view's port
// records. The control ids, the tab titles and the lists' entries are the
// form's (raw_nmea_form.h); the window builds itself from these tables.
// What a control does is the hub's (kvoNMEA::TogglePort, OnSetupComPorts,
// OnSelchangeMuxPort, ShowTabPage, ...) or the exchange below.

#include <string>
#include <vector>

#include "kvo/hub/hub.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/view/dialogs/rawnmea/raw_nmea_form.h"

struct OutputPortSettings;

// The tab control's pages (kCtlTabs), in the order of RawNmeaForm::TabPages().
enum RawNmeaTab : int {
    kOnWindow = -1,  // on the window itself, under the pages
    kTabCom = 0,
    kTabNmeaOutput = 1,
    kTabReplayLogs = 2,
    kTabSatellites = kPageSatellites,
};

// A check box bound to a switch of the hub (0 or 1), on its page.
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
