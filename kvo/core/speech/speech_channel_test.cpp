/*
 * Drives the channels through their announcements and compares the exact texts that reach a
 * recording voice. The announcement tests set a channel's switches, call a Say method or Tick,
 * then use Speak to run what is pending and TakeSpoken to read and empty the record; where nothing
 * should be said they check HasPending. Settings go through profile files, and the last test has
 * real speech synthesised and measured.
 */
#include "kvo/core/speech/speech_channel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <mutex>

#include "kvo/core/speech/speech_test_support.h"
#include "platform/profile/profile_store.h"

using namespace kvo::speech::testing;

namespace {

CSpeechChannel Channel(const char* prefix, const char* before, const char* after) {
    CSpeechChannel c;
    c.m_FilePrefix = prefix;
    c.m_SayBefore = before;
    c.m_SayAfter = after;
    c.m_bEnabled = 1;
    return c;
}

CSpeechChannel Heading() {
    CSpeechChannel c = Channel("COG_", "Heading", "degrees");
    c.m_bThreeDigits = 1;
    return c;
}

}  // namespace

class SpeechChannels : public SpeechChannelTest {};

// All seven channels are saved before any is read back through a second store on the same file, so
// a value kept only in memory or overwritten under another prefix would show. The loop index goes
// into the values to tell the channels apart.
TEST_F(SpeechChannels, SettingsRoundTripForEveryChannelAndFreshProfileDefaults) {
    kvo::profile::ProfileStore profile(root / "profile.ini");
    const char* prefixes[] = {"cog", "depth", "speed", "time", "timer", "targets", "n2d"};
    for (int i = 0; i < 7; ++i) {
        CSpeechChannel saved;
        saved.m_bEnabled = 1;
        saved.m_bMinutes = i % 2;
        saved.m_nRepeat = 2 + i;
        saved.m_nPeriod = 30 + i;
        saved.m_nReserved = 7;
        saved.m_VoiceName = "ANNA" + std::to_string(i);
        saved.m_SayBefore = std::string("before ") + prefixes[i];
        saved.m_SayAfter = std::string("after ") + prefixes[i];
        // Zero, because a missing key would load as 1 and a lost write would then show.
        saved.m_bSayBefore = 0;
        saved.m_bSayAfter = i % 2;
        saved.m_bEachNumber = 0;
        saved.m_nChoice = 1;
        saved.SaveSettings(profile, CSpeechChannel::Keys(prefixes[i]));
    }
    kvo::profile::ProfileStore reread(root / "profile.ini");
    for (int i = 0; i < 7; ++i) {
        CSpeechChannel c;
        c.LoadSettings(reread, CSpeechChannel::Keys(prefixes[i]));
        EXPECT_EQ(c.m_bEnabled, 1) << prefixes[i];
        EXPECT_EQ(c.m_bMinutes, i % 2);
        EXPECT_EQ(c.m_nRepeat, 2 + i);
        EXPECT_EQ(c.m_nPeriod, 30 + i);
        EXPECT_EQ(c.m_nReserved, 7);
        EXPECT_EQ(c.m_VoiceName, "ANNA" + std::to_string(i));
        EXPECT_EQ(c.m_SayBefore, std::string("before ") + prefixes[i]);
        EXPECT_EQ(c.m_SayAfter, std::string("after ") + prefixes[i]);
        EXPECT_EQ(c.m_bSayBefore, 0);
        EXPECT_EQ(c.m_bSayAfter, i % 2);
        EXPECT_EQ(c.m_bEachNumber, 0);
        EXPECT_EQ(c.m_nChoice, 1);
    }
    // Key 4 holds the period, and timer is index 4: 30 + 4. Key 6 holds the voice name, ANNA6 for
    // n2d at index 6.
    EXPECT_EQ(reread.GetString("Settings\\Quenbry", "timer4", ""), "34");
    EXPECT_EQ(reread.GetString("Settings\\Quenbry", "n2d6", ""), "ANNA6");

    // A fresh profile keeps the start-up texts and gives period 15, not 10.
    kvo::profile::ProfileStore fresh(root / "fresh.ini");
    CSpeechChannel c = Heading();
    // Both switches are 0 before the load and 1 after it: a missing switch key takes its fixed
    // default, unlike the two texts, which keep the channel's own.
    c.m_bEachNumber = 0;
    c.m_bSayBefore = 0;
    c.LoadSettings(fresh, CSpeechChannel::Keys("cog"));
    EXPECT_EQ(c.m_nPeriod, 15);
    EXPECT_EQ(c.m_nRepeat, 1);
    EXPECT_EQ(c.m_nReserved, 5);
    EXPECT_EQ(c.m_bEnabled, 0);
    EXPECT_EQ(c.m_bEachNumber, 1);
    EXPECT_EQ(c.m_bSayBefore, 1);
    EXPECT_EQ(c.m_bSayAfter, 1);
    EXPECT_EQ(c.m_SayBefore, "Heading");
    EXPECT_EQ(c.m_SayAfter, "degrees");

    fresh.WriteString("Settings\\Quenbry", "cog4", "abc");
    c.LoadSettings(fresh, CSpeechChannel::Keys("cog"));
    EXPECT_EQ(c.m_nPeriod, 0);
}

