// The chart view's start-up as the event loop runs it: the chart drawn
// first, before the panels, the forms and the user card's mount; the rest
// a step at a time with the event loop answering between; a command given
// meanwhile finds the whole program up; a window closed meanwhile writes
// nothing back.
#include <gtest/gtest.h>
#include <wx/timer.h>

#include <filesystem>
#include <string>

#include "cardstore/cardstore.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/tessel_doc.h"
#include "testing/gui_fixture.h"

namespace {

class StartUpQueue : public kvo::testing::GuiTest {
  protected:
    void TearDown() override {
        if (m_Frame) {
            m_Frame->Close(true);
            Pump();
        }
        GuiTest::TearDown();
    }
    // The frame made, the view's first update done and the frame shown, as
    // the program does; `painted` is set at the chart view's first paint,
    // with whether the panels were made by then and how many devices the
    // card library's table held.
    CTesselView& Open() {
        m_Doc.OnNewDocument();
        m_Frame = new CMainFrame(&m_Doc);
        CTesselView& view = *m_Frame->GetActiveView();
        view.Bind(wxEVT_PAINT, [this, &view](wxPaintEvent& e) {
            if (!m_Painted) {
                m_PanelsAtFirstPaint = view.PanelWindow(kShipPanel) != nullptr;
                m_CardDevicesAtFirstPaint = FS_GetDevicesNum();
            }
            m_Painted = true;
            e.Skip();
        });
        EXPECT_TRUE(view.OnInitialUpdate(DataRoot().string() + "/"));
        m_Frame->Show();
        return view;
    }

    CTesselDoc m_Doc;
    CMainFrame* m_Frame = nullptr;
    bool m_Painted = false;
    bool m_PanelsAtFirstPaint = true;
    int m_CardDevicesAtFirstPaint = -1;
};

TEST_F(StartUpQueue, TheChartIsDrawnFirstAndTheEventLoopRunsBetweenTheSteps) {
    // The demo's card set-up, whatever set-up of their own the machine's
    // user has; until the start-up installs the program's table of card
    // devices, the card library holds a table of one.
    setenv("KVO_CARD_SETUP", (DataRoot() / "Cards" / "cards.ini").c_str(), 1);
    static DeviceDescr* oneDevice[5] = {W32_DISK_GetDevicePtr(0)};
    FS_SetDeviceTable(oneDevice);
    CTesselView& view = Open();
    EXPECT_TRUE(view.ChartLibraryOpen());
    EXPECT_FALSE(view.StartupDone());
    EXPECT_EQ(view.PanelWindow(kShipPanel), nullptr);
    // A 1 ms probe of the event loop: its ticks that come while some steps
    // ran and others wait show the loop answering meanwhile.
    const size_t before = view.m_StartupSteps.size();
    int ticks_between = 0;
    wxTimer probe;
    probe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (view.m_StartupSteps.size() > before && !view.StartupDone()) ++ticks_between;
    });
    probe.Start(1);
    ASSERT_TRUE(kvo::testing::FinishStartUp(view));
    probe.Stop();
    EXPECT_TRUE(m_Painted);
    EXPECT_FALSE(m_PanelsAtFirstPaint) << "the chart is shown before the panels are made";
    EXPECT_EQ(m_CardDevicesAtFirstPaint, 1) << "the chart is shown before the card reader settles";
    EXPECT_GT(ticks_between, 0) << "the whole start-up held the event loop in one go";
    // Everything the start-up makes is there, and the caption is the program's.
    EXPECT_NE(view.PanelWindow(kShipPanel), nullptr);
    EXPECT_NE(m_Frame->Forms().Window(FormId::kRawNmeaData), nullptr);
    EXPECT_NE(m_Frame->Forms().Window(FormId::kGribViewer), nullptr);
    EXPECT_TRUE(view.TimerRunning(1000));
    // The program's table, the card in the right-hand slot the current one.
    EXPECT_EQ(FS_GetDevicesNum(), 3);
    EXPECT_EQ(FS_GetCurrDeviceLetter(), 11);
    EXPECT_EQ(FS_GetDeviceType(), FS_DEVICE_OCARD);
    EXPECT_EQ(m_Frame->GetTitle().utf8_string().rfind("KVO Startup", 0), std::string::npos);
    // The steps in the order of their captions.
    std::string order;
    for (const auto& step : view.m_StartupSteps) order += step.text + ";";
    for (const char* a_then_b :
         {"preparing toolbars;starting the chart library", "centring on the ship;loading waypoints",
          "creating NMEA form;reading the serial port settings",
          "preparing NMEA log file;setting timers",
          "mounting the user card;the chart datum shift said",
          "loading the last track;setting up GRIB"})
        EXPECT_NE(order.find(a_then_b), std::string::npos) << a_then_b << " in " << order;
}

// A command before the start-up is through runs the rest of it first: the
// form it opens is there, and every step ran once.
TEST_F(StartUpQueue, ACommandGivenMeanwhileFindsTheWholeProgramUp) {
    CTesselView& view = Open();
    ASSERT_TRUE(PumpUntil([&] { return m_Painted; }));
    ASSERT_FALSE(view.StartupDone()) << "the test needs a command before the start-up's end";
    view.OnCommand(kCmdAlarmsAndSpeech, CommandSource::kToolBar);
    EXPECT_TRUE(view.StartupDone());
    wxWindow* alarms = m_Frame->Forms().Window(FormId::kAlarms);
    ASSERT_NE(alarms, nullptr);
    EXPECT_TRUE(alarms->IsShown());
    int timers_step = 0;
    for (const auto& step : view.m_StartupSteps) timers_step += step.text == "setting timers";
    EXPECT_EQ(timers_step, 1);
}

// The closing saves write back what the start-up read in: a window closed
// before the waypoints and the last track were read leaves their files as
// they were (an empty list written over them would lose them).
TEST_F(StartUpQueue, AWindowClosedMeanwhileWritesNothingBack) {
    const std::filesystem::path waypoints = DataRoot() / "Waypoints" / "!default.wpt";
    const std::filesystem::path track = DataRoot() / "PastTracks" / "!LastTrack.trk";
    const std::string waypoints_before = kvo::testing::ReadFileText(waypoints);
    const std::string track_before = kvo::testing::ReadFileText(track);
    ASSERT_FALSE(waypoints_before.empty());
    ASSERT_FALSE(track_before.empty());
    CTesselView& view = Open();
    ASSERT_FALSE(view.StartupDone());
    ASSERT_EQ(view.m_Waypoints.GetCount(), 0);
    m_Frame->Close(true);
    m_Frame = nullptr;
    Pump();
    EXPECT_EQ(kvo::testing::ReadFileText(waypoints), waypoints_before);
    EXPECT_EQ(kvo::testing::ReadFileText(track), track_before);
}

}  // namespace
