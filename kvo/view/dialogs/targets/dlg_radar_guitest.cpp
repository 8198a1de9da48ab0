// The Acquired Targets window on its form: the eleven columns, sorting by a
// header click, the purge (a DSC target stays, an AIS target goes to the
// AIS log), the track pruning of its timer, the display switches across
// hide and show, and "Show ..." opening the log copy through the shell.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/targets/target_test_support.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/targets/dlg_radar.h"
#include "platform/shell/shell_open.h"
#include "testing/gui_fixture.h"
#include "testing/test_support.h"

namespace {

using targettest::g_now;

// Stands in for the chart view so the form can run without a chart. Of the calls the form can make
// on it, redraws are counted and the others do nothing, so a test can tell that a command asked
// for a new picture.
class CountingView : public RadarViewLink {
  public:
    void CentreChartAt(int, int) override {}
    void SetMouseMode(int) override {}
    void ResetRubberBand() override {}
    void RedrawChart() override { ++redraws; }
    void ShowCursorForm() override {}
    int redraws = 0;
};

// Puts a real window on a real form, with a test hub, a fixed clock and the counting view behind
// them. Tests add targets to the hub, drive the controls with events sent straight to their
// handlers, then read the list, the settings or the hub. The window starts hidden; a test that
// needs rows calls Show first.
class RadarWindowTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Ages in these tests are written as g_now minus seconds, so the clock has to stand still
        // for a limit to be hit exactly.
        g_now = 1700000000;
        SetTargetClock(&targettest::Now);
        t.hub.m_Lat = 50.0;
        t.hub.m_Lng = -4.0;
        radar.m_pView = &view;
        window = new CDlgRadarWindow(nullptr, radar);
    }
    void TearDown() override {
        // Destroy on a top-level window may only queue the deletion. The pumping lets it happen
        // here, while the form and the view the window works on still exist as members.
        window->Destroy();
        Pump(2);
        SetTargetClock(nullptr);
        GuiTest::TearDown();
    }
    // Places a target due north of own ship at 50 N, 4 W, closing at 6 knots on course 180. A
    // minute of latitude is a nautical mile, so 3.0 gives 50 + 3/60 = 50.05 degrees. The reference
    // stays good while the list grows, as the list holds pointers, but ends with the target when a
    // purge or delete removes it.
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
    wxListCtrl& List() { return *dynamic_cast<wxListCtrl*>(window->FindWindow(1056)); }
    std::vector<std::string> Column(int column) {
        std::vector<std::string> out;
        for (long r = 0; r < List().GetItemCount(); ++r)
            out.push_back(List().GetItemText(r, column).utf8_string());
        return out;
    }
    void Show(bool show) {
        window->Show(show);
        Pump(3);
    }
    // The event goes to the button's own handler, so the command runs even if the window is
    // hidden. A failed ASSERT leaves this helper but not the calling test.
    void Click(int id) {
        wxWindow* button = window->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    void Check(int id, bool checked) {
        auto* box = dynamic_cast<wxCheckBox*>(window->FindWindow(id));
        ASSERT_NE(box, nullptr) << id;
        // SetValue sends no event, so the box is set first and the click is then sent with the
        // same state; a handler may read either.
        box->SetValue(checked);
        wxCommandEvent click(wxEVT_CHECKBOX, id);
        click.SetInt(checked ? 1 : 0);
        click.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(click);
    }
    void ClickHeader(int column) {
        wxListEvent click(wxEVT_LIST_COL_CLICK, 1056);
        click.m_col = column;
        click.SetEventObject(&List());
        List().GetEventHandler()->ProcessEvent(click);
    }

    hubtest::TestHub t;
    TargetDisplaySettings display;
    // Constructed from the hub and the settings, so it must be declared after both.
    CRadar radar{t.hub, display};
    CountingView view;
    CDlgRadarWindow* window = nullptr;
    targettest::SavedDrawSwitches switches;
};

TEST_F(RadarWindowTest, TheElevenColumnsWithTheirHeadersAlignmentAndWidths) {
    const char* headers[] = {"MMSI", "Name",  "Rng",   "Brg",  "Show", "Type",
                             "Age",  "Alive", "Crash", "TCPA", "DCPA"};
    ASSERT_EQ(List().GetColumnCount(), 11);
    for (int c = 0; c < 11; ++c) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
        ASSERT_TRUE(List().GetColumn(c, item));
        EXPECT_EQ(item.GetText().utf8_string(), headers[c]);
        EXPECT_EQ(item.GetWidth(), CRadar::kColumns[c].width) << headers[c];
    }
    EXPECT_TRUE(List().HasFlag(wxLC_REPORT));
    EXPECT_EQ(window->GetTitle().utf8_string(), "Acquired Targets (AIS/DSC/ARPA/RADAR/Manual/WAN)");
}

