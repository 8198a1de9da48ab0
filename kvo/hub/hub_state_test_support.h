#pragma once
// The one hub (g_NMEA) as a test found it, put back when the test ends: its
// stored values (own ship, simulation, output switches), the values tests
// set beside them (heading, speed through water, datum, the GPS's waypoint,
// the links to the windows, the received counts) and no replay running. Tests of one program
// share the hub; without this an own-ship position or a replay one test
// left moves the chart or answers the next test's question.

#include <string>

#include "kvo/core/settings/stored_values.h"
#include "kvo/hub/hub.h"

namespace hubtest {

class ScopedHubState {
  public:
    ScopedHubState() = default;
    ~ScopedHubState() {
        kvoNMEA& hub = g_NMEA;
        static_cast<HubStoredValues&>(hub) = m_Stored;
        hub.m_Hdg = m_Hdg;
        hub.m_Stw = m_Stw;
        hub.m_bFixValid = m_FixValid;
        hub.m_GpsTime = m_GpsTime;
        hub.m_DatumLatOffset = m_DatumLat;
        hub.m_DatumLngOffset = m_DatumLng;
        hub.m_bShowGotoWpt = m_ShowGotoWpt;
        hub.m_WptLat = m_WptLat;
        hub.m_WptLng = m_WptLng;
        hub.m_WptName = m_WptName;
        hub.m_pView = m_View;
        hub.m_pWindow = m_Window;
        hub.m_nBytes = m_Bytes;
        hub.m_nSentences = m_Sentences;
        // A replay a test started (a dropped log, the autoplay log) ends
        // here with its file closed, as a hub that never replayed has it.
        hub.m_ReplayFile.close();
        hub.m_ReplayFile.clear();
        hub.m_ReplayPath.clear();
        hub.m_ReplayProgress = {};
        hub.m_ReplayState = m_ReplayState;
        hub.m_ReplayLines = m_ReplayLines;
        hub.m_ReplaySpeed = m_ReplaySpeed;
    }
    ScopedHubState(const ScopedHubState&) = delete;
    ScopedHubState& operator=(const ScopedHubState&) = delete;

  private:
    const HubStoredValues m_Stored = g_NMEA;
    const float m_Hdg = g_NMEA.m_Hdg;
    const float m_Stw = g_NMEA.m_Stw;
    const int m_FixValid = g_NMEA.m_bFixValid;
    const int64_t m_GpsTime = g_NMEA.m_GpsTime;
    const double m_DatumLat = g_NMEA.m_DatumLatOffset;
    const double m_DatumLng = g_NMEA.m_DatumLngOffset;
    const uint8_t m_ShowGotoWpt = g_NMEA.m_bShowGotoWpt;
    const double m_WptLat = g_NMEA.m_WptLat;
    const double m_WptLng = g_NMEA.m_WptLng;
    const std::string m_WptName = g_NMEA.m_WptName;
    NmeaViewLink* const m_View = g_NMEA.m_pView;
    RawNmeaWindowLink* const m_Window = g_NMEA.m_pWindow;
    const int64_t m_Bytes = g_NMEA.m_nBytes;
    const int64_t m_Sentences = g_NMEA.m_nSentences;
    const int m_ReplayState = g_NMEA.m_ReplayState;
    const int m_ReplayLines = g_NMEA.m_ReplayLines;
    const int m_ReplaySpeed = g_NMEA.m_ReplaySpeed;
};

}  // namespace hubtest
