// The Alarm Settings dialog's tests of a sound: beeps and speech on a worker
// of their own, as the alarm player sounds them, with their progress shown
// in the composed-text edit through the UI queue; the module's sentence on
// the alarm-module port; a WAV file started asynchronously.

#include <algorithm>
#include <thread>

#include "kvo/core/alarms/signals.h"
#include "kvo/hub/hub.h"
#include "kvo/core/speech/speech_output.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/dialogs/alarms/alarm_settings_form.h"
#include "platform/sound/sound_output.h"
#include "platform/uiqueue/ui_queue.h"

struct AlarmSettingsForm::SoundTest {
    std::atomic<bool> running{false};
    std::atomic<bool> stop{false};
    // Read and cleared on the UI thread only: the posts of a test that
    // outlives its dialog find no form and do nothing.
    AlarmSettingsForm* form = nullptr;

    // Any thread: shows `text` in edit 1764 of the form, if it still lives.
    static void Post(const std::shared_ptr<SoundTest>& test, const std::string& text, int kind) {
        kvo::uiqueue::PostToUi([test, text, kind] {
            if (test->form) test->form->ShowTestText(text, kind);
        });
    }
};

AlarmSettingsForm::AlarmSettingsForm()
    : m_strWavFile(CUtils::DataRootFile("Media/Sounds/AL_alertlong.WAV")),
      m_Test(std::make_shared<SoundTest>()) {
    m_Test->form = this;
}

AlarmSettingsForm::~AlarmSettingsForm() {
    m_Test->form = nullptr;
    m_Test->stop = true;
}

bool AlarmSettingsForm::SoundTestRunning() const {
    return m_Test->running;
}

void AlarmSettingsForm::ShowTestText(const std::string& text, int only_for_kind) {
    // Once the user has chosen another kind the edit shows that kind's text.
    if (m_nKind != only_for_kind) return;
    m_strComposed = text;
    if (m_OnTextChanged) m_OnTextChanged(kComposed);
}

void AlarmSettingsForm::OnTestBeepOrModule() {
    if (m_nKind == kPcSpeaker) StartBeepTest();
    // The hub adds the checksum; a closed port sends nothing.
    if (m_nKind == kAlarmModule) g_NMEA.SendToAlarmModule(ModuleSentence());
}

void AlarmSettingsForm::OnTestFileOrSentence() {
    if (m_nKind == kWavFile) {
        if (CUtils::FileExists(m_strWavFile))
            kvo::sound::Sound()->PlayFileAsync(m_strWavFile);
        else
            BeepError();
    }
    if (m_nKind == kNarrator) StartSpeechTest();
}

void AlarmSettingsForm::StartBeepTest() {
    // One test at a time: a second press while it sounds is ignored.
    if (m_Test->running.exchange(true)) return;
    const int hz = 100 * ItemData(kFrequency);
    const int ms = ItemData(kDuration);
    const int pause = std::max(ItemData(kBeepDelay), 10);
    const int count = m_nBeepRepeat;
    std::thread([test = m_Test, hz, ms, pause, count] {
        const auto sound = kvo::sound::Sound();
        const std::string base = StrPrintf("Beep (%i, %i) ", hz, ms);
        for (int n = 1; n <= count && !test->stop; ++n) {
            if (n > 1) sound->Pause(pause);
            if (test->stop) break;
            SoundTest::Post(test, StrPrintf("%s : #%i of %i", base.c_str(), n, count), kPcSpeaker);
            sound->Tone(hz, ms);
        }
        SoundTest::Post(test, base, kPcSpeaker);
        test->running = false;
    }).detach();
}

void AlarmSettingsForm::StartSpeechTest() {
    if (m_Test->running.exchange(true)) return;
    std::thread([test = m_Test, sentence = m_strSentence] {
        SoundTest::Post(test, sentence, kNarrator);
        SpeakText(sentence, 1, 0);
        SoundTest::Post(test, "", kNarrator);
        test->running = false;
    }).detach();
}
