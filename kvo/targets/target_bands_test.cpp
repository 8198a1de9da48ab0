// A target pass laid in bands by a few threads gives the very pixels and
// damage of the same pass drawn one write after another: a table of targets
// of every kind, overlapping one another and the bands' edges and the
// raster's, over ticks in which they move, turn, flash and leave the view.
#include "kvo/targets/target_bands.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "kvo/targets/target_draw.h"
#include "kvo/targets/target_test_support.h"
#include "kvo/targets/targets.h"
#include "platform/bandpool/band_pool.h"

namespace {

constexpr int kWidth = targettest::kViewWidth;
constexpr int kHeight = targettest::kViewHeight;
// Three helpers and the caller: bands of 150 rows, edges at 150, 300, 450.
constexpr int kHelpers = 3;

void PlaceAtPixel(CTargets& t, int x, int y) {
    ScreenToDegree(x, y, &t.m_Lat, &t.m_Lon, 0);
}

void Moving(CTargets& t, float cog, float sog) {
    t.m_Cog = cog;
    t.m_Sog = sog;
    t.m_Heading = kHeadingNotAvailable;
}

struct Row {
    const char* what;
    int x, y;
    void (*make)(CTargets&);
    void (*change)(CTargets&, int tick);
    int dangerous = 0;
    bool track = false;  // drawn by a separate erase and a normal pass with its track
};

void Still(CTargets&, int) {}

const Row kTable[] = {
    {"moving along a band edge", 200, 150, [](CTargets& t) { Moving(t, 90.0f, 10.0f); },
     [](CTargets& t, int) { t.m_Lon += 0.002; }},
    {"stationary on a band edge", 300, 300, [](CTargets& t) { Moving(t, 360.0f, 102.3f); }, Still},
    {"outline to scale across an edge", 500, 449,
     [](CTargets& t) {
         Moving(t, 200.0f, 8.0f);
         t.m_DimBow = 150;
         t.m_DimStern = 50;
         t.m_DimPort = 12;
         t.m_DimStarboard = 12;
     },
     [](CTargets& t, int) { t.m_Lat += 0.0005; }},
    {"dangerous, flashing, on an edge", 600, 151, [](CTargets& t) { Moving(t, 270.0f, 9.0f); },
     Still, 1},
    {"selected with CPA geometry", 400, 200,
     [](CTargets& t) {
         Moving(t, 270.0f, 12.0f);
         t.m_Selected = 1;
         double la, lo, run, d;
         t.ComputeCpa(t.m_Lat - 0.033, t.m_Lon, 0.0f, 6.0f, la, lo, run, d);
     },
     Still},
    {"overlapped, in place", 420, 298, [](CTargets& t) { Moving(t, 45.0f, 6.0f); }, Still},
    {"overlapping, moving over it", 428, 305, [](CTargets& t) { Moving(t, 135.0f, 14.0f); },
     [](CTargets& t, int) { t.m_Lon -= 0.0008; }},
    {"turning in place", 100, 450, [](CTargets& t) { Moving(t, 10.0f, 6.0f); },
     [](CTargets& t, int tick) { t.m_Cog = static_cast<float>(10 + 40 * tick); }},
    {"cut by the top-left corner", 1, 2, [](CTargets& t) { Moving(t, 300.0f, 7.0f); }, Still},
    {"cut by the bottom-right corner", kWidth - 3, kHeight - 1,
     [](CTargets& t) { Moving(t, 120.0f, 7.0f); }, Still},
    {"label off the right edge, moving", kWidth - 30, 450,
     [](CTargets& t) {
         Moving(t, 0.0f, 8.0f);
         t.m_Name = "NORTHERN LIGHTS";
         t.m_StaticReceived = 1;
     },
     [](CTargets& t, int) { t.m_Lat += 0.001; }},
    {"leaves the view", 700, 140, [](CTargets& t) { Moving(t, 90.0f, 30.0f); },
     [](CTargets& t, int tick) {
         if (tick == 3) t.m_Lon += 1.0;
     }},
    {"radar range marker", 250, 301, [](CTargets& t) { t.m_Mmsi = kRadarMarker1Mmsi; }, Still},
    {"with its track", 650, 449, [](CTargets& t) { Moving(t, 180.0f, 10.0f); },
     [](CTargets& t, int) {
         CTargets report;
         report.m_Mmsi = t.m_Mmsi;
         report.m_Lat = t.m_Lat - 0.0007;
         report.m_Lon = t.m_Lon;
         report.m_Cog = t.m_Cog;
         report.m_Sog = t.m_Sog;
         report.m_LastUpdate = targettest::g_now;
         report.m_KinematicsGiven = 1;
         t.AddHistoryPoint(report);
     },
     0, true},
};

// A table's targets on a chart of their own.
struct Chart {
    explicit Chart(std::span<const Row> table)
        : rows(table),
          raster(targettest::PatternedChart(kWidth, kHeight, 11)),
          dc(raster),
          targets(table.size()) {
        dc.SetYUpMapping(kHeight);
        for (size_t i = 0; i < targets.size(); ++i) {
            CTargets& t = targets[i];
            t.m_Mmsi = 244200000 + static_cast<int>(i);
            t.m_CallSign = "PE" + std::to_string(i);
            PlaceAtPixel(t, rows[i].x, rows[i].y);
            rows[i].make(t);
        }
    }
    void Change(int tick) {
        for (size_t i = 0; i < targets.size(); ++i) rows[i].change(targets[i], tick);
    }
    // One pass of the layer: every target erased and drawn anew.
    void Pass(int tick) {
        for (size_t i = 0; i < targets.size(); ++i) {
            const Row& row = rows[i];
            CTargets& t = targets[i];
            if (row.track) {
                t.Draw(dc, 1, 0, 9, row.dangerous, 1, 0, tick & 1);
                t.Draw(dc, 0, 1, 9, row.dangerous, 1, 0, tick & 1);
            } else {
                t.Redraw(dc, 9, row.dangerous, 1, 0, tick & 1);
            }
        }
    }
    std::span<const Row> rows;
    kvo::raster::Raster raster;
    kvo::raster::DC dc;
    std::vector<CTargets> targets;
};

// The same pass on both charts, one of them laid in bands; the same pixels
// and the same damage come out.
void ExpectSamePass(Chart& plain, Chart& banded, kvo::bands::BandPool& pool, int tick) {
    plain.raster.TakeDamage();
    banded.raster.TakeDamage();
    plain.Pass(tick);
    {
        kvo::targetdraw::BandedPass pass(banded.raster, &pool);
        banded.Pass(tick);
    }
    ASSERT_TRUE(banded.raster.SamePixels(plain.raster));
    const kvo::raster::Rect a = plain.raster.Damage(), b = banded.raster.Damage();
    EXPECT_EQ(b.left, a.left);
    EXPECT_EQ(b.top, a.top);
    EXPECT_EQ(b.right, a.right);
    EXPECT_EQ(b.bottom, a.bottom);
    for (size_t i = 0; i < plain.targets.size(); ++i)
        EXPECT_EQ(banded.targets[i].m_Drawn, plain.targets[i].m_Drawn) << plain.rows[i].what;
}

class TargetBandsTest : public targettest::ChartViewFixture {
  protected:
    void SetUp() override {
        ChartViewFixture::SetUp();
        ShowLabelledTargets();
        g_NavTools.ShipShapeScale = 1 << 30;
        g_NavTools.TrackJoin = 1;
    }
};

TEST_F(TargetBandsTest, APassLaidInBandsGivesThePixelsAndDamageOfOneDrawnWriteByWrite) {
    kvo::bands::BandPool pool(kHelpers);
    Chart plain(kTable), banded(kTable);
    for (int tick = 0; tick < 6; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        ++targettest::g_now;
        if (tick > 0) {
            plain.Change(tick);
            banded.Change(tick);
        }
        ExpectSamePass(plain, banded, pool, tick);
        EXPECT_FALSE(plain.raster.Damage().Empty());
    }
    // Every kind was on the view and drawn at some point.
    const kvo::raster::Raster chart = targettest::PatternedChart(kWidth, kHeight, 11);
    EXPECT_FALSE(banded.raster.SamePixels(chart));
}

}  // namespace

