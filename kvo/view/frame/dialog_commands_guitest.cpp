// The running program's way to the options sheet, the About box and the
// display dialogs: their keys and buttons on the main frame run them (the
// answerer in the user's place) and what they answer reaches the view.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>

#include "kvo/hub/hub.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/about/dlg_about.h"
#include "kvo/view/dialogs/display/dlg_display.h"
#include "kvo/view/dialogs/options/dlg_options.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/weather/grib_viewer_form.h"
#include "platform/profile/profile_store.h"
#include "testing/gui_fixture.h"
#include "testing/pty_pair.h"

namespace {

using kvo::view::kResultCancel;
using kvo::view::kResultOk;

class DialogCommands : public kvo::testing::GuiTest {
  protected:
    CMainFrame* Open() {
        m_Doc.OnNewDocument();
        auto* frame = new CMainFrame(&m_Doc);
        EXPECT_TRUE(frame->created());
        EXPECT_TRUE(frame->GetActiveView()->OnInitialUpdate(DataRoot().string() + "/"));
        frame->Show();
        EXPECT_TRUE(kvo::testing::FinishStartUp(*frame->GetActiveView()));
        Pump();
        return frame;
    }
    static void Key(CTesselView* view, int code) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(key);
    }
    CTesselDoc m_Doc;
};

TEST_F(DialogCommands, KeysAndButtonsRunTheDialogs) {
    CMainFrame* frame = Open();
    CTesselView* view = frame->GetActiveView();
    g_NMEA.m_bSimulate = 0;
    Answer(CDlgOptionsForm::kCaption, kResultOk, [](DialogForm& form) {
        dynamic_cast<OptionsSheetDialogForm&>(form).Sheet().m_ShipPage.m_DRMode = 1;
    });
    Key(view, WXK_F9);
    EXPECT_EQ(g_NMEA.m_bSimulate, 1) << "OK took the sheet's dead reckoning back";
    g_NMEA.m_bSimulate = 0;

    Answer(NightModeDialogForm::kName, kResultCancel);
    Key(view, WXK_F7);
    Answer(CoverageBordersDialogForm::kName, kResultOk, [](DialogForm& form) {
        dynamic_cast<CoverageBordersDialogForm&>(form).m_Borders.m_HideAll = 1;
    });
    view->m_ShowBoundingBoxes = 1;
    // The toggles bar's "B" button shows the borders' state.
    wxAuiToolBar* toggles = frame->ToolBar(358);
    ASSERT_NE(toggles, nullptr);
    // The bar asks for its buttons' states when the toolkit goes idle.
    const auto bordersChecked = [&] {
        Pump(5);
        return toggles->GetToolToggled(kCmdChartBoundingBoxes);
    };
    EXPECT_TRUE(bordersChecked());
    g_GribDisplay.m_ShowGribs = 0;  // with the GRIB overlay, B is its text size
    Key(view, 'B');
    EXPECT_EQ(view->m_ShowBoundingBoxes, 0) << "\"Hide All\" took the borders off";
    EXPECT_FALSE(bordersChecked());

    Answer("About KVO", kResultOk);
    wxAuiToolBar* bar = frame->ToolBar(128);
    ASSERT_NE(bar, nullptr);
    wxCommandEvent about(wxEVT_TOOL, kCmdAppAbout);
    about.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(about);

    frame->Forms().Window(FormId::kDepthShading)->Move(-3000, -3000);
    Key(view, '4');
    EXPECT_TRUE(frame->Forms().Shown(FormId::kDepthShading));

    ASSERT_EQ(Questions().size(), 4u);
    EXPECT_EQ(Questions()[0].caption, "Ship's Form");
    EXPECT_EQ(Questions()[1].caption, "Night Mode Settings");
    EXPECT_EQ(Questions()[2].caption, "Coverage Borders Settings");
    EXPECT_EQ(Questions()[3].caption, "About KVO");
    frame->Close(true);
    Pump();
}

// A port the program itself holds is the program's in the About report,
// not "in use by another program": the probe leaves it alone.
TEST_F(DialogCommands, TheAboutReportNamesThePortsTheProgramHolds) {
    CMainFrame* frame = Open();
    CTesselView* view = frame->GetActiveView();
    kvo::testing::PtyPair instrument(Dir() / "instrument");
    kvo::profile::AppProfile().WriteString("Settings\\SerialPorts", "COM5", instrument.Path());
    view->m_Ports.OpenSerialPort(false, 3, 5, 4800);
    ASSERT_EQ(view->m_Ports.OpenedComNumber(3), 5);

    std::string report;
    Answer("About KVO", kResultOk, [&](DialogForm& form) {
        report = dynamic_cast<AboutDialogForm&>(form).m_About.m_Report;
    });
    view->ShowAbout();
    EXPECT_NE(report.find("    COM5 : In Use-KVO P3\r\n"), std::string::npos) << report;
    EXPECT_TRUE(view->m_Ports.Port(3).IsOpen());
    view->m_Ports.CloseAll();
    frame->Close(true);
    Pump();
}

}  // namespace
