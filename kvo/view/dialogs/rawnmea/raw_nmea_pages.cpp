#include "kvo/view/dialogs/rawnmea/raw_nmea_pages.h"

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/res/string_table.h"

std::vector<std::string> RawNmeaTabTitles() {
    return {"COM", "NMEA " + ResString(36139), ResString(36162), ResString(36177)};
}

const std::vector<std::string>& MuxDestinations() {
    static const std::vector<std::string> entries = {"Port 1",    "Port 2",      "Port 3",
                                                     "Port 4",    "TCP/IP only", "IP+Port 1",
                                                     "IP+Port 2", "IP+Port 3",   "IP+Port 4"};
    return entries;
}

const std::vector<std::string>& PortChoices() {
    static const std::vector<std::string> entries = {"Port 1", "Port 2", "Port 3", "Port 4"};
    return entries;
}

const std::vector<std::string>& ChannelChoices() {
    static const std::vector<std::string> entries = {"A", "B", "Switch"};
    return entries;
}

const std::vector<RawNmeaCheck>& RawNmeaChecks() {
    static const std::vector<RawNmeaCheck> checks = {
        {kCtlLogRaw, "Log received data to KVO_NMEA_DATA.log", kTabCom, &kvoNMEA::m_bLogRaw},
        {kCtlInsertZda, "Insert UTC in logfile (ZDA)", kTabCom, &kvoNMEA::m_bInsertZda},
        {kCtlMultiplex, "&Multiplex", kTabNmeaOutput, &kvoNMEA::m_bMultiplex},
        {1166, "RMC/RMB", kTabNmeaOutput, &kvoNMEA::m_bOutRMCRMB},
        {1160, "BOD/XTE", kTabNmeaOutput, &kvoNMEA::m_bOutBODXTE},
        {1162, "BWR/BWC", kTabNmeaOutput, &kvoNMEA::m_bOutBWRBWC},
        {1159, "APA", kTabNmeaOutput, &kvoNMEA::m_bOutAPA},
        {1163, "APB", kTabNmeaOutput, &kvoNMEA::m_bOutAPB},
        {1164, "All Wind", kTabNmeaOutput, &kvoNMEA::m_bOutAllWind},
        {1174, "&Autopilot", kTabNmeaOutput, &kvoNMEA::m_bAutopilot},
        {1177, "&GPS", kTabNmeaOutput, &kvoNMEA::m_bGps},
        {1180, "A&IS", kTabNmeaOutput, &kvoNMEA::m_bAis},
        {kCtlTitleDepthTransducer, "Below Transducer", kTabNmeaOutput,
         &kvoNMEA::m_bTitleDepthTransducer},
        {kCtlTitleDepthKeel, "Below Keel", kTabNmeaOutput, &kvoNMEA::m_bTitleDepthKeel},
    };
    return checks;
}

const std::vector<RawNmeaRoleList>& RawNmeaRoleLists() {
    static const std::vector<RawNmeaRoleList> lists = {
        {kCtlApPortList, 1174, &OutputPortSettings::m_ApPort},
        {kCtlGpsPortList, 1177, &OutputPortSettings::m_GpsPort},
        {kCtlAisPortList, 1180, &OutputPortSettings::m_NasaPort},
    };
    return lists;
}

void TakeRawNmeaCheck(kvoNMEA& hub, int id, bool on) {
    for (const RawNmeaCheck& c : RawNmeaChecks())
        if (c.id == id) hub.*c.value = on ? 1 : 0;
    if (!on) return;
    if (id == kCtlTitleDepthTransducer) hub.m_bTitleDepthKeel = 0;
    if (id == kCtlTitleDepthKeel) hub.m_bTitleDepthTransducer = 0;
}

bool InsertZdaEnabled(const kvoNMEA& hub) {
    return hub.m_bLogRaw != 0;
}
