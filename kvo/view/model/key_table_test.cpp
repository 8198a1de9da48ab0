// The chart view's keys without a window: which table takes a key, where it
// stops, and the keys with steps of their own.
#include "kvo/view/model/key_table.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/command_ids.h"
#include "kvo/view/model/key_codes.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::viewtest::ViewModelTest;

// GoogleTest builds a new fixture object for every TEST_F, but globals outlive it. That is why the
// tests below put g_TbMainShown, g_StatusBarShown and g_NavTools.Wind back by hand.
class ChartKeys : public ViewModelTest {};

TEST(KeyTables, EachKeyHasOneRowPerTableAndCtrlLettersAreTheFramesAccelerators) {
    // The key set starts empty for each table, so a key may stand in both tables but not twice in
    // one, where a lookup by first match would leave the second row dead.
    for (const auto* table : {&FirstKeyTable(), &SecondKeyTable()}) {
        std::set<int> keys;
        for (const KeyRow& row : *table) {
            EXPECT_TRUE(keys.insert(row.key).second) << row.key;
            // A row needs an action, a command or a non-empty text. The null test on what comes
            // first because the text is dereferenced to see whether it is empty.
            EXPECT_TRUE(row.act || row.command || (row.what && *row.what)) << row.key;
        }
    }
    std::set<int> ctrl_letters;
    // Only plain Ctrl with a letter counts here; rows with another modifier or a key outside A to
    // Z are passed over.
    for (const AcceleratorRow& a : AcceleratorTable())
        if (a.modifiers == kModCtrl && a.key >= 'A' && a.key <= 'Z') ctrl_letters.insert(a.key);
    EXPECT_EQ(ctrl_letters, (std::set<int>{'C', 'D', 'N', 'O', 'S', 'V', 'X', 'Z'}));
}

TEST_F(ChartKeys, StoppingKeysSkipTheSecondTableAndTheDefaultHandling) {
    struct Case {
        int key;
        bool stops;
    } cases[] = {
        {kVkF1, true},    {kVkF5, true},   {kVkF6, true}, {kVkF9, true},
        {kVkF11, false},  {kVkTab, false}, {'5', false},  {'E', false},  // E has no row at all
        {kVkLeft, false},
    };
    // The result is what tells the caller to go on: true ends the key, false leaves it to the
    // default handling, even for a key whose row did something.
    for (const Case& c : cases) EXPECT_EQ(view_.OnKeyDown(c.key), c.stops) << c.key;
}

TEST_F(ChartKeys, KeysNotBuiltSayOnceWhatIsMissing) {
    view_.OnKeyDown(kVkF9);
    // The second press must add no line, since a notice with the same text is given once. C then
    // adds its own line because its text differs.
    view_.OnKeyDown(kVkF9);
    view_.OnKeyDown('C');
    EXPECT_EQ(messages_.lines, (std::vector<std::string>{
                                   "Not built yet: the options sheet [F9].\n",
                                   "Not built yet: the \"Cursor\" form.\n",
                               }));
}

// The deep limit D and shallow limit S of the depth shading.
TEST_F(ChartKeys, DepthShadingLimits) {
    StartLibrary();
    // A step is 40 % of the limit, cut toward zero, and one more. Page Down takes 20 to 20 - 8 - 1
    // = 11; with the shallow limit at 15 that would cross it, so the shallow limit becomes 11 - 2
    // = 9. Page Up takes 10 to 10 + 4 + 1 = 15.
    struct Case {
        int key;
        int shallow, deep;              // before
        int shallow_after, deep_after;  // after
    } cases[] = {
        {kVkPageDown, 0, 1, 0, 0},
        {kVkPageDown, 0, 0, 0, 10},  // below 0 becomes 10
        {kVkPageDown, 5, 20, 5, 11},
        {kVkPageDown, 15, 20, 9, 11},  // the shallow limit follows below the deep one
        {kVkPageUp, 0, 10, 0, 15},
        {kVkHome, 10, 30, 15, 30},
        {kVkHome, 10, 12, 15, 25},  // above the deep limit: deep = shallow + 10
        {kVkEnd, 10, 30, 5, 30},
        {kVkEnd, 0, 30, 0, 30},  // a negative result becomes 0
    };
    for (const Case& c : cases) {
        view_.m_DepthShadeMin = c.shallow;
        view_.m_DepthShadeDuz = c.deep;
        // Recording restarts before each press, so the counts below belong to that one key.
        kvo::chartlib::StartRecording();
        view_.OnKeyDown(c.key);
        EXPECT_EQ(view_.m_DepthShadeMin, c.shallow_after) << c.key << " " << c.deep;
        EXPECT_EQ(view_.m_DepthShadeDuz, c.deep_after) << c.key << " " << c.deep;
        // End moves only the shallow limit, and the reference depth follows the deep one, so End
        // sends none. Home sends it even where the deep limit stays at 30.
        EXPECT_EQ(CallsStarting({"ovSetRefDepth"}).size(), c.key == kVkEnd ? 0u : 1u) << c.key;
        EXPECT_FALSE(CallsStarting({"ovSetDepareColoringRange"}).empty());
    }
}

TEST_F(ChartKeys, CtrlF4StepsThroughThePalettesAndClicksBackToDay) {
    window_.ctrl = true;
    struct Case {
        // The steps pass over 4 and 7, as 3 to 5 and 6 to 8 show, and 8 wraps round to 0.
        int from, to;
    } cases[] = {{0, 1}, {2, 3}, {3, 5}, {5, 6}, {6, 8}, {8, 0}};
    for (const Case& c : cases) {
        view_.m_Palette = c.from;
        view_.OnKeyDown(kVkF4);
        EXPECT_EQ(view_.m_Palette, c.to) << c.from;
    }
}

