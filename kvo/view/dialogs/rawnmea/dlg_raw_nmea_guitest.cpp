// The "Raw NMEA Data" window driving the hub's log replay with its own
// buttons and timers: a short log played, paused, sped up and slowed down
// to its end ("Replay complete"), the counters and the echo on the way;
// a stop part-way; a long log at the highest speed while other timers go
// on firing; the boxes of the ship's data; the "Satellites" page and the
// port buttons; and the window's size on a small laptop's screen.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "kvo/core/util/recording_panel.h"
#include "kvo/core/util/recording_prompt.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_state_test_support.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/view/dialogs/file_choice_form.h"
#include "kvo/view/dialogs/rawnmea/dlg_colour_button.h"
#include "kvo/view/dialogs/rawnmea/dlg_raw_nmea.h"
#include "kvo/view/dialogs/rawnmea/dlg_satellite_frame.h"
#include "kvo/view/dialogs/rawnmea/raw_nmea_pages.h"
#include "kvo/view/dialogs/rawnmea/satellite_view.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultOk;

std::string WithChecksum(const std::string& body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum & 0xFF);
    return "$" + body + tail;
}

// `n` seconds of a ship running north at 0.01' a second from 32°40'N
// 79°50'W, one RMC a second, with a comment line at the top.
std::string NorthboundLog(int n) {
    std::string log = "# a test voyage\r\n";
    for (int i = 0; i < n; ++i) {
        char rmc[128];
        std::snprintf(rmc, sizeof rmc,
                      "GPRMC,1200%02d.00,A,3240.%04d,N,07950.0000,W,6.0,0.0,160526,,,A", i,
                      i * 100);
        log += WithChecksum(rmc) + "\r\n";
    }
    return log;
}

double LastLatitude(int n) {
    return 32.0 + (40.0 + (n - 1) * 0.01) / 60.0;
}

