// The command table against what refers to it: every button, accelerator
// and key resolves to one row; the prompts are the string table's; update
// handlers say what their rows promise; built handlers act, the others say
// once that they are not built.
#include "kvo/view/model/commands/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/toolbar_table.h"
#include "kvo/view/model/keys/key_table.h"
#include "kvo/view/model/layers/print_ui.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::viewtest::ViewModelTest;

// Counts by hand instead of calling FindCommand, which stops at the first match and would hide two
// rows claiming the same number.
int RowsCovering(int id) {
    int n = 0;
    for (const CommandRow& row : CommandTable())
        if (id >= row.first && id <= row.last) ++n;
    return n;
}

// Gathers the numbers from the places that can start a command: tool bars, accelerators, both key
// tables and the print overlay's buttons. The set drops repeats, since a command may have a button
// and a key at once. Separators and keys with command 0 name no command and are left out.
std::set<int> EveryReferencedCommand() {
    std::set<int> ids;
    for (const ToolBarDef& bar : MainFrameToolBars())
        for (const ToolButtonDef& b : bar.buttons)
            if (b.id != kToolSeparator) ids.insert(b.id);
    for (const AcceleratorRow& a : AcceleratorTable()) ids.insert(a.command);
    for (const auto* table : {&FirstKeyTable(), &SecondKeyTable()})
        for (const KeyRow& k : *table)
            if (k.command) ids.insert(k.command);
    for (int id : kPrintOverlayButtonIds) ids.insert(id);
    return ids;
}

TEST(CommandTable, EveryButtonAcceleratorAndKeyResolvesToOneRow) {
    const std::set<int> ids = EveryReferencedCommand();
    // Guards the loop below, which would pass without checking anything if the tables came back
    // empty.
    EXPECT_GT(ids.size(), 70u);
    for (int id : ids) EXPECT_EQ(RowsCovering(id), 1) << id;
    // And the table holds nothing that nothing reaches, but for the two
    // perspective commands that have neither button nor key.
    for (const CommandRow& row : CommandTable()) {
        if (row.first == kCmdMoveCloser || row.first == kCmdMoveAway) continue;
        // Only the first number of a range is looked up here, so one reachable button is enough to
        // justify a range row. The loop above checks the other direction, from each referenced
        // number to its row.
        EXPECT_TRUE(ids.count(row.first)) << "no button, accelerator or key runs " << row.first;
    }
}

TEST(CommandTable, PromptsAreTheStringTableTexts) {
    for (const CommandRow& row : CommandTable()) {
        EXPECT_TRUE(row.what && *row.what) << row.first;
        // Walks the whole range, so each of the fourteen chart levels must have a string of its
        // own, not just the first.
        for (int id = row.first; id <= row.last; ++id) {
            if (!row.prompt) {
                // A row with prompt 0 has to stay silent even when the string table holds a text
                // under its number.
                EXPECT_EQ(CommandPrompt(id), "") << id;
                continue;
            }
            const std::string text = ResString(id);
            // Ends the test at once, because with an empty text the comparisons below would
            // compare nothing with nothing.
            ASSERT_FALSE(text.empty()) << id;
            const size_t nl = text.find('\n');
            EXPECT_EQ(CommandPrompt(id), text.substr(0, nl)) << id;
            EXPECT_EQ(CommandToolTip(id), nl == std::string::npos ? text : text.substr(nl + 1))
                << id;
        }
    }
    // Every button shows a tool tip.
    for (const ToolBarDef& bar : MainFrameToolBars())
        for (const ToolButtonDef& b : bar.buttons)
            if (b.id != kToolSeparator) {
                // This holds for disabled commands as well: Cut, Copy and Paste need a string like
                // the others.
                EXPECT_NE(CommandToolTip(b.id), "") << b.id;
            }
    // A few as the tool bars' descriptions quote them.
    EXPECT_EQ(CommandPrompt(kCmdAutoPanningMode), "Touch Chart edges to pan the display");
    EXPECT_EQ(CommandToolTip(kCmdAutoPanningMode), "Auto Panning Mode");
    EXPECT_EQ(CommandToolTip(kCmdZoomIn), "Zoom In [ I ]");
    // The two spaces before [F5] are the string table's; the row's own wording has one. The
    // comparison therefore also shows that tool tips are not taken from the row's what field.
    EXPECT_EQ(CommandToolTip(kCmdShowSpotSoundings), "Show spot soundings  [F5]");
    // Number 32811 inside the range: its text must be its own and not that of 32808, the row's
    // prompt field.
    EXPECT_EQ(CommandToolTip(kCmdChartLevelFirst + 3), "World Wide Background Chart");
    EXPECT_EQ(CommandPrompt(kCmdChartLevelFirst + 3), "Country scale charts");
    EXPECT_EQ(CommandPrompt(kCmdRouteCombo), "Select a route for editing");
    // The go-to command has no prompt: its number's string is another text.
    EXPECT_EQ(CommandPrompt(kCmdGotoPosition), "");
}

