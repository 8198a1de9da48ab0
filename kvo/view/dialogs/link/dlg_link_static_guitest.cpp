// The link control on a window: its tool tip, its colours by state and its
// click, which opens the target through the shell.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/tooltip.h>

#include "kvo/view/dialogs/link/dlg_link_static.h"
#include "platform/shell/shell_open.h"
#include "testing/gui_fixture.h"

namespace {

class LinkWindow : public kvo::testing::GuiTest {};

TEST_F(LinkWindow, ALongTargetGetsA200CharacterToolTipAndAClickOpensIt) {
    // Takes the desktop's place, so the click only records a request. It is a local object, hence
    // the reset to nullptr before the test ends.
    kvo::shell::RecordingOpener opener;
    kvo::shell::SetOpener(&opener);
    wxDialog parent(nullptr, wxID_ANY, "links");
    // The address part has 29 characters, and 29 + 221 = 250, so the tool tip must drop the last
    // 50.
    const std::string target = "https://www.tidewisp.example/" + std::string(221, 'x');
    ASSERT_EQ(target.size(), 250u);
    auto* link = new CLinkStatic(&parent, 1149, "Tidewisp", target);
    ASSERT_NE(link->GetToolTip(), nullptr);
    EXPECT_EQ(link->GetToolTipText().utf8_string(), target.substr(0, 200));
    EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 238));

    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    enter.SetEventObject(link);
    link->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(link->GetForegroundColour(), wxColour(255, 0, 0));
    EXPECT_TRUE(link->GetFont().GetUnderlined());

    wxMouseEvent click(wxEVT_LEFT_UP);
    click.SetEventObject(link);
    // No leave event comes first: the hot flag is still set, and opening has to clear it, or the
    // hot colour would hide the visited one.
    link->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(opener.requests.size(), 1u);
    EXPECT_EQ(opener.requests[0].path, target);
    EXPECT_EQ(link->GetForegroundColour(), wxColour(85, 26, 139)) << "visited";
    EXPECT_FALSE(link->GetFont().GetUnderlined());
    kvo::shell::SetOpener(nullptr);
}

}  // namespace
