// The GLL position sentence, the AIS display engine's settings, and the
// "Show NMEA Summary" switch of the raw-data window.
#include <gtest/gtest.h>

#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_output_test_support.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

using outtest::OutputHub;

// Keeps only the text of each post and drops the number, colour and flag, so a test can count
// posts and compare their wording.
class RecordingPanel : public PanelMessageSink {
  public:
    void Post(const std::string& text, int, Colour, bool) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

TEST(NmeaOutput, GllCarriesTheOwnPositionWithoutChecksum) {
    OutputHub o;
    o.hub().SendGLL(o.port(1));
    ASSERT_EQ(o.written(1).size(), 1u);
    // 33°30.1234' S and 151°14.07' E with two decimals of the minutes.
    EXPECT_EQ(o.written(1)[0], "$GPGLL,3330.12,S,15114.07,E\r\n");
    o.hub().SendGLL(nullptr);  // no port: nothing, no fault
}

TEST(NmeaOutput, NasaSettingsGoToTheAisEngineAndAreSaved) {
    kvo::testing::TempDir dir;
    // SendNasaSettings writes through AppProfile(), so the profile is pointed at a temporary file
    // before the first call.
    kvo::profile::UseAppProfileFile(dir / "kvo.ini");
    const struct {
        int channel;
        const char* threshold;
        // What is sent and what is saved differ: 99 goes out capped at 63 but is stored as 99, and
        // 0 sends no PNMLT sentence yet is stored as 0.
        std::vector<std::string> sent;
    } cases[] = {
        {0, "6", {hubtest::Sentence("PNMLC,A"), hubtest::Sentence("PNMLT,6")}},
        {1, "99", {hubtest::Sentence("PNMLC,B"), hubtest::Sentence("PNMLT,63")}},
        {2, "0", {hubtest::Sentence("PNMLC,S")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        OutputHub o;
        o.hub().m_bAis = 1;
        o.hub().m_NasaThreshold = c.threshold;
        o.hub().SendNasaSettings(o.port(2), c.channel);
        EXPECT_EQ(o.written(2), c.sent);
        auto& profile = kvo::profile::AppProfile();
        EXPECT_EQ(profile.GetInt("Settings\\AIS", "NASA_Channel", -1), c.channel);
        EXPECT_EQ(profile.GetInt("Settings\\AIS", "NASA_Threshold", -1), std::atoi(c.threshold));
    }

    // With the AIS output off the user is told, and nothing is sent or saved.
    RecordingPanel panel;
    SetMessagesPanelSink(&panel);
    OutputHub off;
    off.hub().m_NasaThreshold = "12";
    off.hub().SendNasaSettings(off.port(2), 1);
    // The sink points at a local object, so it is taken out before the assertions, one of which
    // can leave the test early.
    SetMessagesPanelSink(nullptr);
    EXPECT_TRUE(off.written(2).empty());
    ASSERT_EQ(panel.texts.size(), 1u);
    EXPECT_EQ(panel.texts[0].rfind("NASA Output disabled", 0), 0u) << panel.texts[0];
    // The last case of the loop saved 0. Reading 0 here shows that 12 was not written, while -1
    // would mean the key is gone.
    EXPECT_EQ(kvo::profile::AppProfile().GetInt("Settings\\AIS", "NASA_Threshold", -1), 0);
}

TEST(SentenceIntake, ShowNmeaSummaryFollowsItsCheckBox) {
    hubtest::TestHub t;
    t.ShowWindow();
    t.hub.OnShowNmeaSummary(1);
    EXPECT_EQ(t.hub.m_bShowSummary, 1);
    t.hub.ReceiveText(hubtest::Sentence("GPHDT,123.4,T"), 1);
    EXPECT_NE(t.window.raw.find("TOTAL NMEA SENTENCES RECEIVED"), std::string::npos);
    EXPECT_EQ(t.window.raw.find("GPHDT,123.4"), std::string::npos) << t.window.raw;
    t.hub.OnShowNmeaSummary(0);
    EXPECT_EQ(t.hub.m_bShowSummary, 0);
    t.hub.ReceiveText(hubtest::Sentence("GPHDT,124.4,T"), 1);
    // rfind from position 0 is a prefix test: the sentence must stand at the very start, with no
    // summary left before it. The heading differs from the first one, so old text cannot match.
    EXPECT_EQ(t.window.raw.rfind("$GPHDT,124.4,T", 0), 0u) << t.window.raw;
}

}  // namespace
