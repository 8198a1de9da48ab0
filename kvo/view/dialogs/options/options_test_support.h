/*
 * Lets the options forms run without a window, a real chart view or the user's own files. A test
 * class derives from the fixture, whose constructor sets up a temporary data root and profile and
 * resets the globals before the derived constructor adds its own values. The recording view is
 * handed to the sheet, and its list of calls, the recorded prompts and the chart library's
 * recording are then compared. The globals are shared by all tests of the program, so they are
 * reset on the way out too.
 */
#pragma once
// What the options forms' tests share: a chart view that records what the
// sheet asks of it, the user's answers recorded (and chosen), a data root
// and profile of their own, a fresh chart library, and g_NavTools and
// g_NMEA put back as a fresh program has them after each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/data_root.h"
#include "kvo/core/util/recording_prompt.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/options/options_view_link.h"
#include "kvo/weather/pasttrack/track_settings.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace optionstest {

// The calls that act on the view go into one list, so a test can check their order as well as
// their presence. Asking for the settings or the COM number leaves no entry.
class RecordingView : public OptionsViewLink {
  public:
    ChartViewStoredValues& DisplaySettings() override { return settings; }
    void SetRedrawChart() override { calls.push_back("redraw"); }
    void ApplyChartUnits() override { calls.push_back("units"); }
    void SetPerspectiveThroughToggle(bool on) override {
        calls.push_back(on ? "perspective on" : "perspective off");
    }
    void ShowPastTrackWindow() override { calls.push_back("past track window"); }
    int AisPortComNumber() const override { return ais_com; }
    bool DrawOwnShipPreview(kvo::raster::DC&, const OwnShipSample& s) override {
        calls.push_back("preview");
        // Keeps the address, not a copy: it may be read as long as the caller's sample exists.
        sample = &s;
        return true;
    }

    // Belongs to the view and is not touched by FreshSheetSettings; it starts new with each test,
    // because the test framework builds a fixture object for each one.
    ChartViewStoredValues settings;
    std::vector<std::string> calls;
    int ais_com = 0;
    const OwnShipSample* sample = nullptr;
};

// Keeps "caption: text" of every message box and answers with `answer`.

// The settings the sheet reads and writes, as a fresh record has them.
inline void FreshSheetSettings() {
    // The defaults come from a newly built record and are not repeated here, so a changed default
    // is followed by itself.
    const CNavTools fresh;
    CNavTools& n = g_NavTools;
    // Copies the int settings through member pointers. A new int setting that the sheet writes has
    // to be added to this list, or its value carries over into the next test.
    for (int CNavTools::*f : {&CNavTools::CompassDecimal,
                              &CNavTools::Coordinates,
                              &CNavTools::Depths,
                              &CNavTools::Distances,
                              &CNavTools::NavAids,
                              &CNavTools::Speeds,
                              &CNavTools::Label,
                              &CNavTools::ShipShape,
                              &CNavTools::ShipShapeScale,
                              &CNavTools::ShipShape_uses_COG,
                              &CNavTools::SpdHdgPointer,
                              &CNavTools::RRings,
                              &CNavTools::Vector,
                              &CNavTools::LubberLineCOG,
                              &CNavTools::LubberLineHDG,
                              &CNavTools::CourseLine,
                              &CNavTools::NavLine,
                              &CNavTools::Hollow,
                              &CNavTools::AntiGrounding,
                              &CNavTools::WTvector,
                              &CNavTools::WAvector,
                              &CNavTools::WindShadow,
                              &CNavTools::WindLaylines,
                              &CNavTools::AC_Return,
                              &CNavTools::AC_Ready,
                              &CNavTools::AGlookahead,
                              &CNavTools::AGlookaside,
                              &CNavTools::Wind,
                              &CNavTools::TicsTocsAndBeeps,
                              &CNavTools::BaseStationMode})
        n.*f = fresh.*f;
    // An empty text; the other settings below are not of type int and so cannot be in the list
    // above.
    n.RaceStart[0] = 0;
    n.ShipStaticData = ShipStaticDataRecord{};
    n.RRingsValue = fresh.RRingsValue;
    n.WindAlpha = fresh.WindAlpha;
    n.AGdepth = fresh.AGdepth;
    g_ShowPastTrack = 1;
}

// Leaves the ship at 0, 0, which CopyIn takes for no fix and replaces; tests that need a position
// call ShipAt after this.
inline void FreshHub() {
    g_NMEA.m_Lat = g_NMEA.m_Lng = 0.0;
    g_NMEA.m_bSimulate = 0;
    g_NMEA.m_SimSpeed = g_NMEA.m_SimCourse = 0.0f;
    g_NMEA.m_Sog = g_NMEA.m_Cog = g_NMEA.m_Hdg = 0.0f;
    g_NMEA.m_SimClock = 0;
    g_NMEA.m_bAisUploadPending = 0;
    g_NMEA.m_AisUploadTicks = 0;
    g_NMEA.m_Fuel = CFuelEngine();
    g_NMEA.m_EngineRPM = 0;
    g_NMEA.m_EngineHours = g_NMEA.m_EngineTemp = g_NMEA.m_OilPressure = 0.0f;
}

class OptionsTest : public ::testing::Test {
  protected:
    OptionsTest() {
        // `dir` is a member and so exists before this body runs; the program path and the profile
        // are then pointed into it.
        std::filesystem::create_directories(dir / "LogFiles");
        kvo::util::SetProgramPathForTests((dir / "KVO").string());
        kvo::profile::UseAppProfileFile(dir / "kvo.ini");
        kvo::chartlib::ResetForTests();
        FreshSheetSettings();
        FreshHub();
    }
    ~OptionsTest() override {
        // Also reached when an ASSERT ended the test early, so an open recording does not run on
        // into the next one.
        kvo::chartlib::StopRecording();
        FreshSheetSettings();
        FreshHub();
        kvo::util::SetProgramPathForTests("");
    }
    // The own ship (and the chart centre) at a position, degrees.
    static void ShipAt(double lat, double lon) {
        g_NMEA.m_Lat = lat;
        g_NMEA.m_Lng = lon;
        int north = 0, east = 0;
        // The library takes its centre in its own whole units, so the degrees are converted first.
        ovDegree2Merc(lat, lon, &north, &east);
        ovHome(north, east);
    }

    // Declared first and so destroyed last, after the prompt and the view.
    kvo::testing::TempDir dir;
    RecordingPrompt prompt;
    RecordingView view;
};

}  // namespace optionstest
