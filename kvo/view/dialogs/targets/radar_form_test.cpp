// The Acquired Targets form without its window: the columns and their
// texts, sorting, purge and track pruning, the display switches across
// hide and show, the slider labels, the commands and the manual targets.
#include "kvo/view/dialogs/targets/radar_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/data_root.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/ais_friend.h"
#include "kvo/targets/reserved_identity.h"
#include "kvo/targets/target_test_support.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/targets/friends_form.h"
#include "kvo/view/dialogs/targets/manual_target_form.h"
#include "platform/shell/shell_open.h"
#include "testing/test_support.h"

namespace {

using targettest::g_now;

class RecordingView : public RadarViewLink {
  public:
    void CentreChartAt(int north, int east) override { centred.push_back({north, east}); }
    void SetMouseMode(int mode) override { modes.push_back(mode); }
    void ResetRubberBand() override { ++rubberBandResets; }
    void RedrawChart() override { ++redraws; }
    void ShowCursorForm() override { ++cursorForms; }
    std::vector<std::pair<int, int>> centred;
    std::vector<int> modes;
    int rubberBandResets = 0;
    int redraws = 0;
    int cursorForms = 0;
};

// Answers the modal runs from a script.
class ScriptedDialogs : public RadarDialogs {
  public:
    void RunFriends(CDlgFriends& form) override {
        form.OnInitDialog();
        if (friends) friends(form);
    }
    int RunManualTarget(CDlgManualTarget& form) override {
        if (manual) return manual(form);
        return CDlgManualTarget::kResultCancel;
    }
    bool AskYesNo(const std::string& text, const std::string&) override {
        asked.push_back(text);
        return yes;
    }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        shown.push_back(caption + ": " + text);
    }
    std::function<void(CDlgFriends&)> friends;
    std::function<int(CDlgManualTarget&)> manual;
    bool yes = false;
    std::vector<std::string> asked, shown;
};

class RadarFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_now = 1700000000;
        SetTargetClock(&targettest::Now);
        t.hub.m_Lat = 50.0;
        t.hub.m_Lng = -4.0;
        t.hub.m_Sog = 6.0f;
        t.hub.m_Cog = 0.0f;
        radar.m_pView = &view;
        radar.m_pDialogs = &dialogs;
        radar.OnInitDialog();
    }
    void TearDown() override { SetTargetClock(nullptr); }

    CTargets& Add(int32_t mmsi, const std::string& name, double northNm, char letter = 'A') {
        auto target = std::make_unique<CTargets>();
        target->m_Mmsi = mmsi;
        target->m_Name = name;
        target->m_Lat = 50.0 + northNm / 60.0;
        target->m_Lon = -4.0;
        target->m_Cog = 180.0f;
        target->m_Sog = 6.0f;
        target->m_ClassLetter = letter;
        target->m_Kind = letter == 'D' ? kTargetKindDsc : kTargetKindAis;
        CTargets& ref = *target;
        t.hub.m_TargetList.push_back(std::move(target));
        return ref;
    }
    std::vector<int32_t> RowMmsis() const {
        std::vector<int32_t> out;
        for (const auto& r : radar.m_Rows) out.push_back(r.mmsi);
        return out;
    }

    hubtest::TestHub t;
    TargetDisplaySettings display;
    CRadar radar{t.hub, display};
    RecordingView view;
    ScriptedDialogs dialogs;
    targettest::SavedDrawSwitches switches;
};

TEST_F(RadarFormTest, TheElevenColumnsAndTheTextsOfARow) {
    std::vector<std::string> headers;
    for (const auto& c : CRadar::kColumns)
        headers.push_back(c.string_id ? ResString(c.string_id) : c.header);
    EXPECT_EQ(headers, (std::vector<std::string>{"MMSI", "Name", "Rng", "Brg", "Show", "Type",
                                                 "Age", "Alive", "Crash", "TCPA", "DCPA"}));
    CTargets& target = Add(244000001, "PUFFIN", 2.0);
    target.m_Created = g_now - 90;
    radar.OnShow();
    ASSERT_EQ(radar.m_Rows.size(), 1u);
    const auto& texts = radar.m_Rows[0].texts;
    EXPECT_EQ(texts[0], "244000001");
    EXPECT_EQ(texts[1], "PUFFIN");
    EXPECT_EQ(texts[4], "Y");
    EXPECT_EQ(texts[5], "A");
    EXPECT_EQ(texts[6], "1.5");
    EXPECT_EQ(texts[7], "Y");
    EXPECT_EQ(texts[8], "H");  // 2 Nm head on at 12 kn closing: 10 minutes, DCPA 0
    EXPECT_EQ(texts[9], "10.0");
    EXPECT_EQ(texts[10], "0.00");
    EXPECT_EQ(radar.m_StatusText, "Total targets = 1");
}

