// A target pass laid in bands by a few threads, one whose pictures are also
// composed by them, and one whose writes they record too, run by run, give
// the very pixels and damage of the same pass drawn one write after another,
// and leave every target as that one does: a table of targets of every
// kind, overlapping one another and the bands' edges and the raster's, over
// ticks in which they move, turn, flash, get their names and leave the
// view; those the UI thread draws through the dc or composes sit between
// the runs.
#include "kvo/targets/target_bands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kvo/targets/composed_pass.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/target_test_support.h"
#include "kvo/targets/targets.h"
#include "platform/bandpool/band_pool.h"

namespace {

constexpr int kWidth = targettest::kViewWidth;
constexpr int kHeight = targettest::kViewHeight;
// Bands of 75 rows at this width: edges at 150, 300, 450.
static_assert(kvo::targetdraw::BandRows(kWidth) == 75);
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
    bool track = false;     // drawn by a separate erase and a normal pass with its track
    bool separate = false;  // drawn by a separate erase and a normal pass without track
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
    {"erased and drawn by two calls after CPA geometry", 470, 160,
     [](CTargets& t) { Moving(t, 300.0f, 7.0f); }, [](CTargets& t, int) { t.m_Lat += 0.0004; }, 0,
     false, true},
    {"selected, under the next ones' labels", 414, 292,
     [](CTargets& t) {
         Moving(t, 90.0f, 5.0f);
         t.m_Selected = 1;
         double la, lo, run, d;
         t.ComputeCpa(t.m_Lat + 0.02, t.m_Lon, 180.0f, 6.0f, la, lo, run, d);
     },
     [](CTargets& t, int) { t.m_Lon += 0.0002; }},
    {"overlapped, in place", 420, 298, [](CTargets& t) { Moving(t, 45.0f, 6.0f); }, Still},
    {"overlapping, moving over it", 428, 305, [](CTargets& t) { Moving(t, 135.0f, 14.0f); },
     [](CTargets& t, int) { t.m_Lon -= 0.0008; }},
    {"turning in place", 100, 450, [](CTargets& t) { Moving(t, 10.0f, 6.0f); },
     [](CTargets& t, int tick) { t.m_Cog = static_cast<float>(10 + 40 * tick); }},
    {"turning the other way across an edge", 560, 150, [](CTargets& t) { Moving(t, 200.0f, 8.0f); },
     [](CTargets& t, int tick) { t.m_Cog = static_cast<float>(200 - 35 * tick); }},
    {"changing speed, its vector longer", 620, 480, [](CTargets& t) { Moving(t, 100.0f, 3.0f); },
     [](CTargets& t, int tick) { t.m_Sog = static_cast<float>(3 + 4 * tick); }},
    {"turning while it moves", 60, 120, [](CTargets& t) { Moving(t, 80.0f, 12.0f); },
     [](CTargets& t, int tick) {
         t.m_Cog = static_cast<float>(80 + 25 * tick);
         t.m_Lat -= 0.0005;
     }},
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
    {"erased and drawn by two calls", 520, 300, [](CTargets& t) { Moving(t, 60.0f, 11.0f); },
     [](CTargets& t, int) { t.m_Lat -= 0.0006; }, 0, false, true},
    {"its name arrives, a label more", 160, 220, [](CTargets& t) { Moving(t, 250.0f, 9.0f); },
     [](CTargets& t, int tick) {
         t.m_Lon += 0.0004;
         if (tick != 2) return;
         t.m_Name = "MORGENSTER";
         t.m_StaticReceived = 1;
     }},
    {"its call sign changes in place", 330, 520, [](CTargets& t) { Moving(t, 90.0f, 4.0f); },
     [](CTargets& t, int tick) {
         if (tick == 4) t.m_CallSign = "PD9Z";
     }},
    {"a friend, by its nick name", 740, 380,
     [](CTargets& t) {
         Moving(t, 330.0f, 6.0f);
         t.m_IsFriend = 1;
         t.m_FriendColour = 0x20C040;
         t.m_FriendName = "Jan";
     },
     [](CTargets& t, int) { t.m_Lat += 0.0003; }},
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
    // One pass of the layer: every target erased and drawn anew, at once or
    // by `pass`.
    template <typename Pass>
    void PassBy(Pass& pass, int tick) {
        for (size_t i = 0; i < targets.size(); ++i) {
            const Row& row = rows[i];
            CTargets& t = targets[i];
            if (row.track || row.separate) {
                pass.Draw(t, 1, 0, 9, row.dangerous, 1, 0, tick & 1);
                pass.Draw(t, 0, row.track ? 1 : 0, 9, row.dangerous, 1, 0, tick & 1);
            } else {
                pass.Redraw(t, 9, row.dangerous, 1, 0, tick & 1);
            }
        }
    }
    void Pass(int tick) {
        struct AtOnce {
            kvo::raster::DC& dc;
            void Draw(CTargets& t, int erase, int track, int inactive, int dangerous, int cpa,
                      int large, int flash) {
                t.Draw(dc, erase, track, inactive, dangerous, cpa, large, flash);
            }
            void Redraw(CTargets& t, int inactive, int dangerous, int cpa, int large, int flash) {
                t.Redraw(dc, inactive, dangerous, cpa, large, flash);
            }
        } atOnce{dc};
        PassBy(atOnce, tick);
    }
    void PassComposed(kvo::bands::BandPool* pool, int tick, size_t shortestShared) {
        kvo::targetdraw::ComposedPass pass(dc, pool, shortestShared);
        PassBy(pass, tick);
    }
    std::span<const Row> rows;
    kvo::raster::Raster raster;
    kvo::raster::DC dc;
    std::vector<CTargets> targets;
};

