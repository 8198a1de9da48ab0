#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/targets/reserved_identity.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/wan_target.h"
#include "testing/test_support.h"

namespace {

using hubtest::Sentence;
using hubtest::TestHub;

TEST(NmeaChecksum, TableOfTexts) {
    struct Case {
        std::string text;
        int sum;    // NmeaChecksum
        int check;  // CheckNmeaChecksum
    } cases[] = {
        {"$GPHDT,123.4,T*31\r\n", 0x31, 1},
        {"$GPHDT,123.4,T*32\r\n", 0x31, 0},
        {"$GPHDT,8.0,T*3D\r\n", 0x3D, 1},
        {"$GPHDT,8.0,T*3d\r\n", 0x3D, 0},       // lower-case digits fail
        {"$GPHDT,8.0,T*3D junk\r\n", 0x3D, 0},  // only the line end may follow
        {"$GPHDT,123.4,T\r\n", -1, -1},         // no "*"
        {"$AB*12", -1, 0},                      // "*" before position 5
        {"!AIVDM,1,1,,B,13aDp<PP000IwSlN?Wm@0?wN2<1T,0*29", 0x29, 1},
        {"", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvoNMEA::NmeaChecksum(c.text), c.sum) << c.text;
        EXPECT_EQ(kvoNMEA::CheckNmeaChecksum(c.text), c.check) << c.text;
    }
}

TEST(SentenceIntake, ChecksumRulePerPort) {
    TestHub t;
    t.view.on[1] = true;
    struct Case {
        std::string line;
        int port;
        float heading;  // m_Hdg afterwards
        long skipped;   // m_nSkipped afterwards
    } cases[] = {
        {"$GPHDT,123.4,T*31\r\n", 1, 123.4f, 0},
        {"$GPHDT,12.5,T*04\r\n", 1, 123.4f, 1},  // wrong checksum: dropped
        {"$GPHDT,8.0,T*3d\r\n", 1, 123.4f, 2},   // lower case: dropped
        {"$GPHDT,12.5,T\r\n", 1, 123.4f, 3},     // no "*" where checksums are on
        {"$GPHDT,12.5,T\r\n", 2, 12.5f, 3},      // port 2 does not check
        {"$GPHDT,10.0,T*00\r\n", 0, 10.0f, 3},   // replay never checks
    };
    for (const Case& c : cases) {
        t.hub.ReceiveText(c.line, c.port);
        EXPECT_FLOAT_EQ(t.hub.m_Hdg, c.heading) << c.line;
        EXPECT_EQ(t.hub.m_nSkipped, c.skipped) << c.line;
    }
    EXPECT_EQ(t.hub.m_nSentences, 6);
}

TEST(SentenceIntake, EmptyFieldsReadZeroAndTheEchoShowsThem) {
    TestHub t;
    t.ShowWindow();
    struct Case {
        std::string line, echo;
    } cases[] = {
        // Four empty fields become "0"; an empty last field stays empty.
        {"$GPGLL,,,,,123519,V*0B\r\n", "$GPGLL,0,0,0,0,123519,V<|\r\n"},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,*64\r\n",
         "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,<|\r\n"},
        // Three commas in a row are two fields "0".
        {"$IIMTW,,,C*21\r\n", "$IIMTW,0,0,C<|\r\n"},
        // Without "*" the line end stays in the work copy (and the last field).
        {"$IIMTW,18.5,C\r\n", "$IIMTW,18.5,C\r\n"},
    };
    for (const Case& c : cases) {
        t.window.raw.clear();
        t.hub.ReceiveText(c.line, 0);
        EXPECT_EQ(t.window.raw, c.echo) << c.line;
    }
    EXPECT_FLOAT_EQ(t.hub.m_WaterTemp, 18.5f);
}

TEST(SentenceIntake, CountsPerAddressFieldAndSummary) {
    TestHub t;
    t.Feed({Sentence("GPHDT,10.0,T"), Sentence("IIHDT,11.0,T"), Sentence("GPHDT,12.0,T"),
            Sentence("GPXYZ,1")});
    EXPECT_EQ(t.hub.m_SentenceCounts.size(), 3u);
    EXPECT_EQ(t.hub.m_SentenceCounts["$GPHDT"], 2);
    EXPECT_EQ(t.hub.m_SentenceCounts["$IIHDT"], 1);
    // An unknown type is counted but not used.
    EXPECT_EQ(t.hub.m_nSkipped, 1);
    EXPECT_EQ(t.hub.SentenceSummary(),
              "\t$GPHDT      \t:: 2\t$GPXYZ      \t:: 1\r\n\t$IIHDT      \t:: 1"
              "\r\nTOTAL NMEA SENTENCES RECEIVED = 4, (3 different)");
    // A percent sign in an address is plain text.
    t.Feed({Sentence("GP%s%n,1")});
    EXPECT_NE(t.hub.SentenceSummary().find("$GP%s%n"), std::string::npos);
}