// A target known so far only by its static data has no position: the list
// gives it no range, bearing or CPA (it read some 4990 Nm, from 0 N 0 E).
TEST_F(RadarFormTest, ATargetWithoutAPositionShowsNoRangeBearingOrCpa) {
    CTargets& target = Add(244000002, "NOPOS", 2.0);
    target.m_Lat = 0.0;
    target.m_Lon = 0.0;
    radar.OnShow();
    ASSERT_EQ(radar.m_Rows.size(), 1u);
    const auto& texts = radar.m_Rows[0].texts;
    EXPECT_EQ(texts[1], "NOPOS");
    for (size_t column : {2u, 3u, 9u, 10u}) EXPECT_EQ(texts[column], "") << column;
    EXPECT_EQ(texts[8], "-");
}

TEST_F(RadarFormTest, TheCrashGradeUsesTheRealHalvesOfTheLimits) {
    radar.m_Display.TRGTS_CPA_time = 5;
    radar.m_Display.TRGTS_CPA_dist = 3;
    CTargets target;
    target.m_Tcpa = 2.4;
    target.m_Dcpa = 0.9;
    target.m_CpaRun = 0.2;
    // Halves 2.5 and 1.5: both below, the grade the list, details and panel share.
    EXPECT_EQ(radar.CrashLetter(target), "V");
    uint32_t colour = 0;
    EXPECT_EQ(target.GetRiskText(colour, 5, 3), "VERY HIGH");
    target.m_Tcpa = -1;
    EXPECT_EQ(radar.CrashLetter(target), "-");
    target.m_Tcpa = 6;
    target.m_Dcpa = 4;
    EXPECT_EQ(radar.CrashLetter(target), "L");
    target.m_Dcpa = 2;
    EXPECT_EQ(radar.CrashLetter(target), "H");
}

TEST_F(RadarFormTest, AHeaderSortsAscendingThenDescendingAndAnotherResetsIt) {
    Add(244000003, "CHARLIE", 3.0);
    Add(244000001, "ALPHA", 5.0);
    Add(244000002, "BRAVO", 1.0);
    radar.OnShow();
    radar.OnHeaderClick(1);
    EXPECT_EQ(RowMmsis(), (std::vector<int32_t>{244000001, 244000002, 244000003}));
    radar.OnHeaderClick(1);
    EXPECT_EQ(RowMmsis(), (std::vector<int32_t>{244000003, 244000002, 244000001}));
    radar.OnHeaderClick(2);  // range
    EXPECT_EQ(radar.m_SortDirection[1], 0);
    EXPECT_EQ(radar.m_SortDirection[2], 1);
    EXPECT_EQ(RowMmsis(), (std::vector<int32_t>{244000002, 244000003, 244000001}));
    EXPECT_EQ(radar.m_Busy, 0);
    radar.RebuildList();  // a rebuild keeps the order of the sorted column
    EXPECT_EQ(RowMmsis(), (std::vector<int32_t>{244000002, 244000003, 244000001}));
}

TEST_F(RadarFormTest, TcpaSortsApproachingTargetsFirstSoonestFirst) {
    Add(1, "a", 1.0).m_Tcpa = 0;
    CTargets& passed = Add(2, "b", -3.0);  // astern, moving away
    passed.m_Cog = 180.0f;
    Add(3, "c", 4.0);
    radar.OnShow();
    radar.OnHeaderClick(9);
    EXPECT_EQ(RowMmsis(), (std::vector<int32_t>{1, 3, 2}));
}

