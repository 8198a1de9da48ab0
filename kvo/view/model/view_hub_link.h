#pragma once
// What the hub (g_NMEA) reaches of the chart view: the ports' checksum
// switches, the port objects the output sentences go out on, the port
// chosen for each role and the ports themselves, the man-overboard
// procedure an instrument's alarm starts, and the waypoint list the GPS
// look-ups compare with. The view's start-up sets it as the hub's link
// (ChartViewModel::ConnectHub) and the view takes it back when it goes.
//
// The device switches of the "NMEA Output" page (multiplexer, autopilot,
// GPS, AIS display and the AIS threshold) are stored with the view's port
// records and live in the hub while the program runs: the start-up hands
// them over, the shut-down takes them back before the settings are saved.

#include "kvo/hub/hub.h"

class ChartViewModel;
struct OutputPortSettings;

class ChartViewHubLink : public NmeaViewLink {
  public:
    explicit ChartViewHubLink(ChartViewModel& view) : m_View(view) {}

    bool CommChecksums(int port) const override;
    kvo::serial::SerialPort* PortObject(int slot) const override;
    int PortIndex(PortRole role) const override;
    SerialPortControl* Ports() const override;
    bool IsManOverBoardActive() const override;
    void StartManOverBoard(int quiet) override;
    bool MoveManOverBoardWaypoint(double lat, double lng, const std::string& note_prefix) override;
    void VisitWaypoints(const std::function<bool(const ListedWaypoint&)>& visit) const override;
    void ShowDampeningForm() override;

  private:
    ChartViewModel& m_View;
};

void HandDeviceSwitchesToHub(const OutputPortSettings& stored, kvoNMEA& hub);
void TakeDeviceSwitchesFromHub(const kvoNMEA& hub, OutputPortSettings& stored);
