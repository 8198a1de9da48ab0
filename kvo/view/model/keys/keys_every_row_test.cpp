// Every row of the frame's accelerator table and of the chart view's two
// key tables, each pressed as the user would, checking what the view, the
// hub, the forms and the chart library (its call recorder) show of it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/routes/waypoint_form.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/keys/key_table.h"
#include "kvo/view/model/routes/view_routes.h"
#include "kvo/view/model/view_test_support.h"
#include "kvo/weather/grib.h"
#include "kvo/weather/grib_selection.h"
#include "kvo/weather/grib_viewer_form.h"

namespace {

using kvo::viewtest::RecordingViewWindow;
using kvo::viewtest::ViewModelTest;

// The recording window, also counting the man-overboard question.
class KeyWindow : public RecordingViewWindow {
  public:
    // Answers Cancel at once, so pressing Ctrl+M counts the question without starting a
    // man-overboard in the middle of the row run.
    ManOverBoardPrompt::Answer AskToStartManOverBoard(const ManOverBoardBox&) override {
        ++mob_asked;
        return ManOverBoardPrompt::Answer::kCancel;
    }
    // Press does not reset this count. The M row expects 0 and the Ctrl+M row after it expects 1,
    // so these two rows must keep their order, and a new row that raises the question has to come
    // after them.
    int mob_asked = 0;
};

class EveryKey : public ViewModelTest {
  protected:
    // The base class is set up first, and only then is the view given this fixture's window. From
    // there on, the Ctrl and Shift states that Press sets are the ones the key handlers read, and
    // the dialogs they run are listed in m_Window.
    void SetUp() override {
        ViewModelTest::SetUp();
        m_View.SetWindow(&m_Window);
        m_Window.with_forms = true;
        StartLibrary();
    }
    // The hub, the settings and the GRIB and radar forms are globals that outlive a test, so
    // whatever the rows change is put back here. The datum offsets go to zero because
    // KeyDatumShift reads a non-zero one as a shift already applied, and would reset instead of
    // apply. The base class is torn down last, the reverse of SetUp.
    void TearDown() override {
        g_NMEA.m_bSimulate = m_Saved.simulate;
        g_NMEA.m_SimSpeed = m_Saved.speed;
        g_NMEA.m_SimCourse = m_Saved.course;
        g_NMEA.m_DatumLatOffset = g_NMEA.m_DatumLngOffset = 0;
        g_NavTools.ShipsBell = m_Saved.bell;
        g_NavTools.Wind = m_Saved.wind;
        g_NavTools.ShowMagVarContours = m_Saved.magvar;
        g_GribDisplay.m_ShowGribs = m_Saved.show_gribs;
        g_DlgGribViewer.m_Settings.m_Large = m_Saved.large_gribs;
        g_DlgGribViewer.m_Lists.m_Forecasts.clear();
        g_Grib.m_CurrentYear = m_Saved.year;
        g_Radar.m_PickState = CRadar::kPickNone;
        g_TbMainShown = g_StatusBarShown = 1;
        ViewModelTest::TearDown();
    }

    // One key press with its set-up and its checks. Either function may be left empty, as in the
    // rows that pass {}, since Press tests each before calling it.
    struct Case {
        const char* name;
        int key;
        bool ctrl = false, shift = false;
        std::function<void()> arrange;
        std::function<void()> check;
    };

    // The order matters. The messages, dialogs and mode are reset before arrange, so a row can
    // override them, as "Esc alone" does by setting kModeInfo. Recording starts after arrange, so
    // library calls made while setting up, such as the ovSetLevel of at_level, are not taken for
    // the key's own.
    void Press(const Case& c) {
        ForgetOncePerRunForTests();
        m_Messages.lines.clear();
        m_Window.dialogs.clear();
        m_Window.ctrl = c.ctrl;
        m_Window.shift = c.shift;
        m_View.SetMode(kModeNormal);
        if (c.arrange) c.arrange();
        kvo::chartlib::StartRecording();
        m_View.OnKeyDown(c.key);
        if (c.check) c.check();
        m_Window.ctrl = m_Window.shift = false;
    }
    bool Said(const std::string& part) const { return m_Messages.Contains(part); }
    // Matches the whole dialog name, where Said looks for a part of a message. Press empties the
    // list first, so in the row tests a match means this very press ran the dialog.
    bool Ran(const std::string& dialog) const {
        return std::find(m_Window.dialogs.begin(), m_Window.dialogs.end(), dialog) !=
               m_Window.dialogs.end();
    }
    bool Shown(FormId f) const { return m_Window.FormShown(f); }
    // Fills the viewer's list with three forecasts and then selects one by index, 0 to 2. The list
    // has to be filled first, as the selection is made in its entries.
    void Forecasts(int selected) {
        auto& list = g_DlgGribViewer.m_Lists.m_Forecasts;
        list = {{"000 hrs", 0}, {"006 hrs", 6}, {"012 hrs", 12}};
        SelectGribListEntry(list, selected);
    }
    static int SelectedForecast() { return GribListSelection(g_DlgGribViewer.m_Lists.m_Forecasts); }

