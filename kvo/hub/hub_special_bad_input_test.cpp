// Bad input to the GPS transfer, instrument, distress, alarm and
// man-overboard sentences: over-long fields, binary bytes, a flood of
// waypoints, and a few thousand mutated sentences under the sanitizers.
// Nothing may crash, and nothing may change beyond what the sentences'
// rules allow.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_sound_test_support.h"
#include "kvo/hub/hub_view_test_support.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/wan_target.h"

namespace {

using hubtest::Sentence;
using hubtest::ViewHub;

TEST(SpecialBadInput, AThousandAndTwoWaypointsAreCutOffWithOneNotice) {
    hubtest::ListenedSound sound;
    RecordingPanel panel;
    ViewHub t;
    t.hub.SwitchGpsWaypointCapture(true);
    char body[96];
    for (int i = 0; i < 1002; ++i) {
        // Each a thousandth of a minute further north: distinct positions.
        std::snprintf(body, sizeof body, "GPWPL,%04d.%03d,N,00100.000,W,W%04d", 4000 + i / 1000,
                      i % 1000, i);
        t.Receive(body);
    }
    // More than 1000 held: the rest is dropped, said once, in the panel.
    EXPECT_EQ(t.hub.m_GpsWaypoints.size(), 1001u);
    ASSERT_EQ(panel.lines.size(), 1u);
    EXPECT_EQ(panel.lines[0].text,
              "Too many Waypoints: You can only capture 1000 waypoints at a time.\n");
    t.Receive("GPWPL,4500.000,N,00100.000,W,MORE");
    EXPECT_EQ(panel.lines.size(), 1u);
    // A new capture starts empty and may be told again.
    t.hub.SwitchGpsWaypointCapture(true);
    EXPECT_TRUE(t.hub.m_GpsWaypoints.empty());
    t.Receive("GPWPL,4500.000,N,00100.000,W,AGAIN");
    EXPECT_EQ(t.hub.m_GpsWaypoints.size(), 1u);
}

TEST(SpecialBadInput, OverLongFieldsAndBinaryBytesAreTakenAsText) {
    hubtest::ListenedSound sound;
    RecordingPanel panel;
    ViewHub t;
    t.hub.SwitchGpsRouteCapture(true);
    const std::string huge(60000, 'N');
    std::string binary;
    for (int c = 1; c < 256; ++c)
        if (c != ',' && c != '*' && c != '\r' && c != '\n') binary += static_cast<char>(c);

    std::string route = "GPRTE,1,1,c,LONG";
    for (int i = 0; i < 2000; ++i) route += ",P" + std::to_string(i);
    t.Receive(route);
    EXPECT_EQ(t.hub.m_GpsRouteWaypointCount, 2000);
    EXPECT_EQ(t.hub.m_GpsRouteName, "LONG [2000] ");

    t.Receive("GPWPL,5000.000,N,00100.000,W," + huge);
    ASSERT_EQ(t.hub.m_GpsWaypoints.size(), 1u);
    EXPECT_EQ(t.hub.m_GpsWaypoints[0]->m_Name, huge);
    t.Receive("GPWPL,5001.000,N,00100.000,W," + binary);
    ASSERT_EQ(t.hub.m_GpsWaypoints.size(), 2u);

    for (const std::string& text : {huge, binary}) {
        t.Receive("GPTXT,01,01,02," + text);
        t.Receive("IIALR,101530.00,031,A,V," + text);
        t.Receive("PMOB," + text + ",1,1");
        t.Receive("PBVE," + text);
        t.Receive("FRPOS,5000.000,N,00100.000,W,0,5.5,270.0,090626,101500.00," + text);
        t.Receive("CDDSC,12," + text + ",12,05,00," + text + "," + text + ",,,S,");
        t.Receive("CDDSE,1,1,A," + text + ",00," + text);
        t.Receive("PMGNWPL,5002.000,N,00100.000,W," + text + ",F," + text + "," + text + "," +
                  text);
    }
    // The texts arrived as they were; no number was read out of them.
    EXPECT_NE(panel.All().find(huge), std::string::npos);
    for (bool detected : t.hub.m_CruzPro.m_Detected) EXPECT_FALSE(detected);
    EXPECT_LE(t.hub.m_TargetList.size(), 2u);  // the two buddies
    for (const auto& target : t.hub.m_TargetList) EXPECT_EQ(target->m_Kind, kTargetKindGpsGate);
}

// Typical lines of every sentence these handlers take.
const std::vector<std::string> kSeeds = {
    "GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V",
    "GPRMB,A,,,,MOB,5000.00,N,00100.00,W,0.1,180.0,0.0,V",
    "GPBWC,220516,5130.02,N,00046.34,W,213.8,T,218.0,M,0004.6,N,EGLM",
    "GPBWR,110540,0109.44,S,03647.12,E,310.2,T,308.9,M,0101.7,N,RVR",
    "GPBOD,099.3,T,105.6,M,POINTB,POINTA",
    "GPXTE,A,A,0.67,L,N",
    "GPWCV,3.5,N,WP7",
    "GPWDC,12.5,N,WP8",
    "GPR00,A,B,C",
    "GPRTE,2,1,c,R1,A,B,C",
    "GPRTE,2,2,c,R1,D,A",
    "GPWPL,4917.240,N,12309.570,W,A",
    "PFEC,GPwpl,4917.240,N,12309.570,W,BUOY4,3,NOTE",
    "PMGNWPL,4917.240,N,12309.570,W,100,F,WPT1,By the bridge,a",
    "PMGNVER,30,3.01,MAP330",
    "PSTOB,12.6,V",
    "PGRMZ,93,f,3",
    "PBVE,FAAAKAAABEAAAA",
    "PBVE,BAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
    "PBVE,AAPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP",
    "IIRSA,5.0,A,4.5,A",
    "FRPOS,5000.000,N,00100.000,W,12.7,5.5,270.0,090626,101500.00,anna",
    "CDDSC,20,3381581370,00,21,26,1503212030,1902,,,B,E",
    "CDDSE,1,1,A,3381581370,00,12345678",
    "CDDSC,12,3380400790,12,05,00,1423108312,2019,,,S,",
    "IIALR,101530.00,031,A,V,Bilge pump running",
    "GPTXT,01,01,25,ANTENNA OPEN",
    "PMOB,1234,1,2",
    "PMOB,1234,0,1",
};

// One random change: a character replaced, removed, doubled or inserted
// (commas and digits most often, as they move and change fields).
std::string Mutate(std::string s, std::mt19937& random) {
    static const std::string kFavourites = ",,,,0123456789-.*$AEFNSW\r\n\x01\xff";
    std::uniform_int_distribution<int> kind(0, 4);
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes && !s.empty(); ++i) {
        const size_t at = random() % s.size();
        const char pick = (random() % 3 == 0) ? static_cast<char>(random() % 256)
                                              : kFavourites[random() % kFavourites.size()];
        switch (kind(random)) {
            case 0:
                s[at] = pick;
                break;
            case 1:
                s.erase(at, 1 + random() % 6);
                break;
            case 2:
                s.insert(at, s.substr(at, random() % 12));
                break;
            case 3:
                s.insert(at, 1, pick);
                break;
            default:
                s.resize(at);
                break;
        }
    }
    return s;
}