TEST_F(RadarFormTest, PurgeKeepsDscTargetsAndLogsTheOthersWhenLoggingIsOn) {
    kvo::testing::TempDir dir;
    ASSERT_EQ(t.hub.m_AisLog.Open((dir / "!AIS_DATA.txt").string(), "now\n"),
              AisDataLog::OpenResult::kOpened);
    radar.m_Display.TRGTSlog2file = 1;
    radar.m_Display.TRGTS_Inactive = 9;
    CTargets& dsc = Add(2440000, "DSC CALL", 1.0, 'D');
    CTargets& ais = Add(244000011, "OLD AIS", 2.0);
    Add(244000012, "FRESH", 3.0);
    dsc.m_Created = ais.m_Created = g_now - 9 * 60 - 1;
    radar.SetSelectedTarget(&ais);
    radar.OnShow();
    radar.PurgeInactive();
    EXPECT_EQ(RowMmsis(), (std::vector<int32_t>{2440000, 244000012}));
    EXPECT_EQ(t.hub.m_TargetList.size(), 2u);
    EXPECT_EQ(radar.GetSelectedTarget(), nullptr);
    EXPECT_EQ(radar.m_StatusText, "1 purged older than 9 min");
    EXPECT_EQ(view.redraws, 1) << "the purged symbol goes with a redraw";
    std::string log;
    ASSERT_TRUE(t.hub.m_AisLog.ReadAll(log));
    EXPECT_NE(log.find("244000011\tOLD AIS\t"), std::string::npos) << log;
    EXPECT_EQ(log.find("DSC CALL"), std::string::npos);
}

TEST_F(RadarFormTest, WithTimeToInactiveZeroNothingIsPurgedAndAllAreAlive) {
    radar.m_Display.TRGTS_Inactive = 0;
    radar.m_Display.TRGTSautopurge = 1;
    Add(244000013, "ANCIENT", 1.0).m_Created = g_now - 86400;
    radar.OnShow();
    radar.OnTimer4000();
    radar.PurgeInactive();
    ASSERT_EQ(radar.m_Rows.size(), 1u);
    EXPECT_EQ(radar.m_Rows[0].texts[7], "Y");
    radar.UpdateSliderLabels();
    EXPECT_EQ(radar.m_InactiveLabel, "Time to Inactive : Disabled");
}

TEST_F(RadarFormTest, LoggingOffWritesNothingAndSaysSo) {
    CTargets target;
    radar.m_Display.TRGTSlog2file = 0;
    EXPECT_EQ(radar.LogTargetToAisLog(&target), -99999);
    radar.m_Display.TRGTSlog2file = 1;
    EXPECT_EQ(radar.LogTargetToAisLog(nullptr), 0);
}

TEST_F(RadarFormTest, TheTimerPrunesTracksAndAppendsNewTargets) {
    CTargets& target = Add(244000014, "TRACKED", 1.0);
    const double lat = target.m_Lat;
    for (int minutes : {30, 20, 5, 0}) {
        CTargets report;
        report.m_Lat = lat + minutes * 0.001;
        report.m_Lon = target.m_Lon;
        report.m_LastUpdate = g_now - minutes * 60;
        target.AddHistoryPoint(report);
    }
    radar.m_Display.TRGTS_Tracklength = 9;
    radar.OnShow();
    Add(244000015, "NEW", 2.0);
    radar.OnTimer4000();
    EXPECT_EQ(target.GetHistoryCount(), 2) << "the points of the last 9 minutes";
    EXPECT_EQ(radar.m_Rows.size(), 2u);
    EXPECT_EQ(radar.m_StatusText, "1 added. Total = 2");
    radar.m_Display.TRGTS_Tracklength = 0;
    radar.UpdateSliderLabels();
    EXPECT_EQ(radar.m_TrackLengthLabel, "Track length : Indefinite");
}

// Switching base-station mode on shows the Cursor form and starts the
// station's logs; switching it off shows nothing.
TEST_F(RadarFormTest, BaseStationModeOnShowsTheCursorFormAndLogs) {
    const int saved = g_NavTools.BaseStationMode;
    CDlgManualTarget form(t.hub.m_TargetList, &radar);
    form.OnBaseStationMode(1);
    EXPECT_EQ(view.cursorForms, 1);
    EXPECT_EQ(radar.m_Display.TRGTSlog2file, 1);
    EXPECT_EQ(t.hub.m_bLogRaw, 1);
    form.OnBaseStationMode(0);
    EXPECT_EQ(view.cursorForms, 1);
    EXPECT_EQ(g_NavTools.BaseStationMode, 0);
    g_NavTools.BaseStationMode = saved;
}

