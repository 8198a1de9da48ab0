#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "kvo/core/alarms/alarm_player.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/raw_window_ids.h"
#include "platform/sound/recording_sound.h"

namespace {

class RecordingPanel : public PanelMessageSink {
  public:
    void Post(const std::string& text, int, Colour, bool) override { lines.push_back(text); }
    void Show() override { ++shown; }
    std::vector<std::string> lines;
    int shown = 0;
};

}  // namespace

class DepthAlarms : public ::testing::Test {
  protected:
    void SetUp() override {
        m_PreviousSound = kvo::sound::Sound();
        kvo::sound::SetSoundOutput(rec);
        SetMessagesPanelSink(&panel);
        saved_lo = g_NavTools.DepthLo;
        saved_hi = g_NavTools.DepthHi;
        g_NavTools.DepthLo.threshold = 2.0f;
        g_NavTools.DepthLo.defs[0].enable = 1;
        g_NavTools.DepthLo.defs[0].type = "PCBEEP";
        g_NavTools.DepthLo.defs[0].def = "1000,200";
        g_NavTools.DepthLo.defs[0].rpt_delay = 0;
        g_NavTools.DepthHi.threshold = 10.0f;
        g_NavTools.DepthHi.defs[0] = g_NavTools.DepthLo.defs[0];
        g_NavTools.DepthHi.defs[0].def = "2000,300";
    }
    void TearDown() override {
        AwaitSoundings();
        SetMessagesPanelSink(nullptr);
        kvo::sound::SetSoundOutput(m_PreviousSound);
        g_NavTools.DepthLo = saved_lo;
        g_NavTools.DepthHi = saved_hi;
    }
    // One DBS sentence a second of the steady clock.
    void DepthEverySecond(double metres, int seconds) {
        char body[64];
        std::snprintf(body, sizeof body, "SDDBS,,f,%.1f,M,,F", metres);
        for (int i = 0; i < seconds; ++i) {
            hubtest::g_now_ms += 1000;
            t.hub.ReceiveText(hubtest::Sentence(body), 1);
        }
    }
    // The alarm workers run on their own: wait (bounded) until they are done.
    void AwaitSoundings() {
        for (int i = 0; i < 1000 && ActiveAlarmSoundings() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(ActiveAlarmSoundings(), 0);
    }
    int Tones(int hz) const {
        int n = 0;
        for (const auto& e : rec->Events())
            n += e.kind == kvo::sound::SoundEvent::kTone && e.hz == hz;
        return n;
    }
    int Alarms(const std::string& heading) const {
        int n = 0;
        for (const auto& l : panel.lines) n += l.find(heading) != std::string::npos;
        return n;
    }
    hubtest::TestHub t;
    RecordingPanel panel;
    std::shared_ptr<kvo::sound::SoundOutput> m_PreviousSound;
    std::shared_ptr<kvo::sound::RecordingSound> rec =
        std::make_shared<kvo::sound::RecordingSound>();
    AlarmSound saved_lo, saved_hi;
};

TEST_F(DepthAlarms, ShallowSoundsOnTheDepthJustReceivedThenEverySixSeconds) {
    DepthEverySecond(1.5, 13);  // seconds 1..13: alarms at 1, 7 and 13
    EXPECT_EQ(Alarms("Shallow Depth Alarm:"), 3);
    EXPECT_EQ(panel.shown, 3);
    EXPECT_NE(panel.lines[0].find("\tWater Depth = 1.5\n\tAlarm setting = 2.0\n"),
              std::string::npos);
    AwaitSoundings();
    EXPECT_EQ(Tones(1000), 3);
}

TEST_F(DepthAlarms, DeepSoundsAtMostOnceInElevenSeconds) {
    DepthEverySecond(12.0, 12);  // alarms at 1 and 12
    EXPECT_EQ(Alarms("Deep Water Alarm:"), 2);
    AwaitSoundings();
    EXPECT_EQ(Tones(2000), 2);
}

TEST_F(DepthAlarms, ThresholdsThemselvesAndSwitchedOffAlarmsStayQuiet) {
    DepthEverySecond(2.0, 2);
    DepthEverySecond(10.0, 2);
    g_NavTools.DepthLo.defs[0].enable = 0;
    g_NavTools.DepthHi.defs[0].enable = 0;
    DepthEverySecond(0.5, 2);
    DepthEverySecond(50.0, 2);
    EXPECT_TRUE(panel.lines.empty());
}

TEST_F(DepthAlarms, AStaleDepthAgesOutOnTheTimer) {
    DepthEverySecond(5.0, 1);
    t.ShowWindow();
    hubtest::g_now_ms += 5000;
    EXPECT_EQ(t.hub.CheckDepthAlarms(kNoDepth, 0), kNoDepth);  // exactly 5 s: kept
    EXPECT_FLOAT_EQ(t.hub.m_DepthWater, 5.0f);
    hubtest::g_now_ms += 1;
    EXPECT_EQ(t.hub.CheckDepthAlarms(kNoDepth, 0), kNoDepth);
    EXPECT_EQ(t.hub.m_DepthWater, kNoDepth);
    EXPECT_EQ(t.hub.m_DepthKeel, kNoDepth);
    EXPECT_EQ(t.hub.m_DepthTransducer, kNoDepth);
    EXPECT_EQ(t.window.enabled,
              (std::vector<std::pair<int, bool>>{{kCtlTitleDepthTransducer, false},
                                                 {kCtlTitleDepthKeel, false}}));
}
