#include "kvo/view/model/chart_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/hub/hub.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

using kvo::chartlib::RecordedCalls;

class ChartViewModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kvo::profile::UseAppProfileFile(m_Dir / "kvo.ini");
        kvo::chartlib::ResetForTests();
        m_Saved = {g_NavTools.Depths, g_NavTools.Distances, g_NavTools.Speeds, g_NavTools.NavAids,
                   g_NavTools.ShipStaticData.Draught};
        g_NavTools.Depths = 0;
        g_NavTools.Distances = 1;
        g_NavTools.Speeds = 1;
        g_NavTools.NavAids = 1;
        g_NavTools.ShipStaticData.Draught = 0.0f;
    }
    void TearDown() override {
        kvo::chartlib::StopRecording();
        kvo::chartlib::ResetForTests();
        // The units are the program's: the next test reads them as it found them.
        g_NavTools.Depths = m_Saved.depths;
        g_NavTools.Distances = m_Saved.distances;
        g_NavTools.Speeds = m_Saved.speeds;
        g_NavTools.NavAids = m_Saved.nav_aids;
        g_NavTools.ShipStaticData.Draught = m_Saved.draught;
    }
    struct Units {
        int depths, distances, speeds, nav_aids;
        float draught;
    } m_Saved{};
    kvo::testing::TempDir m_Dir;
    static std::vector<std::string> Calls() { return RecordedCalls(); }
    static std::vector<std::string> Only(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& c : RecordedCalls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    static int IndexOf(const std::string& call) {
        auto calls = RecordedCalls();
        auto it = std::find(calls.begin(), calls.end(), call);
        return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
    }
};

TEST_F(ChartViewModelTest, UnitsFollowTheUsersChoice) {
    struct Case {
        int depths, distances, speeds;
        std::vector<std::string> calls;
    } cases[] = {
        {0,
         0,
         0,
         {"ovSetSoundgDecimalMode(1)", "ovSetMeasuringUnitConversion(2,1)",
          "ovSetMeasuringUnitConversion(8,1)", "ovSetMeasuringUnitConversion(1,1)",
          "ovSetMeasuringUnitConversion(7,257)", "ovSetMeasuringUnitConversion(13,257)",
          "ovSetMeasuringUnitConversion(10,11)"}},
        {1,
         1,
         1,
         {"ovSetSoundgDecimalMode(0)", "ovSetMeasuringUnitConversion(2,258)",
          "ovSetMeasuringUnitConversion(8,1)", "ovSetMeasuringUnitConversion(1,1)",
          "ovSetMeasuringUnitConversion(7,7)", "ovSetMeasuringUnitConversion(13,7)",
          "ovSetMeasuringUnitConversion(10,266)"}},
        {2,
         2,
         3,
         {"ovSetSoundgDecimalMode(0)", "ovSetMeasuringUnitConversion(2,258)",
          "ovSetMeasuringUnitConversion(8,258)", "ovSetMeasuringUnitConversion(1,258)",
          "ovSetMeasuringUnitConversion(7,7)", "ovSetMeasuringUnitConversion(13,7)",
          "ovSetMeasuringUnitConversion(10,265)"}},
        {0,
         1,
         7,
         {"ovSetSoundgDecimalMode(1)", "ovSetMeasuringUnitConversion(2,1)",
          "ovSetMeasuringUnitConversion(8,1)", "ovSetMeasuringUnitConversion(1,1)",
          "ovSetMeasuringUnitConversion(7,7)", "ovSetMeasuringUnitConversion(13,7)"}},
    };
    for (const Case& c : cases) {
        g_NavTools.Depths = c.depths;
        g_NavTools.Distances = c.distances;
        g_NavTools.Speeds = c.speeds;
        ChartViewModel view;
        kvo::chartlib::StartRecording();
        view.SetChartLibraryUnits();
        EXPECT_EQ(Calls(), c.calls) << c.depths << c.distances << c.speeds;
        kvo::chartlib::StopRecording();
    }
}

TEST_F(ChartViewModelTest, WhatTheChartLibraryCouldNotReadIsToldInTheMessagesPanel) {
    std::filesystem::create_directories(m_Dir / "DemoCharts");
    kvo::testing::WriteFileText(m_Dir / "DemoCharts" / "bad.kvc",
                                "object 17 32.7 -79.8\nattr 80 txt Buoy\n");
    ChartViewModel view;
    RecordingPanel panel;
    ASSERT_TRUE(view.StartChartLibrary(m_Dir.path().string() + "/"));
    std::vector<RecordingPanel::Line> charts;
    for (const auto& line : panel.lines)
        if (line.text.rfind("Charts: ", 0) == 0) charts.push_back(line);
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(
        charts[0].text,
        "Charts: bad.kvc line 2: unknown attribute type \"txt\" (int, real, text, list); line "
        "skipped\n");
    EXPECT_EQ(charts[0].colour, 0x0000C0u);
}

