// The hub reads the GPS's leg, the rudder and DSC calls as an independent
// parser does: testdata/signalk_fields.tsv holds what @signalk/nmea0183-signalk
// read from each sentence (made by testdata/make_signalk_fixture.js).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_sound_test_support.h"
#include "kvo/hub/hub_view_test_support.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/core/util/utils.h"
#include "kvo/targets/targets.h"
#include "testing/test_support.h"

namespace {

using Fields = std::map<std::string, std::string>;

// Sentence -> key -> value, in the order of the file.
std::vector<std::pair<std::string, Fields>> ReadFixture() {
    std::istringstream in(kvo::testing::ReadFileText(kvo::testing::SourceDir() /
                                                     "kvo/hub/testdata/signalk_fields.tsv"));
    // A vector keeps the file's order, which a map would lose. Neighbouring lines with the same
    // sentence share one entry.
    std::vector<std::pair<std::string, Fields>> sentences;
    std::string line;
    while (std::getline(in, line)) {
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        // Lines without two tabs are passed over. Otherwise the parts are sentence, key and the
        // rest as value: a line of S, lat and 32.5 adds lat = 32.5 to S.
        if (a == std::string::npos || b == std::string::npos) continue;
        const std::string sentence = line.substr(0, a);
        if (sentences.empty() || sentences.back().first != sentence)
            sentences.push_back({sentence, {}});
        sentences.back().second[line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
    }
    return sentences;
}

double Number(const Fields& f, const std::string& key) {
    // A missing key or a text that is no number throws, so a damaged fixture fails the test
    // instead of comparing against 0.
    return std::stod(f.at(key));
}

std::string Type(const std::string& sentence) {
    // Skips the $ and the two talker letters: $GPRMB gives RMB.
    return sentence.substr(3, 3);
}

TEST(SignalKAgreement, LegRudderAndDscFieldsMatch) {
    hubtest::ListenedSound sound;
    const auto sentences = ReadFixture();
    // Without this an empty or cut-off fixture would leave the loop below little or nothing to
    // compare, and the test would pass.
    ASSERT_GE(sentences.size(), 15u);
    std::map<std::string, int> seen;
    for (const auto& [sentence, f] : sentences) {
        SCOPED_TRACE(sentence);
        // Panel and hub are new for each sentence, so one message means this sentence raised it,
        // and no waypoint value can be left from the one before.
        RecordingPanel panel;
        hubtest::ViewHub t;
        t.hub.ReceiveText(sentence + "\r\n", 1);
        const kvoNMEA& h = t.hub;
        const std::string type = Type(sentence);
        ++seen[type];
        for (const auto& [key, value] : f) {
            SCOPED_TRACE(key);
            if (type == "DSC") {
                // A distress call is checked by its alert, other DSC calls by the target they
                // create. The alert shows all fields at once, so the same check repeats for each
                // key.
                const bool distress = sentence.find("DSC,12,") != std::string::npos;
                if (distress) {
                    // The alert's message names the caller and its position.
                    ASSERT_EQ(panel.lines.size(), 1u);
                    const std::string& text = panel.lines[0].text;
                    EXPECT_NE(text.find("MMSI:\t" + f.at("mmsi") + "\n"), std::string::npos);
                    const std::string fix =
                        CUtils::FormatPosition(Number(f, "lat"), Number(f, "lng"), 1, 2);
                    EXPECT_NE(text.find("FIX:\t" + fix + "\n"), std::string::npos) << text;
                    continue;
                }
                const CTargets* target = h.FindTarget(std::stoi(f.at("mmsi")));
                ASSERT_NE(target, nullptr);
                if (key == "lat") {
                    EXPECT_NEAR(target->m_Lat, std::stod(value), 1e-9);
                } else if (key == "lng") {
                    EXPECT_NEAR(target->m_Lon, std::stod(value), 1e-9);
                }
            } else if (key == "lat") {
                EXPECT_NEAR(h.m_WptLat, std::stod(value), 1e-9);
            } else if (key == "lng") {
                EXPECT_NEAR(h.m_WptLng, std::stod(value), 1e-9);
            } else if (key == "bearing") {
                // BOD fills a bearing of its own, m_WptBod; the other types with this key share
                // m_WptBearing.
                EXPECT_NEAR(type == "BOD" ? h.m_WptBod : h.m_WptBearing, std::stod(value), 1e-4);
            } else if (key == "range") {
                EXPECT_NEAR(h.m_WptRange, std::stod(value), 1e-4);
            } else if (key == "vmg") {
                EXPECT_NEAR(h.m_WptVmg, std::stod(value), 1e-4);
            } else if (key == "xte_left") {
                // The independent parser signs the error by the steer letter.
                const double signed_xte = (h.m_WptSteer == 'L' ? 1.0 : -1.0) * h.m_WptXte;
                EXPECT_NEAR(signed_xte, std::stod(value), 1e-6);
                // A missing letter would be taken for R in the sign above, so the letter is
                // checked on its own.
                EXPECT_TRUE(h.m_WptSteer == 'L' || h.m_WptSteer == 'R');
            } else if (key == "to") {
                // BOD gives the waypoints' names, the other sentences their numbers, and the hub
                // stores the two separately.
                EXPECT_EQ(type == "BOD" ? h.m_RteToName : h.m_RteToNumber, value);
            } else if (key == "from") {
                EXPECT_EQ(type == "BOD" ? h.m_RteFromName : h.m_RteFromNumber, value);
            } else if (key == "rudder") {
                EXPECT_NEAR(h.m_Rudder2, std::stod(value), 1e-5);
            } else {
                // A key added to the fixture for a type other than DSC must get a branch here, or
                // the test fails rather than ignore it.
                ADD_FAILURE() << "unknown key";
            }
        }
    }
    // Makes sure the fixture still covers all seven types; one that dropped out would otherwise go
    // unnoticed.
    for (const char* type : {"RMB", "BWC", "BWR", "XTE", "BOD", "RSA", "DSC"})
        EXPECT_GT(seen[type], 0) << type;
}

}  // namespace
