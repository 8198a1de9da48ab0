// Route editing driven by clicks on the chart stand-in: a new route and its
// turn points, selecting and moving marks, the Route Menu, insert and delete
// modes, the tool bar's states and the route dialog's closing commands.

#include "kvo/routes/route_editor.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/test_chart_view.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/routes/waypoint_list.h"

using kvo::routes::testing::ChartCanvas;

namespace {

// Connects a RouteEditor to hooks that record what they are shown, and starts it in route mode, so
// a test only has to click and look at the lists. name_answer and yes decide what the next window
// returns and may be changed in mid-test. The remaining hooks stay empty unless a test fills them:
// no menu, no dialog, and a delete question that answers Cancel.
struct Editor : ::testing::Test {
    void SetUp() override {
        // A global outlives each test, so a voyage left there by another one is cleared first.
        g_NavTools.Voyage.clear();
        editor.m_PromptName = [this](RouteNamePrompt& p) {
            // Keeps a copy of the prompt as it was offered; returning without an edit accepts the
            // proposed name.
            prompts.push_back(p);
            return name_answer;
        };
        editor.m_Ask = [this](const std::string& text, const std::string&) {
            questions.push_back(text);
            return yes;
        };
        editor.m_Tell = [this](const std::string& text, const std::string&) {
            told.push_back(text);
        };
        // Also shows the route help, which is why the help button is already ticked when a test
        // begins.
        editor.OnRoutingTool();
    }
    // A click at a position (converted as the view does).
    void Click(double lat, double lon, bool shift = false) {
        const auto p = canvas.Pixel(lat, lon);
        // Mark modes get the click first, and only a false result passes it on, so one helper
        // serves all modes.
        if (!editor.OnEditModeClick(p.x, p.y, lat, lon))
            editor.OnRouteToolClick(p.x, p.y, lat, lon, shift);
    }
    std::vector<std::string> Names(const CRoute& r) const {
        std::vector<std::string> names;
        for (const auto& m : r.TurnMarks()) names.push_back(m->m_Name);
        return names;
    }
    // The order of these members matters: the editor keeps a reference to the routes and a pointer
    // to the waypoints, so both are declared before it and destroyed after it.
    kvo::routes::testing::TempDataRoot data;
    ChartCanvas canvas;
    CRouteList routes;
    CWaypointList waypoints;
    RouteEditor editor{routes, &waypoints};
    std::vector<RouteNamePrompt> prompts;
    std::vector<std::string> questions, told;
    bool name_answer = true, yes = true;
};

TEST_F(Editor, ClicksDrawANewRouteFromStartThroughTurnPoints) {
    EXPECT_EQ(editor.m_ToolMode, 16);
    EXPECT_EQ(editor.m_CursorId, 208);
    Click(32.70, -79.95);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "Route_0001 (2026-03-05)");
    EXPECT_EQ(prompts[0].caption, "Add New Route?");
    // The first route has no other to pick instead, so the hint must be missing.
    EXPECT_EQ(prompts[0].prompt.find("To select an existing route"), std::string::npos);
    ASSERT_EQ(routes.GetCount(), 1);
    CRoute& r = *routes.GetSelectedRoute();
    Click(32.72, -79.90);
    Click(32.74, -79.85);
    EXPECT_EQ(Names(r), (std::vector<std::string>{"Start", "TP-1", "TP-2"}));
    EXPECT_EQ(r.GetSelectedTurnMark()->m_Name, "TP-2");
    EXPECT_NEAR(editor.m_RubberBand.m_AnchorLat, 32.74, 1e-9);
    // The newest mark has none after it, so the band's second point is back at zero.
    EXPECT_EQ(editor.m_RubberBand.m_SecondLat, 0.0);

    // A second new route offers the next number and the hint to pick instead.
    editor.OnCommand(kRouteNew);
    // The prompt is still recorded before Cancel is returned, so its text can be checked.
    name_answer = false;
    Click(32.66, -79.80);
    EXPECT_EQ(prompts.back().text, "Route_0002 (2026-03-05)");
    EXPECT_NE(prompts.back().prompt.find("To select an existing route"), std::string::npos);
    EXPECT_EQ(routes.GetCount(), 1) << "Cancel makes no route";
}

