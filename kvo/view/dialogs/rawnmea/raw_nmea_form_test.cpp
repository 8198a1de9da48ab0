// The "Raw NMEA Data" window's plain half: its set-up, the data exchange
// with the hub, the simple buttons and "Sync PC".

#include "kvo/view/dialogs/rawnmea/raw_nmea_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "platform/clock/system_clock.h"

namespace {

class FormWindow : public hubtest::RecordingWindow {
  public:
    void SetTimer(int id, int period_ms) override { timers[id] = period_ms; }
    int Enabled(int id) const {
        for (auto it = enabled.rbegin(); it != enabled.rend(); ++it)
            if (it->first == id) return it->second ? 1 : 0;
        return -1;
    }
    std::map<int, int> timers;
};

struct Form : ::testing::Test {
    Form() : form(t.hub) {
        t.hub.m_pWindow = &window;
        t.hub.m_bVisible = 1;
    }
    hubtest::TestHub t;
    FormWindow window;
    RawNmeaForm form;
};

TEST_F(Form, TheSetUpStartsTheServiceTimerAndFillsThePagesAndLists) {
    t.hub.m_bShowGotoWpt = 1;
    form.OnInitDialog();
    EXPECT_EQ(window.timers[kServiceTimerId], 4510);
    EXPECT_EQ(t.hub.m_bShowGotoWpt, 0);
    for (int id :
         {kCtlOutAPA, kCtlOutAPB, kCtlOutBWRBWC, kCtlOutBODXTE, kCtlOutAllWind, kCtlDampen})
        EXPECT_EQ(window.Enabled(id), 1) << id;
    EXPECT_EQ(window.Enabled(kCtlNetworkStatus), 0);
    EXPECT_EQ(window.ItemText(kCtlNetworkStatus), "Select IP Output for Networking");
    EXPECT_EQ(window.Enabled(kCtlReplayLogFile), 1);
    for (int id : {kCtlPauseReplay, kCtlStopReplay, kCtlReplaySlower, kCtlReplayFaster})
        EXPECT_EQ(window.Enabled(id), 0) << id;
    EXPECT_EQ(RawNmeaForm::TabPages(),
              (std::vector<std::string>{"COM", "NMEA Output", "Replay Logs", "Satellites"}));
    std::map<int, std::vector<std::string>> lists;
    for (const auto& l : RawNmeaForm::Lists()) lists[l.id] = l.items;
    EXPECT_EQ(lists[kCtlPort1Speed], lists[kCtlPort2Speed]);
    EXPECT_EQ(lists[kCtlPort1Speed].front(), "4800");
    EXPECT_EQ(lists[kCtlPort1Speed].back(), "115200");
    EXPECT_EQ(lists[kCtlMuxPort].size(), 9u);
    EXPECT_EQ(lists[kCtlMuxPort][4], "TCP/IP only");
    EXPECT_EQ(lists[kCtlGpsPort],
              (std::vector<std::string>{"Port 1", "Port 2", "Port 3", "Port 4"}));
    EXPECT_EQ(lists[kCtlAisChannel], (std::vector<std::string>{"A", "B", "Switch"}));
}

TEST_F(Form, TheControlsShowTheHubsValuesAsTheirTypesAreShown) {
    t.hub.m_Lat = 32.774828333333332;
    t.hub.m_Hdg = 299.1f;
    t.hub.m_WptTime = 3600;
    t.hub.m_WptSteer = 'L';
    t.hub.m_RteToName = "MARINA";
    t.hub.m_bOutAPB = 1;
    t.hub.m_bLogRaw = 0;
    t.hub.m_GpsTime = 1778940000;  // 2026-05-16 14:00:00 UTC
    form.ShowHubValues();
    EXPECT_EQ(form.m_Texts[1013], "32.7748283333333");
    EXPECT_EQ(form.m_Texts[1012], "299.1");
    EXPECT_EQ(form.m_Texts[1039], "3600");
    EXPECT_EQ(form.m_Texts[1032], "L");
    EXPECT_EQ(form.m_Texts[1021], "MARINA");
    EXPECT_EQ(form.m_Checks[kCtlOutAPB], 1);
    EXPECT_EQ(form.m_Checks[kCtlOutAPA], 0);
    EXPECT_EQ(form.m_Texts[kCtlUtc], "Sat May 16 14:00:00 2026");
    EXPECT_EQ(window.Enabled(kCtlInsertZda), 0) << "ZDA only while the log is on";
}

TEST_F(Form, TheHubTakesTheControlsValuesOrNoneOfThem) {
    t.hub.m_GpsTime = 1778940000;
    form.ShowHubValues();
    form.m_Texts[1012] = " 45.5 ";
    form.m_Texts[1036] = "WPT 7";
    form.m_Checks[kCtlLogRaw] = 1;
    form.m_Checks[kCtlInsertZda] = 1;
    form.m_Texts[kCtlUtc] = "typed over";
    ASSERT_TRUE(form.TakeValues());
    EXPECT_FLOAT_EQ(t.hub.m_Hdg, 45.5f);
    EXPECT_EQ(t.hub.m_WptName, "WPT 7");
    EXPECT_EQ(t.hub.m_bLogRaw, 1);
    EXPECT_EQ(t.hub.m_GpsTime, 1778940000) << "the UTC box is not taken back";
    EXPECT_EQ(window.Enabled(kCtlInsertZda), 1);

    struct Case {
        int id;
        const char* text;
        const char* reason;
    } refused[] = {
        {1023, "fast", "Please enter a number."},
        {1034, "", "Please enter a number."},
        {1039, "1.5", "Please enter an integer."},
        {1019, "ELEVEN CHAR", "Enter no more than 10 characters."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.id);
        form.ShowHubValues();
        form.m_Texts[1012] = "90";
        form.m_Texts[c.id] = c.text;
        std::string reason;
        int refused_id = 0;
        EXPECT_FALSE(form.TakeValues(&reason, &refused_id));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(refused_id, c.id);
        EXPECT_FLOAT_EQ(t.hub.m_Hdg, 45.5f) << "nothing is taken";
    }
}

TEST_F(Form, UncheckingTheLogDisablesZdaAndKeepsItsValue) {
    t.hub.m_bLogRaw = 1;
    t.hub.m_bInsertZda = 1;
    form.ShowHubValues();
    form.m_Checks[kCtlLogRaw] = 0;
    EXPECT_TRUE(form.OnCheckBox(kCtlLogRaw));
    EXPECT_EQ(t.hub.m_bLogRaw, 0);
    EXPECT_EQ(t.hub.m_bInsertZda, 1);
    EXPECT_EQ(window.Enabled(kCtlInsertZda), 0);
}

TEST_F(Form, ShowNmeaSummaryFollowsItsBox) {
    form.ShowHubValues();
    form.m_Checks[kCtlShowSummary] = 1;
    form.OnCheckBox(kCtlShowSummary);
    EXPECT_EQ(t.hub.m_bShowSummary, 1);
    t.Feed({hubtest::Sentence("GPHDT,10.0,T")});
    EXPECT_NE(window.raw.find("TOTAL NMEA SENTENCES RECEIVED"), std::string::npos);
}

TEST_F(Form, RefreshChangesNoMemberAndQuitHidesTheShownWindow) {
    t.hub.m_Sog = 6.5f;
    form.ShowHubValues();
    t.hub.m_Sog = 7.0f;
    form.OnRefresh();
    EXPECT_FLOAT_EQ(t.hub.m_Sog, 7.0f);
    EXPECT_EQ(form.m_Texts[1023], "7");

    EXPECT_TRUE(form.OnQuit());
    EXPECT_EQ(t.hub.m_bVisible, 0);
    EXPECT_FALSE(form.OnQuit()) << "already hidden";
    t.hub.m_bVisible = 1;
    EXPECT_TRUE(form.OnShowGotoWpt());
    EXPECT_EQ(t.hub.m_bShowGotoWpt, 1);
}

// "Dampen && Calibrate ..." hides the window and has the view show its
// dampening form, also when the window was hidden already.
TEST_F(Form, DampenAndCalibrateHidesTheWindowAndShowsTheViewsDampeningForm) {
    struct DampeningView : hubtest::ChecksumView {
        void ShowDampeningForm() override { ++shown; }
        int shown = 0;
    } view;
    t.hub.m_pView = &view;
    EXPECT_TRUE(form.OnDampenCalibrate());
    EXPECT_EQ(t.hub.m_bVisible, 0);
    EXPECT_EQ(view.shown, 1);
    EXPECT_FALSE(form.OnDampenCalibrate()) << "already hidden";
    EXPECT_EQ(view.shown, 2);
    t.hub.m_pView = nullptr;
    t.hub.m_bVisible = 1;
    EXPECT_TRUE(form.OnDampenCalibrate()) << "without a view the window still hides";
}

// --- The boxes of the ship's data ---------------------------------------------

TEST_F(Form, TheBoxesAreTheLabelledExchangesInTheirGroupsWithTheUtcShownOnly) {
    std::map<int, int> per_group;
    std::set<int> ids;
    std::set<std::string> labels;
    for (const RawNmeaForm::ValueBox& box : RawNmeaForm::ValueBoxes()) {
        ++per_group[box.group];
        EXPECT_TRUE(ids.insert(box.id).second) << box.id;
        EXPECT_TRUE(labels.insert(box.label).second) << box.label;
        EXPECT_EQ(box.shown_only, box.id == kCtlUtc) << box.label;
        EXPECT_EQ(RawNmeaForm::LabelOf(box.id), box.label);
    }
    EXPECT_EQ(per_group.size(), 3u);
    EXPECT_TRUE(ids.count(1013) && ids.count(1036) && ids.count(1044) && ids.count(kCtlUtc));
    EXPECT_FALSE(ids.count(kCtlOutAPA)) << "check boxes are no boxes of values";
    EXPECT_FALSE(ids.count(kCtlNasaThreshold)) << "the threshold lives on its page";
    // Every box gets a text.
    form.ShowHubValues();
    for (int id : ids) EXPECT_TRUE(form.m_Texts.count(id)) << id;
}

TEST_F(Form, EachBoxShowsItsMemberAndTakesWhatIsTypedThere) {
    struct Case {
        int id;
        std::function<void(kvoNMEA&)> set;
        std::string shown;
        std::string typed;
        std::function<bool(const kvoNMEA&)> taken;
    } cases[] = {
        {1013, [](kvoNMEA& h) { h.m_Lat = 32.5; }, "32.5", "-33.8688",
         [](const kvoNMEA& h) { return h.m_Lat == -33.8688; }},
        {1023, [](kvoNMEA& h) { h.m_Sog = 6.25f; }, "6.25", " 7.5",
         [](const kvoNMEA& h) { return h.m_Sog == 7.5f; }},
        {1044, [](kvoNMEA& h) { h.m_DepthWater = -99999.0f; }, "-99999", "12.4",
         [](const kvoNMEA& h) { return h.m_DepthWater == 12.4f; }},
        {1089, [](kvoNMEA& h) { h.m_nAisReceived = 12; }, "12", "40",
         [](const kvoNMEA& h) { return h.m_nAisReceived == 40; }},
        {1032, [](kvoNMEA& h) { h.m_WptSteer = 'R'; }, "R", "L",
         [](const kvoNMEA& h) { return h.m_WptSteer == 'L'; }},
        {1032, [](kvoNMEA& h) { h.m_WptSteer = 0; }, "", "",
         [](const kvoNMEA& h) { return h.m_WptSteer == 0; }},
        {1036, [](kvoNMEA& h) { h.m_WptName = "HOME"; }, "HOME", "DOCK 2",
         [](const kvoNMEA& h) { return h.m_WptName == "DOCK 2"; }},
        {1011, [](kvoNMEA& h) { h.m_Elapsed = "0:12"; }, "0:12", "",
         [](const kvoNMEA& h) { return h.m_Elapsed.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        c.set(t.hub);
        form.ShowHubValues();
        EXPECT_EQ(form.m_Texts[c.id], c.shown);
        form.m_Texts[c.id] = c.typed;
        EXPECT_TRUE(form.TakeValues());
        EXPECT_TRUE(c.taken(t.hub));
    }
}

TEST_F(Form, OnlyTypedValuesAreTakenAndATypedBoxOutlivesTheNextRefresh) {
    t.hub.m_Lat = 1.0 / 3.0;  // more digits than the box shows
    t.hub.m_WptRange = 1234.5678f;
    t.hub.m_Sog = 6.0f;
    form.ShowHubValues();
    // A sentence moves the speed on while the user types a heading.
    t.hub.m_Sog = 8.0f;
    form.m_Texts[1012] = "120";
    EXPECT_TRUE(form.EditPending(1012));
    form.ShowHubValues(true);
    EXPECT_EQ(form.m_Texts[1023], "8");
    EXPECT_EQ(form.m_Texts[1012], "120") << "what is typed is not overwritten";
    ASSERT_TRUE(form.TakeValues());
    EXPECT_FLOAT_EQ(t.hub.m_Hdg, 120.0f);
    EXPECT_FLOAT_EQ(t.hub.m_Sog, 8.0f) << "the untouched box did not write back the old speed";
    EXPECT_EQ(t.hub.m_Lat, 1.0 / 3.0) << "no value rounded to its shown digits";
    EXPECT_EQ(t.hub.m_WptRange, 1234.5678f);
    // Taken, the box follows the hub again; "Refresh" drops what is typed.
    EXPECT_FALSE(form.EditPending(1012));
    t.hub.m_Hdg = 121.0f;
    form.ShowHubValues(true);
    EXPECT_EQ(form.m_Texts[1012], "121");
    form.m_Texts[1024] = "typing";
    form.OnRefresh();
    EXPECT_EQ(form.m_Texts[1024], "0");
    EXPECT_FALSE(form.EditPending(1024));
}

TEST_F(Form, ARefusedValueIsToldByItsBoxAndQuitStillHidesTheWindow) {
    RecordingPanel panel;
    t.hub.m_Sog = 6.5f;
    t.hub.m_WptName = "HOME";
    form.ShowHubValues();
    form.m_Texts[1023] = "fast";
    form.m_Texts[1036] = "DOCK";
    EXPECT_TRUE(form.OnQuit()) << "the window hides";
    EXPECT_FLOAT_EQ(t.hub.m_Sog, 6.5f) << "not taken as 0";
    EXPECT_EQ(t.hub.m_WptName, "HOME") << "nothing is taken";
    ASSERT_EQ(panel.lines.size(), 1u);
    EXPECT_EQ(panel.lines[0].text,
              "Raw NMEA Data: SOG \"fast\" was not taken: Please enter a number. The ship's data "
              "keep their values.\n");
    EXPECT_EQ(panel.lines[0].colour, 0x0000FFu);
}

// --- Sync PC -----------------------------------------------------------------

int64_t g_now = 0;
int64_t FakeNow() {
    return g_now;
}

struct SyncPc : Form {
    SyncPc() {
        if (const char* tz = std::getenv("TZ")) old = tz, had = true;
        setenv("TZ", "Australia/Brisbane", 1);  // UTC+10 all year
        tzset();
        SetUtcNowSource(&FakeNow);
        kvo::clock::SetClock(&clock);
        t.hub.m_bFixValid = 1;
        t.hub.m_GpsTime = 1778940000;
    }
    ~SyncPc() override {
        kvo::clock::SetClock(nullptr);
        SetUtcNowSource(nullptr);
        if (had)
            setenv("TZ", old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string old;
    bool had = false;
    kvo::clock::RecordingSystemClock clock;
};

TEST_F(SyncPc, APcAheadOrBehindIsAskedAboutInSeconds) {
    g_now = t.hub.m_GpsTime + 12;
    RawNmeaForm::Box box = form.OnSyncPc();
    EXPECT_TRUE(box.yes_no);
    EXPECT_EQ(box.caption, "Synchronize PC clock to UTC?");
    EXPECT_EQ(box.text.rfind("PC (GMT+10)\t= ", 0), 0u) << box.text;
    EXPECT_NE(box.text.find("PC (UTC)\t\t= Sat May 16 14:00:12 2026\n"), std::string::npos);
    EXPECT_NE(box.text.find("GPS Time\t\t= Sat May 16 14:00:00 2026\n"), std::string::npos);
    EXPECT_NE(box.text.find("\tPC Clock : 12 seconds faster than GPS\n\n"), std::string::npos);
    EXPECT_EQ(box.text.substr(box.text.size() - 26), "\tSet PC clock to GPS time?");

    g_now = t.hub.m_GpsTime - 12;
    box = form.OnSyncPc();
    EXPECT_NE(box.text.find("PC Clock : 12 seconds slower than GPS"), std::string::npos);

    g_now = t.hub.m_GpsTime;
    box = form.OnSyncPc();
    EXPECT_FALSE(box.yes_no);
    EXPECT_EQ(box.text.substr(box.text.size() - 26), "\tPC and GPS are identical.");
}

TEST_F(SyncPc, NoFixNoReplayNoSimulation) {
    t.hub.m_bFixValid = 0;
    EXPECT_EQ(form.OnSyncPc().text, "GPS time not valid.\nSync function disabled.");
    t.hub.m_bFixValid = 1;
    t.hub.m_ReplayProgress.timer_running = true;
    RawNmeaForm::Box box = form.OnSyncPc();
    EXPECT_FALSE(box.yes_no);
    EXPECT_NE(box.text.find("replayed log"), std::string::npos);
    t.hub.m_ReplayProgress.timer_running = false;
    t.hub.m_bSimulate = 1;
    box = form.OnSyncPc();
    EXPECT_FALSE(box.yes_no);
    EXPECT_NE(box.text.find("simulation"), std::string::npos);
}

TEST_F(SyncPc, YesSetsTheClockAndARefusalIsSaidPlainly) {
    EXPECT_FALSE(form.SetPcClockToGps());
    EXPECT_EQ(clock.requests, std::vector<int64_t>{1778940000});
    clock.result = false;
    const auto notice = form.SetPcClockToGps();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->text.find("The PC clock was not set: refused by the test."),
              std::string::npos);
    EXPECT_NE(notice->text.find("CAP_SYS_TIME"), std::string::npos);
}

}  // namespace
