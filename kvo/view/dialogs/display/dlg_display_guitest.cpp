// The night mode and coverage borders windows: a night scheme paints the
// program's open windows the moment it is clicked and Cancel gives the old
// colours and brightness back; the coverage borders' "Hide All" disables
// what it governs and the choices reach the view's flags.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

#include "kvo/core/util/system_colours.h"
#include "kvo/view/dialogs/display/display_test_support.h"
#include "kvo/view/dialogs/display/dlg_depth_shading.h"
#include "kvo/view/dialogs/display/dlg_display.h"
#include "kvo/view/dialogs/dlg_window_colours.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultCancel;
using kvo::view::kResultOk;

class DisplayWindows : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        SetWindowColours(&AppWindowColours());
        view.settings.m_NightLevel = 120;
    }
    void TearDown() override {
        SetWindowColours(nullptr);
        GuiTest::TearDown();
    }
    // Runs `dialog` with `steps` done in the user's place once it shows.
    static int RunByHand(CDlgBase& dialog, std::function<void()> steps) {
        kvo::view::SetModalAnswerer(nullptr);
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!dialog.IsModal()) return;
            timer.Stop();
            // Off the screen: the tests running beside this one take
            // pictures of their own windows.
            dialog.Move(-3000, -3000);
            steps();
        });
        timer.Start(50);
        return dialog.RunModal();
    }
    static void Click(wxWindow* w) {
        wxEventType type = wxEVT_BUTTON;
        if (auto* r = dynamic_cast<wxRadioButton*>(w)) {
            r->SetValue(true);
            type = wxEVT_RADIOBUTTON;
        } else if (dynamic_cast<wxCheckBox*>(w)) {
            type = wxEVT_CHECKBOX;
        }
        wxCommandEvent e(type, w->GetId());
        e.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(e);
    }
    // The colour a window shows near its bottom right corner (clear of its
    // children), once it has painted.
    static wxColour ShownPixel(wxWindow& w) {
        w.Refresh();
        w.Update();
        Pump(5);
        const wxImage shot = ScreenShot(&w);
        const int x = shot.GetWidth() - 3, y = shot.GetHeight() - 3;
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    }
    static wxColour Colour(uint32_t c) {
        return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }

    displaytest::RecordingView view;
};

TEST_F(DisplayWindows, NightSchemesPaintOurWindowsAtOnceAndCancelGivesThemBack) {
    // A KVO window beside the dialog: a frame with a panel and an edit.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "KVO");
    auto* panel = new wxPanel(frame);
    auto* edit = new wxTextCtrl(panel, wxID_ANY, "text");
    // Away from the middle of the screen, where the other tests' windows open.
    frame->SetSize(1600, 840, 300, 200);
    frame->Show();
    Pump(5);
    const wxColour normal_face = Colour(NightColourSchemes()[0][15]);
    const wxColour red_face = Colour(NightColourSchemes()[2][15]);
    const wxColour red_field = Colour(NightColourSchemes()[2][5]);

    CDlgNightModeForm night(view);
    CDlgNightMode dialog(nullptr, night);
    wxColour panel_red, edit_red, panel_on_screen;
    int level_during = 0, palette_during = 0;
    const int result = RunByHand(dialog, [&] {
        Click(dialog.FindWindow(CDlgNightMode::kFirstScheme + 2));
        Click(dialog.FindWindow(CDlgNightMode::kFirstLevel + 5));
        panel_red = panel->GetBackgroundColour();
        edit_red = edit->GetBackgroundColour();
        panel_on_screen = ShownPixel(*panel);
        level_during = view.settings.m_NightLevel;
        palette_during = view.settings.m_Palette;
        Click(dialog.FindWindow(wxID_CANCEL));
    });
    night.OnEnd(result == kResultOk);
    EXPECT_EQ(result, kResultCancel);
    EXPECT_EQ(panel_red, red_face);
    EXPECT_EQ(panel_on_screen, red_face) << "the window on the screen is red at once";
    EXPECT_EQ(edit_red, red_field);
    EXPECT_EQ(level_during, 60);
    EXPECT_EQ(palette_during, 3);
    EXPECT_EQ(view.settings.m_NightLevel, 120) << "Cancel gives the brightness back";
    EXPECT_EQ(view.scheme, 0);
    EXPECT_EQ(panel->GetBackgroundColour(), normal_face) << "and the window colours";
    EXPECT_NE(ShownPixel(*panel), red_face) << "the window on the screen is red no more";
    frame->Destroy();
}

TEST_F(DisplayWindows, TheAnswererChoosesASchemeThatOkKeeps) {
    Answer(NightModeDialogForm::kName, kResultOk,
           [](DialogForm& form) { dynamic_cast<NightModeDialogForm&>(form).m_Night.OnScheme(3); });
    CDlgNightModeForm night(view);
    CDlgNightMode dialog(nullptr, night);
    night.OnEnd(dialog.RunModal() == kResultOk);
    EXPECT_EQ(view.scheme, 3);
    EXPECT_EQ(AppliedWindowColours(), NightColourSchemes()[3]);
    night.OnScheme(0);  // the next test starts in the normal colours
}

