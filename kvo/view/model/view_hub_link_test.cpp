// What the hub reaches of the chart view through its link: here, the
// dampening form that the Raw NMEA Data window's button shows.

#include "kvo/view/model/view_hub_link.h"

#include <gtest/gtest.h>

#include "kvo/view/model/view_test_support.h"

namespace {

TEST(ChartViewHubLinkTest, TheDampeningFormIsShownAndStaysShown) {
    kvo::viewtest::RecordingViewWindow window;
    window.with_forms = true;
    ChartViewModel view;
    view.SetWindow(&window);
    ChartViewHubLink link(view);
    link.ShowDampeningForm();
    EXPECT_TRUE(window.FormShown(FormId::kDampening));
    link.ShowDampeningForm();
    EXPECT_TRUE(window.FormShown(FormId::kDampening)) << "a shown form is not toggled off";
}

}  // namespace
