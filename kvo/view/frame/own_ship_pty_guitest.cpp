// The main road end to end: KVO running, a pseudo-terminal standing in for
// the GPS on port 1, and the sentences written into it moving the own ship
// across the view's picture with its course vector; then the receiver
// unplugged and plugged in again.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_state_test_support.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/targets/targets.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/rawnmea/dlg_raw_nmea.h"
#include "kvo/view/dialogs/rawnmea/raw_nmea_pages.h"
#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/panels/dlg_vp.h"
#include "kvo/view/panels/view_panel.h"
#include "platform/profile/profile_store.h"
#include "platform/raster/dc.h"
#include "platform/uiqueue/ui_queue.h"
#include "testing/gui_fixture.h"
#include "testing/pty_pair.h"

namespace {

using kvo::raster::Rgb;
using kvo::view::kResultOk;

std::string WithChecksum(const std::string& body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
    return "$" + body + tail;
}

// "ddmm.mmmmm,N" and "dddmm.mmmmm,E" of a position.
std::string Angle(double degrees, int width, char plus, char minus) {
    const double a = std::fabs(degrees);
    const int whole = static_cast<int>(a);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%08.5f,%c", width, whole, (a - whole) * 60.0,
                  degrees < 0 ? minus : plus);
    return text;
}

// A GPS and a gyro reporting the ship at `lat`, `lon`: RMC, GGA, VTG, HDT.
std::string Fix(double lat, double lon, double cog, double sog, double heading) {
    const std::string la = Angle(lat, 2, 'N', 'S'), lo = Angle(lon, 3, 'E', 'W');
    char rmc[160], gga[160], vtg[96], hdt[48];
    std::snprintf(rmc, sizeof rmc, "GPRMC,120000.00,A,%s,%s,%.1f,%.1f,050324,,,A", la.c_str(),
                  lo.c_str(), sog, cog);
    std::snprintf(gga, sizeof gga, "GPGGA,120000.00,%s,%s,1,08,0.9,5.0,M,47.0,M,,", la.c_str(),
                  lo.c_str());
    std::snprintf(vtg, sizeof vtg, "GPVTG,%.1f,T,,M,%.1f,N,%.1f,K,A", cog, sog, sog * 1.852);
    std::snprintf(hdt, sizeof hdt, "HEHDT,%.1f,T", heading);
    return WithChecksum(rmc) + WithChecksum(gga) + WithChecksum(vtg) + WithChecksum(hdt);
}

// The view's picture: each paint copies the part the window asks for, pixel
// for pixel; the test reads it for the shape and checks the window after.
bool Differs(const kvo::raster::Raster& a, const kvo::raster::Raster& b, int x, int y) {
    return a.Pixel(x, y) != b.Pixel(x, y);
}

class OwnShipPtyTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A live receiver, not the demo voyage: the start-up replays a data
        // root's autoplay log and keeps port 1 closed for it.
        std::filesystem::remove(DataRoot() / "LogFiles" / "!autoplay.log");
        std::filesystem::create_directories(Dir() / "program");
        kvo::testing::WriteFileText(Dir() / "program" / "warning.txt", "Use at your own risk.\n");
        Answer("warning", kResultOk);
        Answer("message box", kResultOk);
        m_Gps = std::make_unique<kvo::testing::PtyPair>(Dir() / "gps");
        kvo::profile::ProfileStore& p = kvo::profile::AppProfile();
        p.WriteInt("", "COMM Port", 1);
        p.WriteInt("", "COMM Baud", 4800);
        p.WriteString("Settings\\SerialPorts", "COM1", m_Gps->Path());
        // Nothing may move the chart under the test's feet.
        p.WriteInt("Settings", "AutoCentre", 0);
    }
    void TearDown() override {
        if (m_Start.frame) m_Start.frame->Close(true);
        Pump();
        m_Start.doc.reset();
        m_Start.lock.reset();
        GuiTest::TearDown();
    }
    // The toolkit's events and what the ports' threads posted, until `done`.
    static bool PumpWithPortsUntil(const std::function<bool()>& done, int limit_ms = 30000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
        while (std::chrono::steady_clock::now() < end) {
            wxYield();
            kvo::uiqueue::DrainUiQueue();
            if (done()) return true;
            wxMilliSleep(5);
        }
        return false;
    }
    // `stop_timers`: the view's real timers stop at once, for a test that
    // reads what a tick rewrites (the 4800 ms keep-alive's port button).
    CTesselView* StartKvo(bool stop_timers = false) {
        m_Start = KvoStartUp({Dir() / "program", 0});
        if (!m_Start.run || !m_Start.frame) return nullptr;
        CTesselView* view = m_Start.frame->GetActiveView();
        if (view && stop_timers) StopViewTimers(*view);
        PumpWithPortsUntil([view] { return view && view->m_Ports.Port(1).IsOpen(); });
        return view;
    }

    std::unique_ptr<kvo::testing::PtyPair> m_Gps;
    KvoStart m_Start;
};

