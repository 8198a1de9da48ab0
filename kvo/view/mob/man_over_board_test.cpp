// The man-overboard procedure without its window: the MOB command's box and
// its help, the "M.O.B." waypoint and what starting and ending the
// procedure sets, and an instrument's alarm reaching it through the hub.

#include "kvo/view/mob/man_over_board.h"

#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <memory>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/data_root.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/waypoint.h"
#include "platform/shell/shell_open.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/sound_output.h"
#include "testing/test_support.h"

namespace {

constexpr int64_t kMobTime = 1781000000;  // 2026-06-09 10:13:20 UTC
int64_t MobClock() {
    return kMobTime;
}

// The chart view's side, recorded: a waypoint list that keeps its entries.
class RecordingMobView : public ManOverBoardView {
  public:
    void ClearWaypointDestination() override {
        ++destinations_cleared;
        for (auto& w : list) w->destination = 0;
    }
    int AddWaypoint(double lat, double lng, const std::string& name) override {
        auto w = std::make_unique<CWaypoint>();
        w->SetPosition(lat, lng, name);
        list.push_back(std::move(w));
        return static_cast<int>(list.size());
    }
    CWaypoint* GetWaypointAt(int position) override {
        return position >= 1 && position <= static_cast<int>(list.size())
                   ? list[size_t(position - 1)].get()
                   : nullptr;
    }
    void SetCurrentWaypoint(CWaypoint* w) override { current = w; }
    void DrawWaypoint(CWaypoint& w) override { drawn.push_back(&w); }
    void ShowNavigationPanel(bool show) override { panel_shown = show; }
    void ClearNavigationPanel() override { ++panel_cleared; }
    void SetNavigationPanelCaption(const std::string& c) override { caption = c; }
    void RedrawAll() override { ++redraws; }

    std::vector<std::unique_ptr<CWaypoint>> list;
    CWaypoint* current = nullptr;
    std::vector<CWaypoint*> drawn;
    bool panel_shown = false;
    int panel_cleared = 0, destinations_cleared = 0, redraws = 0;
    std::string caption;
};

// Answers the questions in the order given, and keeps them.
class ScriptedPrompt : public ManOverBoardPrompt {
  public:
    Answer AskToStart(const ManOverBoardBox& box) override {
        boxes.push_back(box);
        if (start_answers.empty()) return Answer::kCancel;
        const Answer a = start_answers.front();
        start_answers.pop_front();
        return a;
    }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        questions.push_back(caption + ": " + text);
        return yes;
    }
    std::deque<Answer> start_answers;
    std::vector<ManOverBoardBox> boxes;
    std::vector<std::string> questions;
    bool yes = true;
};

// The demo data root (with its "mob.txt"), a recording shell, speaker and
// panel, and settings put back afterwards.
class ManOverBoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kvo::util::SetProgramPathForTests((kvo::testing::SourceDir() / "demo/KVO").string());
        kvo::shell::SetOpener(&opener);
        previous_sound = kvo::sound::Sound();
        kvo::sound::SetSoundOutput(sound);
        saved_course_line = g_NavTools.CourseLine;
        g_NavTools.CourseLine = 0;
        ovSetLevel(4);
        hub.hub.m_Lat = 50.7935;
        hub.hub.m_Lng = -1.1068;
        mob.m_pClock = &MobClock;
    }
    void TearDown() override {
        WaitForSignals();
        g_NavTools.CourseLine = saved_course_line;
        kvo::sound::SetSoundOutput(previous_sound);
        kvo::shell::SetOpener(nullptr);
        kvo::util::SetProgramPathForTests("");
    }
    // What signal 13 sounds like here.
    static std::vector<kvo::sound::SoundEvent> Signal13() {
        auto recorder = std::make_shared<kvo::sound::RecordingSound>();
        const auto previous = kvo::sound::Sound();
        kvo::sound::SetSoundOutput(recorder);
        PlaySignal(13, 1, 0);
        WaitForSignals();
        kvo::sound::SetSoundOutput(previous);
        return recorder->Events();
    }

    kvo::shell::RecordingOpener opener;
    std::shared_ptr<kvo::sound::RecordingSound> sound =
        std::make_shared<kvo::sound::RecordingSound>();
    std::shared_ptr<kvo::sound::SoundOutput> previous_sound;
    int saved_course_line = 0;
    RecordingPanel panel;
    hubtest::TestHub hub;
    RecordingMobView view;
    ScriptedPrompt prompt;
    ManOverBoard mob{view, prompt, hub.hub};
};

std::string CtimeOf(int64_t t) {
    const time_t value = static_cast<time_t>(t);
    char text[32];
    std::string s = ctime_r(&value, text);
    s.pop_back();
    return s;
}