    KeyWindow m_Window;
    // The initialisers copy the globals when the fixture is constructed, before SetUp and any test
    // body, and googletest builds a new fixture for each test. A setting that a new row changes
    // needs a field here and a line in TearDown.
    struct {
        uint8_t simulate = g_NMEA.m_bSimulate;
        float speed = g_NMEA.m_SimSpeed, course = g_NMEA.m_SimCourse;
        int bell = g_NavTools.ShipsBell, wind = g_NavTools.Wind;
        int magvar = g_NavTools.ShowMagVarContours;
        int show_gribs = g_GribDisplay.m_ShowGribs;
        int large_gribs = g_DlgGribViewer.m_Settings.m_Large;
        int year = g_Grib.m_CurrentYear;
    } m_Saved;
};

// All the rows are pressed in turn on one view, so what one row leaves behind is still there for
// the next. A row that depends on a starting value has to set it in arrange.
TEST_F(EveryKey, EachRowOfBothKeyTablesActs) {
    auto& v = m_View;
    auto& w = m_Window;
    // Returns a set-up that runs later, inside Press, so speed and course are captured by value. A
    // press of + from 2.0 gives 2.0 + 2.5 = 4.5, while - gives -0.5, which is below 0 and becomes
    // 1.23. From 2.5, - gives exactly 0, which is not below 0 and stays. For the course, L from 5
    // gives -5, and adding 360 makes 355; R from 350 gives 360, which is not above 360 and stays.
    auto dr = [](float speed, float course) {
        return [=] {
            g_NMEA.m_bSimulate = 1;
            g_NMEA.m_SimSpeed = speed;
            g_NMEA.m_SimCourse = course;
        };
    };
    // KeyNumpadStep tries dead reckoning first, then the forecasts, and zooms last. Both of the
    // earlier choices have to be off before + and - reach the zoom.
    auto no_overlay = [] {
        g_NMEA.m_bSimulate = 0;
        g_GribDisplay.m_ShowGribs = 0;
    };
    // Level 5 leaves room on both sides, so zooming in shows as 6 and zooming out as 4. The inner
    // function copies no_overlay and level, as it runs after this call has returned.
    auto at_level = [no_overlay](int level) {
        return [=] {
            no_overlay();
            ovSetLevel(static_cast<short>(level));
        };
    };
    auto pick_waiting = [] { g_Radar.m_PickState = CRadar::kPickPosition1; };
    // A key has several rows where its handler branches, on Ctrl or Shift, on dead reckoning, on
    // the overlay or at a limit. The name is what a failure prints, so it should tell the branches
    // apart.
    const std::vector<Case> cases = {
        // First table.
        {"Backspace", kVkBack, false, false, {}, [&] { EXPECT_TRUE(Shown(FormId::kPastTrack)); }},
        {"Tab", kVkTab, false, false, {}, [&] { EXPECT_TRUE(Shown(FormId::kDampening)); }},
        {"Enter", kVkReturn, false, false, [&] { v.SetMode(kModeNormal); },
         [&] { EXPECT_EQ(v.m_Mode, kModeInfo); }},
        {"Enter cancels a pick", kVkReturn, false, false,
         [&] {
             v.SetMode(kModeNormal);
             pick_waiting();
         },
         [&] {
             // Enter in normal mode otherwise goes to info mode, as the row before shows. With a
             // pick waiting, the cancel uses up the press, so the mode must not change.
             EXPECT_EQ(g_Radar.m_PickState, CRadar::kPickNone);
             EXPECT_EQ(v.m_Mode, kModeNormal) << "only the pick is cancelled";
             EXPECT_EQ(g_CursorId, ModeCursor(kModeNormal, false));
         }},
        {"Esc cancels a pick", kVkEscape, false, false, pick_waiting,
         [&] { EXPECT_EQ(g_Radar.m_PickState, CRadar::kPickNone); }},
        {"Esc alone", kVkEscape, false, false, [&] { v.SetMode(kModeInfo); },
         [&] { EXPECT_EQ(v.m_Mode, kModeInfo); }},
        {"Page Up", kVkPageUp, false, false, [&] { v.m_DepthShadeDuz = 10; },
         [&] {
             // The view's value and the library's have to move together: 10 becomes 15, and the
             // same 15 is passed to ovSetRefDepth.
             EXPECT_EQ(v.m_DepthShadeDuz, 15);
             EXPECT_TRUE(Called("ovSetRefDepth(15)"));
         }},
        {"Page Down", kVkPageDown, false, false,
         [&] {
             v.m_DepthShadeMin = 15;
             v.m_DepthShadeDuz = 20;
         },
         [&] {
             // Both values move here. From a minimum of 15 and a depth of 20 the pair ends at 9
             // and 11, with the minimum still the smaller.
             EXPECT_EQ(v.m_DepthShadeDuz, 11);
             EXPECT_EQ(v.m_DepthShadeMin, 9);
         }},
        {"Home", kVkHome, false, false,
         [&] {
             v.m_DepthShadeMin = 10;
             v.m_DepthShadeDuz = 12;
         },
         [&] {
             // The minimum rises from 10 to 15, which would pass the other value of 12, so that
             // one moves too, to 25.
             EXPECT_EQ(v.m_DepthShadeMin, 15);
             EXPECT_EQ(v.m_DepthShadeDuz, 25);
         }},
        {"End", kVkEnd, false, false, [&] { v.m_DepthShadeMin = 10; },
         [&] {
             // Only the minimum changes, from 10 to 5. The reference depth is untouched, so the
             // library must not be told of one.
             EXPECT_EQ(v.m_DepthShadeMin, 5);
             EXPECT_TRUE(CallsStarting({"ovSetRefDepth"}).empty());
         }},
        {"Left",
         kVkLeft,
         false,
         false,
         {},
         [&] { EXPECT_EQ(CallsStarting({"ovScreen2Merc"}).size(), 1u); }},
        {"Up",
         kVkUp,
         false,
         true,
         {},
         [&] { EXPECT_EQ(CallsStarting({"ovScreen2Merc"}).size(), 1u); }},
        {"Right", kVkRight, false, false, {}, [&] { EXPECT_TRUE(v.m_RedrawChart); }},
        {"Down", kVkDown, false, false, {}, [&] { EXPECT_TRUE(v.m_RedrawChart); }},
        {"I", 'I', false, false, at_level(5), [&] { EXPECT_EQ(ovGetLevel(), 6); }},
        {"O", 'O', false, false, at_level(5), [&] { EXPECT_EQ(ovGetLevel(), 4); }},
        {"numeric-pad *", kVkMultiply, false, false,
         [&] { g_DlgGribViewer.m_Settings.m_Large = 0; },
         [&] { EXPECT_EQ(g_DlgGribViewer.m_Settings.m_Large, 1); }},
        {"+ in dead reckoning", kVkAdd, false, false, dr(2.0f, 90),
         [&] { EXPECT_FLOAT_EQ(g_NMEA.m_SimSpeed, 4.5f); }},
        {"+ at 1000 knots", kVkAdd, false, false, dr(1000.0f, 90),
         [&] { EXPECT_FLOAT_EQ(g_NMEA.m_SimSpeed, 1000.0f); }},
        {"- at 2.0 knots", kVkSubtract, false, false, dr(2.0f, 90),
         [&] { EXPECT_FLOAT_EQ(g_NMEA.m_SimSpeed, 1.23f); }},
        {"- at 2.5 knots", kVkSubtract, false, false, dr(2.5f, 90),
         [&] { EXPECT_FLOAT_EQ(g_NMEA.m_SimSpeed, 0.0f); }},
        {"+ on the last forecast", kVkAdd, false, false,
         [&] {
             // Called for its switching off of dead reckoning, which KeyNumpadStep tests before
             // the forecasts. It also hides the overlay, so m_ShowGribs has to be set to 1 after
             // it, not before.
             no_overlay();
             g_GribDisplay.m_ShowGribs = 1;
             Forecasts(2);
             ovSetLevel(5);
         },
         [&] {
             // Stepping forward from the last entry, index 2, wraps round to 0. The row below
             // shows that stepping back from 0 does not wrap but stays at 0.
             EXPECT_EQ(SelectedForecast(), 0);
             EXPECT_EQ(ovGetLevel(), 5) << "no zoom while forecasts step";
         }},
        {"- on the first forecast", kVkSubtract, false, false,
         [&] {
             no_overlay();
             g_GribDisplay.m_ShowGribs = 1;
             Forecasts(0);
         },
         [&] { EXPECT_EQ(SelectedForecast(), 0); }},
        {"- on the second forecast", kVkSubtract, false, false,
         [&] {
             no_overlay();
             g_GribDisplay.m_ShowGribs = 1;
             Forecasts(1);
         },
         [&] { EXPECT_EQ(SelectedForecast(), 0); }},
        {"+ zooms otherwise", kVkAdd, false, false, at_level(5),
         [&] { EXPECT_EQ(ovGetLevel(), 6); }},
        {"- zooms otherwise", kVkSubtract, false, false, at_level(5),
         [&] { EXPECT_EQ(ovGetLevel(), 4); }},
        {"J", 'J', false, false,
         [&] {
             // J moves the year one back and K, in the next row, one forward. Both rows turn the
             // contours on first and start from the same year, so neither depends on what the
             // other left.
             g_NavTools.ShowMagVarContours = 1;
             g_Grib.m_CurrentYear = 2026;
         },
         [&] { EXPECT_EQ(g_Grib.m_CurrentYear, 2025); }},
        {"K", 'K', false, false,
         [&] {
             g_NavTools.ShowMagVarContours = 1;
             g_Grib.m_CurrentYear = 2026;
         },
         [&] { EXPECT_EQ(g_Grib.m_CurrentYear, 2027); }},
        {"F1",
         kVkF1,
         false,
         false,
         {},
         [&] { EXPECT_TRUE(Ran("kVo - Keyboard and Mouse shortcuts")); }},
        {"F2", kVkF2, false, false, [&] { w.bars[352] = false; },
         [&] { EXPECT_TRUE(w.ToolBarShown(352)); }},
        {"F3", kVkF3, false, false, [&] { w.bars[358] = true; },
         [&] { EXPECT_FALSE(w.ToolBarShown(358)); }},
        {"F4", kVkF4, false, false, [&] { v.m_DynamicShading = 0; },
         [&] {
             EXPECT_EQ(v.m_DynamicShading, 1);
             EXPECT_TRUE(Called("ovSetDynamicColoring(1)"));
         }},
        {"Ctrl+F4 from 8", kVkF4, true, false, [&] { v.m_Palette = 8; },
         [&] { EXPECT_EQ(v.m_Palette, 0); }},
        {"F5", kVkF5, false, false, [&] { v.m_ShowDepthSoundings = 1; },
         [&] {
             EXPECT_EQ(v.m_ShowDepthSoundings, 0);
             EXPECT_TRUE(Called("ovSetExist(147,0)"));
         }},
        {"F6", kVkF6, false, false, [&] { v.m_MixingLevels = 0; },
         [&] { EXPECT_EQ(v.m_MixingLevels, 1); }},
        {"F7", kVkF7, false, false, {}, [&] { EXPECT_TRUE(Ran("night mode")); }},
        {"F8", kVkF8, false, false, [&] { v.m_Declutter = false; },
         [&] { EXPECT_TRUE(v.m_Declutter); }},
        {"F9", kVkF9, false, false, {}, [&] { EXPECT_TRUE(Ran("options")); }},
        {"F11", kVkF11, false, false, {}, [&] { EXPECT_TRUE(Ran("All Routes")); }},

        // Second table.
        {"0", '0', false, false, [&] { v.m_RedrawChart = false; },
         [&] {
             // The flag was set to false in arrange, so finding it true shows that this press
             // asked for the redraw.
             EXPECT_TRUE(v.m_RedrawChart);
             // The current level again at its true scale.
             EXPECT_TRUE(Called("ovSetUseTrueScale(3)"));
             EXPECT_TRUE(Called("ovSetExpFactor(1)"));
         }},
        {"1", '1', false, false, [&] { w.bars[360] = true; },
         [&] { EXPECT_FALSE(w.ToolBarShown(360)); }},
        {"2", '2', false, false, [&] { w.status_bar = true; }, [&] { EXPECT_FALSE(w.status_bar); }},
        {"3", '3', false, false, [&] { v.m_Perspective = 0; },
         [&] { EXPECT_EQ(v.m_Perspective, 1); }},
        {"4", '4', false, false, {}, [&] { EXPECT_TRUE(Shown(FormId::kDepthShading)); }},
        {"5", '5', false, false, [&] { v.m_LargeCursors = false; },
         [&] { EXPECT_TRUE(v.m_LargeCursors); }},
        {"6 with no shift to apply",
         '6',
         false,
         false,
         {},
         [&] {
             // back() on an empty list is undefined, so this has to be a fatal check. It leaves
             // only this lambda, and the remaining rows are still pressed.
             ASSERT_FALSE(m_Messages.lines.empty());
             const RecordingPanel::Line& last = m_Messages.lines.back();
             // This report needs ApplyDatumOffset to return 0 with both offsets still zero. The
             // handler adds the closing full stop and line break to the resource text.
             EXPECT_EQ(last.text, "Chart Datum not changed. No values.\n");
             EXPECT_EQ(last.size, 8);
             EXPECT_EQ(last.colour, 0xFF0000u) << "pure blue";
             EXPECT_FALSE(last.bold);
         }},
        // 100 degrees: the chart refuses it and its box says so; nothing
        // else claims it was applied, and the next press applies it again
        // rather than resetting a shift that never was.
        {"6 with a shift the chart refuses", '6', false, false,
         [&] { kvo::profile::AppProfile().WriteString("Settings", "LAT Offset", "6000"); },
         [&] {
             // The setting is in minutes, so 6000 / 60 gives the 100 degrees. A row has no
             // clean-up step, so the value is deleted here, ahead of the checks, or it would
             // outlast the row.
             kvo::profile::AppProfile().DeleteValue("Settings", "LAT Offset");
             EXPECT_FALSE(Said("Chart Datum Shift Applied"));
             EXPECT_EQ(g_NMEA.m_DatumLatOffset, 0.0);
             EXPECT_EQ(g_NMEA.m_DatumLngOffset, 0.0);
         }},
        {"6 with a shift applied", '6', false, false,
         [&] {
             // One non-zero offset is enough to send KeyDatumShift to its reset branch, as it
             // applies a shift only when both are exactly 0.
             g_NMEA.m_DatumLatOffset = 0.01;
             g_NMEA.m_DatumLngOffset = -0.02;
         },
         [&] {
             EXPECT_EQ(m_Messages.lines.back().text, "Chart Datum Shift Reset\n");
             // The handler does not clear the offsets itself. It passes their addresses to
             // ApplyDatumOffset, which has to write the zeros back into the hub.
             EXPECT_EQ(g_NMEA.m_DatumLatOffset, 0.0);
             EXPECT_EQ(g_NMEA.m_DatumLngOffset, 0.0);
         }},
        {"7", '7', false, false, [&] { g_NavTools.ShipsBell = 0; },
         [&] { EXPECT_EQ(g_NavTools.ShipsBell, 1); }},
        {"9", '9', false, false, [&] { m_Doc.m_KeyZoomStep = false; },
         [&] { EXPECT_TRUE(m_Doc.m_KeyZoomStep); }},
        {"A", 'A', false, false, [&] { v.m_LightAnimate = 0; },
         [&] { EXPECT_EQ(v.m_LightAnimate, 1); }},
        {"B", 'B', false, false, [] { g_GribDisplay.m_ShowGribs = 0; },
         [&] { EXPECT_TRUE(Ran("coverage borders")); }},
        {"B with the GRIB overlay", 'B', false, false,
         [] {
             g_GribDisplay.m_ShowGribs = 1;
             g_DlgGribViewer.m_Settings.m_Large = 0;
         },
         [&] {
             // While the overlay shows, B does what numeric-pad * does and flips m_Large from 0 to
             // 1. The second check makes sure it does not open the borders dialog as well.
             EXPECT_EQ(g_DlgGribViewer.m_Settings.m_Large, 1);
             EXPECT_FALSE(Ran("coverage borders"));
         }},
        {"C", 'C', false, false, {}, [&] { EXPECT_TRUE(Shown(FormId::kCursor)); }},
        {"D", 'D', false, false,
         [] {
             // The clock starts at a value other than 0, so the check can tell that D really reset
             // it.
             g_NMEA.m_bSimulate = 0;
             g_NMEA.m_SimClock = 12345;
         },
         [&] {
             EXPECT_EQ(g_NMEA.m_bSimulate, 1);
             EXPECT_EQ(g_NMEA.m_SimClock, 0);
         }},
        {"F", 'F', false, false, [&] { v.m_VirtualScreen = 0; },
         [&] { EXPECT_EQ(v.m_VirtualScreen, 1); }},
        {"G", 'G', false, false, [&] { g_GribDisplay.m_ShowGribs = 0; },
         [&] { EXPECT_EQ(g_GribDisplay.m_ShowGribs, 1); }},
        {"Ctrl+G", 'G', true, false, [&] { v.m_ShowGraticule = 0; },
         [&] { EXPECT_TRUE(Called("ovSetGrid(1)")); }},
        {"L at 5 degrees", 'L', false, false, dr(5, 5),
         [&] { EXPECT_FLOAT_EQ(g_NMEA.m_SimCourse, 355); }},
        {"Shift+L", 'L', false, true, dr(5, 5), [&] { EXPECT_FLOAT_EQ(g_NMEA.m_SimCourse, 4); }},
        {"L outside dead reckoning", 'L', false, false,
         [] {
             // A turn would have taken 5 to 355, so an unchanged 5 shows that KeyTurnLeft ignores
             // the key while the simulation is off.
             g_NMEA.m_bSimulate = 0;
             g_NMEA.m_SimCourse = 5;
         },
         [&] { EXPECT_FLOAT_EQ(g_NMEA.m_SimCourse, 5); }},
        {"R at 350 degrees", 'R', false, false, dr(5, 350),
         [&] { EXPECT_FLOAT_EQ(g_NMEA.m_SimCourse, 360) << "360 stays 360"; }},
        {"R outside dead reckoning", 'R', false, false, [] { g_NMEA.m_bSimulate = 0; },
         [&] {
             EXPECT_TRUE(g_Radar.m_PendingManual == nullptr) << "the manual target dialog ran";
         }},
        {"Ctrl+R is no turn", 'R', true, false, dr(5, 350),
         [&] { EXPECT_FLOAT_EQ(g_NMEA.m_SimCourse, 350); }},
        {"M", 'M', false, false, {}, [&] { EXPECT_EQ(w.mob_asked, 0); }},
        {"Ctrl+M", 'M', true, false, {}, [&] { EXPECT_EQ(w.mob_asked, 1); }},
        {"N", 'N', false, false, {}, [&] { EXPECT_TRUE(Shown(FormId::kRawNmeaData)); }},
        {"S", 'S', false, false, {}, [&] { EXPECT_TRUE(Shown(FormId::kRaceStart)); }},
        {"T", 'T', false, false, {}, [&] { EXPECT_TRUE(Shown(FormId::kTargets)); }},
        {"W", 'W', false, false, [] { g_NavTools.Wind = 0; },
         [&] {
             EXPECT_EQ(g_NavTools.Wind, 1);
             EXPECT_TRUE(v.m_RedrawChart);
         }},
        {"Y", 'Y', false, false, [] { g_NavTools.ShowMagVarContours = 0; },
         [&] { EXPECT_EQ(g_NavTools.ShowMagVarContours, 0) << "only with Ctrl"; }},
        {"Ctrl+Y", 'Y', true, false, [] { g_NavTools.ShowMagVarContours = 0; },
         [&] { EXPECT_EQ(g_NavTools.ShowMagVarContours, 1); }},
    };
    // Holds key codes only, without Ctrl or Shift, so one row is enough to count a key as covered,
    // even if other branches of it have none.
    std::set<int> pressed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c);
        pressed.insert(c.key);
    }
    // Keys that only run another part's command are typed on the main frame
    // (keyboard_map_guitest.cpp), where that part answers; Space also below.
    for (int key : {int{'P'}, int{'V'}, int{kVkSpace}}) pressed.insert(key);
    // A row added to either key table without a case above fails here, named by its own text.
    // Pointers are listed so that the tables are not copied.
    for (const auto* table : {&FirstKeyTable(), &SecondKeyTable()})
        for (const KeyRow& row : *table) EXPECT_TRUE(pressed.count(row.key)) << row.what;
}

