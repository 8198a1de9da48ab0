#pragma once
// Test helper: the program's hub with a chart view of four recording ports,
// the GPS output on the first; everything the GPS tests change of the hub
// is put back at the end.

#include <memory>

#include "kvo/hub/hub.h"
#include "platform/serial/serial_port.h"

namespace kvo::routes::testing {

class GpsPortsView : public NmeaViewLink {
  public:
    bool CommChecksums(int) const override { return false; }
    kvo::serial::SerialPort* PortObject(int slot) const override {
        return slot >= 1 && slot <= 4 ? ports[slot - 1].get() : nullptr;
    }
    int PortIndex(PortRole role) const override { return role == PortRole::kGps ? 0 : -1; }
    std::unique_ptr<kvo::serial::RecordingPort> ports[4] = {
        std::make_unique<kvo::serial::RecordingPort>(true),
        std::make_unique<kvo::serial::RecordingPort>(false),
        std::make_unique<kvo::serial::RecordingPort>(false),
        std::make_unique<kvo::serial::RecordingPort>(false)};
};

struct GpsHub {
    GpsHub() {
        saved_view = g_NMEA.m_pView;
        saved_gps = g_NMEA.m_bGps;
        g_NMEA.m_pView = &view;
        g_NMEA.m_bGps = 1;
    }
    ~GpsHub() {
        g_NMEA.SwitchGpsWaypointCapture(false);
        g_NMEA.SwitchGpsRouteCapture(false);
        g_NMEA.m_bCaptureGpsRoute = 0;
        g_NMEA.m_GpsWaypoints.clear();
        g_NMEA.m_GpsRouteName.clear();
        g_NMEA.m_GpsRouteWaypointText.clear();
        g_NMEA.m_pView = saved_view;
        g_NMEA.m_bGps = saved_gps;
    }
    kvo::serial::RecordingPort& Gps() { return *view.ports[0]; }
    GpsPortsView view;
    NmeaViewLink* saved_view;
    int saved_gps;
};

}  // namespace kvo::routes::testing
