// The chart view's keys without a window: which table takes a key, where it
// stops, and the keys with steps of their own.
#include "kvo/view/model/keys/key_table.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/view_test_support.h"
#include "kvo/weather/grib_viewer_form.h"

namespace {

using kvo::viewtest::ViewModelTest;

// Each TEST_F gets its own fixture object, while globals such as g_GribDisplay and g_NavTools keep
// their values from test to test, so the tests that change them also restore them.
class ChartKeys : public ViewModelTest {};

TEST(KeyTables, EachKeyHasOneRowPerTableAndCtrlLettersAreTheFramesAccelerators) {
    for (const auto* table : {&FirstKeyTable(), &SecondKeyTable()}) {
        // A fresh set per table: FindKey takes the first match, so a second row for the same key
        // in one table could never run.
        std::set<int> keys;
        for (const KeyRow& row : *table) {
            EXPECT_TRUE(keys.insert(row.key).second) << row.key;
            // RunKey tries these three in the same order; a row with none of them would post an
            // empty notice.
            EXPECT_TRUE(row.act || row.command || (row.what && *row.what)) << row.key;
        }
    }
    std::set<int> ctrl_letters;
    // The comparison is exact, so a row that joined Ctrl with another modifier would not count,
    // and the letter range leaves out Ctrl+Space and Ctrl+Insert.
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
    // Only a first-table row with kStop gives true. F11 runs its command and still gives false, as
    // does E, which runs nothing.
    for (const Case& c : cases) EXPECT_EQ(m_View.OnKeyDown(c.key), c.stops) << c.key;
}

TEST_F(ChartKeys, KeysNotBuiltSayOnceWhatIsMissing) {
    m_View.OnKeyDown(kVkF9);
    // A repeat of the same notice must not add a line. The text for C names the form itself and is
    // not the row's own text, because its action runs instead of NotBuilt.
    m_View.OnKeyDown(kVkF9);
    m_View.OnKeyDown('C');
    EXPECT_EQ(m_Messages.Texts(), (std::vector<std::string>{
                                      "Not built yet: the options sheet [F9].\n",
                                      "Not built yet: the \"Cursor\" form.\n",
                                  }));
}

TEST_F(ChartKeys, F9F7AndBRunTheirDialogs) {
    // Lets the fake window open forms and dialogs, where the test above gets notices for lack of
    // them.
    m_FakeWindow.with_forms = true;
    EXPECT_TRUE(m_View.OnKeyDown(kVkF9));
    EXPECT_TRUE(m_View.OnKeyDown(kVkF7));
    // The overlay flag is global, so it is saved here and put back once B has been pressed.
    const int overlay = g_GribDisplay.m_ShowGribs;
    g_GribDisplay.m_ShowGribs = 0;  // with the GRIB overlay, B is its text size
    // B sits in the second table, so the result is false although its dialog has run; F9 and F7
    // stop in the first.
    EXPECT_FALSE(m_View.OnKeyDown('B'));
    g_GribDisplay.m_ShowGribs = overlay;
    EXPECT_EQ(m_FakeWindow.dialogs,
              (std::vector<std::string>{"options", "night mode", "coverage borders"}));
    EXPECT_TRUE(m_Messages.Texts().empty());
}

// The deep limit D and shallow limit S of the depth shading.
TEST_F(ChartKeys, DepthShadingLimits) {
    StartLibrary();
    // Raising adds 40 %, cut toward zero, and one; lowering takes the same away. A deep limit of 1
    // falls by 0 + 1 to 0, while 0 falls to -1 and is reset to 10. Home takes 12 as the deep limit
    // and 10 as the shallow: 10 + 4 + 1 = 15 passes 12, so the deep limit becomes 25.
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
        m_View.m_DepthShadeMin = c.shallow;
        m_View.m_DepthShadeDuz = c.deep;
        kvo::chartlib::StartRecording();
        m_View.OnKeyDown(c.key);
        EXPECT_EQ(m_View.m_DepthShadeMin, c.shallow_after) << c.key << " " << c.deep;
        EXPECT_EQ(m_View.m_DepthShadeDuz, c.deep_after) << c.key << " " << c.deep;
        // KeyDepthShadeLimit sends the reference depth for each of its keys but End, which cannot
        // move the deep limit.
        EXPECT_EQ(CallsStarting({"ovSetRefDepth"}).size(), c.key == kVkEnd ? 0u : 1u) << c.key;
        EXPECT_FALSE(CallsStarting({"ovSetDepareColoringRange"}).empty());
    }
}

