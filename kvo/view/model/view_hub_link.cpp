#include "kvo/view/model/view_hub_link.h"

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/view/model/chart_view_model.h"

bool ChartViewHubLink::CommChecksums(int port) const {
    return port >= 1 && port <= SerialPortSettings::kPorts &&
           m_View.m_PortSettings.m_CommChecksums[port] != 0;
}

kvo::serial::SerialPort* ChartViewHubLink::PortObject(int slot) const {
    if (slot < 1 || slot >= ViewSerialPorts::kSlots) return nullptr;
    return &m_View.m_Ports.Port(slot);
}

int ChartViewHubLink::PortIndex(PortRole role) const {
    const OutputPortSettings& o = m_View.m_OutputPorts;
    switch (role) {
        case PortRole::kAutopilot:
            return o.m_ApPort;
        case PortRole::kGps:
            return o.m_GpsPort;
        case PortRole::kNasa:
            return o.m_NasaPort;
        case PortRole::kAlarmModule:
            return o.m_KamPort;
    }
    return -1;
}

SerialPortControl* ChartViewHubLink::Ports() const {
    return &m_View.m_Ports;
}

bool ChartViewHubLink::IsManOverBoardActive() const {
    return m_View.Mob().IsActive();
}

void ChartViewHubLink::StartManOverBoard(int quiet) {
    m_View.Mob().StartManOverBoard(quiet);
}

bool ChartViewHubLink::MoveManOverBoardWaypoint(double lat, double lng,
                                                const std::string& note_prefix) {
    return m_View.Mob().MoveWaypoint(lat, lng, note_prefix);
}

void ChartViewHubLink::VisitWaypoints(
    const std::function<bool(const ListedWaypoint&)>& visit) const {
    for (const auto& w : m_View.m_Waypoints.All())
        if (visit({w->name, w->lat, w->lon, w->deleted != 0, w->duplicate != 0})) return;
}

void ChartViewHubLink::ShowDampeningForm() {
    // Shown, never hidden: the form may be open already (the Tab key).
    m_View.Window().ShowForm(FormId::kDampening);
}

void HandDeviceSwitchesToHub(const OutputPortSettings& stored, kvoNMEA& hub) {
    hub.m_bMultiplex = stored.m_bMultiplex != 0;
    hub.m_bAutopilot = stored.m_bAutopilot != 0;
    hub.m_bGps = stored.m_bGps != 0;
    hub.m_bAis = stored.m_bAis != 0;
    hub.m_NasaThreshold = stored.m_NasaThreshold;
}

void TakeDeviceSwitchesFromHub(const kvoNMEA& hub, OutputPortSettings& stored) {
    stored.m_bMultiplex = hub.m_bMultiplex != 0;
    stored.m_bAutopilot = hub.m_bAutopilot != 0;
    stored.m_bGps = hub.m_bGps != 0;
    stored.m_bAis = hub.m_bAis != 0;
    stored.m_NasaThreshold = hub.m_NasaThreshold;
}
