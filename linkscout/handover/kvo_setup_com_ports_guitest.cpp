// "Setup COM PORTS" end to end, as a new user with a GPS on a USB adapter
// meets it: KVO lends its ports and starts the built Linkscout beside it;
// in Linkscout's window the user picks the adapter from the port list, adds
// it to Port 1 and saves; Linkscout ends, and KVO reads back what it saved
// and opens exactly that device, whose fixes then move the ship. A
// pseudo-terminal stands for the adapter. Linkscout is another process:
// the test finds its windows through the X server and types and clicks
// into them there, as the user's keyboard and mouse would.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

#include "kvo/hub/hub.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/rawnmea/dlg_raw_nmea.h"
#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/tessel_doc.h"
#include "linkscout/handover/x_windows.h"
#include "platform/profile/profile_store.h"
#include "platform/uiqueue/ui_queue.h"
#include "testing/gui_fixture.h"
#include "testing/pty_pair.h"

namespace {

using kvo::view::kResultOk;

// Puts an environment variable back as it was.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : m_Name(name) {
        if (const char* was = std::getenv(name)) m_Was = was;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_Was)
            setenv(m_Name, m_Was->c_str(), 1);
        else
            unsetenv(m_Name);
    }

  private:
    const char* m_Name;
    std::optional<std::string> m_Was;
};

std::string WithChecksum(const std::string& body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
    return "$" + body + tail;
}

class SetupComPortsTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        std::filesystem::remove(DataRoot() / "LogFiles" / "!autoplay.log");
        std::filesystem::create_directories(Dir() / "program");
        kvo::testing::WriteFileText(Dir() / "program" / "warning.txt", "Use at your own risk.\n");
        Answer("warning", kResultOk);
        // KVO's own question before it lends the ports.
        Answer("message box", kResultOk);
        // The program in the data root, where KVO looks for it.
        std::filesystem::create_symlink(KVO_LINKSCOUT_PROGRAM, DataRoot() / "Linkscout");
        const std::filesystem::path by_id = Dir() / "root" / "dev" / "serial" / "by-id";
        std::filesystem::create_directories(by_id);
        m_Gps = std::make_unique<kvo::testing::PtyPair>(by_id / "usb-Prolific_GPS_Receiver-if00");
        // No port yet: nothing is opened or searched for before the user says.
        kvo::profile::ProfileStore& p = kvo::profile::AppProfile();
        for (const char* key : {"COMM Port", "COMM Port2", "COMM Port3", "COMM Port4"})
            p.WriteInt("", key, -1);
        p.WriteInt("Settings", "AutoCentre", 0);
        // What Linkscout, a process of its own, reads: this profile and this
        // machine of one adapter; its questions shown to the user.
        m_Env.emplace_back("KVO_PROFILE", p.path().string());
        m_Env.emplace_back("KVO_SERIAL_ROOT", (Dir() / "root").string());
        m_Env.emplace_back("KVO_TEST_ANSWER", "");
    }
    void TearDown() override {
        if (m_Start.frame) m_Start.frame->Close(true);
        Pump();
        m_Start.doc.reset();
        m_Start.lock.reset();
        m_Env.clear();
        GuiTest::TearDown();
    }
    static bool PumpWithPortsUntil(const std::function<bool()>& done, int limit_ms = 60000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
        while (std::chrono::steady_clock::now() < end) {
            wxYield();
            kvo::uiqueue::DrainUiQueue();
            if (done()) return true;
            wxMilliSleep(5);
        }
        return false;
    }
    std::optional<linkscout::XWindow> AwaitWindow(const std::string& title) {
        std::optional<linkscout::XWindow> w;
        PumpWithPortsUntil([&] { return (w = m_X.Find(title)).has_value(); });
        return w;
    }
    // Pointer and keyboard to the window; `at` is where the pointer goes,
    // relative to the window's top-left corner (its middle when absent).
    void Point(linkscout::XWindow w, std::optional<wxPoint> at = std::nullopt) {
        const wxRect r = m_X.Rect(w);
        const wxPoint p =
            at ? r.GetTopLeft() + *at : wxPoint(r.x + r.width / 2, r.y + r.height / 2);
        m_Sim.MouseMove(p);
        m_X.Focus(w);
    }

    std::deque<ScopedEnv> m_Env;  // a deque: its entries never move
    std::unique_ptr<kvo::testing::PtyPair> m_Gps;
    KvoStart m_Start;
    linkscout::XWindows m_X;
    wxUIActionSimulator m_Sim;
};

