// The keyboard map on the real frame: keys typed through the X server
// (XTest, as a keyboard types them) reach the chart view unless the
// frame's accelerator table takes them first.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>

#include "chartlib/ovlib.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/goto/goto_position_form.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/tessel_doc.h"
#include "testing/gui_fixture.h"

namespace {

class KeyboardMap : public kvo::testing::GuiTest {
  protected:
    CMainFrame* Open() {
        m_Doc.OnNewDocument();
        auto* frame = new CMainFrame(&m_Doc);
        EXPECT_TRUE(frame->GetActiveView()->OnInitialUpdate(DataRoot().string() + "/"));
        frame->Show();
        frame->Raise();
        Pump();
        return frame;
    }
    // The pointer over the view gives it the keyboard, as a move over the
    // chart does for the sailor.
    void FocusView(CTesselView* view) {
        const wxRect r = view->GetScreenRect();
        m_Sim.MouseMove(r.GetLeft() + r.width / 2, r.GetTop() + r.height / 2);
        view->SetFocus();
        Pump(10);
    }
    wxUIActionSimulator m_Sim;
    CTesselDoc m_Doc;
};

TEST_F(KeyboardMap, CtrlCNeverReachesTheViewAndCAloneShowsTheCursorForm) {
    CMainFrame* frame = Open();
    CTesselView* view = frame->GetActiveView();
    FocusView(view);
    ASSERT_FALSE(view->FormShown(FormId::kCursor));
    m_Sim.Char('c', wxMOD_CONTROL);
    Pump(20);
    EXPECT_FALSE(view->FormShown(FormId::kCursor)) << "the accelerator takes Ctrl+C";
    m_Sim.Char('c');
    EXPECT_TRUE(PumpUntil([&] { return view->FormShown(FormId::kCursor); }));
    frame->Close(true);
    Pump();
}

TEST_F(KeyboardMap, AltSpaceOpensGotoOnTheChartCentreAndF1TheShortcutsCard) {
    CMainFrame* frame = Open();
    CTesselView* view = frame->GetActiveView();
    int level = -2;
    Answer("Goto Absolute Position", kvo::view::kResultCancel,
           [&](DialogForm& form) { level = dynamic_cast<GotoPositionForm&>(form).m_Level; });
    Answer("kVo - Keyboard and Mouse shortcuts", kvo::view::kResultOk);
    FocusView(view);
    m_Sim.Char(' ', wxMOD_ALT);
    EXPECT_TRUE(PumpUntil([&] { return Asked("Goto Absolute Position"); }));
    EXPECT_EQ(level, ovGetLevel() <= 10 ? ovGetLevel() : -1);
    m_Sim.Char(WXK_F1);
    EXPECT_TRUE(PumpUntil([&] { return Asked("Keyboard and Mouse shortcuts"); }));
    frame->Close(true);
    Pump();
}

}  // namespace