TEST_F(ManOverBoardTest, TheCommandAsksWithItsHelpAndMakesTheMobWaypoint) {
    const auto signal13 = Signal13();
    using A = ManOverBoardPrompt::Answer;
    prompt.start_answers = {A::kMore, A::kMore, A::kOk};
    EXPECT_EQ(mob.StartManOverBoard(0), 1);

    // The box, its help opened twice, the box again after each.
    ASSERT_EQ(prompt.boxes.size(), 3u);
    const ManOverBoardBox& box = prompt.boxes[0];
    EXPECT_EQ(box.caption, "Start 'Man-Over-Board' Navigation");
    EXPECT_EQ(box.frame_text, "To Begin MOB Scenario");
    EXPECT_EQ(box.more_label, "MOB Help");
    EXPECT_EQ(box.prompt.rfind("\nPress OK to create a MOB waypoint...\n\n", 0), 0u);
    EXPECT_NE(box.prompt.find("(If you press Help, MOB mode will NOT be started)"),
              std::string::npos);
    ASSERT_EQ(opener.requests.size(), 2u);
    const std::string help = opener.requests[0].path;
    EXPECT_EQ(help.substr(help.size() - 8), "/mob.txt");
    EXPECT_TRUE(CUtils::FileExists(help));

    ASSERT_TRUE(mob.IsActive());
    EXPECT_EQ(mob.Time(), kMobTime);
    ASSERT_EQ(view.list.size(), 1u);
    const CWaypoint& w = *view.list[0];
    EXPECT_EQ(mob.Waypoint(), &w);
    EXPECT_EQ(view.current, &w);
    EXPECT_EQ(view.drawn, std::vector<CWaypoint*>{view.list[0].get()});
    EXPECT_EQ(w.name, "M.O.B.");
    EXPECT_DOUBLE_EQ(w.lat, 50.7935);
    EXPECT_DOUBLE_EQ(w.lon, -1.1068);
    EXPECT_EQ(w.destination, 1);
    EXPECT_EQ(w.save_in_default, 1);
    EXPECT_EQ(w.autoload, 1);
    EXPECT_EQ(w.alarm, 1);
    EXPECT_DOUBLE_EQ(w.alarm_radius, 50.0);
    EXPECT_EQ(w.clr_back, 0x0000FFu);
    EXPECT_EQ(w.label, 27);
    EXPECT_EQ(w.size, 0);
    EXPECT_EQ(w.scale, 0);
    EXPECT_EQ(w.shape, 32);
    EXPECT_EQ(w.crossed, 1);
    EXPECT_EQ(w.note, "Man Over Board :  " + CtimeOf(kMobTime));
    EXPECT_EQ(w.note.size(), std::string("Man Over Board :  ").size() + 24);
    EXPECT_EQ(w.arr_utc, kMobTime);

    EXPECT_EQ(view.destinations_cleared, 1);
    EXPECT_TRUE(view.panel_shown);
    EXPECT_EQ(view.panel_cleared, 1);
    EXPECT_EQ(view.caption, "MOB  " + CUtcClock().FormatTimeStyle(kMobTime, 7) + "Z");
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(g_NavTools.CourseLine, 1);
    const OutputLeg& leg = hub.hub.m_OutLeg;
    EXPECT_EQ(leg.m_LegDestName, "MOB");
    EXPECT_EQ(leg.m_LegOriginName, "HERE");
    EXPECT_DOUBLE_EQ(leg.m_LegOriginLat, 50.7935);
    EXPECT_DOUBLE_EQ(leg.m_LegOriginLng, -1.1068);
    EXPECT_DOUBLE_EQ(leg.m_LegDestLat, 50.7935);
    EXPECT_EQ(leg.m_bLegActive, 1);
    EXPECT_EQ(ovGetLevel(), 9);
    WaitForSignals();
    EXPECT_EQ(sound->Events(), signal13);
}

TEST_F(ManOverBoardTest, TheCommandAgainEndsTheProcedureOnYesOnly) {
    mob.StartManOverBoard(1);
    ASSERT_TRUE(mob.IsActive());
    CWaypoint* waypoint = mob.Waypoint();
    prompt.yes = false;
    mob.StartManOverBoard(0);
    EXPECT_TRUE(mob.IsActive());
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0], "Man Over Board: End MOB navigating ...");
    EXPECT_TRUE(prompt.boxes.empty());

    prompt.yes = true;
    view.current = nullptr;
    mob.StartManOverBoard(0);
    EXPECT_FALSE(mob.IsActive());
    EXPECT_EQ(mob.Waypoint(), nullptr);
    EXPECT_FALSE(view.panel_shown);
    // The waypoint stays, no longer the destination.
    ASSERT_EQ(view.list.size(), 1u);
    EXPECT_EQ(view.current, waypoint);
    EXPECT_EQ(waypoint->destination, 0);
    EXPECT_EQ(waypoint->alarm, 0);
    const OutputLeg& leg = hub.hub.m_OutLeg;
    EXPECT_EQ(leg.m_LegOriginLat, -99999.0);
    EXPECT_EQ(leg.m_LegOriginLng, 0.0);
    EXPECT_EQ(leg.m_LegDestLat, 0.0);
    EXPECT_EQ(leg.m_LegDestLng, 0.0);
    EXPECT_EQ(leg.m_bLegActive, 0);
    EXPECT_EQ(view.redraws, 3);
    EXPECT_TRUE(prompt.boxes.empty());

    // After the end, the command asks to start again.
    mob.StartManOverBoard(0);
    EXPECT_EQ(prompt.boxes.size(), 1u);
}