// A key held down repeats: the limits stop at the deepest reference depth
// the library takes (a 16-bit value) instead of running past it.
TEST_F(ChartKeys, HeldDepthShadingKeysStopAtTheDeepestReferenceDepth) {
    StartLibrary();
    struct Case {
        int key;
        // The three starts reach the limit by different ways: Page Up grows 30 to 43, 61 and on;
        // Home pushes the deep limit ahead once the shallow one passes it, 10 to 15, 22 and 31,
        // which makes the deep limit 41; and 30000 would jump to 42001 in one press but is held at
        // 32767.
        int shallow, deep;
    } cases[] = {{kVkPageUp, 0, 30}, {kVkHome, 10, 30}, {kVkPageUp, 0, 30000}};
    for (const Case& c : cases) {
        m_View.m_DepthShadeMin = c.shallow;
        m_View.m_DepthShadeDuz = c.deep;
        kvo::chartlib::StartRecording();
        // Each press multiplies a limit by about 1.4, so 100 repeats are far more than it takes to
        // reach the end.
        for (int repeat = 0; repeat < 100; ++repeat) m_View.OnKeyDown(c.key);
        EXPECT_EQ(m_View.m_DepthShadeDuz, 32767) << c.key << " " << c.deep;
        // At the top both limits may be equal, since the 10 that Home adds to the shallow limit is
        // cut off there too.
        EXPECT_LE(m_View.m_DepthShadeMin, m_View.m_DepthShadeDuz) << c.key;
        // The depth is cast to short for the library, so a limit above 32767 would arrive as
        // another number.
        EXPECT_EQ(CallsStarting({"ovSetRefDepth"}).back(), "ovSetRefDepth(32767)") << c.key;
    }
}

// N and the double click share the raw data window: the double click opens
// it again after N has closed it.
TEST_F(ChartKeys, NKeepsTheRawDataWindowsShownFlagForTheDoubleClick) {
    m_FakeWindow.with_forms = true;
    // Asks the window anew at each call, so the form's real state can be compared with the view's
    // flag.
    auto shown = [&] { return m_FakeWindow.FormShown(FormId::kRawNmeaData); };
    m_View.OnLButtonDblClk({10, 10});
    ASSERT_TRUE(shown());
    m_View.OnKeyDown('N');
    ASSERT_FALSE(shown());
    // KeyRawDataWindow copies the state from the window after toggling. If the flag stayed set
    // here, the next double click would take the window for open and not show it.
    EXPECT_FALSE(m_View.m_RawWindowShown);
    m_View.OnLButtonDblClk({10, 10});
    EXPECT_TRUE(shown()) << "the double click opens it again";
    // The first N hides what the double click opened, and the second shows it again.
    m_View.OnKeyDown('N');
    m_View.OnKeyDown('N');
    EXPECT_TRUE(m_View.m_RawWindowShown) << "shown by N";
}

TEST_F(ChartKeys, CtrlF4StepsThroughThePalettesAndClicksBackToDay) {
    m_FakeWindow.ctrl = true;
    struct Case {
        // NextPalette looks the current number up in its list and takes the entry after it,
        // wrapping by the list's length: 8 is last, so 0 follows.
        int from, to;
    } cases[] = {{0, 1}, {2, 3}, {3, 5}, {5, 6}, {6, 8}, {8, 0}};
    for (const Case& c : cases) {
        m_View.m_Palette = c.from;
        m_View.OnKeyDown(kVkF4);
        EXPECT_EQ(m_View.m_Palette, c.to) << c.from;
    }
}

TEST_F(ChartKeys, ArrowsPan32PixelsOr160WithShift) {
    StartLibrary();
    int north = 0, east = 0, x0 = 0, y0 = 0;
    ovGetHome(&north, &east);
    // The starting centre in library pixels; KeyPan makes the same two calls before it adds its
    // step.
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
        m_FakeWindow.shift = c.shift;
        kvo::chartlib::StartRecording();
        m_View.OnKeyDown(c.key);
        // KeyPan does not report its target, so the test reads it from the recorded conversion
        // back to chart coordinates. With Shift, Down must ask for y0 - 160.
        const auto back = CallsStarting({"ovScreen2Merc"});
        // Ends the test at once if the call is missing, before back[0] is read from an empty list.
        ASSERT_EQ(back.size(), 1u) << c.key;
        int x = 0, y = 0;
        ovGetHome(&north, &east);
        ASSERT_EQ(std::sscanf(back[0].c_str(), "ovScreen2Merc(%d,%d)", &x, &y), 2);
        EXPECT_EQ(x - x0, c.dx) << c.key;
        EXPECT_EQ(y - y0, c.dy) << c.key;
        // Each case pans on from where the last one ended, so the origin has to move along.
        ovMerc2Screen(east, north, &x0, &y0);  // the new centre
        EXPECT_TRUE(m_View.m_RedrawChart);
    }
}