TEST(SpecialBadInput, MutatedSentencesNeverCrashOrBreakTheHubsRules) {
    hubtest::ListenedSound sound;
    RecordingPanel panel;
    ViewHub t;
    t.hub.SwitchGpsRouteCapture(true);
    t.hub.SwitchGpsWaypointCapture(true);
    CWanTarget connection;
    connection.m_Name = "Cirrus";
    connection.m_ConnectionId = 9;
    std::mt19937 random(20260609);
    int lines = 0;
    for (int round = 0; round < 160; ++round) {
        for (const std::string& seed : kSeeds) {
            const std::string mutated = Mutate(seed, random);
            // With a right checksum (ports that check), without one, and
            // from a network connection.
            switch (random() % 3) {
                case 0:
                    t.hub.ReceiveText(Sentence(mutated), 1 + static_cast<int>(random() % 4));
                    break;
                case 1:
                    t.hub.ReceiveText("$" + mutated + "\r\n", 0);
                    break;
                default:
                    t.hub.ParseSentence(Sentence(mutated), &connection, 0);
                    break;
            }
            ++lines;
        }
    }
    EXPECT_GT(lines, 4000);
    EXPECT_LE(t.hub.m_GpsWaypoints.size(), 1001u);
    EXPECT_LE(t.hub.m_TargetList.size(), kvoNMEA::kMaxTargets);
    for (const auto& target : t.hub.m_TargetList) {
        const int32_t kind = target->m_Kind;
        EXPECT_TRUE(kind == kTargetKindDsc || kind == kTargetKindGpsGate ||
                    kind == kTargetKindRemote)
            << kind;
        EXPECT_NE(target->m_Mmsi, 0);
    }
    // The man-overboard procedure started at most once: later alarms found
    // it running.
    EXPECT_LE(t.recording.starts.size(), 1u);
}

}  // namespace
