// Every sentence the output builds, in many ship states, read by an
// independent NMEA parser (pynmea2, run by hub_output_oracle.py), and the
// leg's range and bearing against the geodesic of GeographicLib's GeodSolve.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_output_test_support.h"
#include "kvo/targets/wan_target.h"
#include "testing/test_support.h"

namespace {

using outtest::OutputHub;
using Lines = std::vector<std::string>;

// Runs a command; its standard output, and its exit status in `status`.
std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

// Every builder once, for the hub's state as it is. NMEA 0183 makes the
// checksum of RMC and RMB mandatory; the port's setting that leaves it off is
// the user's (for equipment that wants none), so the slot's setting is on here.
void SendEverything(OutputHub& o, Lines& all) {
    kvoNMEA& h = o.hub();
    o.view.on[1] = true;
    kvo::serial::RecordingPort* port = o.port(1);
    port->Clear();
    h.SendRMC(port);
    h.SendBWR(port);
    h.SendBOD(port);
    h.SendAPA(port);
    h.SendAPB(port);
    h.SendWPL(port, h.m_OutLeg.m_LegDestName,
              "33\xC2\xB0"
              "24.000'S",
              "151\xC2\xB0"
              "24.000'E");
    h.SendMagellanCommand(1, port);
    h.SendMagellanCommand(2, port);
    h.SendAisStaticData(port, "VKA1234", h.m_OutLeg.m_LegDestName, 12, 4, 2, 3);
    h.SendAisVoyageData(port, 37, 2.4f, 6, h.m_OutLeg.m_LegDestName, outtest::kNow, 5);
    const Lines l = port->Written();
    all.insert(all.end(), l.begin(), l.end());
    all.push_back(h.MakeZDA());
}

TEST(NmeaOutputOracle, EverySentenceParsesInPynmea2) {
    struct State {
        const char* what;
        void (*set)(OutputHub&);
    } states[] = {
        {"the fixed state", [](OutputHub&) {}},
        {"no fix", [](OutputHub& o) { o.hub().m_bFixValid = 0; }},
        {"simulating", [](OutputHub& o) { o.hub().m_bSimulate = 1; }},
        {"replaying", [](OutputHub& o) { o.hub().m_ReplayState = 2; }},
        {"network own ship",
         [](OutputHub& o) {
             auto w = std::make_unique<CWanTarget>();
             w->m_OwnShip = w->m_Connect = 1;
             w->m_ConnectionId = 3;
             o.hub().m_WanList.push_back(std::move(w));
         }},
        {"no position", [](OutputHub& o) { o.hub().m_Lat = o.hub().m_Lng = 0; }},
        {"destination beyond the globe",
         [](OutputHub& o) { o.hub().m_OutLeg.m_LegDestLat = 123.0; }},
        {"north-west, crossing the date line",
         [](OutputHub& o) {
             kvoNMEA& h = o.hub();
             h.m_Lat = 59.9;
             h.m_Lng = -179.99;
             h.m_OutLeg.m_LegDestLat = 60.2;
             h.m_OutLeg.m_LegDestLng = 179.95;
             h.m_Sog = 102.3f;
             h.m_Cog = 359.9f;
         }},
        {"names full of reserved characters",
         [](OutputHub& o) {
             o.hub().m_OutLeg.m_LegDestName =
                 "$!*,\\^~\r\n\x01\x7F\xC3\xA5 A MARINA, WITH A VERY LONG NAME INDEED, "
                 "LONGER THAN ANY SENTENCE CAN CARRY";
             o.hub().m_OutLeg.m_LegOriginName = "*,*,*";
         }},
        {"no speed or course",
         [](OutputHub& o) {
             o.hub().m_Sog = NAN;
             o.hub().m_Cog = INFINITY;
         }},
    };
    Lines all;
    for (const State& s : states) {
        OutputHub o;
        s.set(o);
        SendEverything(o, all);
    }
    for (const char* zone : {"Australia/Adelaide", "America/St_Johns", "Pacific/Chatham"}) {
        OutputHub o;
        outtest::TimeZone z(zone);
        all.push_back(o.hub().MakeZDA());
    }
    ASSERT_GT(all.size(), 150u);

    kvo::testing::TempDir dir;
    std::string text;
    for (const std::string& l : all) text += l;
    kvo::testing::WriteFileText(dir / "sentences.nmea", text);
    const auto script = kvo::testing::SourceDir() / "kvo/hub/hub_output_oracle.py";
    int status = 0;
    const std::string out = RunCommand("/usr/bin/python3 '" + script.string() + "' '" +
                                           (dir / "sentences.nmea").string() + "' 2>&1",
                                       status);
    EXPECT_EQ(status, 0) << out;
    std::istringstream lines(out);
    std::string line;
    size_t ok = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("ok ", 0) == 0)
            ++ok;
        else
            ADD_FAILURE() << line;
    }
    EXPECT_EQ(ok, all.size()) << out;
}

