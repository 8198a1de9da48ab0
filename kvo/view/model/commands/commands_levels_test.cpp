// The chart level buttons show the library's level, however it changed:
// by a button, a zoom key, or the library itself.
#include <gtest/gtest.h>

#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::viewtest::ViewModelTest;

class LevelButtons : public ViewModelTest {
  protected:
    // The one checked level button; -1 for none, -2 for more than one.
    int Checked() const {
        int checked = -1;
        for (int level = 0; level <= 13; ++level)
            if (UpdateCommand(m_View, kCmdChartLevelFirst + level).checked)
                checked = checked == -1 ? level : -2;
        return checked;
    }
};

TEST_F(LevelButtons, TheCheckedButtonFollowsTheLibrarysLevel) {
    StartLibrary();
    for (int level = 0; level <= 13; ++level) {
        RunCommand(m_View, {kCmdChartLevelFirst + level});
        EXPECT_EQ(Checked(), level);
    }
    ovSetLevel(6);  // elsewhere
    EXPECT_EQ(Checked(), 6);
    m_View.OnKeyDown('I');
    EXPECT_EQ(Checked(), ovGetLevel());
    EXPECT_EQ(ovGetLevel(), 7);
}

}  // namespace