TEST_F(RadarFormTest, TheRadarCursorShowsItsLatitudeAsALatitude) {
    struct Case {
        int style;
        double lat, lng;
        const char* text;
    };
    const Case cases[] = {
        {2, -33.5, 151.25,
         "33\xC2\xB0"
         "30'00\"S, 151\xC2\xB0"
         "15'00\"E"},
        {2, 50.25, -4.5,
         "50\xC2\xB0"
         "15'00\"N, 004\xC2\xB0"
         "30'00\"W"},
        {1, -33.5, 151.25,
         "-33\xC2\xB0"
         "30.00', 151\xC2\xB0"
         "15.00'"},
    };
    const int saved = g_NavTools.Coordinates;
    for (const Case& c : cases) {
        g_NavTools.Coordinates = c.style;
        t.hub.m_Radar.m_RadarCursorLat = c.lat;
        t.hub.m_Radar.m_RadarCursorLng = c.lng;
        radar.OnTimer500();
        EXPECT_EQ(radar.m_RadarCursorPositionText, c.text) << c.lat << ", " << c.lng;
    }
    g_NavTools.Coordinates = saved;
}

TEST_F(RadarFormTest, InBaseStationModeTheTrackLengthEndsAtThirty) {
    const int saved = g_NavTools.BaseStationMode;
    g_NavTools.BaseStationMode = 1;
    radar.m_Display.TRGTS_Tracklength = 60;
    radar.OnInitDialog();
    EXPECT_EQ(radar.m_TrackLengthDuz, 30);
    EXPECT_EQ(radar.m_Display.TRGTS_Tracklength, 30);
    g_NavTools.BaseStationMode = saved;
}

TEST_F(RadarFormTest, HidingAndShowingKeepsTheSevenDisplaySwitches) {
    g_NavTools.TRGTSpointer = 0;
    g_NavTools.TRGTSusecog = 1;
    g_NavTools.TRGTSdrawlabel = 1;
    g_NavTools.TRGTSshowname = 0;
    g_NavTools.TRGTSshowmmsi = 1;
    g_NavTools.TRGTSshowcallsign = 0;
    g_NavTools.TrackJoin = 1;
    radar.OnShow();
    radar.OnHide();
    radar.OnShow();
    radar.OnHide();
    EXPECT_EQ(g_NavTools.TRGTSpointer, 0);
    EXPECT_EQ(g_NavTools.TRGTSusecog, 1);
    EXPECT_EQ(g_NavTools.TRGTSshowname, 0);
    EXPECT_EQ(g_NavTools.TRGTSshowcallsign, 0);
    EXPECT_EQ(g_NavTools.TrackJoin, 1);
    radar.OnShow();
    radar.OnDisplaySwitch("TRGTSshowname", 1);
    EXPECT_EQ(g_NavTools.TRGTSshowname, 1) << "a click reaches the chart at once";
    EXPECT_EQ(view.redraws, 1) << "a label switch redraws the chart";
    radar.OnDisplaySwitch("TRGTSpointer", 1);
    EXPECT_EQ(view.redraws, 1);
}

TEST_F(RadarFormTest, DeletingTheSelectedTargetLeavesNoSelectionOnTheChart) {
    CTargets& target = Add(244000016, "GONE", 1.0);
    radar.OnShow();
    radar.SetSelectedTarget(&target);
    radar.OnRowSelected(0);
    EXPECT_TRUE(radar.m_Buttons.target_buttons);
    EXPECT_EQ(radar.m_Buttons.hide_show, "Hide Target");
    radar.OnDeleteTarget();
    EXPECT_EQ(radar.GetSelectedTarget(), nullptr);
    EXPECT_TRUE(t.hub.m_TargetList.empty());
    EXPECT_TRUE(radar.m_Rows.empty());
    EXPECT_EQ(radar.m_DetailsText, "Nothing selected\r\n ");
}