TEST(SentenceIntake, WindowHiddenCountsWithoutEcho) {
    TestHub t;
    t.hub.m_pWindow = &t.window;  // window exists but is hidden
    t.Feed({Sentence("GPHDT,10.0,T")});
    EXPECT_TRUE(t.window.raw.empty());
    EXPECT_TRUE(t.window.items.empty());
    EXPECT_EQ(t.window.refreshes, 0);
    EXPECT_EQ(t.hub.m_nSentences, 1);
    EXPECT_EQ(t.hub.m_nBytes, static_cast<int64_t>(Sentence("GPHDT,10.0,T").size() + 1));

    t.hub.m_bVisible = 1;
    const std::string line = Sentence("GPHDT,11.0,T");
    t.Feed({line});
    EXPECT_EQ(t.window.refreshes, 1);
    EXPECT_EQ(t.window.ItemText(kCtlSentenceCount), "2");
    EXPECT_EQ(t.window.ItemText(kCtlBytesRead), std::to_string(line.size() + 1) + " bytes");
    char kb[32];
    std::snprintf(kb, sizeof kb, "%5.2f Kb", t.hub.m_nBytes / 1024.0);
    EXPECT_EQ(t.window.ItemText(kCtlTotalBytes), kb);
}

TEST(SentenceIntake, RawTextIsClearedAtTenThousandCharacters) {
    TestHub t;
    t.ShowWindow();
    t.window.raw.assign(10000, 'x');
    // An AIS line never clears it: it goes on top.
    const std::string ais = "!AIVDM,1,1,,B,13aDp<PP000IwSlN?Wm@0?wN2<1T,0*29";
    t.hub.ReceiveText(ais, 0);
    EXPECT_EQ(t.window.raw, ais + "\r\n" + std::string(10000, 'x'));
    // The next "$" line clears it and is not shown itself.
    t.Feed({Sentence("GPHDT,10.0,T")});
    EXPECT_EQ(t.window.raw, "\r\n");
    t.Feed({Sentence("GPHDT,11.0,T")});
    EXPECT_EQ(t.window.raw, "$GPHDT,11.0,T<|\r\n\r\n");
    // With the summary switched on the raw text shows the statistics (as
    // they were before this line was counted).
    t.hub.m_bShowSummary = 1;
    const std::string summary = t.hub.SentenceSummary();
    t.Feed({Sentence("GPHDT,12.0,T")});
    EXPECT_EQ(t.window.raw, summary);
}

// A window that writes its texts once per pass of its event loop, as the
// Raw NMEA Data window does, and counts the writes.
class DeferringWindow : public hubtest::RecordingWindow {
  public:
    void QueueWindowTexts(kvoNMEA&) override { ++queued; }
    void SetItemText(int id, const std::string& text) override {
        ++writes;
        hubtest::RecordingWindow::SetItemText(id, text);
    }
    void SetRawText(const std::string& text) override {
        ++writes;
        hubtest::RecordingWindow::SetRawText(text);
    }
    void InsertRawTextAtTop(const std::string& text) override {
        ++writes;
        hubtest::RecordingWindow::InsertRawTextAtTop(text);
    }
    int queued = 0, writes = 0;
};

// A pass of hundreds of lines (AIS and "$" lines, the raw text filling to
// its limit and cleared, the summary switched on) writes each counter and
// the raw text once, and leaves the texts a window written line by line
// shows.
TEST(SentenceIntake, TheWindowsTextsAreWrittenOncePerPassAsLineByLine) {
    const std::string ais = "!AIVDM,1,1,,B,13aDp<PP000IwSlN?Wm@0?wN2<1T,0*29";
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i)
        lines.push_back(i % 3 ? Sentence("GPHDT," + std::to_string(i) + ".0,T") : ais);
    for (bool summary : {false, true}) {
        TestHub byLine;
        byLine.ShowWindow();
        TestHub t;
        DeferringWindow window;
        t.hub.m_pWindow = &window;
        t.hub.m_bVisible = 1;
        byLine.window.raw = window.raw = "earlier\r\n";
        byLine.hub.m_bShowSummary = t.hub.m_bShowSummary = summary ? 1 : 0;
        byLine.Feed(lines);
        t.Feed(lines);
        EXPECT_EQ(window.writes, 0);
        EXPECT_GE(window.queued, 400);
        t.hub.ShowWindowTexts();
        EXPECT_EQ(window.writes, 4) << "three counters and the raw text";
        EXPECT_EQ(window.raw, byLine.window.raw);
        for (int id : {kCtlSentenceCount, kCtlBytesRead, kCtlTotalBytes})
            EXPECT_EQ(window.ItemText(id), byLine.window.ItemText(id)) << id;
        // Nothing more is pending; a hidden window is not written.
        t.hub.ShowWindowTexts();
        EXPECT_EQ(window.writes, 4);
        t.hub.m_bVisible = 0;
        t.Feed(lines);
        t.hub.ShowWindowTexts();
        EXPECT_EQ(window.writes, 4);
    }
}