TEST_F(ChartViewModelTest, StartUpGivesTheFoldersAndResolutionThenInits) {
    ChartViewModel view;
    view.m_FullScreenWidth = 1400;
    view.m_ScreenWidth = 30.48;
    kvo::chartlib::StartRecording();
    ASSERT_TRUE(view.StartChartLibrary("/data/root/"));
    EXPECT_EQ(kvo::chartlib::ChartFolders(),
              (std::vector<std::string>{"/data/root/DemoCharts", "/data/root/Charts"}));
    EXPECT_EQ(g_ChartDestPath, "/data/root/Charts/");
    // The order the library relies on: folders, resolution, ovInit, level mode.
    int folders = IndexOf("ovcCustomFunction(46,/data/root/Charts)");
    int init = IndexOf("ovInit()");
    ASSERT_GE(folders, 0);
    ASSERT_GT(init, folders);
    EXPECT_EQ(Calls().at(init + 1), "ovSetChangeLevelMode(2)");
    EXPECT_GE(IndexOf("ovSetSimplifiedInfoState(1)"), init);
    // 1400 pixels on 30.48 cm: 1400 / 12 inch = 116.67 dpi = 4593.2 pixels per metre.
    EXPECT_NEAR(ovGetScreenResolutionFac(), (1400.0 / 12.0) / 96.0, 1e-3);
    EXPECT_TRUE(view.ChartLibraryOpen());
}

TEST_F(ChartViewModelTest, DisplaySettingsReachTheLibrary) {
    ChartViewModel view;
    view.m_ShowDepthSoundings = 1;
    view.m_ShowGraticule = 0;
    view.m_RestrictedZones = 0;
    view.m_SetOverZoom = 0x101;  // the low byte only
    view.m_SubmergedObjectsDepths = 1;
    g_NavTools.ShipStaticData.Draught = 2.7f;
    g_NavTools.NavAids = 0;
    kvo::chartlib::StartRecording();
    EXPECT_EQ(view.ApplyChartDisplaySettings(), 1);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetGrid"), 0);
    EXPECT_GE(IndexOf("ovSetOverZoom(1)"), 0);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetMarinePresentationMode"), 1);
    for (int code = 412; code <= 420; ++code)
        EXPECT_EQ(kvo::chartlib::ObjectExist(code), 0) << code;
    EXPECT_EQ(kvo::chartlib::ObjectExist(147), 1);
    EXPECT_GE(IndexOf("ovSetUnderwaterRange(-32000,4)"), 0);  // twice the 2 m draught
    EXPECT_EQ(kvo::chartlib::MeasuringUnit(10), 266);
    ASSERT_NE(view.LightAnimationBuffer(), nullptr);

    view.m_SubmergedObjectsDepths = 0;
    const uint8_t* buffer = view.LightAnimationBuffer();
    view.ApplyChartDisplaySettings();
    EXPECT_GE(IndexOf("ovSetUnderwaterRange(-32000,200)"), 0);
    EXPECT_EQ(view.LightAnimationBuffer(), buffer) << "the buffer is made once and reused";
}

TEST_F(ChartViewModelTest, CoverageBordersByLevel) {
    ChartViewModel view;
    view.m_ShowBoundingBoxes = 1;
    // "001001110": digits 1 to 8 in flags 1 to 8, digit 9 (the mode) in flag 0;
    // automatic mode, N = 1.
    const int flags[9] = {0, 0, 0, 1, 0, 0, 1, 1, 1};
    std::copy(std::begin(flags), std::end(flags), view.m_CoverageFlags);
    auto coverage = [] {
        std::string on;
        for (int k = 4; k <= 10; ++k)
            if (kvo::chartlib::Coverage(k)) on += std::to_string(k) + " ";
        return on;
    };
    ovSetLevel(5);
    view.ApplyCoverageBorders();
    EXPECT_EQ(coverage(), "6 ");
    ovSetLevel(2);
    view.ApplyCoverageBorders();
    EXPECT_EQ(coverage(), "4 ");

    view.m_CoverageFlags[0] = 1;  // fixed levels: digits 3 to 7 are levels 6 to 10
    view.m_CoverageFlags[3] = 0;
    view.m_CoverageFlags[4] = 1;
    view.m_CoverageFlags[7] = 1;
    view.ApplyCoverageBorders();
    EXPECT_EQ(coverage(), "7 9 10 ");

    view.m_ShowBoundingBoxes = 0;
    kvo::chartlib::StartRecording();
    view.ApplyCoverageBorders();
    EXPECT_TRUE(Only("ovSetCoverage").empty());
}