TEST_F(RadarFormTest, PanToTargetNeedsASelectedRowWithAnMmsi) {
    radar.OnPanToTarget();
    EXPECT_TRUE(view.centred.empty());
    Add(0, "NO MMSI", 1.0);
    radar.OnShow();
    radar.OnRowSelected(0);
    radar.OnPanToTarget();
    EXPECT_TRUE(view.centred.empty());
    Add(244000017, "HERE", 1.0);
    radar.RebuildList();
    radar.OnRowSelected(1);
    radar.OnPanToTarget();
    EXPECT_EQ(view.centred.size(), 1u);
}

TEST_F(RadarFormTest, SendMessageToAReadyStationShowsOnlyTheNotImplementedBox) {
    Add(244000018, "READY", 1.0).m_DteReady = 1;
    radar.OnShow();
    radar.OnRowSelected(0);
    radar.OnSendMessage();
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.shown,
              std::vector<std::string>{"KVO Message: Sorry, not currently implemented"});
    CTargets& unready = Add(244000019, "{not received}", 2.0);
    unready.m_DteReady = 0;
    radar.RebuildList();
    radar.OnRowSelected(1);
    radar.OnSendMessage();  // answered No
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(RadarFormTest, TheAlarmsButtonSwitchesTheTargetAlarms) {
    EXPECT_EQ(radar.m_Buttons.alarms, "Alarms OFF");
    const int saved[] = {g_NavTools.NewTarget, g_NavTools.WPTArrival};
    radar.OnAlarms();
    EXPECT_EQ(radar.m_Buttons.alarms, "Alarms ON");
    EXPECT_EQ(g_NavTools.NewTarget, 1);
    EXPECT_EQ(g_NavTools.NewCollisionThreat, 1);
    radar.OnAlarms();
    EXPECT_EQ(g_NavTools.WPTArrival, 0);
    g_NavTools.NewTarget = saved[0];
    g_NavTools.WPTArrival = saved[1];
}

TEST_F(RadarFormTest, ShowOpensACopyOfTheAisLogThroughTheShell) {
    kvo::testing::TempDir dir;
    std::filesystem::create_directories(dir / "Logfiles");
    kvo::util::SetProgramPathForTests((dir / "KVO").string());
    ASSERT_EQ(t.hub.m_AisLog.Open((dir / "Logfiles" / "!AIS_DATA.txt").string(), "now\n"),
              AisDataLog::OpenResult::kOpened);
    kvo::shell::RecordingOpener opener;
    kvo::shell::SetOpener(&opener);
    radar.OnShowAisLog();
    kvo::shell::SetOpener(nullptr);
    kvo::util::SetProgramPathForTests("");
    ASSERT_EQ(opener.requests.size(), 1u);
    EXPECT_NE(opener.requests[0].path.find("!tempshowaislog (delete or rename me).txt"),
              std::string::npos);
    EXPECT_NE(kvo::testing::ReadFileText(opener.requests[0].path).find("Restart AIS Log"),
              std::string::npos);
}

TEST_F(RadarFormTest, AddToFriendsMarksTheTargetWithTheAddedNickName) {
    CTargets& target = Add(244000020, "KITTIWAKE", 1.0);
    radar.OnShow();
    radar.OnRowSelected(0);
    dialogs.friends = [](CDlgFriends& form) {
        EXPECT_TRUE(form.m_AddEnabled);
        EXPECT_EQ(form.m_MmsiText, "244000020");
        form.OnNickNameChanged("Kitty~\n");
        form.OnAdd();
    };
    radar.OnAddToFriends();
    EXPECT_EQ(target.m_IsFriend, 1);
    EXPECT_EQ(target.m_FriendName, "Kitty");
    ASSERT_EQ(t.hub.m_FriendsList.size(), 1u);
    EXPECT_EQ(t.hub.m_FriendsList[0]->m_Name, "Kitty");
    radar.RebuildList();
    radar.OnRowSelected(0);
    EXPECT_EQ(radar.m_FriendText, "Friend: Kitty (0x000000)");
}