TEST_F(Editor, ASecondClickOnTheSelectedMarkOpensTheRouteMenu) {
    Click(32.70, -79.95);
    Click(32.72, -79.90);
    CRoute& r = *routes.GetSelectedRoute();
    // A mode other than 0 or 1, to show that the form's tick is written back as 1.
    r.m_LabelMode = 2;
    std::vector<RouteMenuForm> menus;
    editor.m_RunRouteMenu = [&](RouteMenuForm& f) {
        // Copied before Press, so the record shows the form as the editor filled it.
        menus.push_back(f);
        f.Press(&f.m_InsertWanted);
    };
    Click(32.70, -79.95);  // selects Start: no menu yet
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(r.GetSelectedTurnMark()->m_Name, "Start");
    Click(32.70, -79.95);  // again: the menu, which inserts after Start
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].m_Caption, "Route: \"" + r.m_Name + "\"  Mark: \"Start\"");
    EXPECT_TRUE(menus[0].GreatCircleEnabled());
    // Start, the inserted mark and TP-1.
    EXPECT_EQ(r.GetTurnMarkCount(), 3);
    EXPECT_EQ(r.m_LabelMode, 1) << "Show Leg labels kept ticked";

    // On the last mark the great-circle button is disabled.
    editor.m_RunRouteMenu = [&](RouteMenuForm& f) { menus.push_back(f); };
    // The first click selects the last mark and the second opens its menu.
    Click(32.72, -79.90);
    Click(32.72, -79.90);
    EXPECT_FALSE(menus.back().GreatCircleEnabled());
}

TEST_F(Editor, DeletingTheOnlyMarkFromTheMenuDeletesTheRoute) {
    Click(32.70, -79.95);
    ASSERT_EQ(routes.GetCount(), 1);
    editor.m_RunRouteMenu = [](RouteMenuForm& f) {
        f.m_MarkName = "typed but not read";
        f.Press(&f.m_DeleteWanted);
    };
    // One click is enough here, because the Start mark just drawn is already selected.
    Click(32.70, -79.95);
    EXPECT_EQ(routes.GetCount(), 0);
    EXPECT_EQ(routes.GetSelectedRoute(), nullptr);
}

TEST_F(Editor, InsertAndDeleteModes) {
    Click(32.70, -79.95);
    Click(32.72, -79.90);
    Click(32.74, -79.85);
    CRoute& r = *routes.GetSelectedRoute();
    Click(32.70, -79.95);  // select Start
    editor.OnCommand(kRouteInsertMarks);
    EXPECT_EQ(routes.m_InsertMarksMode, 1);
    EXPECT_EQ(editor.m_CursorId, 248);
    EXPECT_EQ(editor.GetToolState(kRouteInsertMarks), ToolState::Ticked);
    Click(32.69, -79.93);
    EXPECT_EQ(Names(r), (std::vector<std::string>{"Start", "INS-1", "TP-1", "TP-2"}));
    // The inserted mark takes the position of the click, not one between its neighbours.
    EXPECT_NEAR(r.GetTurnMarkAt(1, 0)->m_Lat, 32.69, 1e-9);
    // With no mark selected to insert after, the click is refused and said.
    r.ClearSelection();
    // Emptied so that the comparison below sees only the refusal.
    told.clear();
    Click(32.695, -79.94);
    EXPECT_EQ(told, std::vector<std::string>{"Can't add more RTMs"});
    EXPECT_EQ(Names(r), (std::vector<std::string>{"Start", "INS-1", "TP-1", "TP-2"}));
    // The same command again switches the mode off.
    editor.OnCommand(kRouteInsertMarks);
    EXPECT_EQ(routes.m_InsertMarksMode, 0);
    EXPECT_TRUE(editor.m_DrawingNewRoute);

    int asked = 0;
    editor.m_AskMarkDelete = [&](const std::string& text) {
        ++asked;
        EXPECT_NE(text.find("from Route '"), std::string::npos);
        // Yes together with "don't ask again": the first delete asks, the other two go through
        // unasked, and the count stays at 1.
        return TurnMarkDeleteAnswer{6, true};
    };
    editor.OnCommand(kRouteDeleteMarks);
    EXPECT_EQ(editor.m_CursorId, 249);
    // These are the places of TP-1, TP-2 and INS-1. The first pair is spelled out so that the
    // list's element type can be deduced.
    for (auto [lat, lon] : {std::pair{32.72, -79.90}, {32.74, -79.85}, {32.69, -79.93}})
        Click(lat, lon);
    EXPECT_EQ(asked, 1) << "Don't ask again";
    EXPECT_EQ(Names(r), (std::vector<std::string>{"Start"}));
    // Only Start is left, and a route's only mark cannot be deleted alone.
    Click(32.70, -79.95);
    EXPECT_EQ(routes.GetCount(), 0) << "the last mark takes the route with it";
    EXPECT_EQ(editor.m_HelpTitle, "Routes");
    EXPECT_EQ(routes.m_DeleteMarksMode, 0);
}

