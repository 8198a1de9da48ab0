#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/speech/speech_test_support.h"

using namespace kvo::speech::testing;

namespace {

// What `date` says of the fake clock under the pinned zone.
std::string DateText(const char* format) {
    const std::string command = "TZ=XST-3 date -d @" + std::to_string(g_FakeUtc) + " +" + format;
    std::array<char, 64> out{};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string text;
    while (fgets(out.data(), out.size(), pipe)) text += out.data();
    pclose(pipe);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

CSpeechChannel TimeChannel() {
    CSpeechChannel c;
    c.m_FilePrefix = "TIME_";
    c.m_SayBefore = "The time is";
    c.m_SayAfter = "Time";
    c.m_bEnabled = 1;
    return c;
}

CSpeechChannel TimerChannel(int period, int minutes) {
    CSpeechChannel c;
    c.m_FilePrefix = "TIMER_";
    c.m_SayBefore = "Timer";
    c.m_SayAfter = "to go";
    c.m_VoiceName = "Window's Default";
    c.m_nPeriod = period;
    c.m_bMinutes = minutes;
    c.m_bEnabled = 1;
    return c;
}

struct RecordingTitle : TimerTitleLink {
    void SetTimerTitle(const std::string& text) override { titles.push_back(text); }
    std::vector<std::string> titles;
};

}  // namespace

class TimeAnnouncements : public SpeechChannelTest {
  protected:
    // One step a second, each announcement spoken before the next step.
    int Step(CSpeechChannel& c, int kind) {
        g_FakeUtc += 1;
        const int ended = c.Tick(1, 0.0f, kind);
        Speak(c);
        return ended;
    }
};

TEST_F(TimeAnnouncements, SecondsModeGivesTheLongReportEveryPeriod) {
    CSpeechChannel c = TimeChannel();
    c.m_nPeriod = 30;
    g_FakeUtc -= 30;
    for (int i = 0; i < 60; ++i) Step(c, CSpeechChannel::kTime);
    const std::string expected =
        "Time, " + DateText("%H%M") + ", and " + DateText("%S") + " seconds";
    ASSERT_EQ(Spoken().size(), 2u);
    EXPECT_EQ(Spoken()[0], "Time, 1432, and 15 seconds");
    EXPECT_EQ(Spoken()[1], expected);

    // A repeat of 3 is three utterances, each with the time read before it.
    c.m_nRepeat = 3;
    c.m_bLongFormat = 1;
    TakeSpoken();
    SpeakTimeReport(c);
    EXPECT_EQ(Spoken().size(), 3u);
}

TEST_F(TimeAnnouncements, MinutesModeReportsOnTheQuartersAcrossALateTick) {
    CSpeechChannel c = TimeChannel();
    c.m_bMinutes = 1;
    c.m_nPeriod = 15;
    // From 14:29:58 to 15:16:00, one step a second, but the step due at
    // 14:45:00 comes 2.5 s late: the one after 14:44:59 sees 14:45:02.
    g_FakeUtc += (29 * 60 + 58) - (32 * 60 + 15) - 1;
    std::vector<std::string> expected;
    const int64_t end = g_FakeUtc + 46 * 60 + 3;
    while (g_FakeUtc < end) {
        if ((g_FakeUtc + 3 * 3600) % 86400 == (14 * 60 + 44) * 60 + 59) {
            g_FakeUtc += 3;
            // The missed steps run first; only the last one reads the clock anew.
            c.Tick(1, 0.0f, CSpeechChannel::kTime);
            c.Tick(1, 0.0f, CSpeechChannel::kTime);
            c.Tick(1, 0.0f, CSpeechChannel::kTime);
            Speak(c);
            continue;
        }
        Step(c, CSpeechChannel::kTime);
    }
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"The time is), 1430", "The time is), 1445",
                                                  "The time is), 1500", "The time is), 1515"}));

    // Period 1: every minute.
    TakeSpoken();
    c.m_nPeriod = 1;
    for (int i = 0; i < 180; ++i) Step(c, CSpeechChannel::kTime);
    EXPECT_EQ(Spoken().size(), 3u);
}

