// The own ship's speed vector and heading pointer, drawn in the options
// page's preview (the ship at the picture's centre) on a white raster: the
// length rules of "Vector", the short thin vector below half a knot, the
// heading of 511 that suppresses the pointer and the base-station mode that
// draws no vector.
#include "kvo/view/model/layers/own_ship_draw.h"

#include <gtest/gtest.h>

#include <array>

#include "kvo/core/settings/nav_tools.h"
#include "platform/raster/raster.h"

namespace {

using kvo::raster::DC;
using kvo::raster::Raster;
using kvo::raster::Rgb;

class OwnShipVectorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Saved = {g_NavTools.Vector,        g_NavTools.SpdHdgPointer, g_NavTools.LubberLineCOG,
                   g_NavTools.LubberLineHDG, g_NavTools.CourseLine,    g_NavTools.Wind,
                   g_NavTools.AntiGrounding};
        g_NavTools.SpdHdgPointer = g_NavTools.LubberLineCOG = g_NavTools.LubberLineHDG = 0;
        g_NavTools.CourseLine = g_NavTools.Wind = 0;
        g_NavTools.AntiGrounding = 0;
        m_Scene.client = {0, 0, 400, 300};
        m_Scene.preview = true;
    }
    void TearDown() override {
        g_NavTools.Vector = m_Saved[0];
        g_NavTools.SpdHdgPointer = m_Saved[1];
        g_NavTools.LubberLineCOG = m_Saved[2];
        g_NavTools.LubberLineHDG = m_Saved[3];
        g_NavTools.CourseLine = m_Saved[4];
        g_NavTools.Wind = m_Saved[5];
        g_NavTools.AntiGrounding = m_Saved[6];
    }
    // The ship heading east at `sog` knots; the picture it draws.
    Raster Draw(float sog, float heading = 90, float stw = 0) {
        Raster picture(400, 300, Rgb(255, 255, 255));
        DC dc(picture);
        DrawnShipRecord ship;
        ship.direction = 90;
        ship.heading = heading;
        ship.sog = sog;
        ship.stw = stw;
        DrawOwnShipVectors(dc, ship, m_Scene, 0, 0, false);
        return picture;
    }
    // How far east of the ship the drawing reaches on its row (0: nothing).
    static int ReachEast(const Raster& r) {
        for (int x = r.Width() - 1; x > 200; --x)
            for (int y = 148; y <= 152; ++y)
                if (r.Pixel(x, y) != Rgb(255, 255, 255)) return x - 200;
        return 0;
    }

    OwnShipScene m_Scene;
    std::array<int, 7> m_Saved{};
};

TEST_F(OwnShipVectorsTest, TheSpeedVectorFollowsTheVectorRule) {
    struct Case {
        int vector;
        float sog;
        int length;  // preview pixels
    };
    const Case cases[] = {
        {2, 0.49f, 30},  // below half a knot: the short vector
        {2, 0.5f, 40},   // 45 ln 0.5 is below the minimum
        {2, 2.0f, 40},   // 45 ln 2 = 31: the minimum
        {2, 3.0f, 49},   // 45 ln 3 = 49.4
        {1, 5.0f, 50},   // fixed, half the chart's 100 in the preview
        {3, 5.0f, 127},  // 75 ln 5 = 120.7, the large symbol's tip 7 further
        {0, 5.0f, 0},    // no speed vector
    };
    for (const Case& c : cases) {
        g_NavTools.Vector = c.vector;
        EXPECT_NEAR(ReachEast(Draw(c.sog)), c.length, 2)
            << "Vector " << c.vector << " at " << c.sog;
    }
}

TEST_F(OwnShipVectorsTest, AHeadingOf511DrawsNoHeadingPointer) {
    g_NavTools.Vector = 2;
    g_NavTools.SpdHdgPointer = 1;
    // Heading 0 still points north (the hull alone turns to the course).
    const Raster north = Draw(3.0f, 0, 2.0f);
    EXPECT_EQ(north.Pixel(200, 150 - 30), Rgb(40, 40, 128));
    const Raster none = Draw(3.0f, 511, 2.0f);
    EXPECT_EQ(none.Pixel(200, 150 - 30), Rgb(255, 255, 255));
}

TEST_F(OwnShipVectorsTest, TheBaseStationDrawsNoVector) {
    g_NavTools.Vector = 2;
    m_Scene.base_station = true;
    EXPECT_EQ(ReachEast(Draw(6.0f)), 0);
}

// The Ship Display page's picture: the page's sample ship drawn with the
// choices of g_NavTools. Each choice the page offers changes the picture.
class OwnShipPreviewTest : public ::testing::Test {
  protected:
    // The page's choices, as a test turns them on and off.
    static constexpr int* kChoices[] = {
        &g_NavTools.Hollow,        &g_NavTools.LubberLineHDG, &g_NavTools.LubberLineCOG,
        &g_NavTools.CourseLine,    &g_NavTools.Wind,          &g_NavTools.RRings,
        &g_NavTools.SpdHdgPointer, &g_NavTools.Vector,
    };
    void SetUp() override {
        for (size_t i = 0; i < std::size(kChoices); ++i) {
            m_Saved[i] = *kChoices[i];
            *kChoices[i] = 0;
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kChoices); ++i) *kChoices[i] = m_Saved[i];
    }
    // The page's sample: heading 150, 6 kn through the water, 5 kn over
    // ground on 165, apparent wind 14 kn at 250, true wind 11 kn from 5.
    static Raster Draw() {
        Raster picture(240, 200, Rgb(255, 255, 255));
        DC dc(picture);
        DrawnShipRecord ship;
        ship.heading = 150;
        ship.stw = 6;
        ship.sog = 5;
        ship.direction = 165;
        ship.app_wind_speed = 14;
        ship.app_wind_angle = 250;
        ship.true_wind_speed = 11;
        ship.true_wind_angle = 5;
        DrawOwnShipPreview(dc, ship, {0, 0, 240, 200});
        return picture;
    }
    static int Differences(const Raster& a, const Raster& b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
    std::array<int, std::size(kChoices)> m_Saved{};
};

TEST_F(OwnShipPreviewTest, TheShipStandsAtTheCentreAndEachChoiceChangesThePicture) {
    const Raster plain = Draw();
    EXPECT_NE(plain.Pixel(120, 100), Rgb(255, 255, 255)) << "the ship at the centre";
    const char* names[] = {"Hollow", "LubberLineHDG", "LubberLineCOG", "CourseLine",
                           "Wind",   "RRings",        "SpdHdgPointer", "Vector"};
    for (size_t i = 0; i < std::size(kChoices); ++i) {
        *kChoices[i] = 1;
        EXPECT_GT(Differences(Draw(), plain), 0) << names[i] << " on";
        *kChoices[i] = 0;
        EXPECT_EQ(Differences(Draw(), plain), 0) << names[i] << " off again";
    }
}

}  // namespace