class CommandStates : public ViewModelTest {};

// Sets up one condition per case and compares both fields of the state that the table returns. The
// cases run in order on the same view and window with no reset between them, so each must set
// whatever its own answer depends on.
TEST_F(CommandStates, UpdateHandlersEnableAndCheckAsTheirRowsSay) {
    StartLibrary();
    struct Case {
        const char* what;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        void (*set)(ChartViewModel& v, kvo::viewtest::RecordingViewWindow& w);
        int id;
        CommandState state;
    } cases[] = {
        {"perspective off",
         [](auto& v, auto&) { v.m_Perspective = 0; },
         kCmdRotateViewClockwise,
         {false, false}},
        {"perspective on",
         [](auto& v, auto&) { v.m_Perspective = 1; },
         kCmdRaiseViewingAngle,
         {true, false}},
        {"perspective toggle",
         [](auto& v, auto&) { v.m_Perspective = 1; },
         kCmdTogglePerspective,
         {true, true}},
        {"mix levels on",
         [](auto& v, auto&) { v.m_MixingLevels = 1; },
         kCmdMixChartLevels,
         {true, true}},
        {"roads off", [](auto& v, auto&) { v.m_Roads = 0; }, kCmdToggleRoads, {true, false}},
        {"labels on, soundings off",
         [](auto& v, auto&) {
             // The labels and the soundings disagree on purpose: the expected check mark shows
             // that the button follows the contour labels and not the soundings.
             v.m_ShowDepthContourLabels = 1;
             v.m_ShowDepthSoundings = 0;
         },
         kCmdShowSpotSoundings,
         {true, true}},
        {"auto-pan", [](auto& v, auto&) { v.m_AutoPan = true; }, kCmdAutoPanningMode, {true, true}},
        {"auto-centre", [](auto& v, auto&) { v.m_AutoCentre = 1; }, kCmdCentreAtShip, {true, true}},
        {"level 4", [](auto&, auto&) { ovSetLevel(4); }, kCmdChartLevelFirst + 4, {true, true}},
        {"level 4, other button",
         [](auto&, auto&) { ovSetLevel(4); },
         kCmdChartLevelFirst + 5,
         {true, false}},
        {"alarms form shown",
         [](auto&, auto& w) {
             // The fake window stands in for the frame here: the form counts as shown because the
             // window says so, not because of a member of the view. The flag stays on for the
             // cases that follow.
             w.with_forms = true;
             w.forms[FormId::kAlarms] = true;
         },
         kCmdAlarmsAndSpeech,
         {true, true}},
        {"no handler", [](auto&, auto&) {}, kCmdEditCopy, {false, false}},
        {"night mode is never checked", [](auto&, auto&) {}, kCmdNightModeSettings, {true, false}},
        {"not built yet: enabled", [](auto&, auto&) {}, kCmdZoomIn, {true, false}},
    };
    for (const Case& c : cases) {
        c.set(m_View, m_FakeWindow);
        EXPECT_EQ(UpdateCommand(m_View, c.id), c.state) << c.what;
    }
}

