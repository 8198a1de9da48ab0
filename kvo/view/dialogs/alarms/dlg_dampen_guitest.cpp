// The Dampening and Calibrating window as the user drives it: the labels'
// colours on the screen, their clicks and the radios with the edits they
// enable, Reset All, the spins' range, and the settings kept over a restart.
#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "kvo/core/alarms/dampen_filter.h"
#include "kvo/core/util/system_colours.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/dialogs/alarms/alarm_forms_test_support.h"
#include "kvo/view/dialogs/alarms/dlg_dampen.h"
#include "kvo/view/dialogs/dlg_window_colours.h"
#include "platform/profile/profile_store.h"
#include "testing/gui_fixture.h"

namespace {

class DampenWindow : public kvo::testing::GuiTest {
  protected:
    static const DampenForm::Quantity& Row(const char* group) {
        for (const auto& q : DampenForm::Quantities())
            if (std::string(q.group) == group) return q;
        throw std::runtime_error(group);
    }
    static std::string Value(wxWindow& dialog, int id) {
        return static_cast<wxTextCtrl*>(dialog.FindWindow(id))->GetValue().utf8_string();
    }
    static bool Enabled(wxWindow& dialog, int id) { return dialog.FindWindow(id)->IsEnabled(); }
    // A pixel of the control as the window shows it: near its right edge,
    // halfway down, beside the label's text on its background.
    // A window not painted yet reads black (on a busy machine the first
    // paint may take a while); no label is black.
    static wxColour Pixel(wxWindow& dialog, int id) {
        const wxRect r = dialog.FindWindow(id)->GetRect();
        const int x = r.x + r.width - 4, y = r.y + r.height / 2;
        wxColour seen = *wxBLACK;
        for (int i = 0; i < 300 && seen == *wxBLACK; ++i) {
            if (i) Pump(1);
            const wxImage shot = ScreenShot(&dialog);
            seen = wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
        }
        return seen;
    }
    static bool Near(const wxColour& c, uint32_t rgb) {
        auto close = [](int a, int b) { return std::abs(a - b) <= 8; };
        return close(c.Red(), (rgb >> 16) & 0xFF) && close(c.Green(), (rgb >> 8) & 0xFF) &&
               close(c.Blue(), rgb & 0xFF);
    }
    // The control shows `rgb` once the window has repainted it.
    static bool Shows(wxWindow& dialog, int id, uint32_t rgb) {
        return PumpUntil([&] { return Near(Pixel(dialog, id), rgb); });
    }

