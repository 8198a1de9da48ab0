// The All Waypoints window on its form: the hidden "&Conversions" button
// opens the conversions page, and the program run's first send to the GPS
// narrows the GPS list's columns.
#include <gtest/gtest.h>
#include <wx/listctrl.h>

#include <vector>

#include "kvo/routes/waypoint_list.h"
#include "kvo/view/dialogs/routes/all_waypoints_form.h"
#include "kvo/view/dialogs/routes/dlg_waypoints_all.h"
#include "kvo/view/dialogs/routes/gps_test_link.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultCancel;

class WaypointsAllWindow : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        AllWaypointsForm::StartRunForTests();
    }
    void TearDown() override {
        AllWaypointsForm::StartRunForTests();
        GuiTest::TearDown();
    }
    static void Click(wxWindow& dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog.FindWindow(id));
        dialog.FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }
};

TEST_F(WaypointsAllWindow, HiddenConversionsOpensThePageAndTheFirstSendNarrowsTheGpsList) {
    kvo::routes::testing::GpsHub gps;
    CWaypointList list;
    AllWaypointsForm form(list);
    int conversions = 0;
    form.m_OpenConversions = [&conversions] { ++conversions; };
    CDlgWaypointsAll dialog(nullptr, form);
    Answer("All Waypoints", kResultCancel, [&](DialogForm&) {
        wxWindow* button = dialog.FindWindow(CDlgWaypointsAll::kIdConversions);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsShown());
        EXPECT_EQ(button->GetLabel().utf8_string(), "&Conversions");
        Click(dialog, CDlgWaypointsAll::kIdConversions);
        EXPECT_EQ(conversions, 1);

        // The demo's default waypoint file, sent whole.
        int row = -1;
        for (size_t i = 0; i < form.FileRows().size(); ++i)
            if (form.FileRows()[i].name == "!default.wpt") row = int(i);
        ASSERT_GE(row, 0);
        form.SelectFile(row);
        Click(dialog, CDlgWaypointsAll::kIdToGps);
        ASSERT_TRUE(form.Sending());
        auto* gpsList = dynamic_cast<wxListCtrl*>(dialog.FindWindow(CDlgWaypointsAll::kIdGpsList));
        ASSERT_NE(gpsList, nullptr);
        EXPECT_GT(gpsList->GetColumnWidth(3), 0) << "the template's widths before";
        for (int tick = 0; tick < 5; ++tick) form.OnTimer();
        std::vector<int> widths;
        for (int c = 0; c < gpsList->GetColumnCount(); ++c)
            widths.push_back(gpsList->GetColumnWidth(c));
        EXPECT_EQ(widths, (std::vector<int>{55, 74, 79, 0, 27, 0, 0}));
    });
    dialog.RunModal();
}

}  // namespace