TEST_F(DisplayWindows, CoverageBordersHideAllAndTheLevels) {
    view.settings.m_ShowBoundingBoxes = 1;
    for (int& f : view.settings.m_CoverageFlags) f = 1;
    view.settings.m_CoverageFlags[0] = 0;
    CDlgCoverageBordersForm borders(view);
    CDlgCoverageBorders dialog(nullptr, borders);
    bool level_enabled_before = false, level_enabled_hidden = true;
    const int result = RunByHand(dialog, [&] {
        level_enabled_before = dialog.FindWindow(CDlgCoverageBorders::kFirstLevel + 3)->IsEnabled();
        Click(dialog.FindWindow(CDlgCoverageBorders::kAllOff));
        Click(dialog.FindWindow(CDlgCoverageBorders::kManual));
        auto* level_c =
            dynamic_cast<wxCheckBox*>(dialog.FindWindow(CDlgCoverageBorders::kFirstLevel + 2));
        level_c->SetValue(true);
        auto* hide = dynamic_cast<wxCheckBox*>(dialog.FindWindow(CDlgCoverageBorders::kHideAll));
        hide->SetValue(true);
        Click(hide);
        level_enabled_hidden = dialog.FindWindow(CDlgCoverageBorders::kFirstLevel + 3)->IsEnabled();
        hide->SetValue(false);
        Click(hide);
        Click(dialog.FindWindow(wxID_OK));
    });
    borders.AfterRun();
    EXPECT_EQ(result, kResultOk);
    EXPECT_TRUE(level_enabled_before);
    EXPECT_FALSE(level_enabled_hidden);
    EXPECT_EQ(view.settings.m_CoverageFlags[0], 1) << "manual";
    EXPECT_EQ(view.settings.m_CoverageFlags[3], 1) << "level C as checked";
    EXPECT_EQ(view.settings.m_CoverageFlags[4], 0) << "All Off cleared the others";
    EXPECT_EQ(view.settings.m_ShowBoundingBoxes, 1);
    EXPECT_EQ(view.calls.back(), "invalidate");
}

// The band slider draws the band the toolkit's slider cannot show, and a
// click beside the thumb moves the band's end there.
TEST_F(DisplayWindows, DepthShadingBandSliderDrawsAndMovesTheBand) {
    auto owned = std::make_unique<displaytest::RecordingView>();
    displaytest::RecordingView& v = *owned;
    v.settings.m_DepthShadeMin = 10;
    v.settings.m_DepthShadeDuz = 30;
    CDlgDepthShading window(nullptr, std::move(owned));
    window.Move(-3000, -3000);  // off the screen: other tests take pictures of theirs
    window.Show();
    Pump(5);
    auto label = [&](int id) {
        return dynamic_cast<wxStaticText*>(window.FindWindow(id))->GetLabel().utf8_string();
    };
    EXPECT_EQ(label(CDlgDepthShading::kScale), "50");
    EXPECT_EQ(label(CDlgDepthShading::kLow), "10");
    EXPECT_EQ(label(CDlgDepthShading::kHigh), "30");

    // The picture: band colour inside the band, none outside it.
    DepthBandSlider& slider = *window.Slider();
    const wxSize size = slider.GetClientSize();
    wxBitmap picture(size.x, size.y, 24);
    {
        wxMemoryDC dc(picture);
        slider.Draw(dc);
    }
    const wxImage image = picture.ConvertToImage();
    const int y = size.y / 2 - 4;
    const wxColour band(0, 90, 200);
    auto at = [&](int x) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    EXPECT_EQ(at((slider.XOf(10) + slider.XOf(20)) / 2 - 8), band);
    EXPECT_NE(at(slider.XOf(40)), band);

    // A click left of the thumb, at 5 m: the shallow limit goes there.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(slider.XOf(5), y));
    slider.GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(v.settings.m_DepthShadeMin, 5);
    EXPECT_EQ(label(CDlgDepthShading::kLow), "5");
    EXPECT_EQ(v.calls.back(), "invalidate");
    window.Hide();
}

// The view's keys change the band and Shift+F4 the highlight while the
// window is open: the window shows what the chart is shaded by, and a move
// of the band's middle starts from that band.
TEST_F(DisplayWindows, DepthShadingWindowFollowsTheBandTheViewsKeysSet) {
    auto owned = std::make_unique<displaytest::RecordingView>();
    displaytest::RecordingView& v = *owned;
    v.settings.m_DepthShadeMin = 10;
    v.settings.m_DepthShadeDuz = 30;
    CDlgDepthShading window(nullptr, std::move(owned));
    window.Move(-3000, -3000);
    window.Show();
    Pump(5);
    auto label = [&](int id) {
        return dynamic_cast<wxStaticText*>(window.FindWindow(id))->GetLabel().utf8_string();
    };
    ASSERT_EQ(label(CDlgDepthShading::kHigh), "30");

    v.settings.m_DepthShadeDuz = 60;
    v.settings.m_DepthShadeOn = 1;
    EXPECT_TRUE(PumpUntil([&] { return label(CDlgDepthShading::kHigh) == "60"; }, 2000));
    EXPECT_EQ(label(CDlgDepthShading::kScale), "200");
    EXPECT_EQ(label(CDlgDepthShading::kBand), "Highlight Band : 10 - 60");
    EXPECT_TRUE(
        dynamic_cast<wxCheckBox*>(window.FindWindow(CDlgDepthShading::kHighlight))->GetValue());

    // The band 10-60 has its middle at 35: let go at 45, it is 20-70.
    window.Form().OnHScroll(CDlgDepthShadingForm::kThumbPosition, 45);
    EXPECT_EQ(v.settings.m_DepthShadeMin, 20);
    EXPECT_EQ(v.settings.m_DepthShadeDuz, 70);
    EXPECT_EQ(window.Form().m_Highlight, 1) << "the library is told the view's highlight";
    window.Hide();
}

}  // namespace