// Every target as the plain pass left it: drawn or not, its hit rectangle,
// the state drawn and the picture kept for the next erase.
void ExpectSameTargets(const Chart& plain, const Chart& other) {
    for (size_t i = 0; i < plain.targets.size(); ++i) {
        SCOPED_TRACE(plain.rows[i].what);
        const CTargets &a = plain.targets[i], &b = other.targets[i];
        EXPECT_EQ(b.m_Drawn, a.m_Drawn);
        EXPECT_EQ(b.m_HitRect.left, a.m_HitRect.left);
        EXPECT_EQ(b.m_HitRect.top, a.m_HitRect.top);
        EXPECT_EQ(b.m_HitRect.right, a.m_HitRect.right);
        EXPECT_EQ(b.m_HitRect.bottom, a.m_HitRect.bottom);
        EXPECT_EQ(b.m_DrawnState.m_Lat, a.m_DrawnState.m_Lat);
        EXPECT_EQ(b.m_DrawnState.m_Colour, a.m_DrawnState.m_Colour);
        EXPECT_EQ(b.m_DrawnState.m_StaticReceived, a.m_DrawnState.m_StaticReceived);
        EXPECT_EQ(b.m_DrawnState.m_TargetCpaLat, a.m_DrawnState.m_TargetCpaLat);
        ASSERT_EQ(b.m_DrawnPicture != nullptr, a.m_DrawnPicture != nullptr);
        if (!a.m_DrawnPicture) continue;
        const kvo::targetdraw::DrawnPicture &pa = *a.m_DrawnPicture, &pb = *b.m_DrawnPicture;
        EXPECT_EQ(pb.drawn, pa.drawn);
        EXPECT_EQ(pb.origin, pa.origin);
        EXPECT_EQ(pb.image_kept, pa.image_kept);
        EXPECT_EQ(pb.image.Pixels(), pa.image.Pixels());
        EXPECT_EQ(pb.figure.size(), pa.figure.size());
        EXPECT_EQ(pb.previous_figure.size(), pa.previous_figure.size());
        EXPECT_EQ(pb.cpa.size(), pa.cpa.size());
        EXPECT_EQ(pb.labels.size(), pa.labels.size());
        EXPECT_EQ(pb.keyed, pa.keyed);
    }
}