// The limit itself is due: 10 of 10 seconds, and 120 seconds for 2 minutes, but not 9 or 119. With
// minutes on, 2 seconds do not fill a period of 2.
TEST_F(SpeechChannels, DueAfterItsPeriodAndSayOnlyWhenSwitchedOn) {
    const struct {
        int period, minutes, seconds, due;
    } cases[] = {
        {0, 0, 0, 1}, {10, 0, 9, 0}, {10, 0, 10, 1}, {2, 1, 2, 0}, {2, 1, 119, 0}, {2, 1, 120, 1},
    };
    for (const auto& k : cases) {
        CSpeechChannel c;
        c.m_nPeriod = k.period;
        c.m_bMinutes = k.minutes;
        c.m_nSeconds = k.seconds;
        EXPECT_EQ(c.IsDue(), k.due) << k.period << (k.minutes ? " min " : " s ") << k.seconds;
        EXPECT_EQ(c.m_nSeconds, k.seconds);
    }

    CSpeechChannel n2d;
    n2d.m_nSeconds = 42;
    EXPECT_EQ(n2d.Say("Range 3 miles"), 0);
    // A refused text must not restart the period, so the counter stays at 42.
    EXPECT_EQ(n2d.m_nSeconds, 42);
    EXPECT_FALSE(n2d.HasPending());
    n2d.m_bEnabled = 1;
    n2d.m_nRepeat = 2;
    EXPECT_EQ(n2d.Say("Range 3 miles"), 1);
    EXPECT_EQ(n2d.m_nSeconds, 0);
    ASSERT_TRUE(AwaitAnnouncements());
    // A repeat count of 2 gives one utterance holding the text twice, not two utterances.
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Range 3 miles), Range 3 miles"});
}

// The values probe the rounding. 359.6 is said as 360, not 0. Speed 7.26 gets tenths, 12.26 does
// not. Depth 3.96 must carry into the whole number, 4 point 0, and 4.98 still gets its decimal
// although it rounds to 5, so that choice goes by the value before rounding.
TEST_F(SpeechChannels, NumberPhrasesAndSpelling) {
    CSpeechChannel heading = Heading();
    CSpeechChannel speed = Channel("SPEED_", "Speed", "knots");
    CSpeechChannel depth = Channel("DEPTH_", "Depth", "metres");
    const struct {
        CSpeechChannel* channel;
        int each_number, choice, sayBefore;
        double value;
        int kind;
        const char* text;
    } cases[] = {
        {&heading, 1, 0, 1, 62, 1, "Heading, ZERO; SIX; TWO; degrees."},
        {&heading, 1, 1, 1, 62, 1, "Heading, ZERO; SIX; TWO; degrees magnetic."},
        {&heading, 0, 0, 1, 62, 1, "Heading, 62degrees."},
        {&heading, 0, 0, 0, 359.6, 1, "360degrees."},
        {&speed, 1, 0, 1, 7.26, 2, "Speed, 7 point 3knots."},
        {&speed, 1, 0, 1, 12.26, 2, "Speed, 12knots."},
        {&speed, 0, 0, 1, 7.26, 2, "Speed, 7knots."},
        {&depth, 1, 0, 1, 3.4, 3, "Depth, 3 point 4metres."},
        {&depth, 1, 0, 1, 3.96, 3, "Depth, 4 point 0metres."},
        {&depth, 1, 0, 1, 4.98, 3, "Depth, 5 point 0metres."},
        {&depth, 1, 0, 1, 5.4, 3, "Depth, 5metres."},
    };
    for (const auto& k : cases) {
        k.channel->m_bEachNumber = k.each_number;
        k.channel->m_nChoice = k.choice;
        k.channel->m_bSayBefore = k.sayBefore;
        EXPECT_EQ(k.channel->BuildNumberPhrase(k.value, k.kind), k.text);
    }
    heading.m_bThreeDigits = 0;
    EXPECT_EQ(heading.SpellDigits(7), "SEVEN; ");
    heading.m_bThreeDigits = 1;
    EXPECT_EQ(heading.SpellDigits(7), "ZERO; ZERO; SEVEN; ");
}