// Space: the first press centres the chart on the ship, the second (still
// centred) drops a "Ship Pos" waypoint and opens its form; Cancel leaves it
// in the list, deleted.
TEST_F(EveryKey, SpaceTwiceDropsAShipPosWaypoint) {
    g_NMEA.m_Lat = 50.1;
    g_NMEA.m_Lng = -1.2;
    int calls = 0;
    // Counts the forms opened, not the presses. The first Space opens none, so OK answers the
    // second press and Cancel the third.
    m_Window.run_modal = [&](DialogForm&) {
        return ++calls == 1 ? kvo::view::kResultOk : kvo::view::kResultCancel;
    };
    const int before = m_View.m_Waypoints.GetCount();
    m_View.OnKeyDown(kVkSpace);
    int north = 0, east = 0, ship_north = 0, ship_east = 0;
    // The comparison is made in the library's whole-number Mercator units, with the ship's
    // position converted by the same library, so it can be exact.
    ovGetHome(&north, &east);
    ovDegree2Merc(50.1, -1.2, &ship_north, &ship_east);
    EXPECT_EQ(north, ship_north);
    EXPECT_EQ(east, ship_east);
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), before);
    EXPECT_TRUE(m_Window.dialogs.empty());

    m_View.OnKeyDown(kVkSpace);
    // Fatal, because without a new entry back() would give some older waypoint and the checks
    // below would describe the wrong one.
    ASSERT_EQ(m_View.m_Waypoints.GetCount(), before + 1);
    const CWaypoint& wp = *m_View.m_Waypoints.All().back();
    EXPECT_EQ(wp.name, "Ship Pos");
    EXPECT_DOUBLE_EQ(wp.lat, 50.1);
    EXPECT_DOUBLE_EQ(wp.lon, -1.2);
    EXPECT_EQ(wp.clr_fore, 0x0000FFFFu);  // yellow
    EXPECT_EQ(wp.alarm_radius, 50.0);
    EXPECT_EQ(wp.label, 4);
    EXPECT_EQ(wp.note, "");
    EXPECT_EQ(wp.deleted, 0);
    // The list is not cleared in this test, so an exact match shows that the first press opened
    // nothing and the second just this form.
    EXPECT_EQ(m_Window.dialogs, (std::vector<std::string>{"Waypoint"}));

    m_View.OnKeyDown(kVkSpace);  // the third: another, cancelled
    // The ship is still centred, so a single press is enough to drop another one. Cancel marks it
    // deleted but does not remove it, so the count still grows.
    ASSERT_EQ(m_View.m_Waypoints.GetCount(), before + 2);
    EXPECT_EQ(m_View.m_Waypoints.All().back()->deleted, 1);
}