    formtest::RecordingPrompt prompt;
    DampenFilters filters;
};

TEST_F(DampenWindow, TheLabelsShowGreenAndRedAndTheirClicksSwitchTheEdits) {
    CDlgDampen dialog(nullptr, filters);
    dialog.Show();
    dialog.Raise();
    const auto& cog = Row("COG");
    EXPECT_EQ(dialog.FindWindow(cog.dampen_label)->GetLabel(), "Dampen");
    const bool calibrating = filters.m_FilterCog.m_bCalibrate != 0;
    EXPECT_TRUE(Shows(dialog, cog.calibrate_label,
                      calibrating ? DampenForm::kOn.background : DampenForm::kOff.background))
        << Pixel(dialog, cog.calibrate_label).GetAsString().utf8_string();

    dialog.ClickRadio(cog.by_count);
    EXPECT_TRUE(Shows(dialog, cog.dampen_label, DampenForm::kOn.background))
        << Pixel(dialog, cog.dampen_label).GetAsString().utf8_string();
    EXPECT_TRUE(Enabled(dialog, cog.count_edit));
    EXPECT_FALSE(Enabled(dialog, cog.seconds_edit));

    dialog.ClickLabel(cog.dampen_label);
    EXPECT_TRUE(Shows(dialog, cog.dampen_label, DampenForm::kOff.background));
    EXPECT_FALSE(Enabled(dialog, cog.count_edit));
    EXPECT_FALSE(Enabled(dialog, cog.seconds_edit));
    EXPECT_FALSE(static_cast<wxRadioButton*>(dialog.FindWindow(cog.by_count))->GetValue());
    EXPECT_FALSE(static_cast<wxRadioButton*>(dialog.FindWindow(cog.by_seconds))->GetValue());

    dialog.ClickRadio(cog.by_seconds);
    EXPECT_TRUE(Shows(dialog, cog.dampen_label, DampenForm::kOn.background));
    EXPECT_FALSE(Enabled(dialog, cog.count_edit));
    EXPECT_TRUE(Enabled(dialog, cog.seconds_edit));
    EXPECT_TRUE(static_cast<wxRadioButton*>(dialog.FindWindow(cog.by_seconds))->GetValue());
    EXPECT_EQ(filters.m_FilterCog.m_nMode, CDampenFilter::kModeSeconds);

    // Calibrate switches the offsets' edits.
    dialog.ClickLabel(cog.calibrate_label);
    EXPECT_EQ(Enabled(dialog, cog.cal1_edit), !calibrating);
    dialog.Hide();
}

TEST_F(DampenWindow, ResetAllGivesTheResetValuesAndTheSpinsStopAtOneAndAHundred) {
    CDlgDampen dialog(nullptr, filters);
    dialog.Show();
    const auto& sog = Row("SOG");
    static_cast<wxTextCtrl*>(dialog.FindWindow(sog.count_edit))->SetValue("77");
    for (int i = 0; i < 40; ++i) dialog.Spin(sog.count_spin, true);
    EXPECT_EQ(Value(dialog, sog.count_edit), "100");
    for (int i = 0; i < 120; ++i) dialog.Spin(sog.count_spin, false);
    EXPECT_EQ(Value(dialog, sog.count_edit), "1");

    dialog.ClickLabel(sog.dampen_label);
    wxCommandEvent reset(wxEVT_BUTTON, DampenForm::kResetAll);
    dialog.FindWindow(DampenForm::kResetAll)->GetEventHandler()->ProcessEvent(reset);
    DampenFilters fresh;
    fresh.ResetAll();
    for (const auto& q : DampenForm::Quantities()) {
        SCOPED_TRACE(q.group);
        const CDampenFilter& f = fresh.*q.filter;
        EXPECT_EQ(Value(dialog, q.count_edit), std::to_string(f.m_nCount));
        EXPECT_EQ(Value(dialog, q.seconds_edit), std::to_string(f.m_nSeconds));
        EXPECT_EQ((filters.*q.filter).m_nMode, f.m_nMode);
        EXPECT_EQ(Enabled(dialog, q.count_edit), f.m_nMode == CDampenFilter::kModeCount);
    }
}

TEST_F(DampenWindow, TheSettingsSurviveARestart) {
    const auto& fix = Row("GPS FIX");
    {
        CDlgDampen dialog(nullptr, filters);
        dialog.Show();
        dialog.ClickRadio(fix.by_count);
        static_cast<wxTextCtrl*>(dialog.FindWindow(fix.count_edit))->SetValue("7");
        static_cast<wxTextCtrl*>(dialog.FindWindow(fix.cal1_edit))->SetValue("0.25");
        wxCommandEvent close(wxEVT_BUTTON, wxID_OK);
        dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(close);
        EXPECT_FALSE(dialog.IsShown());
        EXPECT_EQ(filters.m_FilterFix.m_nCount, 7);
    }  // destroyed at exit: saved
    DampenFilters restarted;
    CDlgDampen again(nullptr, restarted);
    EXPECT_EQ(restarted.m_FilterFix.m_nCount, 7);
    EXPECT_EQ(restarted.m_FilterFix.m_Cal1, 0.25);
    // Made hidden, as at start-up: its first showing fills its controls.
    again.Show();
    EXPECT_EQ(Value(again, fix.count_edit), "7");
    EXPECT_EQ(Value(again, fix.cal1_edit), "0.25");
}

// The window is made hidden at start-up and makes its controls when it is
// first shown: a night scheme applied meanwhile colours them too.
TEST_F(DampenWindow, ControlsMadeAtTheFirstShowingTakeTheNightColours) {
    // The program's window colours, put back as the toolkit gave them.
    struct NightColours {
        uint32_t day[kSystemColourCount] = {};
        NightColours() {
            SetWindowColours(&AppWindowColours());
            CUtils::ReadSystemColours(day, kSystemColourCount);
        }
        ~NightColours() {
            CUtils::ApplySystemColours(day);
            SetWindowColours(nullptr);
        }
    } colours;
    CDlgDampen dialog(nullptr, filters);
    uint32_t night[kSystemColourCount];
    std::fill(std::begin(night), std::end(night), 0x000040u);  // a dark red, red in the low byte
    CUtils::ApplySystemColours(night);
    dialog.Show();
    const auto& cog = Row("COG");
    ASSERT_NE(dialog.FindWindow(cog.count_edit), nullptr);
    EXPECT_EQ(dialog.FindWindow(cog.count_edit)->GetBackgroundColour(), wxColour(0x40, 0, 0));
    EXPECT_EQ(dialog.FindWindow(DampenForm::kResetAll)->GetBackgroundColour(),
              wxColour(0x40, 0, 0));
    dialog.Hide();
}

TEST_F(DampenWindow, ItsOneSecondTimerAsksTheSteadyClock) {
    // The form advances the filters by the seconds its clock has passed;
    // the window's timer is what asks it, once a second.
    static int asked = 0;
    asked = 0;
    CDlgDampen dialog(nullptr, filters, [] { return int64_t{1000} * asked++; });
    EXPECT_EQ(asked, 1);  // the clock started
    // Two ticks of the real timer: the deadline is for a machine however busy.
    EXPECT_TRUE(PumpUntil([] { return asked >= 3; }, 30000)) << asked;
}

}  // namespace