TEST_F(ChartViewModelTest, ChartRotationByOrientation) {
    ChartViewModel view;
    g_NMEA.m_Lat = 54.0;
    g_NMEA.m_Lng = 10.0;
    g_NMEA.m_Cog = 200.5f;
    struct Case {
        int orientation;
        float heading;
        int perspective;
        int rotation;  // -1: none set
    } cases[] = {
        {0, 90.0f, 0, 0},    {2, 90.5f, 0, 269},  // 360 - heading, truncated
        {2, 511.0f, 0, 159},                      // no heading: 360 - COG
        {2, 0.0f, 0, 159},   {2, 90.0f, 1, -1},   // the perspective view is never turned here
        {3, 90.0f, 0, -1},                        // destination up: no destination point yet
        {7, 90.0f, 0, 0},
    };
    for (const Case& c : cases) {
        view.m_Orientation = c.orientation;
        view.m_Perspective = c.perspective;
        g_NMEA.m_Hdg = c.heading;
        kvo::chartlib::StartRecording();
        view.ApplyChartRotation();
        auto calls = Only("ovSetRotAngle");
        if (c.rotation < 0) {
            EXPECT_TRUE(calls.empty()) << c.orientation;
        } else {
            ASSERT_EQ(calls.size(), 1u) << c.orientation;
            EXPECT_EQ(calls[0], "ovSetRotAngle(" + std::to_string(c.rotation) + ")")
                << c.orientation;
        }
    }
    // Magnetic north up at 54 N 10 E, where the variation is a few degrees
    // east: magnetic north lies a few degrees east of true north, so the
    // chart turns by 360 minus the variation.
    view.m_Orientation = 1;
    view.m_Perspective = 0;
    kvo::chartlib::StartRecording();
    view.ApplyChartRotation();
    auto calls = Only("ovSetRotAngle");
    ASSERT_EQ(calls.size(), 1u);
    int angle = std::stoi(calls[0].substr(std::string("ovSetRotAngle(").size()));
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    int expected =
        static_cast<int>(360.0 - ovMagvar(54.0f, 10.0f, static_cast<float>(1900 + utc.tm_year)));
    EXPECT_NEAR(angle, expected, 1);
    EXPECT_GE(angle, 350);
}

TEST_F(ChartViewModelTest, FailedInitReportsAndClosesTheLibrary) {
    ChartViewModel view;
    std::string shown, caption;
    view.m_ReportFailure = [&](const std::string& t, const std::string& c) {
        shown = t;
        caption = c;
    };
    kvo::chartlib::StartRecording();
    // A damaged world background chart: ovInit cannot start.
    kvo::testing::TempDir root;
    std::filesystem::create_directories(root / "DemoCharts");
    kvo::testing::WriteFileText(root / "DemoCharts" / "world-land.kvw", "not a world chart");
    EXPECT_FALSE(view.StartChartLibrary(root.path().string() + "/"));
    EXPECT_EQ(shown, "Initialization of ORVANE library failed");
    EXPECT_EQ(caption, "Error");
    int init = IndexOf("ovInit()");
    ASSERT_GE(init, 0);
    EXPECT_GT(IndexOf("ovClose()"), init);
    EXPECT_FALSE(view.ChartLibraryOpen());
    EXPECT_EQ(IndexOf("ovTurnValueAddedData(1)"), -1);
}

TEST_F(ChartViewModelTest, StartsWithoutAnyChartAsWithCharts) {
    // No world chart at all: ovInit gives 18, and the start goes on as with 0.
    kvo::testing::TempDir root;
    ChartViewModel view;
    bool reported = false;
    view.m_ReportFailure = [&](const std::string&, const std::string&) { reported = true; };
    kvo::chartlib::StartRecording();
    EXPECT_TRUE(view.StartChartLibrary(root.path().string() + "/"));
    EXPECT_FALSE(reported);
    EXPECT_TRUE(view.ChartLibraryOpen());
    EXPECT_GE(IndexOf("ovSetSimplifiedInfoState(1)"), 0);
    EXPECT_EQ(IndexOf("ovClose()"), -1);
}

TEST_F(ChartViewModelTest, SettingsLoadCentreTheChartAndTheSaveKeepsThem) {
    auto& profile = kvo::profile::AppProfile();
    profile.WriteInt("Settings", "Level", 3);
    profile.WriteInt("Settings\\ChartDefaults", "ShowGraticule", 0);
    auto view = std::make_unique<ChartViewModel>();
    view->LoadSettings();
    EXPECT_EQ(view->m_ShowGraticule, 0);
    EXPECT_EQ(view->m_GribLat1, "-20");
    EXPECT_LT(g_NMEA.m_Lat, -30.0);  // the stored home position's default, off Sydney
    EXPECT_GT(g_NMEA.m_Lng, 150.0);
    ASSERT_TRUE(
        view->StartChartDisplay(nullptr, (kvo::testing::SourceDir() / "demo").string() + "/"));
    // The initial update's next step after the library's start.
    view->CentreOnShipAtStoredLevel();
    EXPECT_EQ(ovGetLevel(), 3);
    int north = 0, east = 0;
    ovGetHome(&north, &east);
    int home_north = 0, home_east = 0;
    ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &home_north, &home_east);
    EXPECT_EQ(north, home_north);
    EXPECT_EQ(east, home_east);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetGrid"), 0);

    ovSetLevel(7);
    view->m_ShowGraticule = 1;
    EXPECT_TRUE(view->SaveSettings());
    EXPECT_EQ(profile.GetInt("Settings", "Level", -1), 7);
    EXPECT_EQ(profile.GetInt("Settings\\ChartDefaults", "ShowGraticule", -1), 1);

    // Destruction closes the library, graphics layer last.
    kvo::chartlib::StartRecording();
    view.reset();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ovClose()", "ovgClose()"}));
}

}  // namespace