// Each display switch: the view's member inverted, the library told, the
// chart redrawn; the same again turns it back.
TEST_F(CommandStates, DisplaySwitchesToggleTheirMemberAndTheLibrary) {
    StartLibrary();
    struct Case {
        int id;
        // A pointer to the stored member lets one loop cover all ten switches; the setter name
        // beside it is matched against the recorded library calls as text, such as
        // "ovSetRoads(1)".
        int ChartViewStoredValues::*member;
        const char* setter;
    } cases[] = {
        {kCmdSkipEmptyLevels, &ChartViewStoredValues::m_SkipEmptyLevels, "ovSetSkipEmptyLevels"},
        {kCmdAvoidGreyCharts, &ChartViewStoredValues::m_ChartLock, "ovSetChartLock"},
        {kCmdTypeOfSeabed, &ChartViewStoredValues::m_ShowSeaBed, "ovSetNatureOfSeabed"},
        {kCmdToggleTideSymbols, &ChartViewStoredValues::m_ShowTidesCurrents, "ovSetTidesCurrents"},
        {kCmdAllowOverZooming, &ChartViewStoredValues::m_SetOverZoom, "ovSetOverZoom"},
        {kCmdVirtualCartography, &ChartViewStoredValues::m_SetVirtualCartography,
         "ovSetVirtualCartography"},
        {kCmdMixChartLevels, &ChartViewStoredValues::m_MixingLevels, "ovSetMixingLevels"},
        {kCmdToggleRoads, &ChartViewStoredValues::m_Roads, "ovSetRoads"},
        {kCmdToggleTextDisplay, &ChartViewStoredValues::m_Text, "ovSetNames"},
        {kCmdLightAnimation, &ChartViewStoredValues::m_LightAnimate, "ovSetLightAnimation"},
    };
    for (const Case& c : cases) {
        m_View.*(c.member) = 0;
        // Cleared before the command runs, so that a true value afterwards can only come from the
        // command.
        m_View.m_RedrawChart = false;
        kvo::chartlib::StartRecording();
        RunCommand(m_View, {c.id});
        EXPECT_EQ(m_View.*(c.member), 1) << c.setter;
        EXPECT_TRUE(Called(std::string(c.setter) + "(1)")) << c.setter;
        EXPECT_TRUE(m_View.m_RedrawChart) << c.setter;
        RunCommand(m_View, {c.id});
        EXPECT_EQ(m_View.*(c.member), 0) << c.setter;
        EXPECT_TRUE(Called(std::string(c.setter) + "(0)")) << c.setter;
    }
    // Ten switches, each run twice, make 20 redraw requests at the least; more are allowed.
    EXPECT_GE(m_FakeWindow.invalidated, 20);
}

// The two members start out different, 1 and 0. The first run sets both to 0 and the second sets
// both to 1, so the soundings take the new value of the labels. If each were inverted on its own,
// the first run would leave the soundings at 1.
TEST_F(CommandStates, SpotSoundingsFollowTheContourLabels) {
    StartLibrary();
    m_View.m_ShowDepthContourLabels = 1;
    m_View.m_ShowDepthSoundings = 0;
    RunCommand(m_View, {kCmdShowSpotSoundings});
    EXPECT_EQ(m_View.m_ShowDepthContourLabels, 0);
    EXPECT_EQ(m_View.m_ShowDepthSoundings, 0);
    RunCommand(m_View, {kCmdShowSpotSoundings});
    EXPECT_EQ(m_View.m_ShowDepthContourLabels, 1);
    EXPECT_EQ(m_View.m_ShowDepthSoundings, 1);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetDepthLabels"), 1);
}

