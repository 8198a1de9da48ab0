#include "kvo/view/model/view_hub_link.h"

#include "kvo/view/model/chart_view_model.h"

bool ChartViewHubLink::CommChecksums(int port) const {
    return port >= 1 && port <= SerialPortSettings::kPorts &&
           m_View.m_PortSettings.m_CommChecksums[port] != 0;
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
