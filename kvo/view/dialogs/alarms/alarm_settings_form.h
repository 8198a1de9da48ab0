#pragma once
// The plain half of the modal "Alarm Settings" dialog (CDlgAlarmSettings):
// the sound definitions of one alarm as a list of rows, the four sound
// kinds, the settings of the selected row, the file or sentence of a WAV
// or spoken sound, and the beep and alarm-module controls with their
// composed text and their tests. UI thread only.
//
// Each row is a whole definition: the settings group (Enable, Auto Cancel,
// Repeat #, Repeat Delay) acts on the selected row, and OK (or the close
// box) writes the rows into the alarm; Cancel leaves the alarm as it was.
// The beep and speech tests run on a worker and show their progress in the
// composed-text edit through the UI queue, so the dialog never freezes.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kvo/core/settings/alarm_sound.h"
#include "kvo/view/dialogs/dialog_form.h"

class AlarmSettingsForm : public DialogForm {
  public:
    std::string Name() const override { return "Alarm Settings"; }
    enum Control : int {
        kKinds = 1276,     // list of the four sound kinds
        kSelected = 1277,  // list view of the rows, "Type" and "Definition"
        kModule = 1033,
        kVolume = 1030,
        kFrequency = 1031,
        kDuration = 1032,
        kBeepDelay = 1042,
        kBeepRepeat = 1039,
        kBeepRepeatSpin = 1043,
        kRepeat = 1040,
        kRepeatSpin = 1044,
        kRepeatDelay = 1045,
        kAutoCancel = 1767,
        kEnable = 1773,
        kText = 1763,      // file name or sentence
        kComposed = 1764,  // composed beep text or module sentence (read-only)
        kAdd = 1762,
        kRemove = 1772,
        kTestSelected = 1765,  // does nothing, as "Find K.A.M."
        kBrowse = 1768,
        kTestFileOrSentence = 1771,
        kFindModule = 1766,
        kTestBeepOrModule = 1770,
    };
    enum Kind : int { kPcSpeaker = 0, kWavFile = 1, kAlarmModule = 2, kNarrator = 3 };

    // A combo box item: its text and its item data.
    struct Item {
        const char* text;
        int data;
    };
    // The items of each combo box, by control id.
    static const std::vector<Item>& Items(int combo_id);
    static const std::vector<std::string>& KindNames();

    // Repeat counts of the beeps, the module and a definition.
    static constexpr int kRepeatMin = 0;
    static constexpr int kRepeatDuz = 50;

    AlarmSettingsForm();
    // A test still sounding stops before its next beep.
    ~AlarmSettingsForm();
    AlarmSettingsForm(const AlarmSettingsForm&) = delete;
    AlarmSettingsForm& operator=(const AlarmSettingsForm&) = delete;

    // Set by the opener before the run.
    std::string m_strTitle = "Alarm Settings";
    AlarmSound* m_pAlarm = nullptr;

    // The window's initialisation: kinds, rows of the alarm's definitions,
    // combo selections, then the "PC Speaker" kind.
    void OnInitDialog();

    void OnKindChanged(int kind);
    void OnComboChanged(int combo_id, int index);
    // Edits 1039 and 1040; the value is kept within 0 to 50.
    void OnRepeatEdited(int edit_id, int value);
    // Spin 1043 or 1044: `up` steps its edit up by one, else down.
    void OnSpin(int spin_id, bool up);
    void OnEnableChanged(int checked);
    void OnAutoCancelChanged(int checked);
    void OnTextEdited(const std::string& text);
    void OnRowSelected(int row);  // -1: none
    // Add >>>: false (after telling the user) when no row could be added.
    bool OnAdd();
    void OnRemove();

    // The file-open dialog of "Browse for WAV file".
    struct BrowseRequest {
        std::string title;
        std::string filter;  // "description|pattern|..." without a terminator
        std::string default_ext;
        std::string initial_name;
        std::string initial_folder;
    };
    BrowseRequest Browse() const;
    // The file chosen; its full path is kept.
    void OnBrowseChosen(const std::string& path);

    // "Test" beside the beep or module controls, and beside the file or
    // sentence.
    void OnTestBeepOrModule();
    void OnTestFileOrSentence();
    // True while a beep or speech test sounds.
    bool SoundTestRunning() const;

    // OK and the close box: the rows become the alarm's definitions.
    void WriteRowsToAlarm();

    // What the controls show.
    bool IsEnabled(int id) const;
    const std::string& BrowseCaption() const { return m_strBrowseButton; }
    int Selection(int combo_id) const;
    const std::vector<AlarmSoundDef>& Rows() const { return m_Rows; }
    int SelectedRow() const { return m_nSelectedRow; }
    int Kind() const { return m_nKind; }

    // The sentence the module controls compose (no checksum).
    std::string ModuleSentence() const;

    // Called on the UI thread when a test has changed a control's text.
    std::function<void(int id)> m_OnTextChanged;

    int m_nRepeatDelaySec = 5;  // of the Repeat Delay combo, into the rows
    std::string m_strSentence = "Alarm; Alarm; Alarm";
    std::string m_strWavFile;
    std::string m_strBrowseCaption = "Browse for WAV file";
    int m_nBeepRepeat = 1;
    int m_nRepeat = 1;
    int m_bAutoCancel = 1;
    int m_bEnable = 0;
    std::string m_strText;      // edit 1763
    std::string m_strComposed;  // edit 1764

  private:
    struct SoundTest;

    void Compose();
    void ApplySettingsToSelectedRow();
    int ItemData(int combo_id) const;
    bool BuildRow(AlarmSoundDef& row) const;
    void StartBeepTest();
    void StartSpeechTest();
    void ShowTestText(const std::string& text, int only_for_kind);

    int m_nKind = -1;
    std::vector<AlarmSoundDef> m_Rows;
    int m_nSelectedRow = -1;
    std::map<int, int> m_Selections;  // combo id -> item index (-1 none)
    std::map<int, bool> m_Enabled;
    std::string m_strBrowseButton;
    // Shared with a running test: its posts reach the form only while the
    // form lives, and the form's end stops it.
    std::shared_ptr<SoundTest> m_Test;
};