// The dropped waypoint's form has every waypoint form's buttons, and an
// anchor alarm set there takes over from another waypoint's.
TEST_F(EveryKey, TheShipPosFormActsLikeEveryWaypointsForm) {
    g_NMEA.m_Lat = 50.1;
    g_NMEA.m_Lng = -1.2;
    CWaypoint* other = m_View.m_Waypoints.AddWaypoint(50.2, -1.3, "Anchorage");
    other->alarm = 1;
    bool hooked = false;
    // Stands in for the user: it looks at the form while it is open, ticks the alarm and presses
    // OK. The cast to a reference throws if any other form is opened, so the wrong dialog cannot
    // pass unnoticed.
    m_Window.run_modal = [&](DialogForm& form) {
        auto& wf = dynamic_cast<WaypointForm&>(form);
        hooked = wf.m_Centre && wf.m_Redraw && wf.m_ClearAlarms && wf.m_ClearDestinations &&
                 wf.m_Beep && wf.m_RestartLeg;
        wf.Waypoint().alarm = 1;
        return kvo::view::kResultOk;
    };
    m_View.OnKeyDown(kVkSpace);
    m_View.OnKeyDown(kVkSpace);
    ASSERT_EQ(m_View.m_Waypoints.All().back()->name, "Ship Pos");
    EXPECT_TRUE(hooked);
    EXPECT_EQ(m_View.m_Waypoints.All().back()->alarm, 1);
    // Only one anchor alarm may be set at a time, so turning on the new waypoint's has to clear
    // the one set on "Anchorage" above.
    EXPECT_EQ(other->alarm, 0);
    // Show All keeps the waypoint as Close does; only Cancel takes it back.
    m_Window.run_modal = [](DialogForm&) { return kShowAllWaypoints; };
    // The loop below presses Space at most twice and stops once the count changes, so a chart that
    // is still centred does not get two new waypoints.
    const int count = m_View.m_Waypoints.GetCount();
    // The zoom to the anchor zone moved the chart: the first press centres again.
    for (int press = 0; press < 2 && m_View.m_Waypoints.GetCount() == count; ++press)
        m_View.OnKeyDown(kVkSpace);
    ASSERT_EQ(m_View.m_Waypoints.GetCount(), count + 1);
    EXPECT_EQ(m_View.m_Waypoints.All().back()->deleted, 0);
    // "Show All..." opens the All Waypoints dialog.
    EXPECT_TRUE(Ran("All Waypoints"));
    EXPECT_FALSE(Said("Not built yet"));
}