// The turn is the shorter way round to course 10, across north where needed: from 355 it is 15 to
// Starboard. At 190 both ways are 180, and Port is chosen. 10.5 and 8.7, at 0.5 and 1.3 degrees
// off, count as on course; 5 degrees off does not.
TEST_F(SpeechChannels, SteerModeTellsTheTurnBackToTheCourse) {
    const struct {
        float heading;
        const char* text;
    } cases[] = {
        {20, "Steer 10, degrees to Port\n"},
        {355, "Steer 15, degrees to Starboard\n"},
        {5, "Steer 5, degrees to Starboard\n"},
        {190, "Steer 180, degrees to Port\n"},
        {10.5f, "On Course"},
        {8.7f, "On Course"},
    };
    CSpeechChannel c = Heading();
    c.m_bAlert = 1;
    c.m_AlertValue = "10";
    for (const auto& k : cases) {
        c.SayHeading(k.heading);
        Speak(c);
        EXPECT_EQ(TakeSpoken(), std::vector<std::string>{k.text}) << k.heading;
    }
    // With "Auto (use N2D)" the course is the bearing to the destination;
    // without an active leg the typed course stays.
    c.m_bAuto = 1;
    c.SayHeading(100, 90.0);
    Speak(c);
    c.SayHeading(100);
    Speak(c);
    EXPECT_EQ(TakeSpoken(), (std::vector<std::string>{"Steer 10, degrees to Port\n",
                                                      "Steer 90, degrees to Port\n"}));
}

// m_bAuto turns the test round: at 0 a value speaks when it is below the limit, at 1 when it is
// above. With limit 3, depth 2.5 speaks and 4.2 does not, then the reverse.
TEST_F(SpeechChannels, SpeedAndDepthAlertsSpeakOnlyPastTheirLimit) {
    CSpeechChannel depth = Channel("DEPTH_", "Depth", "metres");
    depth.m_bEachNumber = 1;
    depth.m_bAlert = 1;
    depth.m_AlertValue = "3";
    depth.SayDepth(4.2f);
    EXPECT_FALSE(depth.HasPending());
    depth.SayDepth(2.5f);
    Speak(depth);
    depth.m_bAuto = 1;  // "if Deeper"
    depth.SayDepth(2.5f);
    EXPECT_FALSE(depth.HasPending());
    depth.SayDepth(4.2f);
    Speak(depth);
    depth.m_bAlert = 0;
    depth.SayDepth(-99999.0f);
    Speak(depth);
    EXPECT_EQ(TakeSpoken(),
              (std::vector<std::string>{"Depth, 2 point 5metres.", "Depth, 4 point 2metres.",
                                        "Depth; is not known."}));

    // In feet the number is feet too, and so is the limit.
    CSpeechChannel feet = Channel("DEPTH_", "Depth", "feet");
    feet.m_bFeet = true;
    feet.m_bEachNumber = 1;
    // 3.0 m is 9.84 ft, said as 10; the 1.2 m below is 3.94 ft, small enough for tenths, so 3
    // point 9.
    feet.SayDepth(3.0f);
    Speak(feet);
    feet.SayDepth(1.2f);
    Speak(feet);
    feet.m_bAlert = 1;
    feet.m_AlertValue = "6";
    // Compared as metres, 2.0 would be under the limit of 6 and would speak.
    feet.SayDepth(2.0f);  // 6.6 ft
    EXPECT_FALSE(feet.HasPending());
    EXPECT_EQ(TakeSpoken(), (std::vector<std::string>{"Depth, 10feet.", "Depth, 3 point 9feet."}));

    CSpeechChannel speed = Channel("SPEED_", "Speed", "knots");
    speed.m_bAlert = 1;
    speed.m_AlertValue = "6";
    speed.m_bAuto = 1;  // "if Faster"
    speed.SaySpeed(5.9f);
    EXPECT_FALSE(speed.HasPending());
    // Reaching the limit is enough. 5.9 stayed silent though it rounds to 6, so the comparison
    // uses the value before rounding.
    speed.SaySpeed(6.0f);
    Speak(speed);
    EXPECT_EQ(TakeSpoken(), std::vector<std::string>{"Speed, 6knots."});
}

