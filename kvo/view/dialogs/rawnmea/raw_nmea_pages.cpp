#include "kvo/view/dialogs/rawnmea/raw_nmea_pages.h"

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/hub/port_panel_controls.h"

const std::vector<RawNmeaCheck>& RawNmeaChecks() {
    static const std::vector<RawNmeaCheck> checks = {
        {kCtlLogRaw, "Log received data to KVO_NMEA_DATA.log", kTabCom, &kvoNMEA::m_bLogRaw},
        {kCtlInsertZda, "Insert UTC in logfile (ZDA)", kTabCom, &kvoNMEA::m_bInsertZda},
        {kCtlMultiplex, "&Multiplex", kTabNmeaOutput, &kvoNMEA::m_bMultiplex},
        {kCtlOutRMCRMB, "RMC/RMB", kTabNmeaOutput, &kvoNMEA::m_bOutRMCRMB},
        {kCtlOutBODXTE, "BOD/XTE", kTabNmeaOutput, &kvoNMEA::m_bOutBODXTE},
        {kCtlOutBWRBWC, "BWR/BWC", kTabNmeaOutput, &kvoNMEA::m_bOutBWRBWC},
        {kCtlOutAPA, "APA", kTabNmeaOutput, &kvoNMEA::m_bOutAPA},
        {kCtlOutAPB, "APB", kTabNmeaOutput, &kvoNMEA::m_bOutAPB},
        {kCtlOutAllWind, "All Wind", kTabNmeaOutput, &kvoNMEA::m_bOutAllWind},
        {kCtlAutopilot, "&Autopilot", kTabNmeaOutput, &kvoNMEA::m_bAutopilot},
        {kCtlGps, "&GPS", kTabNmeaOutput, &kvoNMEA::m_bGps},
        {kCtlAis, "A&IS", kTabNmeaOutput, &kvoNMEA::m_bAis},
        {kCtlTitleDepthTransducer, "Below Transducer", kTabNmeaOutput,
         &kvoNMEA::m_bTitleDepthTransducer},
        {kCtlTitleDepthKeel, "Below Keel", kTabNmeaOutput, &kvoNMEA::m_bTitleDepthKeel},
        {kCtlNoDblClickOpen, "Disable Double-Click to Open", kOnWindow,
         &kvoNMEA::m_bNoDblClickOpen},
        {kCtlFeetToMetres, "Fix: Feet->Metres", kOnWindow, &kvoNMEA::m_bFeetToMetres},
        {kCtlShowSummary, "Show NMEA Summary", kOnWindow, &kvoNMEA::m_bShowSummary},
    };
    return checks;
}

const std::vector<RawNmeaRoleList>& RawNmeaRoleLists() {
    static const std::vector<RawNmeaRoleList> lists = {
        {kCtlAutopilotPort, kCtlAutopilot, &OutputPortSettings::m_ApPort},
        {kCtlGpsPort, kCtlGps, &OutputPortSettings::m_GpsPort},
        {kCtlAisPort, kCtlAis, &OutputPortSettings::m_NasaPort},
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
