#include "kvo/view/frame/main_frame.h"

#include <gtest/gtest.h>
#include <wx/app.h>

TEST(MainFrame, OpensTitledAndWithoutAMenuBar) {
    auto* frame = new CMainFrame();
    frame->Show();
    wxYield();
    EXPECT_EQ(frame->GetTitle().ToStdString(), "Tidewisp - v9.0.4");
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
    EXPECT_TRUE(frame->IsShown());
    frame->Destroy();
    wxYield();
}