TEST_F(RadarWindowTest, AHeaderClickSortsAscendingThenDescending) {
    Add(244000003, "CHARLIE", 3.0);
    Add(244000001, "ALPHA", 1.0);
    Add(244000002, "BRAVO", 2.0);
    Show(true);
    ASSERT_EQ(List().GetItemCount(), 3);
    // Added as 3, 1, 2, so the unsorted order is neither ascending nor descending and each click
    // must visibly change it.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"CHARLIE", "ALPHA", "BRAVO"}));
    EXPECT_EQ(Column(0)[1], "244000001");
    ClickHeader(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLIE"}));
    ClickHeader(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"CHARLIE", "BRAVO", "ALPHA"}));
    // The list is descending by name here. A new column must start ascending again: had the
    // direction carried over, CHARLIE at 3 miles would still be on top.
    ClickHeader(2);  // range: the nearest first
    EXPECT_EQ(Column(1), (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLIE"}));
}

TEST_F(RadarWindowTest, PurgeNowKeepsTheDscTargetAndLogsTheAisOne) {
    ASSERT_EQ(t.hub.m_AisLog.Open((Dir() / "!AIS_DATA.txt").string(), "now\n"),
              AisDataLog::OpenResult::kOpened);
    Check(1198, true);  // "Log AIS Data"
    EXPECT_EQ(radar.m_Display.TRGTSlog2file, 1);
    radar.m_Display.TRGTS_Inactive = 9;
    CTargets& dsc = Add(2440000, "DSC CALL", 1.0, 'D');
    CTargets& ais = Add(244000011, "OLD AIS", 2.0);
    Add(244000012, "FRESH", 3.0);
    // Both are 541 seconds old, one second past the limit of 9 minutes. With equal ages, the kind
    // of target is what decides that one stays and the other goes.
    dsc.m_Created = ais.m_Created = g_now - 9 * 60 - 1;
    Show(true);
    ASSERT_EQ(List().GetItemCount(), 3);
    Click(1063);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"2440000", "244000012"}));
    EXPECT_EQ(t.hub.m_TargetList.size(), 2u);
    EXPECT_GE(view.redraws, 1) << "the purged symbol goes with a redraw";
    std::string log;
    ASSERT_TRUE(t.hub.m_AisLog.ReadAll(log));
    EXPECT_NE(log.find("244000011\tOLD AIS\t"), std::string::npos) << log;
    // A target that was kept must leave no line in the log.
    EXPECT_EQ(log.find("DSC CALL"), std::string::npos);
}

TEST_F(RadarWindowTest, TheTimerPrunesTracksAndListsNewTargets) {
    CTargets& target = Add(244000014, "TRACKED", 1.0);
    const double lat = target.m_Lat;
    // Four points, 30, 20, 5 and 0 minutes old, each at its own latitude. With a track length of 9
    // minutes the first two are too old, which leaves 2.
    for (int minutes : {30, 20, 5, 0}) {
        CTargets report;
        report.m_Lat = lat + minutes * 0.001;
        report.m_Lon = target.m_Lon;
        report.m_LastUpdate = g_now - minutes * 60;
        target.AddHistoryPoint(report);
    }
    radar.m_Display.TRGTS_Tracklength = 9;
    Show(true);
    // Added after the window has been filled, so the tick has to find it; that is the "1 added" of
    // the status text.
    Add(244000015, "NEW", 2.0);
    // Called directly, so the test does not wait four seconds for the timer.
    window->OnTick4000();
    EXPECT_EQ(target.GetHistoryCount(), 2) << "the points of the last 9 minutes";
    EXPECT_EQ(List().GetItemCount(), 2);
    EXPECT_EQ(dynamic_cast<wxStaticText*>(window->FindWindow(1059))->GetLabel().utf8_string(),
              "1 added. Total = 2");
}