TEST_F(OwnShipPtyTest, SentencesOnPortOneMoveTheOwnShipWithItsCourseVector) {
    CTesselView* view = StartKvo();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_Ports.Port(1).IsOpen()) << "port 1 opens from the stored settings";
    EXPECT_TRUE(view->TimerRunning(1000));
    EXPECT_TRUE(view->TimerRunning(4800));
    Pump();
    const kvo::raster::Raster before = view->PictureDC()->Target();

    // A position up and to the right of the chart centre.
    const wxSize size = view->GetClientSize();
    const int want_x = size.x / 2 + 120, want_y = size.y / 2 - 70;
    double lat = 0, lon = 0;
    ScreenToDegree(want_x, want_y, &lat, &lon, 0);
    const double cog = 60, sog = 6.0;
    ASSERT_TRUE(m_Gps->Send(Fix(lat, lon, cog, sog, 70)));
    ASSERT_TRUE(PumpWithPortsUntil([&] {
        return std::fabs(view->m_DrawnShip.lat - lat) < 1e-5 &&
               std::fabs(view->m_DrawnShip.lng - lon) < 1e-5;
    })) << "the next 1000 ms tick draws the ship where the GPS says";
    EXPECT_NEAR(g_NMEA.m_Cog, cog, 0.01);
    Pump(10);
    const kvo::raster::Raster& after = view->PictureDC()->Target();

    // The symbol: the changed pixels around the fed position centre on it.
    int x = 0, y = 0;
    ASSERT_TRUE(DegreeToScreen(lat, lon, &x, &y, 0));
    EXPECT_NEAR(x, want_x, 2);
    EXPECT_NEAR(y, want_y, 2);
    long sx = 0, sy = 0, n = 0;
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            if (Differs(before, after, x + dx, y + dy)) {
                sx += x + dx;
                sy += y + dy;
                ++n;
            }
    ASSERT_GT(n, 100) << "the ship's dot is drawn at the fed position";
    EXPECT_NEAR(static_cast<double>(sx) / n, x, 3);
    EXPECT_NEAR(static_cast<double>(sy) / n, y, 3);

    // The course vector leaves the ship along the course over ground (60
    // degrees: right and up the screen), beyond the hull.
    const double a = (90 - cog) * M_PI / 180;
    bool vector_found = false;
    for (int along = 30; along <= 38 && !vector_found; ++along) {
        const int vx = x + static_cast<int>(std::cos(a) * along);
        const int vy = y - static_cast<int>(std::sin(a) * along);
        for (int d = -1; d <= 1 && !vector_found; ++d)
            vector_found = Differs(before, after, vx + d, vy) || Differs(before, after, vx, vy + d);
    }
    EXPECT_TRUE(vector_found);
    // The window shows the picture: the ship's pixel on the screen is the
    // picture's (a busy machine may take a moment to paint it).
    const uint32_t ship_pixel = after.Pixel(x, y);
    EXPECT_TRUE(PumpUntil(
        [&] {
            const wxImage screen = ScreenShot(view);
            return Rgb(screen.GetRed(x, y), screen.GetGreen(x, y), screen.GetBlue(x, y)) ==
                   ship_pixel;
        },
        30000))
        << "the window shows the moved ship";
    // Nothing is drawn on the far side of the ship, against the course.
    const int bx = x - static_cast<int>(std::cos(a) * 34);
    const int by = y + static_cast<int>(std::sin(a) * 34);
    EXPECT_FALSE(Differs(before, after, bx, by));
}

