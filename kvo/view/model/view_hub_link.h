#pragma once
// What the ship-state hub reaches of the chart view (NmeaViewLink): the
// ports' checksum settings, the port objects the output sentences go out
// on, the port chosen for each role and the ports themselves. The start-up
// sequence installs it as g_NMEA.m_pView; the view's destruction takes it
// away again.
//
// The device switches of the "NMEA Output" page (multiplexer, autopilot,
// GPS, AIS display and the AIS threshold) are stored with the view's port
// records and live in the hub while the program runs: the start-up hands
// them over, the shut-down takes them back before the settings are saved.

#include "kvo/hub/hub.h"

class ChartViewModel;
struct OutputPortSettings;

class ViewHubLink : public NmeaViewLink {
  public:
    explicit ViewHubLink(ChartViewModel& view) : m_View(view) {}

    bool CommChecksums(int port) const override;
    kvo::serial::SerialPort* PortObject(int slot) const override;
    int PortIndex(PortRole role) const override;
    SerialPortControl* Ports() const override;

  private:
    ChartViewModel& m_View;
};

void HandDeviceSwitchesToHub(const OutputPortSettings& stored, kvoNMEA& hub);
void TakeDeviceSwitchesFromHub(const kvoNMEA& hub, OutputPortSettings& stored);
