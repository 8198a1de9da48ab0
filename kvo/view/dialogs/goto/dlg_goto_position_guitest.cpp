// The go-to window: the values pass through its controls; an OK the form's
// checks refuse keeps nothing, one they pass gives the typed values back.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "kvo/view/dialogs/goto/dlg_goto_position.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultCancel;
using kvo::view::kResultOk;

class GotoWindow : public kvo::testing::GuiTest {};

TEST_F(GotoWindow, ControlsShowThePreFillAndRefusedValuesAreNotTaken) {
    struct Case {
        const char* lat_deg;
        const char* scale;
        int result;
    } cases[] = {
        {"81", "50000", kResultCancel},  // latitude beyond 80
        {"50", "999", kResultCancel},    // scale below 1000
        {"-80", "1000", kResultOk},
    };
    for (const Case& c : cases) {
        GotoPositionForm form;
        form.PreFill(10.99999, -1.5, 50000, 5);
        Answer("Goto Absolute Position", kResultOk, [&](DialogForm& f) {
            auto& g = dynamic_cast<GotoPositionForm&>(f);
            EXPECT_EQ(g.m_LatDeg, "11");
            EXPECT_EQ(g.m_LatMin, "0");
            EXPECT_EQ(g.m_LatSec, "0");
            g.m_LatDeg = c.lat_deg;
            g.m_Scale = c.scale;
        });
        CDlgGotoPosition dialog(nullptr, form);
        EXPECT_EQ(dialog.RunModal(), c.result) << c.lat_deg << " " << c.scale;
        auto* level = dynamic_cast<wxChoice*>(dialog.FindWindow(CDlgGotoPosition::kIdLevel));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->GetCount(), 11u);
        EXPECT_EQ(level->GetString(5).utf8_string(), "LEVEL B");
        auto* ew = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CDlgGotoPosition::kIdEW));
        ASSERT_NE(ew, nullptr);
        EXPECT_EQ(ew->GetValue().utf8_string(), "W");
        if (c.result == kResultOk) {
            EXPECT_EQ(form.m_LatDeg, c.lat_deg);
            EXPECT_DOUBLE_EQ(form.Latitude(), -80.0);
            EXPECT_EQ(form.ChosenLevel(), 5);
            EXPECT_EQ(form.ChosenScale(), 1000);
        }
    }
}

}  // namespace
