// Instruments that speak their makers' own sentences (battery volts, the
// GPS altitude, CruzPro gauges), the rudder angle sensor, and the buddy
// positions the position-sharing service sends.

#include <cmath>
#include <limits>

#include "kvo/core/alarms/signals.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_message_line.h"
#include "kvo/hub/hub_sentence.h"
#include "kvo/hub/hub_text_fields.h"
#include "kvo/targets/reserved_identity.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/wan_target.h"

namespace {

constexpr double kFeetToMetres = 0.3048;

int WholeMetres(double v) {
    if (!(std::fabs(v) < double(std::numeric_limits<int>::max()))) return 0;
    return static_cast<int>(v);
}

}  // namespace

int kvoNMEA::OnRecognisedAddress(NmeaSentence&) {
    return 1;
}

int kvoNMEA::OnPSTOB(NmeaSentence& s) {
    m_Volts = static_cast<float>(s.Value(1));
    return 1;
}

int kvoNMEA::OnPGRMZ(NmeaSentence& s) {
    // m_Altitude holds metres, as GGA gives them; "f" says the value is feet.
    const char unit = LetterField(s, 2);
    const double factor = (unit == 'f' || unit == 'F') ? kFeetToMetres : 1.0;
    m_Altitude = static_cast<float>(s.Value(1) * factor);
    return 1;
}

int kvoNMEA::OnPBVE(NmeaSentence& s) {
    const int result = m_CruzPro.DecodeCruzPro(NameField(s, 1));
    if (result == 2 || result == -2) {
        m_Fuel.m_BurnRate = m_CruzPro.m_FuelReadings[0];
        m_Fuel.m_WorkingValues[0] = m_CruzPro.m_FuelReadings[1];
        m_Fuel.m_WorkingValues[1] = m_CruzPro.m_FuelReadings[2];
        m_Fuel.m_FuelRateReceived = 1;  // the fuel dialogs show the measured rate
    }
    if (result < 0) {
        PostMessageLine("\nCruzPro Instrument detected:\n" + m_CruzPro.m_Name + "\n");
        ShowMessagesPanel();
        BeepIfEnabled(500, 50);
    }
    return 1;
}

int kvoNMEA::OnRSA(NmeaSentence& s) {
    if (NameField(s, 4) == "A") m_Rudder = static_cast<float>(s.Value(3));
    if (NameField(s, 2) == "A") m_Rudder2 = static_cast<float>(s.Value(1));
    return 1;
}

int kvoNMEA::OnFRPOS(NmeaSentence& s) {
    const std::string name = NameField(s, 10);
    auto record = std::make_unique<CTargets>();
    // Buddies have no MMSI: their identities come from a range no MMSI
    // uses, so a buddy never merges into a vessel's target.
    record->m_Mmsi = ReservedIdentityForName(name);
    record->m_Kind = kTargetKindGpsGate;
    record->m_ClassLetter = 'G';
    record->m_StaticReceived = 1;
    record->m_Altitude = WholeMetres(s.Value(5));
    record->m_Lat = NmeaLatLonToDegrees(s.Text(1), std::string(1, s.First(2)));
    record->m_Lon = NmeaLatLonToDegrees(s.Text(3), std::string(1, s.First(4)));
    record->m_Sog = static_cast<float>(s.Value(6));
    record->m_Cog = static_cast<float>(s.Value(7));
    record->m_LastUpdate = NmeaDateTimeToTime(s.Text(8), s.Text(9), 0);
    record->m_Name = name;
    if (s.connection) {
        s.connection->m_Lat = record->m_Lat;
        s.connection->m_Lon = record->m_Lon;
        s.connection->m_Sog = record->m_Sog;
        s.connection->m_Cog = record->m_Cog;
    }
    UpdateTarget(std::move(record), "WAN");
    return 1;
}