TEST_F(ChartKeys, ZoomKeysChangeTheLevelUnlessTheDocumentAsksForSteps) {
    StartLibrary();
    ovSetLevel(5);
    m_View.OnKeyDown('I');
    EXPECT_EQ(ovGetLevel(), 6);
    // The numeric pad's minus ends as a zoom out here, taking 6 back to 5.
    m_View.OnKeyDown(kVkSubtract);
    EXPECT_EQ(ovGetLevel(), 5);
    // The 9 key flips the document's switch, after which KeyZoom runs the row's command instead of
    // changing the level itself.
    m_View.OnKeyDown('9');
    EXPECT_TRUE(m_Doc.m_KeyZoomStep);
    m_View.OnKeyDown('I');
    // The key gives the Zoom In command, whose step outside the info mode
    // is a level too.
    EXPECT_EQ(ovGetLevel(), 6);
    EXPECT_FALSE(m_Messages.Contains("Zoom In [ I ]"));
}

TEST_F(ChartKeys, BarKeysShowWhenTheirFlagIsClearAndThenInvertIt) {
    m_View.m_TbChartLevels = 0;
    m_View.OnKeyDown(kVkF2);
    m_View.OnKeyDown(kVkF2);
    // KeyToggleBar goes by the window's state: bar 352 starts hidden, so the first press shows it
    // and the second, finding it shown, hides it.
    EXPECT_EQ(m_FakeWindow.bar_calls,
              (std::vector<std::pair<int, bool>>{{352, true}, {352, false}}));
    g_TbMainShown = 1;
    // Without this the window would report the bar as hidden, and the press would show it and
    // leave the flag at 1.
    m_FakeWindow.bars[360] = true;  // shown, as its flag says
    m_View.OnKeyDown('1');
    EXPECT_FALSE(m_FakeWindow.ToolBarShown(360));
    EXPECT_EQ(g_TbMainShown, 0);
    g_TbMainShown = 1;
    g_StatusBarShown = 1;
    m_View.OnKeyDown('2');
    EXPECT_FALSE(m_FakeWindow.status_bar);
    g_StatusBarShown = 1;
}

TEST_F(ChartKeys, SwitchKeys) {
    StartLibrary();
    m_View.m_ShowDepthSoundings = 0;
    m_View.OnKeyDown(kVkF5);
    EXPECT_EQ(m_View.m_ShowDepthSoundings, 1);
    m_View.OnKeyDown('5');
    EXPECT_TRUE(m_View.m_LargeCursors);
    m_View.m_VirtualScreen = 1;
    m_View.OnKeyDown('F');
    EXPECT_EQ(m_View.m_VirtualScreen, 0);
    m_FakeWindow.ctrl = true;
    m_View.m_ShowGraticule = 0;
    m_View.OnKeyDown('G');
    EXPECT_EQ(m_View.m_ShowGraticule, 1);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetGrid"), 1);
    // With Ctrl still held, W would run its waypoint command and leave the wind switch alone.
    m_FakeWindow.ctrl = false;
    const int wind = g_NavTools.Wind;
    m_View.OnKeyDown('W');
    EXPECT_NE(g_NavTools.Wind, wind);
    g_NavTools.Wind = wind;
    // Shift+F4 turns dynamic shading on first, then the depth colouring.
    m_FakeWindow.shift = true;
    // ToggleDepthColouring runs the dynamic-shading command only when that shading is off, so it
    // must start at 0 for the command to be exercised.
    m_View.m_DynamicShading = 0;
    m_View.m_DepthShadeOn = 0;
    m_View.OnKeyDown(kVkF4);
    EXPECT_EQ(m_View.m_DynamicShading, 1);
    EXPECT_EQ(m_View.m_DepthShadeOn, 1);
}

TEST_F(ChartKeys, LettersByModifier) {
    m_FakeWindow.with_forms = true;
    m_View.OnKeyDown('T');
    EXPECT_TRUE(m_FakeWindow.FormShown(FormId::kTargets));
    m_FakeWindow.shift = true;
    m_View.OnKeyDown('T');
    EXPECT_TRUE(m_FakeWindow.FormShown(FormId::kTidalStream));
    // KeyT tests Ctrl before Shift, so the result would be the same with both held; releasing
    // Shift keeps this a plain Ctrl case.
    m_FakeWindow.shift = false;
    m_FakeWindow.ctrl = true;
    m_View.m_ShowTidesCurrents = 0;
    m_View.OnKeyDown('T');
    EXPECT_EQ(m_View.m_ShowTidesCurrents, 1);
    m_FakeWindow.ctrl = false;
    m_View.OnKeyDown('M');  // M without Ctrl does nothing
    // Checked last, so that it covers the three T presses as well as M: none of them may post
    // anything.
    EXPECT_TRUE(m_Messages.lines.empty());
}

}  // namespace
