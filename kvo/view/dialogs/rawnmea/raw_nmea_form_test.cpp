// The "Raw NMEA Data" window's plain half: its set-up, the data exchange
// with the hub, the simple buttons and "Sync PC".

#include "kvo/view/dialogs/rawnmea/raw_nmea_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "kvo/core/settings/utc_clock.h"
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
        EXPECT_FALSE(form.TakeValues(&reason));
        EXPECT_EQ(reason, c.reason);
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
