// The chart view's past-track layer and legend: when the track is drawn
// (the options sheet's switch, the settings window's, base-station mode),
// the legend drawn and clicked, and a printed page leaving the window's
// legend hit area alone.
#include "kvo/view/model/view_past_track.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/layers/chart_layers.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::raster::DC;
using kvo::raster::Raster;
using kvo::raster::Rect;

constexpr uint32_t kWhite = kvo::raster::Rgb(255, 255, 255);

class ViewPastTrackTest : public kvo::viewtest::ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        m_Saved = g_DlgPastTrack.m_Settings;
        m_FakeWindow.client = m_Client;
        m_FakeWindow.with_forms = true;
        StartLibrary();
        // The chart region and view bottom a first paint would give.
        ovSetChartRegion(0, 0, m_Client.right, m_Client.bottom);
        SetActiveChartViewBottom([] { return 600; });
        m_View.CentreOnShipAtStoredLevel();
        m_View.m_PastTrack = std::make_unique<PastTrackRecorder>(
            "", g_DlgPastTrack.m_Settings, g_DlgPastTrack.m_Range, m_View.m_PastTrackHost,
            [] { return int64_t(1700000000); });
        // Points at the chart's centre, enough for any thinning step.
        for (int i = 0; i < 100; ++i) {
            CPoo* p = m_View.m_PastTrack->AddPastTrackPoint();
            p->m_Lat = g_NMEA.m_Lat;
            p->m_Lon = g_NMEA.m_Lng;
        }
        DegreeToViewLogical(g_NMEA.m_Lat, g_NMEA.m_Lng, &m_X, &m_Y);
    }
    void TearDown() override {
        g_DlgPastTrack.m_Settings = m_Saved;
        g_ShowPastTrack = 1;
        g_NavTools.BaseStationMode = 0;
        SetActiveChartViewBottom(nullptr);
        ViewModelTest::TearDown();
    }
    // The layer alone on a white picture.
    Raster DrawLayer(bool printing = false) {
        Raster r(m_Client.right, m_Client.bottom, kWhite);
        DC dc(r);
        DrawContext ctx{m_View, dc, m_Client, m_Client, printing};
        DrawPastTrackLayer(ctx);
        return r;
    }

    const Rect m_Client{0, 0, 800, 600};
    PastTrackSettings m_Saved;
    int m_X = 0, m_Y = 0;
};

TEST_F(ViewPastTrackTest, TheTrackIsDrawnOnlyWhenBothSwitchesAreOnAndNotInBaseStationMode) {
    struct Case {
        const char* name;
        int shown, visible, base_station;
        bool drawn;
    } cases[] = {
        {"both on", 1, 1, 0, true},
        {"options sheet off", 0, 1, 0, false},
        {"settings window off", 1, 0, 0, false},
        {"base-station mode", 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        g_ShowPastTrack = c.shown;
        g_DlgPastTrack.m_Settings.m_Visible = c.visible;
        g_NavTools.BaseStationMode = c.base_station;
        ASSERT_GT(m_X, 0);
        EXPECT_EQ(DrawLayer().Pixel(m_X, m_Y) != kWhite, c.drawn) << c.name;
        EXPECT_EQ(PastTrackShown(m_View), c.drawn) << c.name;
    }
}

TEST_F(ViewPastTrackTest, TheLegendIsDrawnAndClickedWhenShownAndAPageKeepsItsHitArea) {
    g_DlgPastTrack.m_Settings.m_Visible = 0;  // the legend does not need the track
    g_DlgPastTrack.m_Settings.m_ShowScale = 1;
    const Raster shown = DrawLayer();
    const kvo::raster::LRect legend = g_DlgPastTrack.m_ScaleRect;
    EXPECT_EQ(legend.bottom, m_Client.bottom - 2);
    EXPECT_EQ(shown.Pixel(10 + 11, m_Client.bottom - 20), PastTrackPalette[0]);
    const kvo::raster::Point inside{legend.left + 5, legend.top + 5};
    EXPECT_TRUE(PastTrackLegendClicked(m_View, inside));
    EXPECT_TRUE(m_FakeWindow.FormShown(FormId::kPastTrack));
    EXPECT_TRUE(PastTrackLegendClicked(m_View, inside));
    EXPECT_FALSE(m_FakeWindow.FormShown(FormId::kPastTrack));
    EXPECT_FALSE(PastTrackLegendClicked(m_View, {legend.right + 5, inside.y}));

    // A page drawn at another size leaves the window's legend where it is.
    Raster page(2000, 1400, kWhite);
    DC dc(page);
    DrawContext ctx{m_View, dc, Rect{0, 0, 2000, 1400}, Rect{0, 0, 2000, 1400}, true};
    DrawPastTrackLayer(ctx);
    EXPECT_EQ(page.Pixel(10 + 11, 1400 - 20), PastTrackPalette[0]) << "the page has its legend";
    EXPECT_EQ(g_DlgPastTrack.m_ScaleRect.bottom, legend.bottom);

    // Hidden, or in base-station mode, the legend is neither drawn nor clicked.
    for (auto [scale, base_station] : {std::pair{0, 0}, std::pair{1, 1}}) {
        g_DlgPastTrack.m_Settings.m_ShowScale = scale;
        g_NavTools.BaseStationMode = base_station;
        EXPECT_EQ(DrawLayer().Pixel(10 + 11, m_Client.bottom - 20), kWhite);
        EXPECT_FALSE(PastTrackLegendClicked(m_View, inside));
    }
}

}  // namespace
