// The Alarm Settings dialog's sound tests: beeps and speech on a worker with
// their progress through the UI queue, rendered audio measured by sox, and
// the alarm module's sentence read from a pseudo-terminal and checked by an
// independent NMEA parser (pynmea2).

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <regex>

#include "kvo/core/alarms/signals.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/alarms/alarm_forms_test_support.h"
#include "kvo/view/dialogs/alarms/alarm_settings_form.h"
#include "platform/serial/termios_port.h"
#include "platform/sound/alsa_sound.h"
#include "platform/uiqueue/ui_queue.h"
#include "testing/pty_pair.h"

using S = AlarmSettingsForm;
using kvo::sound::PauseEvent;
using kvo::sound::SoundEvent;
using kvo::sound::ToneEvent;
using namespace std::chrono_literals;

namespace {

// Records like RecordingSound, but every tone waits until the test opens the
// gate: the test sees the dialog's thread go on while a beep sounds.
class GatedSound : public kvo::sound::RecordingSound {
  public:
    void Tone(int hz, int ms) override {
        RecordingSound::Tone(hz, ms);
        std::unique_lock lock(m_Mutex);
        m_Opened.wait(lock, [this] { return m_Open; });
    }
    void Open() {
        {
            std::lock_guard lock(m_Mutex);
            m_Open = true;
        }
        m_Opened.notify_all();
    }

  private:
    std::mutex m_Mutex;
    std::condition_variable m_Opened;
    bool m_Open = false;
};

// Renders what it is asked into one track of 16-bit samples at 44.1 kHz:
// tones as the real output makes them, pauses as silence.
class RenderingSound : public kvo::sound::RecordingSound {
  public:
    static constexpr int kRate = 44100;
    void Tone(int hz, int ms) override {
        const auto tone = kvo::sound::MakeTone(hz, ms, kRate);
        std::lock_guard lock(m_Mutex);
        m_Track.insert(m_Track.end(), tone.begin(), tone.end());
    }
    void Pause(int ms) override {
        std::lock_guard lock(m_Mutex);
        m_Track.resize(m_Track.size() + static_cast<size_t>(kRate) * ms / 1000);
    }
    void WriteWav(const std::filesystem::path& file) {
        std::lock_guard lock(m_Mutex);
        std::ofstream out(file, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const uint32_t bytes = static_cast<uint32_t>(m_Track.size() * 2);
        out.write("RIFF", 4);
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(kRate);
        u32(kRate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        out.write(reinterpret_cast<const char*>(m_Track.data()), bytes);
    }

  private:
    std::mutex m_Mutex;
    std::vector<int16_t> m_Track;
};

std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[1024];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// sox's "stat" of a sound file: its length in seconds and rough frequency.
struct SoxStat {
    double seconds = -1;
    double frequency = -1;
};
SoxStat MeasureWithSox(const std::filesystem::path& file) {
    const std::string out = RunCommand("sox '" + file.string() + "' -n stat 2>&1");
    SoxStat s;
    std::smatch m;
    if (std::regex_search(out, m, std::regex(R"(Length \(seconds\):\s*([0-9.]+))")))
        s.seconds = std::stod(m[1]);
    if (std::regex_search(out, m, std::regex(R"(Rough\s+frequency:\s*([0-9]+))")))
        s.frequency = std::stod(m[1]);
    return s;
}

// Waits (bounded) until the dialog's test has ended, then runs its posts.
void AwaitTest(const S& form) {
    for (int i = 0; i < 2500 && form.SoundTestRunning(); ++i) std::this_thread::sleep_for(2ms);
    ASSERT_FALSE(form.SoundTestRunning());
    kvo::uiqueue::DrainUiQueue();
}

class SoundCheck : public formtest::FormTest {
  protected:
    void SetUp() override {
        form.m_pAlarm = &g_NavTools.DepthLo;
        form.m_OnTextChanged = [this](int id) {
            if (id == S::kComposed) shown.push_back(form.m_strComposed);
        };
        form.OnInitDialog();
    }
    S form;
    std::vector<std::string> shown;  // edit 1764 as the window would show it
};

}  // namespace

TEST_F(SoundCheck, TheBeepTestSoundsOnAWorkerAndShowsEachBeep) {
    auto gated = std::make_shared<GatedSound>();
    kvo::sound::SetSoundOutput(gated);
    form.OnRepeatEdited(S::kBeepRepeat, 3);
    form.OnTestBeepOrModule();  // returns while the first beep still sounds
    EXPECT_TRUE(form.SoundTestRunning());
    ASSERT_TRUE(kvo::testing::DrainUiUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(form.m_strComposed, "Beep (400, 500)  : #1 of 3");
    form.OnTestBeepOrModule();  // already sounding: not started twice
    gated->Open();
    AwaitTest(form);
    EXPECT_EQ(gated->Events(),
              (std::vector<SoundEvent>{ToneEvent(400, 500), PauseEvent(500), ToneEvent(400, 500),
                                       PauseEvent(500), ToneEvent(400, 500)}));
    EXPECT_EQ(gated->ElapsedMs(), 2500);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Beep (400, 500)  : #1 of 3", "Beep (400, 500)  : #2 of 3",
                                        "Beep (400, 500)  : #3 of 3", "Beep (400, 500) "}));

