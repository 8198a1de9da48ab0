// The program's destination announcements go through the Talking Pilot's
// N2D channel: its switch, its period and its three boxes.

#include <chrono>
#include <thread>

#include "kvo/core/speech/speech_channel.h"
#include "kvo/view/dialogs/talkingpilot/talking_pilot_form.h"
#include "kvo/view/navigation/n2d_panel.h"
#include "kvo/view/navigation/nav_test_support.h"
#include "platform/speech/speech_engine.h"

namespace {

constexpr double kShipLat = 50.0, kShipLon = -4.0;

// Runs the panel with the program's own NavAlerts and a recording speech engine, so an
// announcement takes the real path through the global N2D channel and its worker.
struct ProgramAlerts : navtest::NavFixture {
    ProgramAlerts() {
        // The voice already exists here, as members are made before the constructor's body runs.
        kvo::speech::SetSpeechEngine(voice);
        saved = g_TalkingPilot.m_N2D;
    }
    // Workers must finish before the engine is taken away and the shared channel gets its old
    // settings back; the ten-second deadline keeps a stuck worker from hanging the run.
    ~ProgramAlerts() override {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (RunningAnnouncementWorkers() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kvo::speech::SetSpeechEngine(nullptr);
        g_TalkingPilot.m_N2D = saved;
    }
    // Half a mile short of the destination, where the panel speaks.
    void Pass() {
        NavContext c{g_NMEA, nav, routes, waypoints, quick, xte_shown, state, program};
        c.n2d = &n2d;
        c.messages = &messages;
        UpdateN2DPanel(c, "WPT: ", 0, kShipLat + 0.5 / 60.0, kShipLon);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Say returns before the worker has spoken, so the recorded texts can be compared only
        // once no worker is running.
        while (RunningAnnouncementWorkers() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    NavAlerts program;
    CSpeechChannel saved;
    std::shared_ptr<kvo::speech::RecordingSpeech> voice =
        std::make_shared<kvo::speech::RecordingSpeech>();
};

TEST_F(ProgramAlerts, TheDestinationPanelSpeaksOnlyWhileTheN2DChannelIsOn) {
    CSpeechChannel& n2d = g_TalkingPilot.m_N2D;
    n2d.m_bEnabled = 0;
    n2d.m_nPeriod = 10;
    // 50 seconds counted against a period of 10 would be due, so the refusals below come from the
    // switch.
    n2d.m_nSeconds = 50;
    EXPECT_FALSE(program.ChannelEnabled());
    EXPECT_FALSE(program.ChannelDue(0));
    Pass();
    EXPECT_TRUE(voice->Spoken().empty());

    n2d.m_bEnabled = 1;
    n2d.m_nSeconds = 9;
    EXPECT_FALSE(program.ChannelDue(0));
    n2d.m_nSeconds = 10;
    // Asking does not use up the period: the pass that follows still finds the channel due and
    // speaks.
    EXPECT_TRUE(program.ChannelDue(0));
    Pass();
    ASSERT_EQ(voice->Spoken().size(), 1u);
    EXPECT_EQ(voice->Spoken()[0].rfind("Destination: WPT: ,  Distance to go ", 0), 0u)
        << voice->Spoken()[0];
    EXPECT_EQ(n2d.m_nSeconds, 0) << "the period starts again";

    n2d.m_bSayBefore = 0;
    n2d.m_bSayAfter = 1;
    n2d.m_bAlert = 1;
    EXPECT_FALSE(program.RangeBox());
    EXPECT_TRUE(program.TimeBox());
    EXPECT_TRUE(program.XteBox());
}

}  // namespace
