// The dangerous-target test and its warning: the limits of the test, one
// alarm per approach on the recording sound sink, the spoken text, and no
// announcement while speech is busy, the channel is off or the target far.
#include "kvo/view/targets/dangerous_target_warning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/speech/speech_output.h"
#include "kvo/core/util/utils.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/talkingpilot/talking_pilot_form.h"
#include "kvo/view/targets/targets_view_test_support.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/sound_output.h"

namespace {

using targettest::RecordingWarnings;

constexpr double kLat = 50.0;
constexpr double kLon = -4.0;
constexpr double kNmOfLatitude = 1.0 / 60.0;

// A target `north` Nm ahead of own ship (at kLat, kLon), its course and
// speed given; own ship runs north.
std::unique_ptr<CTargets> Ahead(double north, float cog, float sog, double east = 0.0) {
    auto t = std::make_unique<CTargets>();
    t->m_Lat = kLat + north * kNmOfLatitude;
    t->m_Lon = kLon + east * kNmOfLatitude / std::cos(kLat * 3.14159265358979323846 / 180.0);
    t->m_Cog = cog;
    t->m_Sog = sog;
    return t;
}

TEST(DangerousTarget, TheTestsLimits) {
    const struct {
        const char* what;
        float own_sog;
        double north, east;
        float cog, sog;
        int safeNm, stationaryTenths;
        int dangerous;
    } cases[] = {
        {"head on, close", 6.0f, 1.0, 0.0, 180.0f, 6.0f, 2, 15, 1},
        {"own ship stopped", 0.0f, 0.5, 0.0, 180.0f, 6.0f, 2, 15, 0},
        // Head on, the CPA is 0 (to rounding): a limit of 0 is no margin.
        {"CPA equal to a limit of 0", 6.0f, 1.0, 0.0, 180.0f, 6.0f, 0, 15, 0},
        // Passing about 2 Nm east on a reciprocal course: the CPA is that
        // offset, just above and just below the limit.
        {"CPA just at the limit", 6.0f, 3.0, 2.002, 180.0f, 3.0f, 2, 15, 0},
        {"CPA below the limit", 6.0f, 3.0, 1.99, 180.0f, 3.0f, 2, 15, 1},
        {"speed at the stationary value", 6.0f, 1.0, 0.0, 180.0f, 1.5f, 2, 15, 1},
        {"speed below the stationary value", 6.0f, 1.0, 0.0, 180.0f, 1.4f, 2, 15, 0},
        {"speed at 1.3 of 13 tenths", 6.0f, 1.0, 0.0, 180.0f, 1.3f, 2, 13, 1},
        {"passed astern", 6.0f, -1.0, 0.0, 0.0f, 3.0f, 2, 15, 0},
        {"moving alike", 6.0f, 0.2, 0.0, 0.0f, 6.0f, 2, 15, 0},
        {"speed not known", 6.0f, 1.0, 0.0, 180.0f, 102.3f, 2, 15, 0},
    };
    for (const auto& c : cases) {
        RecordingWarnings out;
        auto t = Ahead(c.north, c.cog, c.sog, c.east);
        const OwnShipMotion own{kLat, kLon, 0.0f, c.own_sog};
        EXPECT_EQ(WarnIfDangerous(*t, own, c.safeNm, c.stationaryTenths, out), c.dangerous)
            << c.what << " (DCPA " << t->m_Dcpa << ", run " << t->m_CpaRun << ")";
        EXPECT_EQ(out.alarms, c.dangerous) << c.what;
    }
}

TEST(DangerousTarget, AnUndefinedCpaAfterADefinedOneIsNotDangerous) {
    RecordingWarnings out;
    auto t = Ahead(1.0, 180.0f, 6.0f);
    const OwnShipMotion own{kLat, kLon, 0.0f, 6.0f};
    ASSERT_EQ(WarnIfDangerous(*t, own, 2, 15, out), 1);
    t->m_Sog = 102.3f;  // the ship stops reporting its speed
    EXPECT_EQ(WarnIfDangerous(*t, own, 2, 15, out), 0);
    EXPECT_EQ(t->m_Warned, 0);
}

TEST(DangerousTarget, SignalSevenSoundsOncePerApproach) {
    auto sink = std::make_shared<kvo::sound::RecordingSound>();
    kvo::sound::SetSoundOutput(sink);
    const int saved = g_NavTools.NewCollisionThreat;
    g_NavTools.NewCollisionThreat = 1;
    // The program's alarm output, the announcement left out.
    struct Outputs : DangerWarningOutputs {
        bool TargetsChannelEnabled() override { return false; }
    } outputs;
    auto t = Ahead(1.0, 180.0f, 6.0f);
    const OwnShipMotion running{kLat, kLon, 0.0f, 6.0f};
    const OwnShipMotion stopped{kLat, kLon, 0.0f, 0.0f};
    for (int second = 0; second < 3; ++second) WarnIfDangerous(*t, running, 2, 15, outputs);
    WaitForSignals();
    const size_t firstApproach = sink->Events().size();
    EXPECT_EQ(sink->Events(),
              (std::vector<kvo::sound::SoundEvent>{kvo::sound::ToneEvent(3000, 300),
                                                   kvo::sound::ToneEvent(2000, 200)}));
    WarnIfDangerous(*t, stopped, 2, 15, outputs);  // not dangerous: the approach ends
    EXPECT_EQ(t->m_Warned, 0);
    WarnIfDangerous(*t, running, 2, 15, outputs);  // a new approach
    WaitForSignals();
    EXPECT_EQ(sink->Events().size(), 2 * firstApproach);
    g_NavTools.NewCollisionThreat = 0;
    WarnIfDangerous(*t, stopped, 2, 15, outputs);
    WarnIfDangerous(*t, running, 2, 15, outputs);
    WaitForSignals();
    EXPECT_EQ(sink->Events().size(), 2 * firstApproach) << "the alarm switched off";
    g_NavTools.NewCollisionThreat = saved;
    kvo::sound::SetSoundOutput(nullptr);
}

TEST(DangerousTarget, TheAnnouncementSaysRangeAndBearing) {
    const int savedUnit = g_NavTools.Distances;
    const int savedStyle = g_NavTools.CompassDecimal;
    g_NavTools.Distances = 1;
    g_NavTools.CompassDecimal = 0;
    const std::string text = DangerTargetAnnouncement(1.2, 45.0);
    EXPECT_EQ(text, "Danger target 1.2nautical miles Bearing 045 degrees.") << text;
    EXPECT_EQ(text.find("  "), std::string::npos);
    EXPECT_EQ(text.find("\xC2\xB0"), std::string::npos);
    g_NavTools.Distances = savedUnit;
    g_NavTools.CompassDecimal = savedStyle;
}

TEST(DangerousTarget, AnnouncedOnlyWithTheChannelOnSpeechFreeAndWithinFiftyMiles) {
    const struct {
        const char* what;
        bool channel, busy;
        double north;
        float cog, sog;
        size_t spoken;
    } cases[] = {
        {"1.2 Nm ahead", true, false, 1.2, 180.0f, 6.0f, 1},
        {"speech busy", true, true, 1.2, 180.0f, 6.0f, 0},
        {"channel off", false, false, 1.2, 180.0f, 6.0f, 0},
        // Running north at 20 kn, the target at 50 Nm runs north at 30 kn
        // from 0.1 Nm east: it overtakes, CPA 0.1 Nm, still 50 Nm away now.
        {"50 Nm away", true, false, 50.0, 0.0f, 5.0f, 0},
    };
    for (const auto& c : cases) {
        RecordingWarnings out;
        out.channel = c.channel;
        out.busy = c.busy;
        auto t = Ahead(c.north, c.cog, c.sog);
        const OwnShipMotion own{kLat, kLon, 0.0f, 20.0f};
        EXPECT_EQ(WarnIfDangerous(*t, own, 2, 15, out), 1) << c.what;
        EXPECT_EQ(out.alarms, 1) << c.what << ": the alarm sounds all the same";
        EXPECT_EQ(out.spoken.size(), c.spoken) << c.what;
        // Shown whether or not it is spoken (or heard).
        ASSERT_EQ(out.shown.size(), 1u) << c.what;
        EXPECT_EQ(out.shown[0].rfind("Danger target: ", 0), 0u) << out.shown[0];
        WarnIfDangerous(*t, own, 2, 15, out);
        EXPECT_EQ(out.shown.size(), 1u) << c.what << ": once per approach";
    }
}

TEST(DangerousTarget, TheProgramsSpeechFlagIsTheBusyFlag) {
    DangerWarningOutputs program;
    g_bAnnouncing = 1;
    EXPECT_TRUE(program.SpeechBusy());
    g_bAnnouncing = 0;
    EXPECT_FALSE(program.SpeechBusy());
    // The Talking Pilot's targets channel is the switch.
    g_TalkingPilot.m_Targets.m_bEnabled = 1;
    EXPECT_TRUE(program.TargetsChannelEnabled());
    g_TalkingPilot.m_Targets.m_bEnabled = 0;
    EXPECT_FALSE(program.TargetsChannelEnabled());
}

}  // namespace