TEST_F(ChartKeys, ArrowsPan32PixelsOr160WithShift) {
    StartLibrary();
    int north = 0, east = 0, x0 = 0, y0 = 0;
    ovGetHome(&north, &east);
    // The centre in screen pixels is the origin that the first case's step is measured from.
    ovMerc2Screen(east, north, &x0, &y0);
    struct Case {
        int key;
        bool shift;
        int dx, dy;  // library pixels, y up
    } cases[] = {
        {kVkUp, false, 0, 32},
        {kVkDown, true, 0, -160},
        {kVkRight, false, 32, 0},
        {kVkLeft, false, -32, 0},
    };
    for (const Case& c : cases) {
        window_.shift = c.shift;
        kvo::chartlib::StartRecording();
        view_.OnKeyDown(c.key);
        const auto back = CallsStarting({"ovScreen2Merc"});
        // An assertion that ends the test, because back[0] is read next and must exist.
        ASSERT_EQ(back.size(), 1u) << c.key;
        int x = 0, y = 0;
        ovGetHome(&north, &east);
        // The pixel that the key hands back to the library shows the step before rounding to chart
        // coordinates can blur it. Up, for example, must ask for y0 + 32.
        ASSERT_EQ(std::sscanf(back[0].c_str(), "ovScreen2Merc(%d,%d)", &x, &y), 2);
        EXPECT_EQ(x - x0, c.dx) << c.key;
        EXPECT_EQ(y - y0, c.dy) << c.key;
        // The press has moved the centre, so the origin is taken again; otherwise the next case
        // would be measured from a stale one.
        ovMerc2Screen(east, north, &x0, &y0);  // the new centre
        EXPECT_TRUE(view_.m_RedrawChart);
    }
}

TEST_F(ChartKeys, ZoomKeysChangeTheLevelUnlessTheDocumentAsksForSteps) {
    StartLibrary();
    ovSetLevel(5);
    view_.OnKeyDown('I');
    EXPECT_EQ(ovGetLevel(), 6);
    view_.OnKeyDown(kVkSubtract);
    EXPECT_EQ(ovGetLevel(), 5);
    view_.OnKeyDown('9');
    EXPECT_TRUE(doc_.m_KeyZoomStep);
    view_.OnKeyDown('I');
    EXPECT_EQ(ovGetLevel(), 5);
    EXPECT_TRUE(messages_.Contains("Zoom In [ I ]"));
}

TEST_F(ChartKeys, BarKeysShowWhenTheirFlagIsClearAndThenInvertIt) {
    view_.m_TbChartLevels = 0;
    view_.OnKeyDown(kVkF2);
    view_.OnKeyDown(kVkF2);
    // Each pair is a bar number and whether it was to be shown: the first press shows bar 352, the
    // second hides it.
    EXPECT_EQ(window_.bar_calls, (std::vector<std::pair<int, bool>>{{352, true}, {352, false}}));
    g_TbMainShown = 1;
    view_.OnKeyDown('1');
    EXPECT_FALSE(window_.ToolBarShown(360));
    EXPECT_EQ(g_TbMainShown, 0);
    // Back to the starting value 1, since the flag is global and the press has left 0 in it.
    g_TbMainShown = 1;
    g_StatusBarShown = 1;
    view_.OnKeyDown('2');
    EXPECT_FALSE(window_.status_bar);
    g_StatusBarShown = 1;
}

TEST_F(ChartKeys, SwitchKeys) {
    StartLibrary();
    view_.m_ShowDepthSoundings = 0;
    view_.OnKeyDown(kVkF5);
    EXPECT_EQ(view_.m_ShowDepthSoundings, 1);
    view_.OnKeyDown('5');
    EXPECT_TRUE(view_.m_LargeCursors);
    view_.m_VirtualScreen = 1;
    view_.OnKeyDown('F');
    EXPECT_EQ(view_.m_VirtualScreen, 0);
    window_.ctrl = true;
    view_.m_ShowGraticule = 0;
    view_.OnKeyDown('G');
    EXPECT_EQ(view_.m_ShowGraticule, 1);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetGrid"), 1);
    // Ctrl has to be released first, because W has another meaning with Ctrl held.
    window_.ctrl = false;
    const int wind = g_NavTools.Wind;
    view_.OnKeyDown('W');
    EXPECT_NE(g_NavTools.Wind, wind);
    g_NavTools.Wind = wind;
    // Shift+F4 turns dynamic shading on first, then the depth colouring.
    window_.shift = true;
    // Both flags start clear, so one press has to set both for the checks to pass.
    view_.m_DynamicShading = 0;
    view_.m_DepthShadeOn = 0;
    view_.OnKeyDown(kVkF4);
    EXPECT_EQ(view_.m_DynamicShading, 1);
    EXPECT_EQ(view_.m_DepthShadeOn, 1);
}

TEST_F(ChartKeys, LettersByModifier) {
    // Without this the fake window shows no forms, and a form key ends in a notice like the one
    // for C above.
    window_.with_forms = true;
    view_.OnKeyDown('T');
    EXPECT_TRUE(window_.FormShown(FormId::kTargets));
    window_.shift = true;
    view_.OnKeyDown('T');
    EXPECT_TRUE(window_.FormShown(FormId::kTidalStream));
    window_.shift = false;
    window_.ctrl = true;
    view_.m_ShowTidesCurrents = 0;
    view_.OnKeyDown('T');
    EXPECT_EQ(view_.m_ShowTidesCurrents, 1);
    window_.ctrl = false;
    view_.OnKeyDown('M');  // M without Ctrl does nothing
    // The empty list covers the whole test: neither M nor the three T presses may post a notice.
    EXPECT_TRUE(messages_.lines.empty());
}

}  // namespace