TEST_F(CommandStates, ChartLevelButtonsSelectLevelsZeroToThirteen) {
    StartLibrary();
    // Both ends and one level between them: 32808 + 13 is 32821, the last number of the range, so
    // an end that was left out would show here.
    for (int level : {0, 5, 13}) {
        RunCommand(m_View, {kCmdChartLevelFirst + level});
        EXPECT_EQ(ovGetLevel(), level);
    }
}

// Declutter switches the clutter off in the library only, and back on from
// the view's switches, including one changed while decluttered.
TEST_F(CommandStates, DeclutterRestoresExactlyWhatWasOn) {
    StartLibrary();
    m_View.m_Roads = 1;
    // Off when decluttering starts and switched on before it ends. The grid must then come back on
    // at the end, which a copy of the switches taken at the start would not give.
    m_View.m_ShowGraticule = 0;
    m_View.m_Text = 1;
    RunCommand(m_View, {kCmdDeclutterChartDisplay});
    EXPECT_TRUE(m_View.m_Declutter);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetRoads"), 0);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetNames"), 0);
    // The library's switch is now 0 while the view's member keeps the user's choice; switching
    // back relies on that member.
    EXPECT_EQ(m_View.m_Roads, 1) << "the view's own switch stays";
    EXPECT_EQ(g_NavTools.Declutter, 1);
    m_View.m_ShowGraticule = 1;  // changed while decluttered
    RunCommand(m_View, {kCmdDeclutterChartDisplay});
    EXPECT_FALSE(m_View.m_Declutter);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetRoads"), 1);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetNames"), 1);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetGrid"), 1);
    EXPECT_EQ(g_NavTools.Declutter, 0);
}

// Follows the tilt, the rotation and the distance past their ordinary steps. Lowering the viewing
// angle adds to the tilt and raising it subtracts. Without Shift the tilt moves by 2, with Shift
// by 15; for the rotation Shift works the other way and makes the step smaller, 2 instead of 10.
TEST_F(CommandStates, PerspectiveAnglesStayInTheirRange) {
    StartLibrary();
    m_View.m_Perspective = 1;
    m_View.m_PerspectiveAngle = 78;
    RunCommand(m_View, {kCmdLowerViewingAngle});
    // 78 + 2 gives 80, which is past the limit of 79, so the tilt falls back to 75 instead of
    // stopping at 79.
    EXPECT_EQ(m_View.m_PerspectiveAngle, 75) << "78 + 2 is above 79";
    m_View.m_PerspectiveAngle = 1;
    RunCommand(m_View, {kCmdRaiseViewingAngle});
    EXPECT_EQ(m_View.m_PerspectiveAngle, 0) << "1 - 2 wraps";
    m_FakeWindow.shift = true;
    m_View.m_PerspectiveAngle = 40;
    RunCommand(m_View, {kCmdRaiseViewingAngle});
    // Shift is held: 40 - 15 is 25.
    EXPECT_EQ(m_View.m_PerspectiveAngle, 25);
    ovSetRotAngle(100);
    RunCommand(m_View, {kCmdRotateViewCounterClockwise});
    // Still with Shift, the small step: 100 - 2 is 98. Once Shift is released, the clockwise step
    // below gives 98 + 10, which is 108.
    EXPECT_EQ(ovGetRotAngle(), 98);
    m_FakeWindow.shift = false;
    RunCommand(m_View, {kCmdRotateViewClockwise});
    EXPECT_EQ(ovGetRotAngle(), 108);
    m_View.m_PerspectiveDistance = 5;
    RunCommand(m_View, {kCmdMoveAway});
    // The cast puts the expected value in the same 16-bit unsigned form, 65531; a plain -5 would
    // not compare equal to it.
    EXPECT_EQ(m_View.m_PerspectiveDistance, static_cast<uint16_t>(-5));
}