TEST(SentenceIntake, BadInputIsSkippedAndChangesNothing) {
    TestHub t;
    t.view.on[1] = true;
    t.Feed({Sentence("GPRMC,213950.00,A,5250.53669,N,00542.34920,E,5.5,45.0,070420,,,A")});
    const double lat = t.hub.m_Lat, lng = t.hub.m_Lng;
    ASSERT_NEAR(lat, 52.842278, 1e-6);
    std::string binary = "$GPRMC,";
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
    const std::string cases[] = {
        "",
        "\r\n",
        "GPRMC,213950.00,A,5250.53669,N,00542.34920,E,5.5,45.0,070420",
        "$GPRMC,213950.00,A,1234.5,N,01234.5,E,1,2,070420*00\r\n",  // wrong checksum
        "$GPRMC,213950.00,A,1234.5,N,01234.5,E,1,2,070420\r\n",     // no "*"
        Sentence("GPRMC,213950.00,A,1234.5,N"),                     // too few fields
        "$" + std::string(10000, ',') + "*00\r\n",
        "$GPRMC" + std::string(10000, 'A') + "\r\n",
        binary,
        Sentence(binary.substr(1)),
        "$*\r\n",
        "$",
    };
    for (const std::string& line : cases) t.hub.ReceiveText(line, 1);
    EXPECT_EQ(t.hub.m_nSkipped, static_cast<long>(std::size(cases)));
    EXPECT_EQ(t.hub.m_Lat, lat);
    EXPECT_EQ(t.hub.m_Lng, lng);
    EXPECT_FLOAT_EQ(t.hub.m_Sog, 5.5f);
}

// One field short of what each sentence needs: the handler is not reached
// (nothing stored), and the line counts as used but for RMC.
TEST(SentenceIntake, LinesShorterThanTheirSentenceNeedsStoreNothing) {
    struct Case {
        const char* body;
        bool used;
    } cases[] = {
        {"GPHDT", true},
        {"GPVHW,1,T,2,M", true},
        {"GPRMC,213950.00,A,5250.5,N,00542.3,E,5.5,45.0", false},
        {"GPVTG,45.0,T,44.0,M,5.5,N", true},
        {"GPGGA,213950,5250.5,N,00542.3,E,1,8,0.9", true},
        {"GPGLL,5250.5,N,00542.3", true},
        {"GPZDA,213950,07,04,2020", true},
        {"SDDBT,1.0", true},
        {"SDDPT,4.0", true},
        {"YXMTW,12.5", true},
        {"RATTM,01,2.0,45.0,T,5.0,90.0,T,0.5,10.0,N,TGT,T", true},
        {"RATLL,01,5250.5,N,00542.3,E,TGT,213950", true},
    };
    for (const Case& c : cases) {
        TestHub t;
        EXPECT_EQ(t.hub.ParseSentence(Sentence(c.body), nullptr, 1), c.used ? 1 : 0) << c.body;
        EXPECT_EQ(t.hub.m_Hdg, 0.0f) << c.body;
        EXPECT_EQ(t.hub.m_Lat, 0.0) << c.body;
        EXPECT_EQ(t.hub.m_Sog, 0.0f) << c.body;
        EXPECT_EQ(t.hub.m_DepthTransducer, 0.0f) << c.body;
        EXPECT_EQ(t.hub.m_WaterTemp, 0.0f) << c.body;
        EXPECT_EQ(t.hub.m_GpsTime, 0) << c.body;
        EXPECT_TRUE(t.hub.m_TargetList.empty()) << c.body;
    }
}

