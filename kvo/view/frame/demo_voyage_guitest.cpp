// `make run` on the demo data: the start-up finds the data root's autoplay
// log and replays it through the Raw NMEA Data window's timer, and within
// seconds the own ship moves along the voyage into Charleston Harbor on the
// chart (two pictures a few seconds apart).
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/targets.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/rawnmea/dlg_raw_nmea.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/panels/dlg_vp.h"
#include "kvo/view/targets/target_layer.h"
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
    // Keeps a screenshot as a PNG file in the test's folder, for a look
    // (without its handler the save would log an error the toolkit shows
    // in a window at the end).
    void KeepShot(const wxImage& shot, const std::string& name) const {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8((Dir() / name).string()), wxBITMAP_TYPE_PNG));
    }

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

// The demo voyage's close quarters situation without a sound device: the
// outbound ATLANTIC HERON passes about 100 m off. Her symbol flashes red and
// blue with the view's second tick, and the warning stands in the Messages
// panel, shown, whether or not a sound was heard.
TEST_F(DemoVoyageTest, AtTheHeronsCrossingHerSymbolFlashesAndTheWarningIsShown) {
    // The ships of a voyage replayed before are not this one's.
    g_NMEA.ClearTargets();
    m_Start = KvoStartUp({Dir() / "program", 0});
    ASSERT_TRUE(m_Start.run) << "exit code " << m_Start.exit_code;
    CTesselView* view = m_Start.frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    auto* raw = dynamic_cast<CDlgRawNmea*>(m_Start.frame->Forms().Window(FormId::kRawNmeaData));
    ASSERT_NE(raw, nullptr);
    // The replay and the view's ticks are run here, the replay at its top speed.
    raw->KillTimer(kReplayTimerId);
    for (int id : ChartViewModel::kTimerIds) view->KillTimer(id);
    g_NMEA.m_ReplaySpeed = 10;
    CDlgVP* messages = view->PanelWindow(kMessagesPanel);
    ASSERT_NE(messages, nullptr);
    messages->Hide();
    const auto heron = [] { return g_Radar.FindTargetByMmsi(636092418); };
    // Ticked one by one until she is a few hundred metres off and still
    // closing (the replay's pace may feed many lines a tick).
    double metres = 1e9;
    for (int tick = 0; tick < 20000 && g_NMEA.m_ReplayProgress.timer_running; ++tick) {
        g_NMEA.OnTimer(kReplayTimerId);
        view->OnTimer(100);
        view->OnTimer(1000);
        Pump(1);
        if (!heron()) continue;
        double bearing = 0.0;
        CUtils::DistanceBearing(g_NMEA.m_Lat, g_NMEA.m_Lng, heron()->m_Lat, heron()->m_Lon, &metres,
                                &bearing);
        metres *= 1852.0;
        if (metres < 600.0 && heron()->m_Tcpa > 0) break;
    }
    ASSERT_LT(metres, 600.0) << "the crossing reached";
    CTargets* ship = heron();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->m_Warned, 1) << "graded dangerous";

    // Both flash phases, each on the screen: the symbol's fill red, then
    // blue (or the other way round), and the pixels about it changing.
    std::map<uint32_t, wxImage> shots;
    kvo::raster::Point at;
    for (int phase = 0; phase < 2; ++phase) {
        view->OnTimer(1000);
        view->Update();
        Pump(5);
        ASSERT_EQ(ship->m_Drawn, 1);
        at = ship->m_DrawnPicture->origin;
        uint32_t fill = 0;
        for (const auto& op : ship->m_DrawnPicture->figure)
            if (op.kind == kvo::targetdraw::FigureOp::kPolygon) fill = op.brush.colour;
        shots[fill] = ScreenShot(view);
        KeepShot(shots[fill],
                 "heron_flash_" + std::to_string(view->Targets().m_FlashPhase) + ".png");
    }
    ASSERT_EQ(shots.count(kvo::targetdraw::kRed), 1u);
    ASSERT_EQ(shots.count(kvo::targetdraw::kBlue), 1u);
    const wxImage& red = shots[kvo::targetdraw::kRed];
    const wxImage& blue = shots[kvo::targetdraw::kBlue];
    int flashing = 0;
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx) {
            const int x = at.x + dx, y = at.y + dy;
            if (x < 0 || y < 0 || x >= red.GetWidth() || y >= red.GetHeight()) continue;
            flashing +=
                red.GetRed(x, y) != blue.GetRed(x, y) || red.GetBlue(x, y) != blue.GetBlue(x, y);
        }
    EXPECT_GT(flashing, 10) << "at " << at.x << "," << at.y;

    // The warning, in the shown Messages panel.
    EXPECT_TRUE(messages->IsShown());
    const std::string text = messages->TextArea()->GetValue().utf8_string();
    // The replay follows the log's pace: on a busy machine her first danger
    // pass may come before her static report names her.
    const bool named = text.find("Danger target: ATLANTIC HERON") != std::string::npos;
    const bool unnamed = text.find("Danger target: {not received}") != std::string::npos;
    EXPECT_TRUE(named || unnamed) << text;
    KeepShot(ScreenShot(messages), "heron_warning.png");
}

}  // namespace