namespace {

// Targets that stay where they are put back only their dots' pixels, and
// only those that something else changed count as damage.
const Row kStill[] = {
    {"stationary, its dot across a band edge", 300, 300,
     [](CTargets& t) { Moving(t, 360.0f, 102.3f); }, Still},
    {"moving in place in the bottom-left corner", 2, kHeight - 1,
     [](CTargets& t) { Moving(t, 30.0f, 6.0f); }, Still},
};

TEST_F(TargetBandsTest, ADotPutBackInBandsIsTheDamageOfAPassThatChangesNothingElse) {
    kvo::bands::BandPool pool(kHelpers);
    Chart plain(kStill), banded(kStill);
    ExpectSamePass(plain, banded, pool, 0);
    // Something else paints over the dots' pixels between two passes.
    for (Chart* chart : {&plain, &banded}) {
        for (int y = 297; y < 302; ++y)
            for (int x = 296; x < 304; ++x) chart->raster.SetPixel(x, y, 0x123456);
        for (int x = 0; x < 4; ++x) chart->raster.SetPixel(x, kHeight - 2, 0x654321);
    }
    ExpectSamePass(plain, banded, pool, 1);
    EXPECT_FALSE(plain.raster.Damage().Empty()) << "the dots were put back";
}

}  // namespace
