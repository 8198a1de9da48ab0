#pragma once
// What the hub (g_NMEA) reaches of the chart view: the ports' checksum
// switches, the man-overboard procedure an instrument's alarm starts, and
// the waypoint list the GPS look-ups compare with. The view sets it as the
// hub's link once it has started (ChartViewModel::ConnectHub) and takes it
// back when it goes. The serial port objects come with the view's ports.

#include "kvo/hub/hub.h"

class ChartViewModel;

class ChartViewHubLink : public NmeaViewLink {
  public:
    explicit ChartViewHubLink(ChartViewModel& view) : m_View(view) {}

    bool CommChecksums(int port) const override;
    bool IsManOverBoardActive() const override;
    void StartManOverBoard(int quiet) override;
    bool MoveManOverBoardWaypoint(double lat, double lng, const std::string& note_prefix) override;
    void VisitWaypoints(const std::function<bool(const ListedWaypoint&)>& visit) const override;

  private:
    ChartViewModel& m_View;
};