TEST(SentenceIntake, NetworkLinesReachOnlyTheirHandlers) {
    TestHub t;
    CWanTarget link;
    link.m_Name = "Sister ship";
    link.m_ConnectionId = 7;
    struct Case {
        std::string body;
        int used;
    } cases[] = {
        {"GPRMC,120000,A,4916.45,N,12311.12,W,5.0,90.0,010220,,", 1},
        {"GPGSA,A,3,11,32", 0},  // not tested for network lines
        {"GPGSV,1,1,01,03,39,230,23", 0},
        {"GPZTG,120000,012345,WP1", 0},
        {"IIMWV,45,R,10,N,A", 0},
        {"IIDBT,12.3,f,3.75,M,2.05,F", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.hub.ParseSentence(Sentence(c.body), &link, 0), c.used) << c.body;
    // The remote ship's position went to its connection, not the own ship.
    EXPECT_NEAR(link.m_Lat, 49.274167, 1e-6);
    EXPECT_NEAR(link.m_Lon, -123.185333, 1e-6);
    EXPECT_DOUBLE_EQ(link.m_Sog, 5.0);
    EXPECT_DOUBLE_EQ(link.m_Cog, 90.0);
    EXPECT_EQ(t.hub.m_Lat, 0.0);
    EXPECT_EQ(t.hub.m_Sog, 0.0f);
    EXPECT_EQ(t.hub.m_WindAppSpeed, 0.0f);
}

TEST(SentenceIntake, NetworkLinesBecomeOneRemoteTarget) {
    TestHub t;
    CWanTarget link;
    link.m_Name = "Sister ship";
    link.m_ConnectionId = 7;
    t.hub.ParseSentence(Sentence("GPRMC,120000,A,4916.45,N,12311.12,W,5.0,90.0,010220,,"), &link,
                        0);
    t.hub.ParseSentence(Sentence("GPGGA,120001,4916.46,N,12311.12,W,1,08,0.9,12.7,M,,M,,"), &link,
                        0);
    // Every report of the connection merged into one target of kind Remote,
    // named after the connection, its identity from the reserved range: no
    // connection id can make it an MMSI.
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    const CTargets& remote = *t.hub.m_TargetList[0];
    EXPECT_EQ(remote.m_Kind, kTargetKindRemote);
    EXPECT_TRUE(IsReservedIdentity(remote.m_Mmsi));
    EXPECT_EQ(remote.m_Mmsi, link.m_TargetId);
    EXPECT_EQ(remote.m_Name, "Sister ship");
    EXPECT_NEAR(remote.m_Lat, 49.274333, 1e-6);
    EXPECT_NEAR(remote.m_Lon, -123.185333, 1e-6);
    EXPECT_FLOAT_EQ(remote.m_Sog, 5.0f);
    EXPECT_FLOAT_EQ(remote.m_Cog, 90.0f);
    EXPECT_EQ(t.hub.m_Lat, 0.0);  // the own ship is untouched

    // Connection ids whose product with 10000 would wrap onto an MMSI or
    // onto each other give targets of their own.
    CWanTarget wraps;
    wraps.m_ConnectionId = 429497u;  // x 10000 wraps to 32 704
    t.hub.ParseSentence(Sentence("GPGLL,4916.50,N,12311.12,W"), &wraps, 0);
    ASSERT_EQ(t.hub.m_TargetList.size(), 2u);
    EXPECT_TRUE(IsReservedIdentity(t.hub.m_TargetList[1]->m_Mmsi));
}

TEST(SentenceIntake, ARemoteShipsMagneticHeadingsBecomeTrue) {
    // At 45 N 65 W the variation is some 17 degrees west.
    const double variation = CUtils::MagneticToTrue(100.0f, 45.0f, -65.0f, 0) - 100.0;
    ASSERT_GT(std::fabs(variation), 5.0);
    const struct {
        const char* body;
        double heading;
    } cases[] = {
        {"HCHDM,100.0,M", 100.0 + variation},
        {"HCHCC,100.0", 100.0 + variation},
        {"HCHCD,100.0", 100.0 + variation},
        {"HCHDG,100.0,,,,", 100.0 + variation},  // no variation given: the own position's
        {"HCHDG,100.0,2.0,E,3.0,W", 99.0},       // deviation and variation given
        {"IIVHW,,T,100.0,M,5.0,N,9.3,K", 100.0 + variation},
        {"HEHDT,100.0,T", 100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TestHub t;
        t.hub.m_Lat = 45.0;
        t.hub.m_Lng = -65.0;
        CWanTarget link;
        link.m_Name = "Sister ship";
        t.hub.ParseSentence(Sentence(c.body), &link, 0);
        ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
        EXPECT_NEAR(t.hub.m_TargetList[0]->m_Heading, c.heading, 0.01);
        EXPECT_EQ(t.hub.m_Hdg, 0.0f) << "the own heading is untouched";
    }
}

TEST(SentenceIntake, RawLogGetsEveryLineUnchanged) {
    kvo::testing::TempDir dir;
    TestHub t;
    t.hub.m_bLogRaw = 1;
    t.hub.m_RawLog.open(dir / "raw.log");
    const std::vector<std::string> lines = {Sentence("GPHDT,10.0,T"), "garbage\r\n",
                                            Sentence("GPXYZ,1")};
    t.Feed(lines);
    t.hub.m_RawLog.close();
    EXPECT_EQ(kvo::testing::ReadFileText(dir / "raw.log"), lines[0] + lines[1] + lines[2]);
    // Logging on without an open log still parses and counts.
    t.Feed({Sentence("GPHDT,20.0,T")});
    EXPECT_FLOAT_EQ(t.hub.m_Hdg, 20.0f);
}

}  // namespace

namespace {

TEST(SentenceIntake, ReplayProgressAndItsEnd) {
    kvo::testing::TempDir dir;
    const std::string line = hubtest::Sentence("GPHDT,10.0,T");
    kvo::testing::WriteFileText(dir / "replay.log", line + line);
    hubtest::TestHub t;
    t.ShowWindow();
    t.hub.m_ReplayFile.open(dir / "replay.log");
    t.hub.m_ReplayState = 2;
    t.hub.ReceiveText(line, 0);
    const double length = 2.0 * line.size();
    char expected[64];
    std::snprintf(expected, sizeof expected, "%5.1f/%.0f Kb (%.1f%%)", (line.size() + 1) / 1024.0,
                  length / 1024.0, (line.size() + 1) * 100.0 / length);
    EXPECT_EQ(t.window.ItemText(kCtlTotalBytes), expected);
    EXPECT_EQ(t.hub.m_ReplayState, 2);
    // An empty replayed file ends the replay at its first line.
    t.hub.m_ReplayFile.close();
    kvo::testing::WriteFileText(dir / "empty.log", "");
    t.hub.m_ReplayFile.open(dir / "empty.log");
    t.hub.ReceiveText(line, 0);
    EXPECT_EQ(t.hub.m_ReplayState, 5);
    EXPECT_FLOAT_EQ(t.hub.m_Hdg, 10.0f);  // the line itself is still parsed
}

TEST(SentenceIntake, ElapsedTimeShownWhileTheWindowIs) {
    hubtest::TestHub t;
    t.Feed({hubtest::Sentence("GPZDA,120000,07,04,2020,00,00")});
    EXPECT_TRUE(t.hub.m_Elapsed.empty());
    t.ShowWindow();
    t.Feed({hubtest::Sentence("GPZDA,123000,07,04,2020,00,00")});
    EXPECT_FALSE(t.hub.m_Elapsed.empty());
    EXPECT_EQ(t.hub.m_Elapsed, CUtils::FormatDuration(0.5, 0));
}

}  // namespace

namespace {

// A port at the wrong speed reads garbage, and every "$" line of it has an
// address of its own: the statistics keep a bounded number of addresses and
// count the rest under one entry, so nothing is lost from the total.
TEST(SentenceStatistics, AddressesAreCappedWithTheRestCountedTogether) {
    hubtest::TestHub t;
    t.hub.ReceiveText(hubtest::Sentence("GPHDT,123.4,T"), 1);
    for (int i = 0; i < 5000; ++i) {
        t.hub.ReceiveText("$" + std::to_string(i * 7919) + "\x9f\xe3,1,2\r\n", 1);
        t.hub.OnAisSentence("!" + std::to_string(i) + "VDM,1,1,,A,1,0\r\n", 1);
    }
    t.hub.ReceiveText(hubtest::Sentence("GPHDT,123.4,T"), 1);
    const auto& counts = t.hub.m_SentenceCounts;
    EXPECT_LE(counts.size(), kvoNMEA::kMaxSentenceAddresses + 1);
    long total = 0;
    for (const auto& [address, n] : counts) total += n;
    EXPECT_EQ(total, 10002);
    EXPECT_EQ(counts.at("$GPHDT"), 2);  // an address seen before stays counted as itself
    ASSERT_EQ(counts.count(kvoNMEA::kOtherAddresses), 1u);
    // All but "$GPHDT" and the other entry were seen once.
    EXPECT_EQ(counts.at(kvoNMEA::kOtherAddresses),
              10002 - 2 - static_cast<long>(counts.size() - 2));
    EXPECT_NE(t.hub.SentenceSummary().find("TOTAL NMEA SENTENCES RECEIVED = 10002"),
              std::string::npos);
}

}  // namespace