// Switched on, a stored tilt or distance out of range takes its default;
// the F12 path raises and lowers the bar with the view, the bar's own
// button leaves it up.
TEST_F(CommandStates, PerspectiveToggleRepairsItsValuesAndDrivesItsBar) {
    StartLibrary();
    m_View.m_Perspective = 0;
    // Both stored values are out of range, 90 for the tilt and 12 for the distance, and are
    // replaced by 75 and 5 as the view is switched on.
    m_View.m_PerspectiveAngle = 90;
    m_View.m_PerspectiveDistance = 12;
    RunCommand(m_View, {kCmdTogglePerspectiveKey, CommandSource::kAccelerator});
    EXPECT_EQ(m_View.m_Perspective, 1);
    EXPECT_EQ(m_View.m_PerspectiveAngle, 75);
    EXPECT_EQ(m_View.m_PerspectiveDistance, 5);
    EXPECT_TRUE(m_FakeWindow.ToolBarShown(361));
    // The button and the F12 accelerator have separate numbers but the same handler, so the button
    // can undo what the key did. Tool bar 361 holds the perspective controls.
    RunCommand(m_View, {kCmdPerspectiveView});
    EXPECT_EQ(m_View.m_Perspective, 0);
    EXPECT_FALSE(m_FakeWindow.ToolBarShown(361));

    RunCommand(m_View, {kCmdPerspectiveView});    // on, bar up
    RunCommand(m_View, {kCmdTogglePerspective});  // off by the bar's own button
    EXPECT_EQ(m_View.m_Perspective, 0);
    EXPECT_TRUE(m_FakeWindow.ToolBarShown(361)) << "the bar's own button leaves it up";
    // The view is already off at this point, yet the command still has to take the bar down.
    RunCommand(m_View, {kCmdEndPerspectiveMode});
    EXPECT_FALSE(m_FakeWindow.ToolBarShown(361));
}

TEST_F(CommandStates, CentreAtShipCentresFirstThenWantsAWaypoint) {
    StartLibrary();
    g_NMEA.m_Lat = 54.5;
    g_NMEA.m_Lng = 10.25;
    // Moves the chart away from the ship, so that the first run finds something to centre. The
    // second run finds the chart already there and drops a waypoint instead.
    ovHome(0, 0);
    m_View.m_AutoCentre = 1;
    RunCommand(m_View, {kCmdCentreAtShip, CommandSource::kKey});
    int north = 0, east = 0, ship_north = 0, ship_east = 0;
    ovGetHome(&north, &east);
    ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &ship_north, &ship_east);
    EXPECT_EQ(north, ship_north);
    EXPECT_EQ(east, ship_east);
    // Centring by hand in the normal mode ends auto-centre, which was switched on above.
    EXPECT_EQ(m_View.m_AutoCentre, 0);
    EXPECT_FALSE(m_Messages.Contains("Ship Pos"));
    const int waypoints = m_View.m_Waypoints.GetCount();
    RunCommand(m_View, {kCmdCentreAtShip, CommandSource::kKey});
    // Must hold before the next line takes the last waypoint, hence the assertion that ends the
    // test. The waypoint is added even though its dialog has no window to open in.
    ASSERT_EQ(m_View.m_Waypoints.GetCount(), waypoints + 1);
    EXPECT_EQ(m_View.m_Waypoints.All().back()->name, "Ship Pos");
    EXPECT_TRUE(m_Messages.Contains("\"Waypoint\" dialog")) << "its form has no window here";

    // The info mode changes what the same command does: it turns auto-centre on and leaves the
    // mode, where the normal mode turned auto-centre off.
    m_View.SetMode(kModeInfo);
    RunCommand(m_View, {kCmdCentreAtShip});
    EXPECT_EQ(m_View.m_AutoCentre, 1) << "in info mode it turns auto-centre on";
    EXPECT_EQ(m_View.m_Mode, kModeNormal);
}