// The timers run while a modal form is open: a purge then must not take
// the target the form holds, and takes it once the form has closed.
TEST_F(RadarFormTest, NoTargetIsPurgedWhileAFormHoldsIt) {
    struct Case {
        const char* form;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"Add to Friends",
         [this] {
             dialogs.friends = [this](CDlgFriends& form) {
                 radar.OnTimer4000();
                 EXPECT_EQ(t.hub.m_TargetList.size(), 1u);
                 form.OnAdd();
             };
             radar.OnAddToFriends();
             EXPECT_EQ(t.hub.m_TargetList.at(0)->m_IsFriend, 1);
         }},
        {"Manual Target",
         [this] {
             dialogs.manual = [this](CDlgManualTarget& form) {
                 form.OnMmsiSearch(0);
                 radar.OnTimer4000();
                 EXPECT_EQ(t.hub.m_TargetList.size(), 1u);
                 return CDlgManualTarget::kResultClick;
             };
             radar.OnManualAddTarget();
             ASSERT_TRUE(radar.m_PendingManual);
             EXPECT_EQ(radar.m_PendingManual->m_Name, "LOST SHIP");
         }},
    };
    radar.m_Display.TRGTSautopurge = 1;
    radar.m_Display.TRGTS_Inactive = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        t.hub.m_TargetList.clear();
        Add(244000030, "LOST SHIP", 1.0).m_Created = g_now - 9 * 60 - 1;
        radar.OnShow();
        radar.OnRowSelected(0);
        c.run();
        radar.OnTimer4000();
        EXPECT_TRUE(t.hub.m_TargetList.empty()) << "purged once the form has closed";
    }
}

TEST_F(RadarFormTest, DetailsOfTheSelectedTarget) {
    CTargets& target = Add(244000021, "SEA FOX", 2.0);
    target.m_CallSign = "PD4321";
    target.m_Destination = "LEMMER";
    radar.OnShow();
    radar.OnRowSelected(0);
    const std::string& d = radar.m_DetailsText;
    EXPECT_EQ(d.rfind("Ship name: SEA FOX\r\n ", 0), 0u) << d;
    EXPECT_NE(d.find("CallSign:\tPD4321\r\n MMSI:\t244000021\r\n"), std::string::npos);
    EXPECT_NE(d.find("Collision Potential: HIGH\r\n"), std::string::npos) << d;
    EXPECT_NE(d.find("Destination: LEMMER\r\n ETA: ???"), std::string::npos);
    EXPECT_NE(d.find("Source: [Class A] AIS\r\n"), std::string::npos);
    EXPECT_EQ(d.substr(d.size() - 16), "(0 acquisitions)") << d;
}

// --- manual targets -----------------------------------------------------------

// Enters the dialog's values and answers OK.
std::function<int(CDlgManualTarget&)> Enter(const std::string& name, const std::string& mmsi) {
    return [name, mmsi](CDlgManualTarget& form) {
        form.m_Name = name;
        form.m_MmsiText = mmsi;
        form.m_LatitudeText = "50.1";
        form.OnLatitudeLeft();
        form.m_LongitudeText = "-4.2";
        form.OnLongitudeLeft();
        form.m_Course = 90.0f;
        form.m_Speed = 4.5f;
        form.m_LengthText = "12";
        form.m_BeamText = "4";
        return CDlgManualTarget::kResultOk;
    };
}

TEST_F(RadarFormTest, AManualTargetWithoutAnMmsiTakesAReservedIdentity) {
    dialogs.manual = Enter("Dinghy", "");
    radar.OnManualAddTarget();
    radar.OnManualAddTarget();  // the same second
    ASSERT_EQ(t.hub.m_TargetList.size(), 2u) << "two entered in one second are two targets";
    const CTargets& a = *t.hub.m_TargetList[0];
    const CTargets& b = *t.hub.m_TargetList[1];
    EXPECT_TRUE(IsReservedIdentity(a.m_Mmsi));
    EXPECT_TRUE(IsReservedIdentity(b.m_Mmsi));
    EXPECT_NE(a.m_Mmsi, b.m_Mmsi);
    EXPECT_EQ(a.m_Name, "_MAN Dinghy");
    EXPECT_EQ(a.m_Kind, kTargetKindManual);
    EXPECT_EQ(a.m_ClassLetter, 'M');
    EXPECT_NEAR(a.m_Lat, 50.1, 1e-6);
    EXPECT_NEAR(a.m_Lon, -4.2, 1e-6);
    EXPECT_FLOAT_EQ(a.m_Cog, 90.0f);
    EXPECT_EQ(a.m_DimBow, 12);
    EXPECT_EQ(a.m_DimPort, 4);
    EXPECT_EQ(a.m_ShipType, 37) << "Vessel, Pleasure Craft";
    EXPECT_EQ(view.modes.back(), CRadar::kMouseNormal);
    EXPECT_GE(view.redraws, 2);
}