// Unplugged: the next 4800 ms tick closes the port; plugged in again at
// the same place, it is re-opened and the data flow again.
TEST_F(OwnShipPtyTest, AnUnpluggedReceiverIsPickedUpAgain) {
    CTesselView* view = StartKvo();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_Ports.Port(1).IsOpen());
    m_Gps->Unplug();
    ASSERT_TRUE(PumpWithPortsUntil([&] { return !view->m_Ports.Port(1).IsOpen(); }));
    EXPECT_EQ(m_Start.frame->GetPaneText(CMainFrame::kPanePorts), "NoCOM");
    m_Gps = std::make_unique<kvo::testing::PtyPair>(Dir() / "gps");
    ASSERT_TRUE(PumpWithPortsUntil([&] { return view->m_Ports.Port(1).IsOpen(); }));
    EXPECT_EQ(m_Start.frame->GetPaneText(CMainFrame::kPanePorts), "COM1");
    // A receiver sends its fix every second: the first lines may reach the
    // device before the port's reader is back on it.
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    EXPECT_TRUE(PumpWithPortsUntil([&] {
        if (std::chrono::steady_clock::now() - last >= std::chrono::seconds(1)) {
            last = std::chrono::steady_clock::now();
            m_Gps->Send(Fix(12.5, -61.25, 90, 4, 90));
        }
        return std::fabs(g_NMEA.m_Lat - 12.5) < 1e-6;
    }));
}

// A receiver found by the automatic search ("COMM Port" 0): unplugged, the
// Messages panel says the port is lost; plugged in again, the keep-alive
// tick finds it again. Closed by hand, it stays closed through an unplug
// and a replug.
TEST_F(OwnShipPtyTest, AReceiverOnSearchIsSaidLostAndFoundAgainButNotIfClosedByHand) {
    kvo::profile::ProfileStore& p = kvo::profile::AppProfile();
    p.WriteInt("", "COMM Port", 0);
    // Only the receiver answers the search.
    for (int com = 2; com <= 16; ++com)
        p.WriteString("Settings\\SerialPorts", "COM" + std::to_string(com), "");
    CTesselView* view = StartKvo(true);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_Ports.Port(1).IsOpen()) << "found by the search";
    const ViewPanelForm& messages = view->m_DataPanels->panels[kMessagesPanel];
    auto said = [&](const std::string& part) {
        int n = 0;
        for (const TextRun& r : messages.Runs()) n += r.text.find(part) != std::string::npos;
        return n;
    };
    // The keep-alive tick, as the view's 4800 ms timer runs it.
    auto tick_until = [&](const std::function<bool()>& done) {
        return PumpWithPortsUntil([&] {
            view->OnTimer(4800);
            return done();
        });
    };
    m_Gps->Unplug();
    ASSERT_TRUE(tick_until([&] { return !view->m_Ports.Port(1).IsOpen(); }));
    EXPECT_EQ(said("Port 1 lost: COM1 no longer answers."), 1);
    m_Gps = std::make_unique<kvo::testing::PtyPair>(Dir() / "gps");
    ASSERT_TRUE(tick_until([&] { return view->m_Ports.Port(1).IsOpen(); }));
    EXPECT_EQ(said("Port 1 re-opened..."), 1);
    EXPECT_EQ(view->m_Ports.OpenedComNumber(1), 1);

    // Closed with its button in the Raw NMEA Data window.
    auto* raw = dynamic_cast<CDlgRawNmea*>(m_Start.frame->Forms().Window(FormId::kRawNmeaData));
    ASSERT_NE(raw, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, PortButtonId(1));
    click.SetEventObject(raw->Control(PortButtonId(1)));
    raw->Control(PortButtonId(1))->ProcessWindowEvent(click);
    ASSERT_FALSE(view->m_Ports.Port(1).IsOpen());
    m_Gps->Unplug();
    view->OnTimer(4800);
    m_Gps = std::make_unique<kvo::testing::PtyPair>(Dir() / "gps");
    for (int i = 0; i < 3; ++i) view->OnTimer(4800);
    EXPECT_FALSE(view->m_Ports.Port(1).IsOpen()) << "closed by hand stays closed";
    EXPECT_EQ(said("Port 1 re-opened..."), 1);
}

