// The command table against what refers to it: every button, accelerator
// and key resolves to one row; the prompts are the string table's; update
// handlers say what their rows promise; built handlers act, the others say
// once that they are not built.
#include "kvo/view/model/command_table.h"

#include <gtest/gtest.h>

#include <set>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/res/string_table.h"
#include "kvo/view/model/command_ids.h"
#include "kvo/view/model/key_table.h"
#include "kvo/view/model/toolbar_table.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::viewtest::ViewModelTest;

int RowsCovering(int id) {
    int n = 0;
    for (const CommandRow& row : CommandTable())
        if (id >= row.first && id <= row.last) ++n;
    return n;
}

std::set<int> EveryReferencedCommand() {
    std::set<int> ids;
    for (const ToolBarDef& bar : MainFrameToolBars())
        for (const ToolButtonDef& b : bar.buttons)
            if (b.id != kToolSeparator) ids.insert(b.id);
    for (const AcceleratorRow& a : AcceleratorTable()) ids.insert(a.command);
    for (const auto* table : {&FirstKeyTable(), &SecondKeyTable()})
        for (const KeyRow& k : *table)
            if (k.command) ids.insert(k.command);
    return ids;
}

TEST(CommandTable, EveryButtonAcceleratorAndKeyResolvesToOneRow) {
    const std::set<int> ids = EveryReferencedCommand();
    EXPECT_GT(ids.size(), 70u);
    for (int id : ids) EXPECT_EQ(RowsCovering(id), 1) << id;
    // And the table holds nothing that nothing reaches, but for the two
    // perspective commands that have neither button nor key.
    for (const CommandRow& row : CommandTable()) {
        if (row.first == kCmdMoveCloser || row.first == kCmdMoveAway) continue;
        EXPECT_TRUE(ids.count(row.first)) << "no button, accelerator or key runs " << row.first;
    }
}

TEST(CommandTable, PromptsAreTheStringTableTexts) {
    for (const CommandRow& row : CommandTable()) {
        EXPECT_TRUE(row.what && *row.what) << row.first;
        for (int id = row.first; id <= row.last; ++id) {
            if (!row.prompt) {
                EXPECT_EQ(CommandPrompt(id), "") << id;
                continue;
            }
            const std::string text = ResString(id);
            ASSERT_FALSE(text.empty()) << id;
            const size_t nl = text.find('\n');
            EXPECT_EQ(CommandPrompt(id), text.substr(0, nl)) << id;
            EXPECT_EQ(CommandToolTip(id), nl == std::string::npos ? text : text.substr(nl + 1))
                << id;
        }
    }
    // Every button shows a tool tip, but the standard bar's last, whose
    // purpose nothing names.
    for (const ToolBarDef& bar : MainFrameToolBars())
        for (const ToolButtonDef& b : bar.buttons)
            if (b.id != kToolSeparator && b.id != kCmdStandardExtra)
                EXPECT_NE(CommandToolTip(b.id), "") << b.id;
    // A few as the tool bars' descriptions quote them.
    EXPECT_EQ(CommandPrompt(kCmdAutoPanningMode), "Touch Chart edges to pan the display");
    EXPECT_EQ(CommandToolTip(kCmdAutoPanningMode), "Auto Panning Mode");
    EXPECT_EQ(CommandToolTip(kCmdZoomIn), "Zoom In [ I ]");
    EXPECT_EQ(CommandToolTip(kCmdShowSpotSoundings), "Show spot soundings  [F5]");
    EXPECT_EQ(CommandToolTip(kCmdChartLevelFirst + 3), "World Wide Background Chart");
    EXPECT_EQ(CommandPrompt(kCmdChartLevelFirst + 3), "Country scale charts");
    EXPECT_EQ(CommandPrompt(kCmdRouteCombo), "Select a route for editing");
    // The go-to command has no prompt: its number's string is another text.
    EXPECT_EQ(CommandPrompt(kCmdGotoPosition), "");
}

class CommandStates : public ViewModelTest {};

TEST_F(CommandStates, UpdateHandlersEnableAndCheckAsTheirRowsSay) {
    StartLibrary();
    struct Case {
        const char* what;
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
        c.set(view_, window_);
        EXPECT_EQ(UpdateCommand(view_, c.id), c.state) << c.what;
    }
}