struct RawNmeaWindowTest : kvo::testing::GuiTest {
    // The hub the window drives, as the test found it once the window went
    // (the counts a test's replay left would answer the next test's wait).
    hubtest::ScopedHubState hub_state;
    void SetUp() override {
        GuiTest::SetUp();
        Answer("message box", kResultOk);
        g_NMEA.m_ReplaySpeed = 1;
        window = new CDlgRawNmea(nullptr);
        // Away from where the other GUI tests sharing the display read pixels.
        window->Move(1100, 600);
        window->Show();
        Tabs()->SetSelection(kTabReplayLogs);
        Pump(2);
    }
    void TearDown() override {
        window->Destroy();
        Pump(2);
        GuiTest::TearDown();
    }
    wxNotebook* Tabs() const { return dynamic_cast<wxNotebook*>(window->Control(kCtlTabs)); }
    void Click(int id) {
        wxWindow* control = window->Control(id);
        ASSERT_NE(control, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(control);
        control->ProcessWindowEvent(event);
    }
    bool Enabled(int id) const { return window->Control(id)->IsEnabled(); }
    // The log the file chooser picks when "Replay a Log File" asks.
    void ChooseLog(const std::string& name, const std::string& text) {
        const std::filesystem::path path = Dir() / name;
        std::ofstream(path, std::ios::binary) << text;
        Answer("file", kResultOk, [path](DialogForm& form) {
            dynamic_cast<FileChoiceForm&>(form).m_Path = path.string();
        });
    }
    // "Replay complete" was shown with the file's name as its text.
    bool ToldComplete(const std::string& file) const {
        for (const std::string& m : prompt.messages)
            if (m == "Replay complete: " + file) return true;
        return false;
    }
    wxTextCtrl* Box(int id) const { return dynamic_cast<wxTextCtrl*>(window->Control(id)); }
    std::string BoxText(int id) const { return Box(id)->GetValue().utf8_string(); }
    // The user types `text` over a box's value.
    void Type(int id, const std::string& text) {
        Box(id)->SetFocus();
        Box(id)->SetValue(wxString::FromUTF8(text));
    }
    static void FeedRmc(const char* fields) {
        g_NMEA.ReceiveText(WithChecksum(std::string("GPRMC,") + fields) + "\r\n", 1);
    }
    std::string RawText() const {
        return dynamic_cast<wxTextCtrl*>(window->Control(kCtlRawText))->GetValue().utf8_string();
    }

    CDlgRawNmea* window = nullptr;
    RecordingPrompt prompt;
    RecordingPanel panel;
};

TEST_F(RawNmeaWindowTest, TheReplayButtonsPlayALogToItsEndOnTheWindowsTimer) {
    EXPECT_FALSE(panel.Contains("Not built yet")) << panel.All();
    // The set-up: the service timer runs, only "Replay a Log File" may be pressed.
    EXPECT_TRUE(window->TimerRunning(kServiceTimerId));
    EXPECT_TRUE(Enabled(kCtlReplayLogFile));
    for (int id : {kCtlPauseReplay, kCtlStopReplay, kCtlReplaySlower, kCtlReplayFaster})
        EXPECT_FALSE(Enabled(id)) << id;

    constexpr int kFixes = 40;
    ChooseLog("voyage.log", NorthboundLog(kFixes));
    Click(kCtlReplayLogFile);
    EXPECT_TRUE(Asked("Select LOG File to Replay ..."));
    EXPECT_TRUE(window->TimerRunning(kReplayTimerId));
    EXPECT_EQ(window->ItemText(kCtlDataSource), "voyage.log");
    EXPECT_EQ(window->ItemText(kCtlSentenceCount), "0");
    EXPECT_FALSE(Enabled(kCtlReplayLogFile));
    for (int id : {kCtlPauseReplay, kCtlStopReplay, kCtlReplaySlower, kCtlReplayFaster})
        EXPECT_TRUE(Enabled(id)) << id;

    // The first lines arrive: counted, echoed at the top of the raw text
    // once the events in hand are done.
    ASSERT_TRUE(PumpUntil([&] { return window->ItemText(kCtlSentenceCount) != "0"; }, 8000));
    EXPECT_NE(window->ItemText(kCtlTotalBytes).find("Kb"), std::string::npos);
    EXPECT_EQ(RawText().rfind("$GPRMC,", 0), 0u) << RawText().substr(0, 80);
    EXPECT_NEAR(g_NMEA.m_Lat, 32 + 40 / 60.0, 0.01);

    // Paused, the ship stays where it is and the button says "Play".
    Click(kCtlPauseReplay);
    EXPECT_EQ(window->ItemText(kCtlPauseReplay), "Play");
    const int64_t paused_at = g_NMEA.m_nSentences;
    // Two replay ticks, run here: waited for, a busy machine might bring none.
    for (int tick = 0; tick < 2; ++tick) g_NMEA.OnTimer(kReplayTimerId);
    EXPECT_EQ(g_NMEA.m_nSentences, paused_at);
    Click(kCtlPauseReplay);
    EXPECT_EQ(window->ItemText(kCtlPauseReplay), "Pause");

    // ">>" twice and "<<" once: twice the speed; "<<" stops at 1.
    Click(kCtlReplayFaster);
    Click(kCtlReplayFaster);
    Click(kCtlReplaySlower);
    EXPECT_EQ(g_NMEA.m_ReplaySpeed, 2);
    for (int i = 0; i < 3; ++i) Click(kCtlReplaySlower);
    EXPECT_EQ(g_NMEA.m_ReplaySpeed, 1);
    Click(kCtlReplayFaster);
    Click(kCtlReplayFaster);

    // Its end: the message names the file, the counters start afresh, the
    // buttons are as before the start and the ship is at the last fix.
    ASSERT_TRUE(PumpUntil([this] { return !window->TimerRunning(kReplayTimerId); }, 60000));
    EXPECT_TRUE(ToldComplete("voyage.log"));
    EXPECT_EQ(g_NMEA.m_nSentences, 0);
    EXPECT_NEAR(g_NMEA.m_Lat, LastLatitude(kFixes), 1e-6);
    EXPECT_NEAR(g_NMEA.m_Lng, -(79 + 50 / 60.0), 1e-6);
    EXPECT_TRUE(Enabled(kCtlReplayLogFile));
    for (int id : {kCtlPauseReplay, kCtlStopReplay, kCtlReplaySlower, kCtlReplayFaster})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(window->ItemText(kCtlPauseReplay), "Pause");
}

TEST_F(RawNmeaWindowTest, StopEndsTheReplayAtTheNextTickAndLeavesTheShipThere) {
    constexpr int kFixes = 59;
    ChooseLog("long.log", NorthboundLog(kFixes));
    Click(kCtlReplayLogFile);
    ASSERT_TRUE(PumpUntil([] { return g_NMEA.m_nSentences > 0; }, 8000));
    Click(kCtlStopReplay);
    EXPECT_TRUE(Enabled(kCtlReplayLogFile));
    ASSERT_TRUE(PumpUntil([this] { return !window->TimerRunning(kReplayTimerId); }, 8000));
    EXPECT_TRUE(ToldComplete("long.log"));
    EXPECT_LT(g_NMEA.m_Lat, LastLatitude(kFixes) - 1e-4) << "the rest of the log was not fed";
    // Cancelled, the chooser starts nothing.
    Answer("file", kvo::view::kResultCancel);
    Click(kCtlReplayLogFile);
    EXPECT_FALSE(window->TimerRunning(kReplayTimerId));
    EXPECT_FALSE(Enabled(kCtlStopReplay));
}

// A long log at the highest speed: each replay tick feeds its 500 lines
// (ten times the most lines a tick) and returns, so the toolkit's other
// timers and events keep running between ticks.
TEST_F(RawNmeaWindowTest, AHundredThousandLinesAtTopSpeedLeaveOtherTimersFiring) {
    // Depth and heading lines carry no time: the pacing keeps its number of lines.
    std::string log;
    for (int i = 0; i < 100000; ++i)
        log += WithChecksum(i % 2 ? "SDDPT,14.9,0.4," : "HEHDT,303.0,T") + "\r\n";
    ChooseLog("big.log", log);
    int probe_ticks = 0;
    wxTimer probe;
    probe.Bind(wxEVT_TIMER, [&probe_ticks](wxTimerEvent&) { ++probe_ticks; });
    probe.Start(100);

    Click(kCtlReplayLogFile);
    for (int i = 0; i < 9; ++i) Click(kCtlReplayFaster);
    ASSERT_EQ(g_NMEA.m_ReplaySpeed, 10);
    g_NMEA.m_ReplayLines = 50;  // the pacing's most

    // Over five replay ticks the probe fires after each one.
    int64_t fed = 0;
    for (int tick = 0; tick < 5; ++tick) {
        const int probe_before = probe_ticks;
        const int64_t sentences_before = g_NMEA.m_nSentences;
        ASSERT_TRUE(PumpUntil([&] { return g_NMEA.m_nSentences > sentences_before; }, 10000))
            << "tick " << tick;
        fed = g_NMEA.m_nSentences - sentences_before;
        EXPECT_TRUE(PumpUntil([&] { return probe_ticks > probe_before; }, 10000))
            << "tick " << tick;
    }
    EXPECT_EQ(fed % 500, 0) << "whole ticks of 500 lines";
    EXPECT_TRUE(window->TimerRunning(kReplayTimerId)) << "the replay goes on";
    probe.Stop();
    Click(kCtlStopReplay);
    EXPECT_TRUE(PumpUntil([this] { return !window->TimerRunning(kReplayTimerId); }, 8000));
}

// The boxes of the ship's data follow the received sentences; what the
// user types stays over the next sentences and is taken by "Quit"; a value
// that is no number is refused by "Close", said, and the speed kept; a
// check box is taken despite a refused value; Enter takes what is typed.
// "Clear Window" empties the raw text, and the summary counts from nothing.
TEST_F(RawNmeaWindowTest, ClearWindowEmptiesTheTextAndTheCounts) {
    FeedRmc("120000.00,A,3240.0000,N,07950.0000,W,6.0,45.0,160526,,,A");
    ASSERT_TRUE(PumpUntil([this] { return RawText().find("GPRMC") != std::string::npos; }))
        << RawText();
    ASSERT_FALSE(g_NMEA.m_SentenceCounts.empty());
    Click(kCtlClearWindow);
    EXPECT_EQ(RawText(), "");
    EXPECT_TRUE(g_NMEA.m_SentenceCounts.empty());
    // The summary a line shows counts the lines before it.
    g_NMEA.OnShowNmeaSummary(1);
    FeedRmc("120001.00,A,3240.0100,N,07950.0000,W,6.0,45.0,160526,,,A");
    FeedRmc("120002.00,A,3240.0200,N,07950.0000,W,6.0,45.0,160526,,,A");
    EXPECT_TRUE(PumpUntil([this] {
        return RawText().find("TOTAL NMEA SENTENCES RECEIVED = 1, (1 different)") !=
               std::string::npos;
    })) << RawText();
    g_NMEA.OnShowNmeaSummary(0);
}

TEST_F(RawNmeaWindowTest, TheShipsDataBoxesFollowTheHubAndQuitTakesWhatWasTyped) {
    for (const RawNmeaForm::ValueBox& v : RawNmeaForm::ValueBoxes())
        ASSERT_NE(Box(v.id), nullptr) << v.label;
    EXPECT_FALSE(Box(kCtlUtc)->IsEditable());
    g_NMEA.m_WptName = "HOME";
    FeedRmc("120000.00,A,3240.0000,N,07950.0000,W,6.0,45.0,160526,,,A");
    ASSERT_TRUE(PumpUntil([this] { return BoxText(1013) == "32.6666666666667"; })) << BoxText(1013);
    EXPECT_EQ(BoxText(1014), "-79.8333333333333");
    EXPECT_EQ(BoxText(1023), "6");
    EXPECT_EQ(BoxText(1008), "45");
    EXPECT_EQ(BoxText(kCtlUtc), "Sat May 16 12:00:00 2026");
    EXPECT_EQ(BoxText(1036), "HOME");

    Type(1036, "DOCK");
    FeedRmc("120001.00,A,3240.0100,N,07950.0000,W,7.0,45.0,160526,,,A");
    ASSERT_TRUE(PumpUntil([this] { return BoxText(1023) == "7"; })) << BoxText(1023);
    EXPECT_EQ(BoxText(1036), "DOCK") << "the box being typed in is not overwritten";
    EXPECT_EQ(g_NMEA.m_WptName, "HOME") << "nothing taken before Quit";
    Click(kCtlQuit);
    EXPECT_EQ(g_NMEA.m_WptName, "DOCK");
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(g_NMEA.m_bVisible, 0);

    window->Show();
    EXPECT_EQ(BoxText(1036), "DOCK");
    Type(1023, "fast");
    Click(kCtlClose);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FLOAT_EQ(g_NMEA.m_Sog, 7.0f) << "the refused speed is not taken as 0";
    EXPECT_TRUE(panel.Contains("SOG \"fast\" was not taken: Please enter a number."))
        << panel.All();
    window->Show();
    EXPECT_EQ(BoxText(1023), "7") << "shown again, the hub's speed";

    // A check box is taken at its click, even while a typed value is refused.
    Type(1024, "slow");
    auto* summary = dynamic_cast<wxCheckBox*>(window->Control(kCtlShowSummary));
    ASSERT_NE(summary, nullptr);
    summary->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, kCtlShowSummary);
    tick.SetEventObject(summary);
    tick.SetInt(1);
    summary->ProcessWindowEvent(tick);
    EXPECT_EQ(g_NMEA.m_bShowSummary, 1);
    EXPECT_TRUE(panel.Contains("STW \"slow\" was not taken")) << panel.All();
    EXPECT_EQ(BoxText(1024), "slow") << "the refused text stays to be mended";
    FeedRmc("120002.00,A,3240.0200,N,07950.0000,W,7.0,45.0,160526,,,A");
    EXPECT_TRUE(PumpUntil([this] {
        return RawText().find("TOTAL NMEA SENTENCES RECEIVED") != std::string::npos;
    })) << RawText();