// The numbers of one RMB: range (Nm) and bearing (degrees true).
void RangeBearingOfRmb(const std::string& rmb, double& range, double& bearing) {
    std::vector<std::string> f;
    std::stringstream ss(rmb);
    std::string field;
    while (std::getline(ss, field, ',')) f.push_back(field);
    ASSERT_GE(f.size(), 12u) << rmb;
    range = std::stod(f[10]);
    bearing = std::stod(f[11]);
}

TEST(NmeaOutputOracle, RangeAndBearingAgreeWithTheGeodesic) {
    struct Leg {
        double lat, lng, dest_lat, dest_lng;
    } legs[] = {
        {-33.5020567, 151.2345, -33.40, 151.40},
        {50.1, -1.2, 49.8, -1.9},
        {10.0, -60.0, 10.3, -59.6},
        {-5.0, 10.0, -5.4, 9.8},
    };
    for (const Leg& leg : legs) {
        OutputHub o;
        kvoNMEA& h = o.hub();
        h.m_Lat = leg.lat;
        h.m_Lng = leg.lng;
        h.m_OutLeg.m_LegDestLat = leg.dest_lat;
        h.m_OutLeg.m_LegDestLng = leg.dest_lng;
        h.SendRMB(o.port(1));
        ASSERT_EQ(o.written(1).size(), 1u);
        double range = 0, bearing = 0;
        RangeBearingOfRmb(o.written(1)[0], range, bearing);

        char command[256];
        std::snprintf(command, sizeof command, "echo %.9f %.9f %.9f %.9f | GeodSolve -i", leg.lat,
                      leg.lng, leg.dest_lat, leg.dest_lng);
        int status = 0;
        const std::string out = RunCommand(command, status);
        ASSERT_EQ(status, 0) << out;
        double azi1 = 0, azi2 = 0, metres = 0;
        ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf %lf", &azi1, &azi2, &metres), 3) << out;
        if (azi1 < 0) azi1 += 360.0;
        SCOPED_TRACE(o.written(1)[0]);
        // Plane sailing against the ellipsoid over some 25 Nm: the printed
        // tenths, and the model's difference, stay within these.
        EXPECT_NEAR(range, metres / 1852.0, 0.1 + 0.005 * metres / 1852.0);
        EXPECT_NEAR(bearing, azi1, 0.5);
    }
}

}  // namespace

namespace {

// The hub's own intake reads back what the output wrote: the RMC of the own
// position, and the ZDA line of the raw log when that log is replayed.
TEST(NmeaOutputOracle, OwnIntakeReadsTheOutputBack) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    o.view.on[1] = true;
    h.SendRMC(o.port(1));
    const std::string zda = h.MakeZDA();

    hubtest::TestHub reader;
    reader.view.on[1] = true;  // a port that verifies checksums
    reader.hub.ReceiveText(o.written(1)[0], 1);
    EXPECT_NEAR(reader.hub.m_Lat, h.m_Lat, 2e-6);
    EXPECT_NEAR(reader.hub.m_Lng, h.m_Lng, 2e-6);
    EXPECT_FLOAT_EQ(reader.hub.m_Sog, 6.5f);
    EXPECT_FLOAT_EQ(reader.hub.m_Cog, 45.0f);
    reader.hub.ReceiveText(zda, 0);
    EXPECT_EQ(reader.hub.m_GpsTime, outtest::kNow);
}

}  // namespace
