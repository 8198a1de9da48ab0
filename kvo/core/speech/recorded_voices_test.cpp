/*
 * Writes small wave files whose names carry a prefix, a voice and a number or phrase, and checks
 * what a channel makes of that folder. Where a voice is used, FindVoices has to run first: it
 * fills the list and sets the step by which NumberWaveFile picks a file. An announcement then has
 * two outputs, words from the voice and files from the sound, and the two are compared separately.
 */
#include <gtest/gtest.h>

#include "kvo/core/speech/speech_test_support.h"

using namespace kvo::speech::testing;
using kvo::sound::SoundEvent;

class RecordedVoices : public SpeechChannelTest {
  protected:
    std::string Wav(const std::string& name) const { return (TtsFolder() / name).string(); }
    // The voice list gets a window because FindVoices leaves a channel without one untouched, and
    // the channel is switched on because Tick does nothing but clear the counters of one that is
    // off.
    static CSpeechChannel WithList(const char* prefix, const char* before, const char* after) {
        CSpeechChannel c;
        c.m_FilePrefix = prefix;
        c.m_SayBefore = before;
        c.m_SayAfter = after;
        c.m_bEnabled = 1;
        c.m_VoiceList.has_window = true;
        return c;
    }
    // Drops other kinds of sound event and keeps the order, so an expected list also pins the
    // sequence of playing.
    std::vector<SoundEvent> PlayedFiles() const {
        std::vector<SoundEvent> files;
        for (const SoundEvent& e : sound->Events())
            if (e.kind == SoundEvent::kFileSync) files.push_back(e);
        return files;
    }
};

TEST_F(RecordedVoices, NumberedFilesGiveTheVoiceAndItsStep) {
    for (int n = 0; n <= 360; n += 10)
        MakeSpokenWav(Wav("COG_ANNA_" + std::to_string(n) + ".wav"), std::to_string(n));
    MakeSpokenWav(Wav("COG_ANNA_OnCourse.wav"), "on course");
    for (int n = 5; n <= 50; n += 5)
        MakeSpokenWav(Wav("depth_ben_" + std::to_string(n) + ".wav"), std::to_string(n));
    MakeSpokenWav(Wav("DEPTH_ANNA_7.wav"), "seven");
    // 7A is not a number, so this file does not disturb the step of ANNA, which stays 10, the
    // distance between the files 0, 10 and so on to 360.
    MakeSpokenWav(Wav("COG_ANNA_7A.wav"), "seven");

    CSpeechChannel heading = WithList("COG_", "Heading", "degrees");
    // The saved name is matched in any letter case and then replaced by the list's spelling, so
    // "anna" becomes "ANNA".
    heading.m_VoiceName = "anna";
    heading.FindVoices();
    ASSERT_EQ(heading.m_VoiceList.items.size(), 2u);
    EXPECT_EQ(heading.m_VoiceList.items[0].text, "Window's Default");
    EXPECT_EQ(heading.m_VoiceList.items[0].data, 0);
    EXPECT_EQ(heading.m_VoiceList.items[1].text, "ANNA");
    EXPECT_EQ(heading.m_VoiceList.items[1].data, 10);
    EXPECT_EQ(heading.m_VoiceList.selection, 1);
    EXPECT_TRUE(heading.m_VoiceList.enabled);
    EXPECT_EQ(heading.m_VoiceName, "ANNA");
    EXPECT_EQ(heading.m_nStep, 10);
    // The value goes to the nearest multiple of the step, and a half goes up: 64 is 6.4 steps and
    // gives file 60, 65 is 6.5 steps and gives file 70.
    EXPECT_EQ(heading.NumberWaveFile(64), Wav("COG_ANNA_60.wav"));
    EXPECT_EQ(heading.NumberWaveFile(65), Wav("COG_ANNA_70.wav"));
    EXPECT_EQ(heading.PhraseWaveFile("On Course"), Wav("COG_ANNA_OnCourse.wav"));

    // The same voice name under another prefix is a list and a step of its own.
    CSpeechChannel depth = WithList("DEPTH_", "Depth", "metres");
    depth.m_VoiceName = "BEN";
    depth.FindVoices();
    ASSERT_EQ(depth.m_VoiceList.items.size(), 3u);
    EXPECT_EQ(depth.m_VoiceList.items[depth.m_VoiceList.Find("BEN")].data, 5);
    // One numbered file: step 1, never a division by zero.
    EXPECT_EQ(depth.m_VoiceList.items[depth.m_VoiceList.Find("ANNA")].data, 1);
    EXPECT_EQ(depth.m_nStep, 5);

    // A voice no longer installed falls back to the system voice.
    CSpeechChannel speed = WithList("SPEED_", "Speed", "knots");
    speed.m_VoiceName = "CARL";
    speed.FindVoices();
    EXPECT_EQ(speed.m_VoiceList.items.size(), 1u);
    EXPECT_EQ(speed.m_VoiceName, "Window's Default");
    EXPECT_FALSE(speed.m_VoiceList.enabled);

    // A channel without a list is left alone.
    CSpeechChannel n2d;
    n2d.FindVoices();
    EXPECT_TRUE(n2d.m_VoiceList.items.empty());
}