TEST_F(ManOverBoardTest, HelpNeverStartsAndAnyOtherAnswerStartsNothing) {
    using A = ManOverBoardPrompt::Answer;
    prompt.start_answers = {A::kMore, A::kCancel};
    mob.StartManOverBoard(0);
    EXPECT_FALSE(mob.IsActive());
    EXPECT_EQ(prompt.boxes.size(), 2u);
    EXPECT_EQ(opener.requests.size(), 1u);
    EXPECT_TRUE(view.list.empty());
    EXPECT_EQ(ovGetLevel(), 4);
    WaitForSignals();
    EXPECT_TRUE(sound->Events().empty());
    EXPECT_EQ(hub.hub.m_OutLeg.m_bLegActive, 0);
    EXPECT_EQ(view.redraws, 1);
}

TEST_F(ManOverBoardTest, AMissingHelpFileIsSaidAndTheBoxComesBack) {
    kvo::testing::TempDir root;
    std::filesystem::create_directories(root / "LogFiles");
    kvo::util::SetProgramPathForTests((root / "KVO").string());
    using A = ManOverBoardPrompt::Answer;
    prompt.start_answers = {A::kMore, A::kOk};
    mob.StartManOverBoard(0);
    EXPECT_TRUE(opener.requests.empty());
    EXPECT_EQ(prompt.boxes.size(), 2u);
    EXPECT_TRUE(mob.IsActive());
}

// The chart view's share of the hub's link, as the window wires it.
class MobViewLink : public hubtest::ChecksumView {
  public:
    MobViewLink(ManOverBoard& m, RecordingMobView& v) : mob(m), view(v) {}
    bool IsManOverBoardActive() const override { return mob.IsActive(); }
    void StartManOverBoard(int quiet) override {
        starts.push_back(quiet);
        mob.StartManOverBoard(quiet);
    }
    bool MoveManOverBoardWaypoint(double lat, double lng, const std::string& prefix) override {
        return mob.MoveWaypoint(lat, lng, prefix);
    }
    void VisitWaypoints(const std::function<bool(const ListedWaypoint&)>& visit) const override {
        for (const auto& w : view.list)
            if (visit({w->name, w->lat, w->lon, w->deleted != 0, w->duplicate != 0})) return;
    }
    ManOverBoard& mob;
    RecordingMobView& view;
    std::vector<int> starts;
};

TEST_F(ManOverBoardTest, APendantsAlarmStartsTheProcedureOnceAndARepeatAsksNothing) {
    MobViewLink link(mob, view);
    hub.hub.m_pView = &link;
    hub.hub.ReceiveText(hubtest::Sentence("PMOB,4711,1,2"), 1);
    EXPECT_EQ(link.starts, std::vector<int>{1});
    EXPECT_TRUE(mob.IsActive());
    EXPECT_TRUE(prompt.boxes.empty());
    EXPECT_NE(panel.All().find("Splash point: "), std::string::npos);

    hub.hub.ReceiveText(hubtest::Sentence("PMOB,4711,1,2"), 1);
    EXPECT_EQ(link.starts.size(), 1u);
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_TRUE(mob.IsActive());
    EXPECT_EQ(view.list.size(), 1u);
    size_t splashes = 0;
    for (const auto& line : panel.lines)
        if (line.text.find("Splash point: ") != std::string::npos) ++splashes;
    EXPECT_EQ(splashes, 2u);  // the repeat is still posted
}

TEST_F(ManOverBoardTest, AnRmbMobWaypointMovesTheNewMobWaypointToItsPosition) {
    MobViewLink link(mob, view);
    hub.hub.m_pView = &link;
    hub.hub.ReceiveText(hubtest::Sentence("GPRMB,A,,,,MOB,5047.000,N,00107.000,W,0.2,180.0,0.0,V"),
                        1);
    EXPECT_EQ(link.starts, std::vector<int>{1});
    ASSERT_NE(mob.Waypoint(), nullptr);
    EXPECT_NEAR(mob.Waypoint()->lat, 50.783333333, 1e-9);
    EXPECT_NEAR(mob.Waypoint()->lon, -1.116666667, 1e-9);
    EXPECT_EQ(mob.Waypoint()->note, "Raymarine: Man Over Board :  " + CtimeOf(kMobTime));
    // The system repeats its RMB: the waypoint is there, nothing happens.
    hub.hub.ReceiveText(hubtest::Sentence("GPRMB,A,,,,MOB,5047.000,N,00107.000,W,0.2,180.0,0.0,V"),
                        1);
    EXPECT_EQ(link.starts.size(), 1u);
    EXPECT_EQ(view.list.size(), 1u);
}

}  // namespace