    // Mended, Enter takes both typed values and the window stays.
    Type(1024, "5.5");
    Type(1036, "MARINA");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, 1036);
    enter.SetEventObject(Box(1036));
    Box(1036)->ProcessWindowEvent(enter);
    EXPECT_FLOAT_EQ(g_NMEA.m_Stw, 5.5f);
    EXPECT_EQ(g_NMEA.m_WptName, "MARINA");
    EXPECT_TRUE(window->IsShown());
    g_NMEA.m_Stw = 0;
    g_NMEA.m_bShowSummary = 0;
    g_NMEA.m_WptName.clear();
}

// The "GOTO" button leaves the GPS's waypoint for the chart and hides the
// window; "Dampen && Calibrate ..." hides it too.
TEST_F(RawNmeaWindowTest, TheGotoAndDampenButtonsHideTheWindow) {
    EXPECT_TRUE(Enabled(kCtlDampen));
    Click(kCtlShowGotoWpt);
    EXPECT_EQ(g_NMEA.m_bShowGotoWpt, 1);
    EXPECT_FALSE(window->IsShown());
    g_NMEA.m_bShowGotoWpt = 0;
    window->Show();
    Click(kCtlDampen);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(g_NMEA.m_bVisible, 0);
}

// The "Satellites" page holds the bars and the sky plot, drawn from the
// hub's table; the port buttons show their ports' state in their colours
// (no view here: no port, the toolkit's face).
TEST_F(RawNmeaWindowTest, TheSatellitePageHoldsBothFramesAndThePortButtonsTheirColours) {
    auto* bars = dynamic_cast<CSatelliteFrame*>(window->Control(kCtlSatelliteBars));
    auto* sky = dynamic_cast<CSatelliteFrame*>(window->Control(kCtlSkyPlot));
    ASSERT_NE(bars, nullptr);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(Tabs()->GetPageText(kTabSatellites), "Satellites");
    EXPECT_EQ(Tabs()->GetPageText(kTabReplayLogs), "Replay Logs");
    // The hub keeps the table while the page is shown.
    Tabs()->SetSelection(kTabSatellites);
    g_NMEA.ReceiveText(WithChecksum("GPGSV,1,1,02,02,71,310,50,05,14,042,20") + "\r\n", 1);
    ASSERT_EQ(g_NMEA.m_SatelliteTable[1].prn, 5);
    // The strong satellite's bar is green, the weak one's red, once painted.
    auto count = [](const kvo::raster::Raster& r, uint32_t colour) {
        int n = 0;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x) n += r.Pixel(x, y) == colour;
        return n;
    };
    EXPECT_TRUE(PumpUntil([&] {
        return count(bars->Picture(), SignalColour(50)) > 20 &&
               count(bars->Picture(), SignalColour(20)) > 5 &&
               count(sky->Picture(), SignalColour(50)) > 5;
    }));

    Tabs()->SetSelection(kTabCom);
    auto* port1 = dynamic_cast<CColourButton*>(window->Control(PortButtonId(1)));
    ASSERT_NE(port1, nullptr);
    port1->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return port1->LastColours().system_face; }));
}