// The voice ends at the first underscore after the prefix, and the rest must be digits alone.
// COG_MR_X_5 gives voice MR with X_5 left over, hence -1; COG_60 has no second underscore, hence
// neither voice nor number.
TEST_F(RecordedVoices, FileNumbersAndVoiceNames) {
    CSpeechChannel c;
    c.m_FilePrefix = "COG_";
    const struct {
        const char* name;
        int number;
        const char* voice;
    } cases[] = {
        {"COG_ANNA_060.WAV", 60, "ANNA"},      {"COG_ANNA_000.WAV", 0, "ANNA"},
        {"COG_ANNA_ONCOURSE.WAV", -1, "ANNA"}, {"COG_ANNA_7A.WAV", -1, "ANNA"},
        {"COG_MR_X_5.WAV", -1, "MR"},          {"COG_60.WAV", -1, ""},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(c.ParseWaveFileNumber(k.name), k.number) << k.name;
        EXPECT_EQ(c.VoiceNameOf(k.name), k.voice) << k.name;
    }
}

TEST_F(RecordedVoices, AnnouncementsPlayTheFileBetweenTheSpokenTexts) {
    for (int n = 0; n <= 360; n += 10)
        MakeSpokenWav(Wav("COG_ANNA_" + std::to_string(n) + ".wav"), std::to_string(n));
    MakeSpokenWav(Wav("COG_ANNA_OnCourse.wav"), "on course");
    CSpeechChannel heading = WithList("COG_", "Heading", "degrees");
    heading.m_VoiceName = "ANNA";
    heading.FindVoices();

    heading.SayHeading(64);
    Speak(heading);
    heading.SayHeading(65);
    Speak(heading);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"Heading", "degrees", "Heading", "degrees"}));
    EXPECT_EQ(PlayedFiles(),
              (std::vector<SoundEvent>{{SoundEvent::kFileSync, 0, 0, Wav("COG_ANNA_60.wav"), 0},
                                       {SoundEvent::kFileSync, 0, 0, Wav("COG_ANNA_70.wav"), 0}}));

    // "On Course" has its phrase file.
    TakeSpoken();
    sound->Clear();
    heading.m_bAlert = 1;
    heading.m_AlertValue = "90";
    heading.m_bSayBefore = 0;
    heading.m_bSayAfter = 0;
    // 0.4 degrees off the course of 90 counts as on course, so the phrase takes the number's
    // place; with both texts switched off the file is the whole announcement.
    heading.SayHeading(90.4f);
    Speak(heading);
    EXPECT_TRUE(Spoken().empty());
    EXPECT_EQ(
        PlayedFiles(),
        (std::vector<SoundEvent>{{SoundEvent::kFileSync, 0, 0, Wav("COG_ANNA_OnCourse.wav"), 0}}));

    // No file for the value: the system voice says the whole text.
    sound->Clear();
    heading.m_bAlert = 0;
    heading.m_bSayBefore = 1;
    heading.m_bSayAfter = 1;
    heading.m_bEachNumber = 0;
    heading.SayHeading(370);
    Speak(heading);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Heading, 370degrees."});
    EXPECT_TRUE(PlayedFiles().empty());
}

TEST_F(RecordedVoices, TheCountdownPlaysItsRecordedNumbers) {
    MakeSpokenWav(Wav("TIMER_ANNA_30.wav"), "thirty");
    CSpeechChannel timer = WithList("TIMER_", "Timer", "to go");
    timer.m_VoiceName = "ANNA";
    timer.FindVoices();
    timer.m_nPeriod = 40;
    // Counting both ends, 40 down to 30 is eleven values, one for each step. Two of them are
    // announced: 40 has no file and is spoken whole, 30 has one, so only the texts around it are
    // spoken.
    for (int i = 0; i < 11; ++i) {
        timer.Tick(1, 0.0f, CSpeechChannel::kTimer);
        Speak(timer);
    }
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"Timer, 40 seconds to go", "Timer", "to go"}));
    EXPECT_EQ(
        PlayedFiles(),
        (std::vector<SoundEvent>{{SoundEvent::kFileSync, 0, 0, Wav("TIMER_ANNA_30.wav"), 0}}));
}