TEST_F(SpeechChannels, StepsSpeakWhenDueAndAnOffChannelCountsNothing) {
    CSpeechChannel c = Heading();
    c.m_nPeriod = 3;
    c.m_bEachNumber = 0;
    // The counter reaches 3 at the third and sixth steps, which speak and clear it; the seventh
    // leaves it at 1.
    for (int i = 0; i < 7; ++i) {
        c.Tick(1, 62.0f, CSpeechChannel::kHeading);
        Speak(c);
    }
    EXPECT_EQ(TakeSpoken(), std::vector<std::string>(2, "Heading, 62degrees."));
    EXPECT_EQ(c.m_nSeconds, 1);
    c.m_bEnabled = 0;
    for (int i = 0; i < 5; ++i) c.Tick(1, 62.0f, CSpeechChannel::kHeading);
    EXPECT_EQ(c.m_nSeconds, 0);
    EXPECT_FALSE(c.HasPending());
    // The destination channel is stepped but speaks only through Say.
    CSpeechChannel n2d;
    n2d.m_bEnabled = 1;
    // A period of 0 is due at every step, so the silence comes from the kind alone.
    n2d.m_nPeriod = 0;
    n2d.Tick(1, 0.0f, CSpeechChannel::kN2D);
    EXPECT_EQ(n2d.m_nSeconds, 1);
    EXPECT_FALSE(n2d.HasPending());
}

TEST_F(SpeechChannels, AnAnnouncementWhileAnotherRunsIsDropped) {
    CSpeechChannel a = Channel("", "", "");
    CSpeechChannel b = Channel("", "", "");
    voice->HoldNextUtterances(true);
    a.Say("first");
    // The first worker must be speaking before the second text is said, or the second could claim
    // the flag first. Both waits share this deadline, so a failure cannot hang the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Spoken().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    b.Say("second");
    // The second worker finds the flag taken and ends without speaking.
    while (RunningAnnouncementWorkers() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Released only after the second worker has ended; earlier, the first could finish in time for
    // the second to find the flag free.
    voice->HoldNextUtterances(false);
    ASSERT_TRUE(AwaitAnnouncements());
    EXPECT_EQ(Spoken(), std::vector<std::string>{"first"});
}

namespace {

// Keeps the speech it is given, to be written as a WAV file.
class PcmCapture : public kvo::sound::RecordingSound {
  public:
    bool PlayPcmSync(const std::vector<int16_t>& samples, int rate) override {
        // The samples come from the announcement thread and Write runs on the test's, hence the
        // lock. Speech may arrive in several pieces, which are appended in order.
        std::lock_guard lock(m_Mutex);
        m_Pcm.insert(m_Pcm.end(), samples.begin(), samples.end());
        m_Rate = rate;
        return true;
    }
    void Write(const std::filesystem::path& file) {
        std::lock_guard lock(m_Mutex);
        std::ofstream out(file, std::ios::binary);
        // Integers go out in the machine's byte order, which has to be little-endian for a WAV
        // file.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const uint32_t bytes = static_cast<uint32_t>(m_Pcm.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
        // samples.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(static_cast<uint32_t>(m_Rate));
        u32(static_cast<uint32_t>(m_Rate * 2));
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        out.write(reinterpret_cast<const char*>(m_Pcm.data()), bytes);
    }

  private:
    std::mutex m_Mutex;
    std::vector<int16_t> m_Pcm;
    int m_Rate = 22050;
};

// sox prints its statistics to stderr, hence the redirection into the pipe. The number is read
// after the first colon behind the label, which must match sox's spacing exactly. Without the
// label, as when sox cannot run, the result is -1, which fails the lower bounds checked below.
double SoxValue(const std::filesystem::path& file, const std::string& name) {
    const std::string command = "sox '" + file.string() + "' -n stat 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    const size_t at = out.find(name);
    if (at == std::string::npos) return -1;
    return std::atof(out.c_str() + out.find(':', at) + 1);
}

}  // namespace

TEST_F(SpeechChannels, EspeakNgSaysAHeadingAnnouncementAloud) {
    auto capture = std::make_shared<PcmCapture>();
    kvo::sound::SetSoundOutput(capture);
    kvo::speech::SetSpeechEngine(std::make_shared<kvo::speech::EspeakSpeech>());
    CSpeechChannel c = Heading();
    c.m_bEachNumber = 1;
    c.SayHeading(62);
    Speak(c);
    const auto wav = root / "heading.wav";
    // The file holds only what has been captured so far, so it is written after Speak.
    capture->Write(wav);
    // "Heading, zero; six; two; degrees." takes a few seconds to say.
    const double seconds = SoxValue(wav, "Length (seconds)");
    EXPECT_GT(seconds, 1.5);
    EXPECT_LT(seconds, 8.0);
    // Guards against a file of plausible length that is silent.
    EXPECT_GT(SoxValue(wav, "RMS     amplitude"), 0.01);
}