TEST_F(Editor, AWaypointUnderTheClickIsOfferedAndShiftTakesItWithoutAsking) {
    Click(32.70, -79.95);
    waypoints.AddWaypoint(32.73, -79.88, "Castle Pinckney");
    // The click falls on the waypoint itself, so the position would be the same either way; only
    // the mark's name tells whether it was taken.
    yes = false;
    Click(32.73, -79.88);
    CRoute& r = *routes.GetSelectedRoute();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(r.GetLastTurnMark()->m_Name, "TP-1") << "No forgets the waypoint";
    waypoints.AddWaypoint(32.75, -79.84, "Fort Sumter");
    // With Shift held no question may be asked, which the unchanged count below confirms, even
    // though the answer would still be No.
    Click(32.75, -79.84, true);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(r.GetLastTurnMark()->m_Name, "Fort Sumter");
}

TEST(TurnPointNames, FollowTheLastMarksName) {
    // Covers each way through the function: the start word, a number after the dash, no number, no
    // dash, a dash in front, and digits followed by a letter, where 12 is read and 13 given.
    const std::pair<const char*, const char*> cases[] = {
        {"Start", "TP-1"},   {"TP-7", "TP-8"}, {"GC-3", "TP-4"},
        {"A-B", "TP-1"},     {"TP-", "TP-1"},  {"Starting", "TP-1"},
        {"Harbour", "TP-1"}, {"-5", "TP-1"},   {"WP-12x", "TP-13"},
    };
    for (auto [last, next] : cases) EXPECT_EQ(NextTurnPointName(last), next) << last;
}

TEST_F(Editor, ToolBarStates) {
    // One button with its expected state before and after a route is selected.
    struct Row {
        int id;
        ToolState without, with;
    };
    const Row rows[] = {
        {kRouteInsertMarks, ToolState::Indeterminate, ToolState::Unticked},
        {kRouteDeleteMarks, ToolState::Indeterminate, ToolState::Unticked},
        {kRouteDetails, ToolState::Indeterminate, ToolState::Unticked},
        {kRouteGreatCircle, ToolState::Indeterminate, ToolState::Unticked},
        {kRouteZoom, ToolState::Indeterminate, ToolState::Unticked},
        {kRouteActivate, ToolState::Indeterminate, ToolState::Unticked},
        {kRouteHelp, ToolState::Ticked, ToolState::Ticked},
        {kRouteAllRoutes, ToolState::Unticked, ToolState::Unticked},
    };
    // Runs before the first click, while the list is empty; the click below adds a route and
    // selects it, which changes both conditions the states depend on.
    for (const Row& row : rows) EXPECT_EQ(editor.GetToolState(row.id), row.without) << row.id;
    Click(32.70, -79.95);
    for (const Row& row : rows) EXPECT_EQ(editor.GetToolState(row.id), row.with) << row.id;
    routes.SetActiveRoute(routes.GetSelectedRoute(), 0);
    EXPECT_EQ(editor.GetToolState(kRouteActivate), ToolState::Ticked);
    // Help has been visible since SetUp, so one press hides it.
    editor.OnCommand(kRouteHelp);
    EXPECT_EQ(editor.GetToolState(kRouteHelp), ToolState::Unticked);
    editor.OnCommand(kRouteExit);
    EXPECT_EQ(editor.m_ToolMode, 1);
    EXPECT_EQ(editor.m_CursorId, 206);
}

TEST_F(Editor, TheRouteDialogsDeleteAsksAndLeavesRouteMode) {
    Click(32.70, -79.95);
    CRoute* r = routes.GetSelectedRoute();
    // The No comes first, to show that the route survives it and the same pointer can be used for
    // the second call.
    yes = false;
    editor.OnRouteDialogClosed(r, kRouteDialogDelete);
    EXPECT_EQ(routes.GetCount(), 1);
    yes = true;
    editor.OnRouteDialogClosed(r, kRouteDialogDelete);
    EXPECT_EQ(routes.GetCount(), 0);
    EXPECT_EQ(editor.m_ToolMode, 1);
    EXPECT_NE(questions.back().find("will be removed from the chart"), std::string::npos);
}

TEST(RouteMenuPlace, BesideTheClickInsideTheWindow) {
    EXPECT_EQ(PlaceRouteMenu(100, 100, 200, 120, 1000, 0, 800).x, 130);
    EXPECT_EQ(PlaceRouteMenu(900, 100, 200, 120, 1000, 0, 800).x, 670);
    EXPECT_EQ(PlaceRouteMenu(100, 100, 200, 120, 1000, 0, 800).y, 160);
    // The top would be 700 + 60 = 760, past 800 - 120 = 680, so it moves up by two heights to 520;
    // the click at 100 above stays at 160.
    EXPECT_EQ(PlaceRouteMenu(100, 700, 200, 120, 1000, 0, 800).y, 520);
}

}  // namespace