// On a 1280 x 800 laptop (720 pixels left under the panels) the whole window
// shows: every control, on every page, lies inside it, down to "Close".
TEST_F(RawNmeaWindowTest, TheWholeWindowFitsASmallLaptopScreen) {
    const wxSize size = window->GetSize();
    EXPECT_LE(size.x, 1280);
    EXPECT_LE(size.y, 720);
    const wxRect inside(wxPoint(0, 0), window->GetClientSize());
    std::function<int(wxWindow*)> outside = [&](wxWindow* parent) {
        int n = 0;
        for (wxWindow* w : parent->GetChildren()) {
            if (!w->IsShown()) continue;
            const wxRect r(window->ScreenToClient(w->GetScreenPosition()), w->GetSize());
            if (!inside.Contains(r)) {
                ADD_FAILURE() << "control " << w->GetId() << " " << w->GetLabel().utf8_string()
                              << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                              << " outside " << inside.width << "x" << inside.height;
                ++n;
            }
            n += outside(w);
        }
        return n;
    };
    for (int page = 0; page < int(Tabs()->GetPageCount()); ++page) {
        Tabs()->SetSelection(size_t(page));
        Pump(2);
        EXPECT_EQ(outside(window), 0) << "page " << page;
    }
    for (int id : {kCtlRefresh, kCtlQuit, kCtlClose})
        EXPECT_TRUE(window->Control(id)->IsShownOnScreen()) << id;
}

TEST_F(RawNmeaWindowTest, NetworkConnectionsOpensTheWanTargetList) {
    Tabs()->SetSelection(kTabCom);
    Pump(2);
    EXPECT_TRUE(window->Control(kCtlNetworkConnections)->IsShownOnScreen());
    bool asked = false;
    Answer("WAN Target List", kResultOk, [&](DialogForm&) { asked = true; });
    Click(kCtlNetworkConnections);
    EXPECT_TRUE(asked);
}

}  // namespace