// The port map written by hand as the README shows it: KVO opens the
// device it names as COM1, and the fixes written into it move the ship.
TEST_F(OwnShipPtyTest, APortMapWrittenAsTheReadmeShowsItOpensItsDevice) {
    const std::string readme = kvo::testing::ReadFileText(kvo::testing::SourceDir() / "README.md");
    const size_t to = readme.find("SerialPorts]`");
    ASSERT_NE(to, std::string::npos);
    const size_t from = readme.rfind("`[", to);
    ASSERT_NE(from, std::string::npos);
    const std::string header = readme.substr(from + 1, readme.find('`', from + 1) - from - 1);
    kvo::profile::ProfileStore& p = kvo::profile::AppProfile();
    ASSERT_TRUE(p.DeleteSection("Settings\\SerialPorts"));
    kvo::testing::WriteFileText(p.path(),
                                p.Serialise() + header + "\nCOM1=" + m_Gps->Path() + "\n");
    ASSERT_TRUE(p.Reload());
    ASSERT_EQ(p.GetString("Settings\\SerialPorts", "COM1", ""), m_Gps->Path()) << header;

    CTesselView* view = StartKvo();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_Ports.Port(1).IsOpen());
    ASSERT_TRUE(m_Gps->Send(Fix(12.625, -61.375, 90, 4, 90)));
    EXPECT_TRUE(PumpWithPortsUntil([] { return std::fabs(g_NMEA.m_Lat - 12.625) < 1e-6; }, 3000));
}

// A live run: the first fix, off the view, brings the chart to the ship
// once; a later fix off the view leaves the chart where the user has it.
TEST_F(OwnShipPtyTest, TheFirstFixOffTheViewBringsTheChartToTheShipOnce) {
    CTesselView* view = StartKvo();
    ASSERT_NE(view, nullptr);
    for (int id : ChartViewModel::kTimerIds) view->KillTimer(id);
    const wxSize size = view->GetClientSize();
    const auto onView = [&](double lat, double lon) {
        int x = 0, y = 0;
        return DegreeToScreen(lat, lon, &x, &y, 0) && x >= 0 && x < size.x && y >= 0 && y < size.y;
    };
    double lat = 0, lon = 0;
    ScreenToDegree(size.x * 3, size.y / 2, &lat, &lon, 0);
    ASSERT_FALSE(onView(lat, lon));
    ASSERT_TRUE(m_Gps->Send(Fix(lat, lon, 90, 4, 90)));
    ASSERT_TRUE(PumpWithPortsUntil([&] { return std::fabs(g_NMEA.m_Lng - lon) < 1e-5; }, 3000));
    view->OnTimer(1000);
    EXPECT_TRUE(onView(lat, lon)) << "the chart went to the ship";

    ScreenToDegree(-size.x * 2, size.y / 2, &lat, &lon, 0);
    ASSERT_TRUE(m_Gps->Send(Fix(lat, lon, 90, 4, 90)));
    ASSERT_TRUE(PumpWithPortsUntil([&] { return std::fabs(g_NMEA.m_Lng - lon) < 1e-5; }, 3000));
    view->OnTimer(1000);
    EXPECT_FALSE(onView(lat, lon)) << "only the first fix moves the chart";
}