TEST_F(SetupComPortsTest, TheAdapterAssignedInLinkscoutIsTheDeviceKvoOpens) {
    ASSERT_TRUE(m_X.Open());
    m_Start = KvoStartUp({Dir() / "program", 0});
    ASSERT_TRUE(m_Start.run && m_Start.frame);
    CTesselView* view = m_Start.frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    auto* raw = dynamic_cast<CDlgRawNmea*>(m_Start.frame->Forms().Window(FormId::kRawNmeaData));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->ItemText(PortButtonId(1)), "Port 1 Disabled");

    wxWindow* setup = raw->Control(kCtlSetupComPorts);
    ASSERT_NE(setup, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, kCtlSetupComPorts);
    click.SetEventObject(setup);
    setup->ProcessWindowEvent(click);
    EXPECT_TRUE(Asked("Preparing to run Linkscout"));

    // Linkscout's window: the adapter listed as COM1. A click in the list
    // below its rows gives the list the keyboard; Home picks the first row,
    // and ADD (the next control) takes it to Port 1.
    const std::optional<linkscout::XWindow> linkscout =
        AwaitWindow("\"Linkscout\"  Identify & Configure");
    ASSERT_TRUE(linkscout) << "the built Linkscout shows its window";
    // The list runs from about 60 to 240 pixels below the window's top.
    Point(*linkscout, wxPoint(m_X.Rect(*linkscout).width / 4, 150));
    m_Sim.MouseClick();
    m_Sim.Char(WXK_HOME);
    m_Sim.Char(WXK_TAB);
    m_Sim.Char(' ');
    m_Sim.Char('s', wxMOD_ALT);

    const std::optional<linkscout::XWindow> box = AwaitWindow("Save New KVO COM PORT Settings");
    ASSERT_TRUE(box) << "Save && Exit asks first";
    Point(*box);
    m_Sim.Char(WXK_RETURN);

    // Linkscout has ended: KVO has its ports back and opened what was saved.
    ASSERT_TRUE(PumpWithPortsUntil([&] { return view->m_Ports.Port(1).IsOpen(); }))
        << raw->ItemText(PortButtonId(1));
    EXPECT_FALSE(view->m_Ports.PortsLent());
    const kvo::profile::ProfileStore saved(kvo::profile::AppProfile().path());
    EXPECT_EQ(saved.GetInt("", "COMM Port", 0), 1);
    EXPECT_EQ(saved.GetInt("", "COMM Baud", 0), 4800);
    EXPECT_EQ(saved.GetString("Settings\\SerialPorts", "COM1", ""), m_Gps->Path());
    EXPECT_EQ(view->m_Ports.PortSettings().m_CommPort[1], 1);
    EXPECT_NE(raw->ItemText(PortButtonId(1)).find("COM1"), std::string::npos)
        << raw->ItemText(PortButtonId(1));

    // The adapter's fixes reach the ship.
    ASSERT_TRUE(m_Gps->Send(
        WithChecksum("GPRMC,120000.00,A,1230.00000,N,06115.00000,W,5.0,90.0,050324,,,A")));
    EXPECT_TRUE(PumpWithPortsUntil([] { return std::fabs(g_NMEA.m_Lat - 12.5) < 1e-6; }, 30000));
}

}  // namespace
