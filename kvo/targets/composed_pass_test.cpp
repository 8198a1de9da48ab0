// A full paint of many labelled targets, none drawn before (every label box
// new), composed by the pool's threads gives the very pixels, damage and
// targets of the same paint drawn target by target on one thread: with
// tracks (laid in order by the UI thread) and without (laid in bands); and
// so does a pass that follows one of many.
#include "kvo/targets/composed_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/target_test_support.h"
#include "kvo/targets/targets.h"
#include "platform/bandpool/band_pool.h"

namespace {

constexpr int kWidth = targettest::kViewWidth;
constexpr int kHeight = targettest::kViewHeight;
constexpr int kTargets = 600;
constexpr int kHelpers = 3;

// Labelled ships crowded over the view, overlapping one another and its
// edges, each at its own course and speed, every third with a few positions
// of track behind it.
std::vector<CTargets> LabelledShips() {
    std::vector<CTargets> ships(kTargets);
    uint32_t seed = 4242;
    auto next = [&seed](int mod) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(mod));
    };
    for (int i = 0; i < kTargets; ++i) {
        CTargets& t = ships[static_cast<size_t>(i)];
        t.m_Mmsi = 244300000 + i;
        t.m_CallSign = "PF" + std::to_string(1000 + i);
        t.m_Name = "VESSEL " + std::to_string(i);
        t.m_StaticReceived = 1;
        t.m_Kind = kTargetKindAis;
        t.m_Cog = static_cast<float>(next(360));
        t.m_Sog = static_cast<float>(1 + next(20));
        t.m_Heading = kHeadingNotAvailable;
        ScreenToDegree(next(kWidth), next(kHeight), &t.m_Lat, &t.m_Lon, 0);
        if (i % 3 != 0) continue;
        for (int k = 3; k > 0; --k) {
            CTargets report;
            report.m_Mmsi = t.m_Mmsi;
            report.m_Lat = t.m_Lat - 0.0004 * k;
            report.m_Lon = t.m_Lon - 0.0003 * k;
            report.m_Cog = t.m_Cog;
            report.m_Sog = t.m_Sog;
            report.m_LastUpdate = targettest::g_now;
            report.m_KinematicsGiven = 1;
            t.AddHistoryPoint(report);
        }
    }
    return ships;
}

struct Chart {
    Chart() : raster(targettest::PatternedChart(kWidth, kHeight, 5)), dc(raster) {
        dc.SetYUpMapping(kHeight);
        raster.TakeDamage();
    }
    kvo::raster::Raster raster;
    kvo::raster::DC dc;
    std::vector<CTargets> ships = LabelledShips();
};

// The pixels, damage and the first `ships` targets.
void ExpectSamePaint(const Chart& plain, const Chart& pooled, size_t ships = kTargets) {
    ASSERT_TRUE(pooled.raster.SamePixels(plain.raster));
    EXPECT_EQ(pooled.raster.Damage(), plain.raster.Damage());
    for (size_t i = 0; i < ships; ++i) {
        SCOPED_TRACE(plain.ships[i].m_Name);
        const CTargets &a = plain.ships[i], &b = pooled.ships[i];
        EXPECT_EQ(b.m_Drawn, a.m_Drawn);
        EXPECT_EQ(b.m_HitRect.left, a.m_HitRect.left);
        EXPECT_EQ(b.m_HitRect.top, a.m_HitRect.top);
        ASSERT_TRUE(a.m_DrawnPicture && b.m_DrawnPicture);
        const kvo::targetdraw::DrawnPicture &pa = *a.m_DrawnPicture, &pb = *b.m_DrawnPicture;
        EXPECT_EQ(pb.origin, pa.origin);
        EXPECT_EQ(pb.image_kept, pa.image_kept);
        EXPECT_EQ(pb.image.Pixels(), pa.image.Pixels());
        ASSERT_EQ(pb.labels.size(), pa.labels.size());
        for (size_t k = 0; k < pa.labels.size(); ++k) {
            EXPECT_EQ(pb.labels[k].text, pa.labels[k].text);
            EXPECT_TRUE(pb.labels[k].box->pixels.SamePixels(pa.labels[k].box->pixels));
        }
    }
}

class ComposedPaintTest : public targettest::LabelledShipsFixture {};

TEST_F(ComposedPaintTest, ManyNewLabelsComposedByThePoolGiveTheOneThreadPaint) {
    using kvo::targetdraw::ComposedPass;
    kvo::bands::BandPool pool(kHelpers);
    for (const bool tracks : {true, false}) {
        SCOPED_TRACE(tracks ? "with tracks, laid in order" : "without tracks, laid in bands");
        Chart plain, pooled;
        for (CTargets& t : plain.ships) t.Draw(plain.dc, 0, tracks, 9, 0, 1, 0, 0);
        {
            ComposedPass pass(
                pooled.dc, &pool, ComposedPass::kShortestShared,
                tracks ? ComposedPass::Laying::kInOrder : ComposedPass::Laying::kBanded);
            for (CTargets& t : pooled.ships) pass.Draw(t, 0, tracks, 9, 0, 1, 0, 0);
        }
        ExpectSamePaint(plain, pooled);
        EXPECT_FALSE(plain.raster.SamePixels(targettest::PatternedChart(kWidth, kHeight, 5)));
    }
}

// The pass keeps its buffers for the next: a pass with the chart library's
// recorder on (every picture composed as it is laid) after a pass of many
// targets lays its own few as drawing them one by one does.
TEST_F(ComposedPaintTest, APassWithTheRecorderOnAfterAPassOfManyLaysItsOwnTargets) {
    using kvo::targetdraw::ComposedPass;
    kvo::bands::BandPool pool(kHelpers);
    Chart first;
    {
        ComposedPass pass(first.dc, &pool);
        for (CTargets& t : first.ships) pass.Draw(t, 0, 0, 9, 0, 1, 0, 0);
    }
    constexpr size_t kFew = 40;
    Chart plain, recorded;
    for (size_t i = 0; i < kFew; ++i) plain.ships[i].Draw(plain.dc, 0, 0, 9, 0, 1, 0, 0);
    kvo::chartlib::StartRecording();
    {
        ComposedPass pass(recorded.dc, &pool);
        for (size_t i = 0; i < kFew; ++i) pass.Draw(recorded.ships[i], 0, 0, 9, 0, 1, 0, 0);
    }
    kvo::chartlib::StopRecording();
    ExpectSamePaint(plain, recorded, kFew);
}

}  // namespace