// The own transponder beside the GPS, its MMSI not stored: its reports come
// as VDO (a class B position report 2 m off the fix, as gpsdecode reads it)
// and are the own ship's, never a target 2 m away graded as a collision.
TEST_F(OwnShipPtyTest, TheOwnTransponderIsNeverATarget) {
    g_NavTools.ShipStaticData.MMSI = 0;
    CTesselView* view = StartKvo();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_Ports.Port(1).IsOpen());
    const std::string vdo = "!AIVDO,1,1,,A,B3P7okh0:>qqr`1jL>hp@e65iP06,0*50\r\n";
    const long decoded = g_NMEA.m_nAisReceived;
    for (int report = 0; report < 3; ++report)
        ASSERT_TRUE(m_Gps->Send(Fix(12.5, -61.25, 90, 4, 90) + vdo));
    ASSERT_TRUE(PumpWithPortsUntil([&] { return g_NMEA.m_nAisReceived >= decoded + 3; }, 5000));
    view->OnTimer(1000);
    EXPECT_TRUE(g_NMEA.m_TargetList.empty()) << g_NMEA.m_TargetList.front()->m_Mmsi;
    EXPECT_NEAR(g_NMEA.m_Lat, 12.5, 0.0001);
    EXPECT_NEAR(g_NMEA.m_Lng, -61.25, 0.0001);
}

// The hub's steady clock, moved on by the test: the fix watchdog's 4 s
// pass without a wait.
int64_t g_ClockAhead = 0;
int64_t ClockAhead() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() +
           g_ClockAhead;
}

// The receiver stops: at the watchdog's next pass (4510 ms) the title, the
// ship's data panel and the label box say the fix is lost beside the last
// values, which stay; the next fix takes the words away again.
TEST_F(OwnShipPtyTest, AReceiverThatStopsShowsTheFixLost) {
    kvo::profile::AppProfile().WriteInt("Settings\\Windows", "VP_SHIP", 1);
    CTesselView* view = StartKvo();
    ASSERT_NE(view, nullptr);
    for (int id : ChartViewModel::kTimerIds) view->KillTimer(id);
    auto* raw = dynamic_cast<CDlgRawNmea*>(m_Start.frame->Forms().Window(FormId::kRawNmeaData));
    ASSERT_NE(raw, nullptr);
    raw->KillTimer(kServiceTimerId);
    // The hub and the label style are the program's: put back at the end.
    hubtest::ScopedHubState hubState;
    const int savedLabel = g_NavTools.Label;
    const auto savedClock = g_NMEA.m_pClockMs;
    g_ClockAhead = 0;
    g_NMEA.m_pClockMs = &ClockAhead;
    g_NavTools.Label = 2;
    CDlgVP* ship = view->PanelWindow(kShipPanel);
    ASSERT_NE(ship, nullptr);
    const auto title = [&] { return m_Start.frame->GetTitle().utf8_string(); };
    const auto shipText = [&] { return ship->TextArea()->GetValue().utf8_string(); };
    const auto tick = [&] {
        g_NMEA.OnTimer(kServiceTimerId);
        view->OnTimer(1999);
        view->OnTimer(1000);
        view->FullRedraw();
        view->Update();
        Pump(2);
    };

    ASSERT_TRUE(m_Gps->Send(Fix(12.5, -61.25, 28, 5.2, 28)));
    // A test before may have left a valid fix: this one's speed says it came.
    ASSERT_TRUE(PumpWithPortsUntil(
        [] { return g_NMEA.m_bFixValid == 1 && std::abs(g_NMEA.m_Sog - 5.2f) < 0.01f; }, 5000));
    tick();
    EXPECT_NE(title().find("5.2"), std::string::npos) << title();
    EXPECT_EQ(title().find("GPS Invalid"), std::string::npos) << title();
    EXPECT_EQ(shipText().find("GPS Invalid"), std::string::npos) << shipText();
    const int liveHeight = g_NavTools.FixBoxRect.bottom - g_NavTools.FixBoxRect.top;
    EXPECT_GT(liveHeight, 0);

    g_ClockAhead = 4600;  // nothing since the fix
    tick();
    EXPECT_EQ(g_NMEA.m_bFixValid, 0);
    EXPECT_NE(title().find("GPS Invalid"), std::string::npos) << title();
    EXPECT_NE(title().find("5.2"), std::string::npos) << "the last speed beside it: " << title();
    EXPECT_NE(shipText().find("GPS Invalid"), std::string::npos) << shipText();
    EXPECT_NE(shipText().find("5.2"), std::string::npos) << shipText();
    EXPECT_GT(g_NavTools.FixBoxRect.bottom - g_NavTools.FixBoxRect.top, liveHeight)
        << "the label box says so in a line of its own";

    ASSERT_TRUE(m_Gps->Send(Fix(12.5, -61.25, 28, 5.2, 28)));
    ASSERT_TRUE(PumpWithPortsUntil([] { return g_NMEA.m_bFixValid == 1; }, 5000));
    tick();
    EXPECT_EQ(title().find("GPS Invalid"), std::string::npos) << title();
    EXPECT_EQ(g_NavTools.FixBoxRect.bottom - g_NavTools.FixBoxRect.top, liveHeight);
    g_NMEA.m_pClockMs = savedClock;
    g_ClockAhead = 0;
    g_NavTools.Label = savedLabel;
}

