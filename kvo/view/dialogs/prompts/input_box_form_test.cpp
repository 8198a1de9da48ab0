// The input box's values and its extra button, without a window.
#include "kvo/view/dialogs/prompts/input_box_form.h"

#include <gtest/gtest.h>

namespace {

TEST(InputBoxForm, TheExtraButtonShowsWhenAskedForAndTellsIfItEndedTheRun) {
    InputBoxForm form;
    // The default caption is the string table's text with "..." added by the constructor;
    // SetMoreText() would replace it.
    EXPECT_EQ(form.m_MoreText, "More...");
    form.m_bMore = true;
    form.BeginRun();
    EXPECT_TRUE(form.MoreButtonShown());
    EXPECT_FALSE(form.m_bMore) << "cleared at the start of the run";
    form.PressMore();
    EXPECT_TRUE(form.m_bMore);
    form.BeginRun();  // the next run shows it again only when asked
    // PressMore() left m_bMore true, and BeginRun() takes that as a new request, so the button
    // shows without the caller setting it.
    EXPECT_TRUE(form.MoreButtonShown());
    form.BeginRun();
    // The run before cleared m_bMore and nothing set it since, so this one hides the button.
    EXPECT_FALSE(form.MoreButtonShown());
}

TEST(InputBoxForm, SettersStoreTheValuesForTheRun) {
    InputBoxForm form;
    form.SetCaption("Add new Chart Marker (Waypoint)");
    form.SetText("Wpt 3");
    form.SetCheck1(1, "Save wpt when program ends");
    form.HideEdit();
    EXPECT_EQ(form.GetText(), "Wpt 3");
    EXPECT_EQ(form.GetCheck1(), 1);
    // Never set, so it keeps its starting value of 0, unchecked.
    EXPECT_EQ(form.GetCheck2(), 0);
    EXPECT_TRUE(form.m_Check2Label.empty()) << "a box without label stays hidden";
    EXPECT_TRUE(form.m_bHideEdit);
    EXPECT_EQ(form.Name(), "Input Box");
}

}  // namespace