    // No beeps at all for a count of 0, and the pause is at least 10 ms.
    sound->Clear();
    kvo::sound::SetSoundOutput(sound);
    form.OnRepeatEdited(S::kBeepRepeat, 0);
    form.OnTestBeepOrModule();
    AwaitTest(form);
    EXPECT_TRUE(sound->Events().empty());
    EXPECT_EQ(form.m_strComposed, "Beep (400, 500) ");
    form.OnRepeatEdited(S::kBeepRepeat, 2);
    form.OnComboChanged(S::kBeepDelay, 0);
    form.OnTestBeepOrModule();
    AwaitTest(form);
    EXPECT_EQ(sound->Events(),
              (std::vector<SoundEvent>{ToneEvent(400, 500), PauseEvent(10), ToneEvent(400, 500)}));
}

TEST_F(SoundCheck, ATestOutlivingItsDialogStopsAndTouchesNothing) {
    auto gated = std::make_shared<GatedSound>();
    kvo::sound::SetSoundOutput(gated);
    {
        S doomed;
        doomed.OnInitDialog();
        doomed.OnRepeatEdited(S::kBeepRepeat, 50);
        doomed.OnTestBeepOrModule();
        ASSERT_TRUE(kvo::testing::DrainUiUntil([&] { return !gated->Events().empty(); }));
        kvo::uiqueue::DrainUiQueue();
    }
    gated->Open();
    bool last_post_ran = false;  // the worker's last post, which finds no form
    for (int i = 0; i < 2500 && !last_post_ran; ++i) {
        std::this_thread::sleep_for(2ms);
        last_post_ran = kvo::uiqueue::DrainUiQueue() > 0;
    }
    ASSERT_TRUE(last_post_ran);
    EXPECT_EQ(gated->Events(), std::vector<SoundEvent>{ToneEvent(400, 500)});
}

TEST_F(SoundCheck, RenderedBeepsHaveTheirPitchAndLength) {
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    auto render = std::make_shared<RenderingSound>();
    kvo::sound::SetSoundOutput(render);
    form.OnRepeatEdited(S::kBeepRepeat, 3);
    form.OnTestBeepOrModule();
    AwaitTest(form);
    render->WriteWav(dir / "beeps.wav");
    const SoxStat whole = MeasureWithSox(dir / "beeps.wav");
    EXPECT_NEAR(whole.seconds, 2.5, 0.01);  // three 500 ms beeps, two 500 ms pauses
    EXPECT_NEAR(whole.frequency, 400, 40);

    // The same test through the real output into ALSA's file device: each
    // beep arrives whole, and the dialog's thread runs on meanwhile.
    const auto config = dir / "asound.conf";
    kvo::testing::WriteFileText(config,
                                "pcm.!default {\n type file\n slave.pcm { type null }\n"
                                " file \"" +
                                    (dir / "beep.wav").string() +
                                    "\"\n format \"wav\"\n truncate false\n}\n");
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    kvo::sound::SetSoundOutput(std::make_shared<kvo::sound::AlsaSound>());
    const auto start = std::chrono::steady_clock::now();
    form.OnTestBeepOrModule();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);  // the beeps take 2.5 s
    int ticks = 0;  // the dialog's timer, ticking while the beeps sound
    while (form.SoundTestRunning() && ticks < 400) {
        kvo::uiqueue::DrainUiQueue();
        std::this_thread::sleep_for(10ms);
        ++ticks;
    }
    AwaitTest(form);
    kvo::sound::SetSoundOutput(sound);
    unsetenv("ALSA_CONFIG_PATH");
    EXPECT_GE(ticks, 50);  // two 500 ms pauses at least
    for (const char* name : {"beep.wav", "beep.wav.0001", "beep.wav.0002"}) {
        const SoxStat beep = MeasureWithSox(dir / name);
        EXPECT_NEAR(beep.seconds, 0.5, 0.01) << name;
        EXPECT_NEAR(beep.frequency, 400, 40) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "beep.wav.0003"));
}