// The Raw NMEA Data window made at start-up, hidden: its COM page's port
// button closes and opens port 1, and the NMEA Output page's check boxes
// set the hub's switches.
TEST_F(OwnShipPtyTest, TheRawNmeaWindowsPortButtonClosesAndOpensThePort) {
    CTesselView* view = StartKvo(true);
    ASSERT_NE(view, nullptr);
    auto* raw = dynamic_cast<CDlgRawNmea*>(m_Start.frame->Forms().Window(FormId::kRawNmeaData));
    ASSERT_NE(raw, nullptr);
    EXPECT_FALSE(raw->IsShown());
    auto* tabs = dynamic_cast<wxNotebook*>(raw->Control(kCtlTabs));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetPageText(kTabCom), "COM");
    EXPECT_EQ(tabs->GetPageText(kTabNmeaOutput), "NMEA Output");
    ASSERT_TRUE(view->m_Ports.Port(1).IsOpen());
    // The keep-alive tick, if one came during the start-up, names the port
    // without its speed.
    EXPECT_EQ(raw->ItemText(PortButtonId(1)).rfind("Close COM1", 0), 0u)
        << raw->ItemText(PortButtonId(1));
    EXPECT_EQ(raw->ItemText(PortButtonId(2)), "Port 2 Disabled");

    auto click = [raw](int id) {
        wxWindow* control = raw->Control(id);
        ASSERT_NE(control, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(control);
        control->ProcessWindowEvent(event);
    };
    click(PortButtonId(1));
    EXPECT_FALSE(view->m_Ports.Port(1).IsOpen());
    click(PortButtonId(1));
    EXPECT_TRUE(view->m_Ports.Port(1).IsOpen());
    EXPECT_EQ(raw->ItemText(PortButtonId(1)), "Close COM1:4800");

    auto* multiplex = dynamic_cast<wxCheckBox*>(raw->Control(kCtlMultiplex));
    ASSERT_NE(multiplex, nullptr);
    const int was = g_NMEA.m_bMultiplex;
    wxCommandEvent tick(wxEVT_CHECKBOX, kCtlMultiplex);
    tick.SetEventObject(multiplex);
    tick.SetInt(was ? 0 : 1);
    multiplex->ProcessWindowEvent(tick);
    EXPECT_EQ(g_NMEA.m_bMultiplex, was ? 0 : 1);
    g_NMEA.m_bMultiplex = was;
}

}  // namespace