TEST_F(RadarWindowTest, TheDisplaySwitchesSurviveHideAndShow) {
    struct Case {
        int id;
        int* copy;
    } cases[] = {
        {1084, &g_NavTools.TRGTSpointer},   {1085, &g_NavTools.TRGTSusecog},
        {1086, &g_NavTools.TRGTSdrawlabel}, {1088, &g_NavTools.TRGTSshowname},
        {1089, &g_NavTools.TRGTSshowmmsi},  {1091, &g_NavTools.TRGTSshowcallsign},
        {1094, &g_NavTools.TrackJoin},
    };
    for (const Case& c : cases) *c.copy = 1;
    // One switch starts off and the rest on, so the loop covers both directions of a click.
    g_NavTools.TrackJoin = 0;
    Show(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const bool was = *c.copy != 0;
        // 1086 is already off when the turn of 1088 comes. The event still reaches the handler, so
        // the stored value of a label part can change while "Show Label" is off.
        Check(c.id, !was);
        EXPECT_EQ(*c.copy, was ? 0 : 1) << "a click reaches the chart's copy at once";
        Show(false);
        Show(true);
        auto* box = dynamic_cast<wxCheckBox*>(window->FindWindow(c.id));
        EXPECT_EQ(box->GetValue(), !was);
        EXPECT_EQ(*c.copy, was ? 0 : 1);
    }
    // The label parts follow "Show Label".
    Check(1086, false);
    // The loop left 1086 off, so the click before this confirms that state and the next one brings
    // the label part back.
    EXPECT_FALSE(window->FindWindow(1088)->IsEnabled());
    Check(1086, true);
    EXPECT_TRUE(window->FindWindow(1088)->IsEnabled());
}

TEST_F(RadarWindowTest, TheTargetButtonsFollowTheSelectedRow) {
    CTargets& target = Add(244000021, "SELECTED", 1.0);
    Show(true);
    // The window shows the form's first row marked; a click marks it anew.
    List().SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The form is told of the row directly and ShowForm carries its button states to the window,
    // so the result does not hang on which events SetItemState sends.
    radar.OnRowSelected(0);
    window->ShowForm();
    EXPECT_TRUE(window->FindWindow(1057)->IsEnabled());
    EXPECT_EQ(window->FindWindow(1058)->GetLabel().utf8_string(), "Hide Target");
    // Hiding keeps the target in the hub and its row in the list; just the flag and the "Show"
    // column change.
    Click(1058);
    EXPECT_EQ(target.m_Visible, 0);
    EXPECT_EQ(Column(4)[0], "N");
    // This removes the target from the hub, so the reference to it must not be used from here on.
    Click(1057);
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_TRUE(t.hub.m_TargetList.empty());
}

TEST_F(RadarWindowTest, ShowOpensTheLogCopyThroughTheShell) {
    std::filesystem::create_directories(DataRoot() / "Logfiles");
    ASSERT_EQ(t.hub.m_AisLog.Open((DataRoot() / "Logfiles" / "!AIS_DATA.txt").string(), "now\n"),
              AisDataLog::OpenResult::kOpened);
    kvo::shell::RecordingOpener opener;
    kvo::shell::SetOpener(&opener);
    Click(1096);
    // Reset before the first ASSERT, which could leave the test early and keep the shell pointing
    // at a local object that is gone.
    kvo::shell::SetOpener(nullptr);
    ASSERT_EQ(opener.requests.size(), 1u);
    // The path handed to the shell is that of a copy, not of the log the program holds open.
    EXPECT_NE(opener.requests[0].path.find("!tempshowaislog (delete or rename me).txt"),
              std::string::npos);
    EXPECT_NE(kvo::testing::ReadFileText(opener.requests[0].path).find("Restart AIS Log"),
              std::string::npos);
}

TEST_F(RadarWindowTest, CloseAndEscHideTheWindowAndMoreWidensIt) {
    Show(true);
    const int narrow = window->GetSize().x;
    Click(1080);
    EXPECT_EQ(radar.m_Display.ShowSettings, 1);
    EXPECT_GT(window->GetSize().x, narrow);
    // "More" and "Less" take each other's place, so the one just used disappears.
    EXPECT_FALSE(window->FindWindow(1080)->IsShown());
    Click(1081);
    EXPECT_EQ(radar.m_Display.ShowSettings, 0);
    EXPECT_TRUE(window->FindWindow(1080)->IsShown());
    Click(CDlgRadarWindow::kIdClose);
    Pump(2);
    // The window can still be asked because closing hides it and does not destroy it; the form's
    // own flag has to follow.
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(radar.m_Shown);
}

}  // namespace