// The mend: each bar key acts on the bar as it is, even when its flag
// says otherwise (the bar was closed with the mouse), so one press acts.
TEST_F(EveryKey, BarKeysToggleTheBarByItsRealVisibility) {
    // The chart bars' flags are stored 16-bit values, the others ints.
    auto levels = [&](int v) {
        // A negative v only reads the flag. Any other v is stored, and the assignment's own value
        // is returned.
        return v < 0 ? int(m_View.m_TbChartLevels) : int(m_View.m_TbChartLevels = uint16_t(v));
    };
    auto toggles = [&](int v) {
        return v < 0 ? int(m_View.m_TbChartToggles) : int(m_View.m_TbChartToggles = uint16_t(v));
    };
    auto tools = [&](int v) { return v < 0 ? g_TbMainShown : (g_TbMainShown = v); };
    auto status = [&](int v) { return v < 0 ? g_StatusBarShown : (g_StatusBarShown = v); };
    // Hides the fixture's Case inside this test, so Press cannot take these rows and the keys go
    // straight to OnKeyDown.
    struct Case {
        int key;
        int bar;                       // 0: the status bar
        std::function<int(int)> flag;  // sets v (0 or 1), or reads it (v < 0)
    } cases[] = {
        {kVkF2, 352, levels},
        {kVkF3, 358, toggles},
        {'1', 360, tools},
        {'2', 0, status},
    };
    auto shown = [&](int bar) { return bar ? m_Window.ToolBarShown(bar) : m_Window.status_bar; };
    for (const Case& c : cases) {
        for (bool was_shown : {true, false}) {
            if (c.bar)
                m_Window.bars[c.bar] = was_shown;
            else
                m_Window.status_bar = was_shown;
            // With the bar shown, the flag is set to 0. A handler that flipped the flag would make
            // it 1 and leave the bar on screen, so the press would seem to do nothing.
            c.flag(was_shown ? 0 : 1);  // the flag disagrees with the bar
            m_View.OnKeyDown(c.key);
            EXPECT_EQ(shown(c.bar), !was_shown) << c.key;
            // The expected flag equals the one set before the press, yet it now agrees with the
            // bar: shown with flag 0 becomes hidden with flag 0.
            EXPECT_EQ(c.flag(-1), was_shown ? 0 : 1) << c.key;
        }
    }
}

