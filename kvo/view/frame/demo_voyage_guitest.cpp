// `make run` on the demo data: the start-up finds the data root's autoplay
// log and replays it through the Raw NMEA Data window's timer, and within
// seconds the own ship moves along the voyage into Charleston Harbor on the
// chart (two pictures a few seconds apart).
#include <gtest/gtest.h>
#include <wx/image.h>

#include <cmath>
#include <cstdlib>

#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/rawnmea/dlg_raw_nmea.h"
#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/tessel_doc.h"
#include "platform/profile/profile_store.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultOk;

// Where the demo voyage begins: the harbour entrance, 32°43'N 79°48'W.
constexpr double kStartLat = 32.7176, kStartLng = -79.8040;

class DemoVoyageTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseDemoVoyage();
        std::filesystem::create_directories(Dir() / "program");
        kvo::testing::WriteFileText(Dir() / "program" / "warning.txt", "Use at your own risk.\n");
        Answer("warning", kResultOk);
        Answer("message box", kResultOk);
    }
    void TearDown() override {
        if (m_Start.frame) m_Start.frame->Close(true);
        Pump();
        m_Start.doc.reset();
        m_Start.lock.reset();
        GuiTest::TearDown();
    }
    static int ChangedPixels(const wxImage& a, const wxImage& b) {
        if (a.GetSize() != b.GetSize()) return a.GetWidth() * a.GetHeight();
        int n = 0;
        const unsigned char *p = a.GetData(), *q = b.GetData();
        for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; i += 3)
            n += p[i] != q[i] || p[i + 1] != q[i + 1] || p[i + 2] != q[i + 2];
        return n;
    }

    void RunVoyage(int level, int pixels);

    KvoStart m_Start;
};

// What `make run` shows on the demo data: the replay started by the
// start-up, the chart brought to the ship at its first fix, the ship drawn
// on along its course, and the window's picture changing with it. At
// `level` (0: the profile's default) the ship moves at least `pixels`.
void DemoVoyageTest::RunVoyage(int level, int pixels) {
    if (level) kvo::profile::AppProfile().WriteInt("Settings", "Level", level);
    m_Start = KvoStartUp({Dir() / "program", 0});
    ASSERT_TRUE(m_Start.run) << "exit code " << m_Start.exit_code;
    CTesselView* view = m_Start.frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    auto* raw = dynamic_cast<CDlgRawNmea*>(m_Start.frame->Forms().Window(FormId::kRawNmeaData));
    ASSERT_NE(raw, nullptr);
    EXPECT_TRUE(raw->TimerRunning(kReplayTimerId));
    EXPECT_EQ(raw->ItemText(kCtlDataSource), "!autoplay.log");
    // Started by the view, the replay's buttons are as after the window's own start.
    EXPECT_FALSE(raw->Control(kCtlReplayLogFile)->IsEnabled());
    EXPECT_TRUE(raw->Control(kCtlStopReplay)->IsEnabled());

    // The ship is drawn at the harbour entrance, in the middle of the
    // view, within a few replay ticks. The replay keeps the log's pace on
    // the steady clock, so the deadlines leave a busy machine its time.
    const wxSize size = view->GetClientSize();
    int x0 = 0, y0 = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            return std::fabs(view->m_DrawnShip.lat - kStartLat) < 0.01 &&
                   std::fabs(view->m_DrawnShip.lng - kStartLng) < 0.01 &&
                   DegreeToScreen(view->m_DrawnShip.lat, view->m_DrawnShip.lng, &x0, &y0, 0) &&
                   std::abs(x0 - size.x / 2) < size.x / 4 && std::abs(y0 - size.y / 2) < size.y / 4;
        },
        30000))
        << view->m_DrawnShip.lat << " " << view->m_DrawnShip.lng << " at " << x0 << "," << y0;
    Pump(10);
    const double lat0 = view->m_DrawnShip.lat, lng0 = view->m_DrawnShip.lng;
    ASSERT_TRUE(DegreeToScreen(lat0, lng0, &x0, &y0, 0));
    const wxImage first = ScreenShot(view);

    // A few seconds on, it is drawn further along its course (north-west
    // into the harbour), and the window's picture has changed with it.
    ASSERT_TRUE(PumpUntil(
        [&] {
            int x = 0, y = 0;
            DegreeToScreen(view->m_DrawnShip.lat, view->m_DrawnShip.lng, &x, &y, 0);
            return view->m_DrawnShip.lat > lat0 + 0.0001 && view->m_DrawnShip.lng < lng0 - 0.0001 &&
                   x0 - x >= pixels;
        },
        40000))
        << view->m_DrawnShip.lat << " " << view->m_DrawnShip.lng;
    EXPECT_GT(g_NMEA.m_Sog, 5.0f) << "the voyage's own speed";
    wxImage second;
    EXPECT_TRUE(PumpUntil(
        [&] {
            second = ScreenShot(view);
            return ChangedPixels(first, second) > 20;
        },
        20000))
        << "the moved ship reaches the screen";
}

// A fresh profile: the chart opens on the stored home, far from Charleston.
TEST_F(DemoVoyageTest, OnAFreshProfileTheChartGoesToTheVoyageAndTheShipMoves) {
    RunVoyage(0, 0);
}

// At the harbour level the README names, the ship's symbol moves across the screen.
TEST_F(DemoVoyageTest, AtTheHarbourLevelTheShipMovesAcrossTheScreen) {
    RunVoyage(9, 2);
}

}  // namespace