// Each display switch: the view's member inverted, the library told, the
// chart redrawn; the same again turns it back.
TEST_F(CommandStates, DisplaySwitchesToggleTheirMemberAndTheLibrary) {
    StartLibrary();
    struct Case {
        int id;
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
        view_.*(c.member) = 0;
        view_.m_RedrawChart = false;
        kvo::chartlib::StartRecording();
        RunCommand(view_, {c.id});
        EXPECT_EQ(view_.*(c.member), 1) << c.setter;
        EXPECT_TRUE(Called(std::string(c.setter) + "(1)")) << c.setter;
        EXPECT_TRUE(view_.m_RedrawChart) << c.setter;
        RunCommand(view_, {c.id});
        EXPECT_EQ(view_.*(c.member), 0) << c.setter;
        EXPECT_TRUE(Called(std::string(c.setter) + "(0)")) << c.setter;
    }
    EXPECT_GE(window_.invalidated, 20);
}

TEST_F(CommandStates, SpotSoundingsFollowTheContourLabels) {
    StartLibrary();
    view_.m_ShowDepthContourLabels = 1;
    view_.m_ShowDepthSoundings = 0;
    RunCommand(view_, {kCmdShowSpotSoundings});
    EXPECT_EQ(view_.m_ShowDepthContourLabels, 0);
    EXPECT_EQ(view_.m_ShowDepthSoundings, 0);
    RunCommand(view_, {kCmdShowSpotSoundings});
    EXPECT_EQ(view_.m_ShowDepthContourLabels, 1);
    EXPECT_EQ(view_.m_ShowDepthSoundings, 1);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetDepthLabels"), 1);
}

TEST_F(CommandStates, ChartLevelButtonsSelectLevelsZeroToThirteen) {
    StartLibrary();
    for (int level : {0, 5, 13}) {
        RunCommand(view_, {kCmdChartLevelFirst + level});
        EXPECT_EQ(ovGetLevel(), level);
    }
}

// Declutter switches the clutter off in the library only, and back on from
// the view's switches, including one changed while decluttered.
TEST_F(CommandStates, DeclutterRestoresExactlyWhatWasOn) {
    StartLibrary();
    view_.m_Roads = 1;
    view_.m_ShowGraticule = 0;
    view_.m_Text = 1;
    RunCommand(view_, {kCmdDeclutterChartDisplay});
    EXPECT_TRUE(view_.m_Declutter);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetRoads"), 0);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetNames"), 0);
    EXPECT_EQ(view_.m_Roads, 1) << "the view's own switch stays";
    EXPECT_EQ(g_NavTools.Declutter, 1);
    view_.m_ShowGraticule = 1;  // changed while decluttered
    RunCommand(view_, {kCmdDeclutterChartDisplay});
    EXPECT_FALSE(view_.m_Declutter);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetRoads"), 1);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetNames"), 1);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetGrid"), 1);
    EXPECT_EQ(g_NavTools.Declutter, 0);
}

TEST_F(CommandStates, PerspectiveAnglesStayInTheirRange) {
    StartLibrary();
    view_.m_Perspective = 1;
    view_.m_PerspectiveAngle = 78;
    RunCommand(view_, {kCmdLowerViewingAngle});
    EXPECT_EQ(view_.m_PerspectiveAngle, 75) << "78 + 2 is above 79";
    view_.m_PerspectiveAngle = 1;
    RunCommand(view_, {kCmdRaiseViewingAngle});
    EXPECT_EQ(view_.m_PerspectiveAngle, 0) << "1 - 2 wraps";
    window_.shift = true;
    view_.m_PerspectiveAngle = 40;
    RunCommand(view_, {kCmdRaiseViewingAngle});
    EXPECT_EQ(view_.m_PerspectiveAngle, 25);
    ovSetRotAngle(100);
    RunCommand(view_, {kCmdRotateViewCounterClockwise});
    EXPECT_EQ(ovGetRotAngle(), 98);
    window_.shift = false;
    RunCommand(view_, {kCmdRotateViewClockwise});
    EXPECT_EQ(ovGetRotAngle(), 108);
    view_.m_PerspectiveDistance = 5;
    RunCommand(view_, {kCmdMoveAway});
    EXPECT_EQ(view_.m_PerspectiveDistance, static_cast<uint16_t>(-5));
}

