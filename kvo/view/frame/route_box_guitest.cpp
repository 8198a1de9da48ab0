// The routing bar's route box on the running main frame, used as a sailor
// uses it: it lists the loaded routes below "Select a route for editing...",
// a choice there selects a route for editing (the first line none), and
// routes dropped on the chart and deleted in the route dialog come and go
// in it under their own names.
#include <gtest/gtest.h>
#include <wx/choice.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kvo/routes/route.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/chart/tessel_view_drop.h"
#include "kvo/view/dialogs/routes/dlg_route.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/model/commands/command_ids.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultYes;

class RouteBoxTest : public kvo::testing::ChartFrameGuiTest {
  protected:
    wxChoice& Box() { return *m_Frame->RouteCombo(); }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (unsigned i = 0; i < Box().GetCount(); ++i)
            lines.push_back(Box().GetString(i).utf8_string());
        return lines;
    }
    // A line picked in the box, as the toolkit reports the pick.
    void Choose(int line) {
        Box().SetSelection(line);
        wxCommandEvent chosen(wxEVT_CHOICE, Box().GetId());
        chosen.SetInt(line);
        chosen.SetEventObject(&Box());
        Box().GetEventHandler()->ProcessEvent(chosen);
        Pump();
    }
    // Route files dropped on the chart.
    void Drop(const std::vector<std::string>& names) {
        Answer("message box", kvo::view::kResultOk);
        ChartDropTarget target(View());
        wxArrayString files;
        for (const auto& name : names)
            files.Add(wxString::FromUTF8((DataRoot() / "Routes" / name).string()));
        EXPECT_TRUE(target.TakeFiles(files));
        Pump();
    }
    // The selected route's dialog closed with Delete, and the question
    // after it answered Yes.
    void DeleteSelected() {
        Answer("Route", CDlgRoute::kIdDelete);
        Answer("message box", kResultYes);
        View().OnCommand(kCmdRouteDetails, CommandSource::kToolBar);
        Pump();
    }
    CRoute* Route(size_t i) { return View().m_Routes.Routes()[i].get(); }
};

TEST_F(RouteBoxTest, AChoiceSelectsTheRouteAndTheFirstLineNone) {
    const std::string demo = "Charleston Harbour Exit";
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Select a route for editing...", demo}));
    EXPECT_EQ(Box().GetSelection(), 0);
    Choose(1);
    EXPECT_EQ(View().m_Routes.GetSelectedRoute(), Route(0));
    EXPECT_EQ(Box().GetStringSelection().utf8_string(), demo);
    Choose(0);
    EXPECT_EQ(View().m_Routes.GetSelectedRoute(), nullptr);
    EXPECT_EQ(Box().GetSelection(), 0);
}

// A dropped route file adds its route's line under the name the file gives
// it (the same name twice is told apart); a deletion takes that route's
// line and no other, and the box shows the first line again.
TEST_F(RouteBoxTest, DroppedAndDeletedRoutesComeAndGoInTheBox) {
    namespace fs = std::filesystem;
    const fs::path routes = DataRoot() / "Routes";
    fs::copy_file(routes / "!autoplay.rte", routes / "Again.rte");
    fs::copy_file(routes / "!autoplay.rte", routes / "Third.rte");
    Drop({"Again.rte", "Third.rte"});
    ASSERT_EQ(View().m_Routes.GetCount(), 3);
    auto names = [this] {
        std::vector<std::string> lines{"Select a route for editing..."};
        for (const auto& r : View().m_Routes.Routes()) lines.push_back(r->m_Name);
        return lines;
    };
    EXPECT_EQ(Lines(), names());

    // The second of the three, picked in the box and deleted.
    Choose(2);
    CRoute* second = Route(1);
    ASSERT_EQ(View().m_Routes.GetSelectedRoute(), second);
    EXPECT_EQ(Box().GetSelection(), 2);
    DeleteSelected();
    ASSERT_EQ(View().m_Routes.GetCount(), 2);
    EXPECT_EQ(Lines(), names()) << "the deleted route's line went";
    EXPECT_EQ(Box().GetSelection(), 0);
    EXPECT_EQ(View().m_Routes.GetSelectedRoute(), nullptr);
    // Every line left is a route still loaded.
    Choose(1);
    EXPECT_EQ(View().m_Routes.GetSelectedRoute(), Route(0));
    Choose(2);
    EXPECT_EQ(View().m_Routes.GetSelectedRoute(), Route(1));
    EXPECT_EQ(Box().GetSelection(), 2) << "the box shows the route selected";
}

}  // namespace