TEST_F(RadarFormTest, AManualTargetWithAnMmsiIsUpdatedByTheSameMmsi) {
    dialogs.manual = Enter("_MAN Buoy", "123456789");
    radar.OnManualAddTarget();
    dialogs.manual = [](CDlgManualTarget& form) {
        form.m_Name = "_MAN Buoy";
        form.m_MmsiText = "123456789";
        form.m_LatitudeText = "50.2";
        form.m_LongitudeText = "-4.3";
        form.m_Course = 0.0f;  // due north is a course
        form.m_Speed = 2.0f;
        return CDlgManualTarget::kResultOk;
    };
    radar.OnManualAddTarget();
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    const CTargets& buoy = *t.hub.m_TargetList[0];
    EXPECT_EQ(buoy.m_Name, "_MAN Buoy") << "a name beginning _MAN is kept";
    EXPECT_NEAR(buoy.m_Lat, 50.2, 1e-6);
    EXPECT_FLOAT_EQ(buoy.m_Cog, 0.0f);
    EXPECT_EQ(buoy.GetHistoryCount(), 2);
}

TEST_F(RadarFormTest, APositionPickedOnTheChartComesBackIntoTheDialog) {
    CTargets& aisShip = Add(244000022, "AIS SHIP", 1.0);
    const double ship_lat = aisShip.m_Lat;
    std::vector<double> shownLats;
    int run = 0;
    dialogs.manual = [&](CDlgManualTarget& form) {
        ++run;
        shownLats.push_back(form.m_Latitude);
        if (run == 1) {
            form.OnMmsiSearch(0);  // the AIS ship, to update it
            return CDlgManualTarget::kResultClick;
        }
        return CDlgManualTarget::kResultCancel;
    };
    radar.OnManualAddTarget();
    EXPECT_EQ(view.modes.back(), CRadar::kMousePickPosition1);
    EXPECT_EQ(radar.m_PickState, CRadar::kPickPosition1);
    radar.OnChartPick(50.5, -4.5);
    EXPECT_EQ(run, 2);
    ASSERT_EQ(shownLats.size(), 2u);
    EXPECT_DOUBLE_EQ(shownLats[1], 50.5) << "the picked position is shown";
    EXPECT_DOUBLE_EQ(aisShip.m_Lat, ship_lat) << "the ship the AIS reports has not moved";
    EXPECT_EQ(radar.m_PickState, CRadar::kPickNone);
    EXPECT_EQ(t.hub.m_TargetList.size(), 1u);
}

TEST_F(RadarFormTest, PanToTargetOfTheDialogCentresTheChartOnTheTypedPosition) {
    dialogs.manual = [](CDlgManualTarget& form) {
        form.m_LatitudeText = "51.5";
        form.m_LongitudeText = "1.25";
        return CDlgManualTarget::kResultPanToTarget;
    };
    radar.OnManualAddTarget();
    ASSERT_EQ(view.centred.size(), 1u);
    int north = 0, east = 0;
    ovDegree2Merc(51.5, 1.25, &north, &east);
    EXPECT_EQ(view.centred[0], std::make_pair(north, east));
    EXPECT_EQ(radar.m_PickState, CRadar::kAfterPanToTarget);
    std::vector<double> lats;
    dialogs.manual = [&](CDlgManualTarget& form) {
        lats.push_back(form.m_Latitude);
        return CDlgManualTarget::kResultCancel;
    };
    radar.OnManualAddTarget();
    EXPECT_EQ(lats, std::vector<double>{0.0});
}

}  // namespace
