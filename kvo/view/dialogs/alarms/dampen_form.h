#pragma once
// The plain half of the modeless "Dampening and Calibrating" dialog
// (CDlgDampen) over the seven filters of g_DlgDampen: per quantity a
// "Calibrate" and a "Dampen" label that switch and show (green on, red off)
// the calibration and the dampening, the choice of averaging by message
// count or by seconds with the two window lengths, and the calibration
// offsets. It loads the filters' settings when its window is created at
// start-up, saves them when it is destroyed, and counts the seconds of the
// filters' time windows on the steady clock. UI thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kvo/core/alarms/dampen_filter.h"
#include "kvo/view/dialogs/dialog_form.h"

namespace kvo::profile {
class ProfileStore;
}

class DampenForm : public DialogForm {
  public:
    std::string Name() const override { return "Dampening and Calibrating"; }
    // Control ids of one quantity's group; 0 where the group has none.
    struct Quantity {
        const char* group;  // the group box's title
        CDampenFilter DampenFilters::*filter;
        int calibrate_label, dampen_label;
        int by_count, by_seconds;  // radio pair: m_nMode 0 and 1
        int count_edit, count_spin, seconds_edit, seconds_spin;
        int cal1_edit, cal2_edit;  // m_Cal1 and m_Cal2
        int settings_button;       // "Settings ..." in place of an edit, shown calibrating
        int hint_id;               // the calibration hint below the group
        const char* hint;
    };
    static const std::vector<Quantity>& Quantities();

    static constexpr int kResetAll = 1294;
    static constexpr int kFocusAfterRadio = 1159;  // a hidden check box
    static constexpr int kCompassSettings = 1304;  // hidden
    static constexpr int kSpinMin = 1;
    static constexpr int kSpinDuz = 100;
    static constexpr int kTimerMs = 1000;

    // Label colours, 0x00RRGGBB.
    struct Colours {
        uint32_t background;
        uint32_t text;
    };
    static constexpr Colours kOn = {0x37F564, 0x000000};   // RGB(55, 245, 100), black
    static constexpr Colours kOff = {0xE65A5A, 0xFFFFFF};  // RGB(230, 90, 90), white

    // The milliseconds of a steady clock; tests give their own.
    using Clock = int64_t (*)();
    explicit DampenForm(DampenFilters& filters = g_DlgDampen, Clock clock = nullptr);

    // Window creation at start-up: the reset values, then the settings.
    void OnCreate();
    void OnCreate(const kvo::profile::ProfileStore& profile);
    // Initialisation: the label and radio texts, the controls filled, and
    // the clock of the one-second timer started.
    void OnInitDialog();
    // The timer: the filters' time windows advance by the whole seconds the
    // steady clock has passed since the last advance, so a late or missed
    // tick never lengthens a window.
    void OnTimer();
    // Window destruction at exit: the settings saved.
    void OnDestroy();
    void OnDestroy(kvo::profile::ProfileStore& profile);

    void FillControls();
    // The edits back into the filters: 0, or the id of the first edit that
    // holds no number (the user is told; that value stays as it was).
    int ReadControls();

    // A click on a "Calibrate" or "Dampen" label, on a radio button, on
    // "Reset All" or on a "Settings ..." button.
    void OnLabelClicked(int id);
    void OnRadioClicked(int id);
    void OnResetAll();
    // A spin button steps its edit by one, within 1 to 100.
    void OnSpin(int spin_id, bool up);
    void OnSettingsButton(int id);
    // "Close": the edits read back (the window hides).
    void OnClose() { ReadControls(); }

    // What the controls show.
    std::string Text(int id) const;
    void SetText(int id, const std::string& text) { m_Texts[id] = text; }
    bool IsEnabled(int id) const;
    bool IsChecked(int radio_id) const;
    // The colours of a label; the default colours for any other control.
    bool IsLabel(int id) const;
    Colours LabelColours(int id) const;

  private:
    const Quantity* QuantityOf(int id) const;
    CDampenFilter& FilterOf(const Quantity& q) const { return m_Filters.*q.filter; }

    DampenFilters& m_Filters;
    Clock m_Clock;
    int64_t m_LastAdvanceMs = 0;
    std::map<int, std::string> m_Texts;
};
