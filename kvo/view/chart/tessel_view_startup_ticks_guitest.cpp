// The chart view's timers start before the start-up's last questions are
// answered, and so before its last steps (the last track, the weather
// components) have run; the chart library runs from before the window is
// shown: ticks that come while a question waits must leave the start-up to
// finish as it would have.
#include <gtest/gtest.h>

#include <filesystem>

#include "chartlib/ovlib.h"
#include "chartlib/world_chart.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/hub/hub.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/frame/wx_user_prompt.h"
#include "kvo/view/model/tessel_doc.h"
#include "platform/profile/profile_store.h"
#include "testing/gui_fixture.h"

namespace {

class StartUpTicks : public kvo::testing::GuiTest {
  protected:
    void TearDown() override {
        if (m_Frame) {
            m_Frame->Close(true);
            Pump();
        }
        GuiTest::TearDown();
    }
    CTesselDoc m_Doc;
    CMainFrame* m_Frame = nullptr;
};

// Without the world background chart the start-up warns; the warning is
// answered only after every tick but the minute's has run.
TEST_F(StartUpTicks, TicksBeforeTheChartRunsDoNoHarm) {
    UseDemoVoyage();
    std::filesystem::remove(DataRoot() / "DemoCharts" / kvo::chartlib::kWorldChartFile);
    kvo::profile::AppProfile().WriteInt("Settings", "AutoCentre", 1);
    // The start-up's questions go through the windows, as the program's do.
    SetUserPrompt(&AppUserPrompt());
    bool asked = false, open_while_asked = false;
    std::string title_asked, title_answered;
    kvo::view::SetModalAnswerer([&](kvo::view::ModalQuestion&) {
        if (!asked) {
            asked = true;
            CTesselView* view = m_Frame ? m_Frame->GetActiveView() : nullptr;
            open_while_asked = view && view->ChartLibraryOpen();
            title_asked = m_Frame->GetTitle().utf8_string();
            // Every tick but the minute's comes while the question waits: run
            // here, not waited for (a busy machine may bring them late).
            if (view)
                for (int id : ChartViewModel::kTimerIds)
                    if (id != 60000) view->OnTimer(id);
            Pump();
            title_answered = m_Frame->GetTitle().utf8_string();
        }
        return kvo::view::ModalAnswer{kvo::view::kResultOk, false};
    });
    ASSERT_TRUE(kvo::testing::StartMainFrame(m_Doc, DataRoot(), m_Frame, {1000, 700}));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(open_while_asked) << "the chart runs before the start-up's questions";
    // The two-second tick's title shows that the ticks came meanwhile.
    EXPECT_NE(title_answered, title_asked);
    CTesselView& view = *m_Frame->GetActiveView();
    // The chart ends up on the ship, as a start-up without the wait does.
    int north = 0, east = 0, ship_north = 0, ship_east = 0;
    EXPECT_TRUE(PumpUntil(
        [&] {
            ovGetHome(&north, &east);
            ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &ship_north, &ship_east);
            return std::abs(north - ship_north) < 50 && std::abs(east - ship_east) < 50;
        },
        // The replay's first fix and the one-second tick, on a machine
        // however busy.
        30000))
        << north << "," << east << " ship " << ship_north << "," << ship_east;
    EXPECT_TRUE(PumpUntil([&] { return view.PictureDC() != nullptr; }));
}

}  // namespace
