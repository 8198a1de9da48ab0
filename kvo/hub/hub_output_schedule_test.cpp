/*
 * Calls RunOutputSchedule directly in place of the timer, so that one call is one tick, and then
 * reads what each recording port was sent. A test fills the global settings record and the hub's
 * switches, gives a role a port through the view's index, runs a number of ticks and compares the
 * sentences. The view's index counts from 0 and the slots of written() and port() from 1, so index
 * 3 is slot 4. Autopilot sentences and the ZDA log line are due on every tick, the AIS upload on
 * every second one. Tests that change the settings record create a NavToolsGuard first, or their
 * values would leak into the next test.
 */
#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_output_test_support.h"
#include "testing/test_support.h"

namespace {

using outtest::OutputHub;
using Lines = std::vector<std::string>;

// The sentence types ("GPAPA") of the lines, in order.
std::vector<std::string> Types(const Lines& lines) {
    std::vector<std::string> types;
    // Skips the leading "$" and takes the five characters after it: "$GPAPA,..." gives "GPAPA". An
    // empty line would make substr throw.
    for (const std::string& l : lines) types.push_back(l.substr(1, 5));
    return types;
}

// g_NavTools is the program's one settings record; each test puts back what
// it changed.
struct NavToolsGuard {
    // The copies are taken at construction, so the guard has to exist before a test's first change
    // to g_NavTools.
    NavToolsGuard() : mode(g_NavTools.BaseStationMode), ship(g_NavTools.ShipStaticData) {}
    // Being a destructor, this also runs when a failed ASSERT leaves the test early.
    ~NavToolsGuard() {
        g_NavTools.BaseStationMode = mode;
        g_NavTools.ShipStaticData = ship;
    }
    int mode;
    ShipStaticDataRecord ship;
};

// m_bAutopilot is the master switch and the other five choose the sentences. Nothing goes out
// until the autopilot role has a port as well.
void AllAutopilotSwitchesOn(kvoNMEA& h) {
    h.m_bAutopilot = 1;
    h.m_bOutAPA = h.m_bOutAPB = h.m_bOutRMCRMB = h.m_bOutBWRBWC = h.m_bOutBODXTE = 1;
}

TEST(NmeaOutputSchedule, AutopilotSentencesInOrderOnTheAutopilotPort) {
    NavToolsGuard guard;
    g_NavTools.BaseStationMode = 0;
    OutputHub o;
    kvoNMEA& h = o.hub();
    AllAutopilotSwitchesOn(h);
    o.view.index[int(PortRole::kAutopilot)] = 1;  // slot 2
    h.RunOutputSchedule();
    // One tick is enough, as these sentences are not halved like the AIS upload. Five switches
    // give eight sentences because the RMC, BWR and BOD calls each send a second one, and the
    // order is that of the calls in RunOutputSchedule.
    EXPECT_EQ(Types(o.written(2)), (std::vector<std::string>{"GPAPA", "GPAPB", "GPRMC", "GPRMB",
                                                             "GPBWR", "GPBWC", "GPBOD", "GPXTE"}));
    EXPECT_TRUE(o.written(1).empty());
    EXPECT_TRUE(o.written(3).empty());
    EXPECT_TRUE(o.written(4).empty());

    // Each switch alone sends its own sentences.
    const std::pair<int kvoNMEA::*, std::vector<std::string>> alone[] = {
        {&kvoNMEA::m_bOutAPA, {"GPAPA"}},
        {&kvoNMEA::m_bOutAPB, {"GPAPB"}},
        {&kvoNMEA::m_bOutRMCRMB, {"GPRMC", "GPRMB"}},
        {&kvoNMEA::m_bOutBWRBWC, {"GPBWR", "GPBWC"}},
        {&kvoNMEA::m_bOutBODXTE, {"GPBOD", "GPXTE"}},
    };
    for (const auto& [flag, types] : alone) {
        // A fresh hub for each switch keeps slot 1 free of the sentences of the switch before.
        OutputHub one;
        one.hub().m_bAutopilot = 1;
        one.hub().*flag = 1;
        one.view.index[int(PortRole::kAutopilot)] = 0;
        one.hub().RunOutputSchedule();
        EXPECT_EQ(Types(one.written(1)), types);
    }
}

TEST(NmeaOutputSchedule, NoAutopilotSentences) {
    NavToolsGuard guard;
    // Each case closes just one of the three gates and leaves the other two open, so a failure
    // points at the gate named in `what`.
    struct Case {
        const char* what;
        int base_station;
        int autopilot;
        int port_index;
    } cases[] = {
        {"base-station mode", 1, 1, 0},
        {"autopilot off", 0, 0, 0},
        {"no autopilot port chosen", 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_NavTools.BaseStationMode = c.base_station;
        OutputHub o;
        AllAutopilotSwitchesOn(o.hub());
        o.hub().m_bAutopilot = c.autopilot;
        o.view.index[int(PortRole::kAutopilot)] = c.port_index;
        for (int tick = 0; tick < 3; ++tick) o.hub().RunOutputSchedule();
        for (int slot = 1; slot <= 4; ++slot) EXPECT_TRUE(o.written(slot).empty());
    }
    // A closed autopilot port drops the sentences; the leg's origin is still
    // taken, as the builders ran.
    g_NavTools.BaseStationMode = 0;
    OutputHub o;
    AllAutopilotSwitchesOn(o.hub());
    o.view.index[int(PortRole::kAutopilot)] = 0;
    o.port(1)->SetOpen(false);
    o.hub().RunOutputSchedule();
    EXPECT_TRUE(o.written(1).empty());
    // The value is the own ship's latitude. A builder copies it into the leg, so finding it there
    // shows that the closed port stopped the writing and not the building.
    EXPECT_EQ(o.hub().m_OutLeg.m_LegOriginLat, -33.5020567);
}

TEST(NmeaOutputSchedule, ZdaLineIntoTheRawLog) {
    NavToolsGuard guard;
    kvo::testing::TempDir dir;
    struct Case {
        int log_raw, insert_zda;
        // Two ticks give two lines, so the log line does not wait for the AIS half tick.
        const char* log;
    } cases[] = {
        {1, 1, "$GPZDA,102030,15,07,2026,+0\r\n$GPZDA,102030,15,07,2026,+0\r\n"},
        {1, 0, ""},
        {0, 1, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        OutputHub o;
        kvoNMEA& h = o.hub();
        const auto file = dir / ("raw" + std::to_string(n++) + ".log");
        // Binary mode keeps the "\r\n" as written on every platform, which the byte-for-byte
        // comparison needs.
        h.m_RawLog.open(file, std::ios::binary);
        h.m_bLogRaw = c.log_raw;
        h.m_bInsertZda = c.insert_zda;
        h.RunOutputSchedule();
        h.RunOutputSchedule();
        // Closing flushes the stream; read earlier, the file could still lack the lines.
        h.m_RawLog.close();
        EXPECT_EQ(kvo::testing::ReadFileText(file), c.log);
        for (int slot = 1; slot <= 4; ++slot) EXPECT_TRUE(o.written(slot).empty());
    }
    // Without an open log nothing happens.
    OutputHub o;
    // Both switches are on and no file was opened, so is_open() is the one condition that holds
    // the line back.
    o.hub().m_bLogRaw = o.hub().m_bInsertZda = 1;
    o.hub().RunOutputSchedule();
}

TEST(NmeaOutputSchedule, AisUploadTwelveTimesEverySecondTick) {
    NavToolsGuard guard;
    ShipStaticDataRecord& ship = g_NavTools.ShipStaticData;
    ship.Callsign = "VKA1234";
    ship.Name = "SOUTHERN CROSS";
    ship.A = 12;
    ship.B = 4;
    ship.C = 2;
    ship.D = 3;
    ship.ShipType = 37;
    ship.Draught = 2.1f;
    ship.Destination = "LORD HOWE";
    ship.EtaMonth = 12;
    ship.EtaDay = 24;
    ship.EtaHour = 18;
    ship.EtaMinute = 30;
    ship.NavStatus = 0;

    OutputHub o;
    // 18:30 summer time in Sydney (+11) is 07:30 UTC.
    outtest::TimeZone zone("Australia/Sydney");
    kvoNMEA& h = o.hub();
    h.m_bAisUploadPending = 1;
    o.view.index[int(PortRole::kNasa)] = 3;  // slot 4
    const std::string ssd = hubtest::Sentence("ECSSD,VKA1234,SOUTHERN CROSS,12,4,2,3,1,EC");
    // Ship type 37 ("HSC" with "Cat D") goes out as the standard's 47.
    const std::string vsd = hubtest::Sentence("ECVSD,47,2.1,0,LORD HOWE,073000,24,12,0,0");
    for (int tick = 1; tick <= 24; ++tick) {
        SCOPED_TRACE(tick);
        h.RunOutputSchedule();
        // The hub flips its half flag before testing it, so odd ticks send nothing and even ticks
        // send one SSD and VSD pair. Integer division follows this: tick 1 gives 0 pairs, tick 5
        // gives 2 pairs, or 4 sentences.
        const size_t pairs = static_cast<size_t>(tick / 2);
        ASSERT_EQ(o.written(4).size(), 2 * pairs);
        if (tick % 2 == 0) {
            EXPECT_EQ(o.written(4)[2 * pairs - 2], ssd);
            EXPECT_EQ(o.written(4)[2 * pairs - 1], vsd);
        }
        // The flag is cleared in the same tick that sends the twelfth pair: still 1 at tick 23, 0
        // at tick 24.
        EXPECT_EQ(h.m_bAisUploadPending, tick < 24 ? 1 : 0);
    }
    // Six more ticks hold three upload turns; with nothing pending they send nothing, and the
    // total stays at 12 x 2 = 24.
    for (int tick = 0; tick < 6; ++tick) h.RunOutputSchedule();
    EXPECT_EQ(o.written(4).size(), 24u);
    EXPECT_EQ(h.m_AisUploadTicks, 0);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_TRUE(o.written(slot).empty());

    // A new upload starts again from 12.
    h.m_bAisUploadPending = 1;
    // The 24 + 6 ticks so far are an even number, so the half flag is back at its start and 24
    // more ticks give twelve whole pairs. This also needs the tick counter to have been reset at
    // the end of the first upload.
    for (int tick = 0; tick < 24; ++tick) h.RunOutputSchedule();
    EXPECT_EQ(o.written(4).size(), 48u);
    EXPECT_EQ(h.m_bAisUploadPending, 0);
}

// A ship without an ETA (day and month 0) sends the AIS "not available"
// ETA (hour 24, minute 60, day 00, month 00), never a date made up from 0.
TEST(NmeaOutputSchedule, AisUploadOfAnUnsetEta) {
    NavToolsGuard guard;
    ShipStaticDataRecord& ship = g_NavTools.ShipStaticData;
    ship.ShipType = 37;
    ship.Draught = 2.1f;
    ship.Destination = "LORD HOWE";
    ship.NavStatus = 0;
    outtest::TimeZone zone("Australia/Sydney");
    // A zero in either the month or the day is enough to make the ETA unset, so each is also tried
    // alone beside a valid partner.
    const struct { int month, day; } unset[] = {{0, 0}, {0, 24}, {12, 0}};
    for (const auto& eta : unset) {
        SCOPED_TRACE(testing::Message() << eta.month << "/" << eta.day);
        ship.EtaMonth = eta.month;
        ship.EtaDay = eta.day;
        ship.EtaHour = 0;
        ship.EtaMinute = 0;
        OutputHub o;
        kvoNMEA& h = o.hub();
        h.m_bAisUploadPending = 1;
        o.view.index[int(PortRole::kNasa)] = 3;  // slot 4
        h.RunOutputSchedule();
        h.RunOutputSchedule();
        ASSERT_EQ(o.written(4).size(), 2u);
        // Index 1 is the voyage sentence, as the static data goes out first in each pair.
        EXPECT_EQ(o.written(4)[1], hubtest::Sentence("ECVSD,47,2.1,0,LORD HOWE,246000,00,00,0,0"));
    }
}

// An upload whose port is closed or not chosen waits: nothing is counted,
// the Messages panel says so once, and the twelve go out once the port is
// open.
TEST(NmeaOutputSchedule, AisUploadWaitsForItsPort) {
    NavToolsGuard guard;
    for (bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "closed port" : "no port chosen");
        RecordingPanel panel;
        OutputHub o;
        kvoNMEA& h = o.hub();
        h.m_bAisUploadPending = 1;
        o.view.index[int(PortRole::kNasa)] = chosen ? 0 : -1;
        o.port(1)->SetOpen(false);
        // 40 ticks are 20 upload turns, each finding no open port. None may be counted, and the
        // hub's reported flag keeps the 20 turns down to one message.
        for (int tick = 1; tick <= 40; ++tick) h.RunOutputSchedule();
        EXPECT_EQ(h.m_bAisUploadPending, 1);
        EXPECT_EQ(h.m_AisUploadTicks, 0);
        for (int slot = 1; slot <= 4; ++slot) EXPECT_TRUE(o.written(slot).empty());
        ASSERT_EQ(panel.lines.size(), 1u);
        EXPECT_EQ(panel.lines[0].text,
                  chosen ? "AIS upload waiting: the AIS port (Port 1) is not open.\n"
                         : "AIS upload waiting: no AIS port is chosen.\n");

        // In the second pass this also chooses the port, so from here on both passes run alike.
        // The first turn that finds the port open clears the reported flag, which is what allows
        // the later message.
        o.view.index[int(PortRole::kNasa)] = 0;
        o.port(1)->SetOpen(true);
        for (int tick = 1; tick <= 24; ++tick) h.RunOutputSchedule();
        EXPECT_EQ(o.written(1).size(), 24u);
        EXPECT_EQ(h.m_bAisUploadPending, 0);

        // Closed again during a later upload: told again.
        h.m_bAisUploadPending = 1;
        o.port(1)->SetOpen(false);
        // Two ticks make one upload turn, and so exactly one more message, whichever half the flag
        // stands at.
        h.RunOutputSchedule();
        h.RunOutputSchedule();
        EXPECT_EQ(panel.lines.size(), 2u);
    }
}

// What the transponder is sent of the settings: the standard's codes and
// 6-bit texts, the ETA only when it is a real time.
TEST(NmeaOutputSchedule, AisUploadSendsTheStandardsCodesAndTexts) {
    NavToolsGuard guard;
    outtest::TimeZone zone("UTC");
    ShipStaticDataRecord& ship = g_NavTools.ShipStaticData;
    ship.Callsign = "vk2abc";
    ship.Name = "Étoile du Nord*";
    ship.Destination = "Coffs Hbr, NSW";
    ship.ShipType = 26;   // "Vessel", "Sailing"
    ship.NavStatus = 12;  // "Default (not defined)"
    ship.EtaMonth = 2;
    // 30 February cannot become a time, so the voyage sentence must carry 246000,00,00 and not a
    // date rolled over into March.
    ship.EtaDay = 30;  // no such day
    ship.EtaHour = 10;
    ship.EtaMinute = 0;
    OutputHub o;
    kvoNMEA& h = o.hub();
    h.m_bAisUploadPending = 1;
    o.view.index[int(PortRole::kNasa)] = 1;
    h.RunOutputSchedule();
    h.RunOutputSchedule();
    ASSERT_EQ(o.written(2).size(), 2u);
    // Letters become upper case, the accent is dropped, and the "*" becomes a space, since in a
    // sentence it marks the start of the checksum. The four zeros are A to D, which this test does
    // not set; they rely on earlier tests having put the record back.
    EXPECT_EQ(o.written(2)[0], hubtest::Sentence("ECSSD,VK2ABC,ETOILE DU NORD ,0,0,0,0,1,EC"));
    // List position 26 goes out as code 36 and status 12 as 15. The comma in the destination would
    // split the field, so it turns into a space, which leaves two spaces before NSW.
    EXPECT_EQ(o.written(2)[1],
              hubtest::Sentence("ECVSD,36,0.0,0,COFFS HBR  NSW,246000,00,00,15,0"));
    // The profile keeps the list values.
    EXPECT_EQ(ship.ShipType, 26);
    EXPECT_EQ(ship.NavStatus, 12);
}

}  // namespace