TEST_F(CommandStates, MarkChartInTheInfoModeOpensAllWaypoints) {
    // Stands in for the user closing the dialog with OK, since no real window runs in the test.
    m_FakeWindow.run_modal = [](DialogForm&) { return int(kvo::view::kResultOk); };
    m_View.SetMode(kModeInfo);
    RunCommand(m_View, {kCmdMarkChartPlaceAWaypoint, CommandSource::kAccelerator});
    // Exactly one dialog is expected, although the command that was run is the waypoint marker and
    // not All Waypoints itself.
    EXPECT_EQ(std::count(m_FakeWindow.dialogs.begin(), m_FakeWindow.dialogs.end(), "All Waypoints"),
              1);
    EXPECT_EQ(m_View.m_Mode, kModeNormal);
    EXPECT_FALSE(m_Messages.Contains("Not built yet"));
}

// The source decides for Open and Save: from the accelerator they are swallowed, from the tool bar
// they give a notice. Copy and Ctrl+D go to the handler that does nothing, so they are silent from
// anywhere. The empty message list has to be checked before the tool bar call, which adds the
// first line.
TEST_F(CommandStates, StandardCommandsActAsTheFrameHasThem) {
    RunCommand(m_View, {kCmdFileNew, CommandSource::kAccelerator});
    EXPECT_EQ(m_FakeWindow.renewed, 1);
    RunCommand(m_View, {kCmdFileOpen, CommandSource::kAccelerator});
    RunCommand(m_View, {kCmdFileSave, CommandSource::kAccelerator});
    RunCommand(m_View, {kCmdEditCopy, CommandSource::kAccelerator});
    RunCommand(m_View, {kCmdCtrlD, CommandSource::kAccelerator});
    EXPECT_TRUE(m_Messages.lines.empty()) << "swallowed and unhandled commands say nothing";
    RunCommand(m_View, {kCmdFileOpen, CommandSource::kToolBar});
    EXPECT_TRUE(m_Messages.Contains("Not built yet: opening a document (Open)."));
}

// Both runs return true, but the text appears once, so a repeated command does not fill the
// messages. The row has a handler, so the notice comes from there and not from RunCommand's own
// branch for rows without one.
TEST_F(CommandStates, ACommandNotBuiltSaysSoOnceInPlainWords) {
    EXPECT_TRUE(RunCommand(m_View, {kCmdFileOpen, CommandSource::kToolBar}));
    EXPECT_TRUE(RunCommand(m_View, {kCmdFileOpen, CommandSource::kToolBar}));
    EXPECT_EQ(m_Messages.Texts(),
              std::vector<std::string>{"Not built yet: opening a document (Open).\n"});
    EXPECT_FALSE(RunCommand(m_View, {12345})) << "no such command";
}

// The same command first meets a window without forms and gives the notice, then one with forms
// and shows its form. The check mark is read back through UpdateCommand, so the run and the button
// state must agree on the same form.
TEST_F(CommandStates, FormCommandsGoThroughTheFramesRegistry) {
    RunCommand(m_View, {kCmdAlarmsAndSpeech});
    EXPECT_TRUE(m_Messages.Contains("Not built yet: the \"Alarms\" form."));
    m_FakeWindow.with_forms = true;
    RunCommand(m_View, {kCmdAlarmsAndSpeech});
    EXPECT_TRUE(UpdateCommand(m_View, kCmdAlarmsAndSpeech).checked);
    RunCommand(m_View, {kCmdToggleTalkingPilot, CommandSource::kAccelerator});
    EXPECT_TRUE(m_FakeWindow.FormShown(FormId::kTalkingPilot));
}

}  // namespace

// Runs the command twice, first without and then with forms in the window. The exact lists show
// that the first run gives only the notice and that the dialog opens once, in the second run.
TEST_F(CommandStates, TheAboutCommandRunsTheAboutBoxOrSaysItIsMissing) {
    RunCommand(m_View, {kCmdAppAbout});
    EXPECT_EQ(m_Messages.Texts(), std::vector<std::string>{"Not built yet: the About box.\n"});
    m_FakeWindow.with_forms = true;
    RunCommand(m_View, {kCmdAppAbout});
    EXPECT_EQ(m_FakeWindow.dialogs, std::vector<std::string>{"about"});
}