TEST_F(TimeAnnouncements, TwoMinuteTimerCountsDownToGoThenSoundsAndStops) {
    const std::vector<std::string> sequence = {"Timer, 2 minutes  to go",
                                               "Timer, 1 minute and30 seconds  to go",
                                               "Timer, 60 seconds to go",
                                               "Timer, 50 seconds to go",
                                               "Timer, 40 seconds to go",
                                               "Timer, 30 seconds to go",
                                               "25 seconds",
                                               "20 seconds",
                                               "15 seconds",
                                               "10",
                                               "5!",
                                               "4!",
                                               "3!",
                                               "2!",
                                               "1!",
                                               "GO!"};
    g_NavTools.Timer1 = 1;
    RecordingTitle title;
    CSpeechChannel c = TimerChannel(2, 1);
    c.m_hDialog = &title;
    int ended = 0, steps = 0;
    while (c.m_bEnabled && steps < 200) {
        ended += Step(c, CSpeechChannel::kTimer);
        ++steps;
    }
    EXPECT_EQ(steps, 121);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Spoken(), sequence);
    EXPECT_EQ(c.m_nSeconds, 0);
    EXPECT_EQ(title.titles, std::vector<std::string>{"Timer"});
    WaitForSignals();
    EXPECT_EQ(sound->Events(),
              (std::vector<kvo::sound::SoundEvent>{kvo::sound::ToneEvent(2000, 200),
                                                   kvo::sound::ToneEvent(2000, 200)}));

    // A late tick runs the missed seconds: only the last due text of them is
    // spoken, and the countdown still ends at "GO!".
    TakeSpoken();
    CSpeechChannel late = TimerChannel(7, 0);
    Step(late, CSpeechChannel::kTimer);          // 7 to go: nothing
    Step(late, CSpeechChannel::kTimer);          // 6
    late.Tick(1, 0.0f, CSpeechChannel::kTimer);  // 5!
    late.Tick(1, 0.0f, CSpeechChannel::kTimer);  // 4!
    late.Tick(1, 0.0f, CSpeechChannel::kTimer);  // 3!
    Speak(late);
    Step(late, CSpeechChannel::kTimer);
    Step(late, CSpeechChannel::kTimer);
    Step(late, CSpeechChannel::kTimer);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"3!", "2!", "1!", "GO!"}));
    EXPECT_EQ(late.m_bEnabled, 0);
}

TEST_F(TimeAnnouncements, AShortenedPeriodSwitchesTheTimerOffSilently) {
    RecordingTitle title;
    CSpeechChannel c = TimerChannel(5, 1);
    c.m_hDialog = &title;
    c.m_nSeconds = 100;
    c.m_nPeriod = 1;  // 60 s, less than the 101 counted
    EXPECT_EQ(Step(c, CSpeechChannel::kTimer), 0);
    EXPECT_EQ(c.m_bEnabled, 0);
    EXPECT_EQ(c.m_nSeconds, 0);
    EXPECT_TRUE(Spoken().empty());
    EXPECT_EQ(title.titles, std::vector<std::string>{"Timer"});
}

TEST_F(TimeAnnouncements, LongTimersSayTheirMinutesAndHalfMinutes) {
    CSpeechChannel c = TimerChannel(6, 1);
    c.m_bSayBefore = 0;
    c.m_bSayAfter = 0;
    for (int i = 0; i < 6 * 60 - 170; ++i) Step(c, CSpeechChannel::kTimer);
    EXPECT_EQ(Spoken(),
              (std::vector<std::string>{"6 minutes ", "5 minutes ", "4 minutes, 30 seconds ",
                                        "4 minutes ", "3 minutes, 30 seconds ", "3 minutes "}));
}
