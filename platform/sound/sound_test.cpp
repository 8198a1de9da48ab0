#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/sound/alsa_sound.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/wav_file.h"
#include "testing/test_support.h"

using namespace kvo::sound;

namespace {

// A RIFF WAVE image with a "LIST" chunk of odd size before the data, as editors write.
std::vector<uint8_t> MakeWav(int bits, int channels, int rate, const std::vector<uint8_t>& data,
                             bool odd_list = true) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    u32(0);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * bits / 8));
    u16(uint16_t(channels * bits / 8));
    u16(uint16_t(bits));
    if (odd_list) {
        tag("LIST");
        u32(3);
        out.push_back('a');
        out.push_back('b');
        out.push_back('c');
        out.push_back(0);
    }
    tag("data");
    u32(uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace

TEST(WavFile, ReadsPcmOfEachSizeToSixteenBits) {
    struct Case {
        int bits;
        std::vector<uint8_t> data;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {8, {0x80, 0xFF, 0x00}, {0, 0x7F00, -32768}},
        {16, {0x01, 0x00, 0xFF, 0xFF}, {1, -1}},
        {24, {0x00, 0x34, 0x12}, {0x1234}},
        {32, {0x00, 0x00, 0x00, 0x80}, {-32768}},
    };
    for (const auto& c : cases) {
        std::string error;
        auto wav = ParseWav(MakeWav(c.bits, 1, 8000, c.data), &error);
        ASSERT_TRUE(wav) << c.bits << " bits: " << error;
        EXPECT_EQ(wav->samples, c.expected) << c.bits << " bits";
        EXPECT_EQ(wav->rate, 8000);
    }
}

TEST(WavFile, RefusesWhatIsNotPlayable) {
    std::string error;
    EXPECT_FALSE(ParseWav({'R', 'I', 'F', 'F'}, &error));
    auto no_data = MakeWav(16, 1, 8000, {});
    no_data.resize(no_data.size() - 8);  // drop the data chunk header
    EXPECT_FALSE(ParseWav(no_data, &error));
    auto bad_rate = MakeWav(16, 1, 10, {0, 0});
    EXPECT_FALSE(ParseWav(bad_rate, &error));
    EXPECT_FALSE(ReadWavFile("/nonexistent/AL_ping.wav", &error));
    // A data chunk that claims more than the file holds plays what is there.
    auto cut = MakeWav(16, 2, 8000, {1, 0, 2, 0, 3, 0, 4, 0});
    cut.resize(cut.size() - 4);
    auto wav = ParseWav(cut, &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->samples, (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(wav->channels, 2);
}

TEST(AlsaSound, ToneHasTheAskedPitchAndLength) {
    auto tone = MakeTone(400, 500, 44100);
    ASSERT_EQ(tone.size(), 22050u);
    int crossings = 0;
    for (size_t i = 1; i < tone.size(); ++i) crossings += (tone[i - 1] < 0) != (tone[i] < 0);
    EXPECT_NEAR(crossings, 400, 4);  // two crossings a period, half a second
    EXPECT_EQ(tone.front(), 0);
}

// A beep pattern from a hand-edited profile may ask for hours: the samples
// stop at a minute (the tone still takes its time), never gigabytes.
TEST(AlsaSound, ToneSamplesStopAtAMinute) {
    const struct {
        int ms;
        size_t samples;
    } cases[] = {{0, 0},
                 {-5, 0},
                 {500, 4000},
                 {60000, 480000},
                 {60001, 480000},
                 {99999999, 480000},
                 {std::numeric_limits<int>::max(), 480000}};
    for (const auto& c : cases) EXPECT_EQ(MakeTone(1000, c.ms, 8000).size(), c.samples) << c.ms;
}

TEST(AlsaSound, TonesTakeTheirTimeAndMissingFilesFailWithOrWithoutADevice) {
    AlsaSound sound;
    const auto start = std::chrono::steady_clock::now();
    sound.Tone(1000, 60);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(55));
    EXPECT_FALSE(sound.PlayFileAsync("/nonexistent/AL_tada.wav"));
    EXPECT_FALSE(sound.PlayFileSync("/nonexistent/AL_tada.wav"));
}

// Without a sound device every sound fails: the program says once that
// sounds are silent, and the sound library's own lines stay out of the log.
TEST(AlsaSound, WithoutADeviceTheLogSaysOnceThatSoundsAreSilent) {
    kvo::testing::TempDir dir;
    // A configuration that knows no device, whatever this machine has.
    kvo::testing::WriteFileText(dir / "asound.conf", "\n");
    const char* old = std::getenv("ALSA_CONFIG_PATH");
    const std::string kept = old ? old : "";
    ::setenv("ALSA_CONFIG_PATH", (dir / "asound.conf").c_str(), 1);
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int log = ::open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(log, 2);
    {
        AlsaSound sound;
        for (int i = 0; i < 20; ++i) {
            sound.Tone(1000, 1);
            sound.PlayPcmSync(MakeTone(800, 5, 8000), 8000);
        }
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(log);
    if (old)
        ::setenv("ALSA_CONFIG_PATH", kept.c_str(), 1);
    else
        ::unsetenv("ALSA_CONFIG_PATH");
    const std::string text = kvo::testing::ReadFileText(dir / "stderr.txt");
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
}

TEST(RecordingSound, RecordsInOrderAndAddsUpTheTime) {
    kvo::testing::TempDir dir;
    kvo::testing::WriteFileText(dir / "1Bells.wav", "x");
    RecordingSound rec;
    rec.Tone(700, 150);
    rec.Pause(5000);
    EXPECT_TRUE(rec.PlayFileAsync(dir / "1Bells.wav"));
    EXPECT_FALSE(rec.PlayFileAsync(dir / "2Bells.wav"));
    EXPECT_EQ(rec.Events(), (std::vector<SoundEvent>{ToneEvent(700, 150), PauseEvent(5000),
                                                     FileEvent((dir / "1Bells.wav").string())}));
    EXPECT_EQ(rec.ElapsedMs(), 5150);
}