// Switched on, a stored tilt or distance out of range takes its default;
// the F12 path raises and lowers the bar with the view, the bar's own
// button leaves it up.
TEST_F(CommandStates, PerspectiveToggleRepairsItsValuesAndDrivesItsBar) {
    StartLibrary();
    view_.m_Perspective = 0;
    view_.m_PerspectiveAngle = 90;
    view_.m_PerspectiveDistance = 12;
    RunCommand(view_, {kCmdTogglePerspectiveKey, CommandSource::kAccelerator});
    EXPECT_EQ(view_.m_Perspective, 1);
    EXPECT_EQ(view_.m_PerspectiveAngle, 75);
    EXPECT_EQ(view_.m_PerspectiveDistance, 5);
    EXPECT_TRUE(window_.ToolBarShown(361));
    RunCommand(view_, {kCmdPerspectiveView});
    EXPECT_EQ(view_.m_Perspective, 0);
    EXPECT_FALSE(window_.ToolBarShown(361));

    RunCommand(view_, {kCmdPerspectiveView});    // on, bar up
    RunCommand(view_, {kCmdTogglePerspective});  // off by the bar's own button
    EXPECT_EQ(view_.m_Perspective, 0);
    EXPECT_TRUE(window_.ToolBarShown(361)) << "the bar's own button leaves it up";
    RunCommand(view_, {kCmdEndPerspectiveMode});
    EXPECT_FALSE(window_.ToolBarShown(361));
}

TEST_F(CommandStates, CentreAtShipCentresFirstThenWantsAWaypoint) {
    StartLibrary();
    g_NMEA.m_Lat = 54.5;
    g_NMEA.m_Lng = 10.25;
    ovHome(0, 0);
    view_.m_AutoCentre = 1;
    RunCommand(view_, {kCmdCentreAtShip, CommandSource::kKey});
    int north = 0, east = 0, ship_north = 0, ship_east = 0;
    ovGetHome(&north, &east);
    ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &ship_north, &ship_east);
    EXPECT_EQ(north, ship_north);
    EXPECT_EQ(east, ship_east);
    EXPECT_EQ(view_.m_AutoCentre, 0);
    EXPECT_FALSE(messages_.Contains("Ship Pos"));
    RunCommand(view_, {kCmdCentreAtShip, CommandSource::kKey});
    EXPECT_TRUE(messages_.Contains("\"Ship Pos\" waypoint"));

    view_.SetMode(kModeInfo);
    RunCommand(view_, {kCmdCentreAtShip});
    EXPECT_EQ(view_.m_AutoCentre, 1) << "in info mode it turns auto-centre on";
    EXPECT_EQ(view_.m_Mode, kModeNormal);
}

TEST_F(CommandStates, StandardCommandsActAsTheFrameHasThem) {
    RunCommand(view_, {kCmdFileNew, CommandSource::kAccelerator});
    EXPECT_EQ(window_.renewed, 1);
    RunCommand(view_, {kCmdFileOpen, CommandSource::kAccelerator});
    RunCommand(view_, {kCmdFileSave, CommandSource::kAccelerator});
    RunCommand(view_, {kCmdEditCopy, CommandSource::kAccelerator});
    RunCommand(view_, {kCmdCtrlD, CommandSource::kAccelerator});
    EXPECT_TRUE(messages_.lines.empty()) << "swallowed and unhandled commands say nothing";
    RunCommand(view_, {kCmdFileOpen, CommandSource::kToolBar});
    EXPECT_TRUE(messages_.Contains("Not built yet: opening a document (Open)."));
}

TEST_F(CommandStates, ACommandNotBuiltSaysSoOnceInPlainWords) {
    EXPECT_TRUE(RunCommand(view_, {kCmdGribWeatherOverlays}));
    EXPECT_TRUE(RunCommand(view_, {kCmdGribWeatherOverlays}));
    EXPECT_EQ(messages_.lines,
              std::vector<std::string>{"Not built yet: GRIB Weather Overlays [G].\n"});
    EXPECT_FALSE(RunCommand(view_, {12345})) << "no such command";
}

TEST_F(CommandStates, FormCommandsGoThroughTheFramesRegistry) {
    RunCommand(view_, {kCmdAlarmsAndSpeech});
    EXPECT_TRUE(messages_.Contains("Not built yet: the \"Alarms\" form."));
    window_.with_forms = true;
    RunCommand(view_, {kCmdAlarmsAndSpeech});
    EXPECT_TRUE(UpdateCommand(view_, kCmdAlarmsAndSpeech).checked);
    RunCommand(view_, {kCmdToggleTalkingPilot, CommandSource::kAccelerator});
    EXPECT_TRUE(window_.FormShown(FormId::kTalkingPilot));
}

}  // namespace