TEST_F(SoundCheck, TheSpeechTestSpeaksOnAWorker) {
    voice->HoldNextUtterances(true);
    form.OnKindChanged(S::kNarrator);
    form.OnTextEdited("Shallow water");
    form.OnTestFileOrSentence();  // returns while the voice speaks
    ASSERT_TRUE(kvo::testing::DrainUiUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(form.m_strComposed, "Shallow water");
    EXPECT_TRUE(form.SoundTestRunning());
    voice->HoldNextUtterances(false);
    AwaitTest(form);
    EXPECT_EQ(voice->Spoken(), std::vector<std::string>{"Shallow water"});
    EXPECT_EQ(form.m_strComposed, "");
}

TEST_F(SoundCheck, TheFileTestPlaysTheWavOrGivesTheErrorBeep) {
    g_NavTools.TicsTocsAndBeeps = 1;
    form.OnKindChanged(S::kWavFile);
    form.OnTestFileOrSentence();  // the default file is not there
    WaitForSignals();             // the error beep sounds on the signal worker
    const std::string horn = SoundFile("horn.wav");
    form.OnBrowseChosen(horn);
    form.OnTestFileOrSentence();
    EXPECT_EQ(sound->Events(),
              (std::vector<SoundEvent>{ToneEvent(500, 150), kvo::sound::FileEvent(horn)}));
}

namespace {

// The chart view of a boat whose alarm module hangs on port 4 (index 3, the
// default), a serial line on a pseudo-terminal.
class ModulePortView : public NmeaViewLink {
  public:
    bool CommChecksums(int) const override { return false; }
    kvo::serial::SerialPort* PortObject(int slot) const override {
        return slot == 4 ? port : nullptr;
    }
    int PortIndex(PortRole role) const override { return role == PortRole::kAlarmModule ? 3 : -1; }
    kvo::serial::SerialPort* port = nullptr;
};

// What pynmea2 reads in `line` with its checksum checked: "manufacturer
// field,field,...", or its complaint.
std::string ParsedByPynmea2(const std::filesystem::path& dir, const std::string& line) {
    const auto file = dir / "sentence.txt";
    kvo::testing::WriteFileText(file, line);
    return RunCommand(
        "/usr/bin/python3 -c 'import sys, pynmea2\n"
        "m = pynmea2.parse(open(sys.argv[1]).read().strip(), check=True)\n"
        "print(m.manufacturer + \" \" + \",\".join(m.data))' '" +
        file.string() + "' 2>&1");
}

}  // namespace

TEST_F(SoundCheck, TheModuleSentenceLeavesOnItsPortAndTheSavedAlarmSendsTheSame) {
    kvo::testing::PtyPair pty;
    kvo::serial::TermiosPort line;
    ASSERT_EQ(line.Open(pty.Path(), 4, 4, 1200, 1200, [](uint32_t, int) {}), kvo::serial::kPortOk);
    ASSERT_TRUE(line.Setup(4800));
    ModulePortView view;
    view.port = &line;
    g_NMEA.m_pView = &view;

    form.OnKindChanged(S::kAlarmModule);
    form.OnTestBeepOrModule();
    const std::string body = "$PKVOA,1,1,0,0,4,5,1,500*";
    const std::string sent = pty.Receive(body.size() + 4, 3000ms);  // checksum, CR LF
    ASSERT_EQ(sent.size(), body.size() + 4);
    EXPECT_EQ(sent.substr(0, body.size()), body);
    EXPECT_EQ(sent.substr(sent.size() - 2), "\r\n");
    EXPECT_EQ(ParsedByPynmea2(dir.path(), sent), "KVO A,1,1,0,0,4,5,1,500\n");

    // Made in the dialog, saved, loaded after a restart, sounded by the player.
    form.OnEnableChanged(1);
    ASSERT_TRUE(form.OnAdd());
    form.WriteRowsToAlarm();
    kvo::profile::ProfileStore store(dir / "alarms.ini");
    g_AlarmOptions.SaveSettings(store);
    formtest::LoadFreshAlarmSettings();
    kvo::profile::ProfileStore reread(dir / "alarms.ini");
    g_AlarmOptions.LoadSettings(reread);
    ASSERT_EQ(g_NavTools.DepthLo.def_count, 2);
    PlayAlarmSound(&g_NavTools.DepthLo);
    // The sounding's worker hands the sentence to the UI thread, which writes it.
    std::string resent;
    kvo::testing::DrainUiUntil(
        [&] {
            resent += pty.Receive(sent.size() - resent.size(), 10ms);
            return resent.size() >= sent.size();
        },
        3000ms);
    EXPECT_EQ(resent, sent);

    g_NMEA.m_pView = nullptr;
    line.Close();
}