void ExpectSameRaster(const Chart& plain, const Chart& other) {
    ASSERT_TRUE(other.raster.SamePixels(plain.raster));
    const kvo::raster::Rect a = plain.raster.Damage(), b = other.raster.Damage();
    EXPECT_EQ(b.left, a.left);
    EXPECT_EQ(b.top, a.top);
    EXPECT_EQ(b.right, a.right);
    EXPECT_EQ(b.bottom, a.bottom);
}

// The same pass on five charts: drawn at once; laid in bands; composed by
// the pool, its writes recorded by the UI thread; composed and recorded by
// the pool, every run of targets however short; and composed without a
// pool, its writes laid a band after another by the UI thread. The same
// pixels, damage and targets come out.
struct Charts {
    explicit Charts(std::span<const Row> table)
        : plain(table), banded(table), composed(table), recorded(table), oneThread(table) {}
    Chart plain, banded, composed, recorded, oneThread;
    std::vector<Chart*> All() { return {&plain, &banded, &composed, &recorded, &oneThread}; }
};

void ExpectSamePass(Charts& charts, kvo::bands::BandPool& pool, int tick) {
    for (Chart* chart : charts.All()) chart->raster.TakeDamage();
    charts.plain.Pass(tick);
    {
        kvo::targetdraw::BandedPass pass(charts.banded.raster, &pool);
        charts.banded.Pass(tick);
    }
    charts.composed.PassComposed(&pool, tick, SIZE_MAX);
    charts.recorded.PassComposed(&pool, tick, 1);
    charts.oneThread.PassComposed(nullptr, tick, 1);
    const struct {
        const char* what;
        const Chart& chart;
    } ways[] = {{"laid in bands", charts.banded},
                {"composed by the pool", charts.composed},
                {"composed and recorded by the pool", charts.recorded},
                {"laid in bands by one thread", charts.oneThread}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        ExpectSameRaster(charts.plain, way.chart);
        ExpectSameTargets(charts.plain, way.chart);
    }
}

// Six ticks of a table's targets, each pass laid every way.
void ExpectSamePasses(std::span<const Row> table) {
    kvo::bands::BandPool pool(kHelpers);
    Charts charts(table);
    for (int tick = 0; tick < 6; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        ++targettest::g_now;
        if (tick > 0)
            for (Chart* chart : charts.All()) chart->Change(tick);
        ExpectSamePass(charts, pool, tick);
        EXPECT_FALSE(charts.plain.raster.Damage().Empty());
    }
    // Every kind was on the view and drawn at some point.
    const kvo::raster::Raster chart = targettest::PatternedChart(kWidth, kHeight, 11);
    EXPECT_FALSE(charts.banded.raster.SamePixels(chart));
}

class TargetBandsTest : public targettest::LabelledShipsFixture {};

TEST_F(TargetBandsTest, APassLaidInBandsGivesThePixelsAndDamageOfOneDrawnWriteByWrite) {
    ExpectSamePasses(kTable);
}

// Each target decided on once: the threads that compose a run of targets
// record it too, and the runs holding a target the UI thread composes or
// draws through the dc (CPA geometry, an outline to scale) are laid by it
// between them, in their order.
TEST_F(TargetBandsTest, APassOfTargetsDecidedOnOnceGivesThePixelsOfOneDrawnWriteByWrite) {
    std::vector<Row> once;
    for (const Row& row : kTable)
        if (!row.track && !row.separate) once.push_back(row);
    ExpectSamePasses(once);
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
    Charts charts(kStill);
    ExpectSamePass(charts, pool, 0);
    // Something else paints over the dots' pixels between two passes.
    for (Chart* chart : charts.All()) {
        for (int y = 297; y < 302; ++y)
            for (int x = 296; x < 304; ++x) chart->raster.SetPixel(x, y, 0x123456);
        for (int x = 0; x < 4; ++x) chart->raster.SetPixel(x, kHeight - 2, 0x654321);
    }
    ExpectSamePass(charts, pool, 1);
    EXPECT_FALSE(charts.plain.raster.Damage().Empty()) << "the dots were put back";
}

}  // namespace