// The accelerators' commands, as the frame runs them (the chart keys never
// see these combinations; the GUI test shows Ctrl+C does not reach them).
TEST_F(EveryKey, EachAcceleratorRunsItsCommand) {
    auto& v = m_View;
    auto& w = m_Window;
    struct AccelCase {
        int command;
        std::function<void()> check;
    };
    // The rows that expect no messages check only that the command is accepted and prints nothing
    // to the panel.
    const AccelCase cases[] = {
        {kCmdAllWaypoints, [&] { EXPECT_TRUE(Ran("All Waypoints")); }},
        {kCmdTogglePerspectiveKey, [&] { EXPECT_EQ(v.m_Perspective, 1); }},
        {kCmdToggleTalkingPilot, [&] { EXPECT_TRUE(Shown(FormId::kTalkingPilot)); }},
        {kCmdGotoPosition, [&] { EXPECT_TRUE(Ran("Goto Absolute Position")); }},
        {kCmdFileNew, [&] { EXPECT_EQ(w.renewed, 1); }},
        {kCmdFileOpen, [&] { EXPECT_TRUE(m_Messages.lines.empty()); }},
        {kCmdFileSave, [&] { EXPECT_TRUE(m_Messages.lines.empty()); }},
        {kCmdEditCopy, [&] { EXPECT_TRUE(m_Messages.lines.empty()); }},
        {kCmdEditCut, [&] { EXPECT_TRUE(m_Messages.lines.empty()); }},
        {kCmdEditPaste, [&] { EXPECT_TRUE(m_Messages.lines.empty()); }},
        {kCmdEditUndo, [&] { EXPECT_TRUE(m_Messages.lines.empty()); }},
        {kCmdCtrlD, [&] { EXPECT_TRUE(m_Messages.lines.empty()); }},
    };
    // The perspective command is a toggle and its row expects 1, so it has to start from 0.
    v.m_Perspective = 0;
    std::set<int> run;
    for (const AccelCase& c : cases) {
        SCOPED_TRACE(c.command);
        ForgetOncePerRunForTests();
        m_Messages.lines.clear();
        m_Window.dialogs.clear();
        // The source is kAccelerator, where KeyR passes kKey for the command it runs. A false
        // return is reported, but the row's own check still runs.
        EXPECT_TRUE(RunCommand(v, {c.command, CommandSource::kAccelerator}));
        c.check();
        run.insert(c.command);
    }
    // A command added to the accelerator table without a case above fails here. Key combinations
    // that share a command need only one case.
    for (const AcceleratorRow& a : AcceleratorTable())
        EXPECT_TRUE(run.count(a.command)) << a.command;
}

}  // namespace
