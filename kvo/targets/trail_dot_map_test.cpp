// The dot map lays what laying every target's dot list again, in list
// order and each list oldest first, lays: where dots of two colours overlap,
// the later target's stays on top, whichever came last; a list that changed
// other than at its end is followed all the same; the bands of a pass lay
// them as much.
#include "kvo/targets/trail_dot_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kvo/targets/target_bands.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/target_test_support.h"

namespace {

using kvo::raster::DC;
using kvo::raster::Raster;
using kvo::raster::Rect;
using kvo::targetdraw::DrawnPicture;
using kvo::targetdraw::TrailDot;
using kvo::targetdraw::TrailDotMap;

constexpr int kW = 200, kH = 120;
using Targets = std::vector<std::unique_ptr<CTargets>>;

void AddDot(CTargets& t, int x, int y, uint32_t pixel) {
    if (!t.m_DrawnPicture) t.m_DrawnPicture = std::make_shared<DrawnPicture>();
    t.m_DrawnPicture->dots.push_back({{x, y, x + 4, y + 3}, pixel});
}

// The dots laid list by list, as the map must lay them, and their damage.
Raster LaidOneByOne(const Targets& targets, const Rect& clip, Rect& damage) {
    Raster r = targettest::PatternedChart(kW, kH, 7);
    r.TakeDamage();
    for (const auto& t : targets) {
        if (!t || !t->m_DrawnPicture) continue;
        for (const TrailDot& dot : t->m_DrawnPicture->dots) {
            const Rect p = dot.pixels.Intersect(clip).Intersect(r.Bounds());
            for (int y = p.top; y < p.bottom; ++y)
                for (int x = p.left; x < p.right; ++x) r.Row(y)[x] = dot.pixel;
            r.AddDamage(p);
        }
    }
    damage = r.TakeDamage();
    return r;
}

// `map` followed and laid on the calling thread, `pooled` by the threads of
// a pool, folding in and laying a band of rows each.
void ExpectSameAsOneByOne(TrailDotMap& map, TrailDotMap& pooled, const Targets& targets,
                          const Rect& clip) {
    Rect wantedDamage;
    const Raster wanted = LaidOneByOne(targets, clip, wantedDamage);
    Raster laid = targettest::PatternedChart(kW, kH, 7);
    laid.TakeDamage();
    map.Follow(targets, kW, kH);
    DC dc(laid);
    dc.SelectClipRect(clip);
    map.Lay(dc);
    EXPECT_TRUE(laid.SamePixels(wanted));
    EXPECT_EQ(laid.TakeDamage(), wantedDamage);
    static kvo::bands::BandPool pool(3);
    pooled.Follow(targets, kW, kH, &pool, 1);
    Raster banded = targettest::PatternedChart(kW, kH, 7);
    banded.TakeDamage();
    {
        DC bandedDc(banded);
        bandedDc.SelectClipRect(clip);
        kvo::targetdraw::BandedPass pass(banded, &pool);
        pooled.Lay(bandedDc);
    }
    EXPECT_TRUE(banded.SamePixels(wanted));
    EXPECT_EQ(banded.TakeDamage(), wantedDamage);
}

TEST(TrailDotMapTest, LaysTheDotsAsTheListsLaidInTheirOrder) {
    Targets targets;
    for (int i = 0; i < 4; ++i) targets.push_back(std::make_unique<CTargets>());
    targets.insert(targets.begin() + 2, nullptr);  // a list may hold an empty entry
    TrailDotMap map, pooled;
    const Rect all{0, 0, kW, kH};
    // Crossing tracks, one off the view, all in one colour at first, then
    // each target in a colour of its own.
    for (int step = 0; step < 30; ++step) {
        auto colour = [step](uint32_t own) { return step < 10 ? 0x101010u : own; };
        AddDot(*targets[0], 10 + 3 * step, 20 + step, colour(0x111111));
        AddDot(*targets[1], 100 - 3 * step, 20 + step, colour(0x222222));
        AddDot(*targets[3], 40 + step, 60 - step / 2, colour(0x333333));
        AddDot(*targets[4], kW - 2 + step, kH - 2, colour(0x444444));
        SCOPED_TRACE(step);
        ExpectSameAsOneByOne(map, pooled, targets, all);
    }
    struct Case {
        const char* what;
        void (*change)(Targets&);
    };
    const Case cases[] = {
        {"new dots of the first target, under the others' older ones",
         [](Targets& t) {
             for (int x = 0; x < 120; x += 2) AddDot(*t[0], x, 35, 0x555555);
         }},
        {"a new target at the end",
         [](Targets& t) {
             t.push_back(std::make_unique<CTargets>());
             AddDot(*t.back(), 50, 30, 0x666666);
         }},
        {"a target not drawn yet at the end",
         [](Targets& t) { t.push_back(std::make_unique<CTargets>()); }},
        {"its first dots, over the others'",
         [](Targets& t) {
             AddDot(*t.back(), 12, 21, 0x999999);
             AddDot(*t.back(), 13, 22, 0xAAAAAA);
         }},
        {"a target in the middle removed", [](Targets& t) { t.erase(t.begin() + 1); }},
        {"a target put before the others",
         [](Targets& t) {
             t.insert(t.begin(), std::make_unique<CTargets>());
             AddDot(*t.front(), 52, 31, 0x777777);
         }},
        {"a list cleared and begun anew",
         [](Targets& t) {
             kvo::targetdraw::ForgetDrawing(*t[1]);
             AddDot(*t[1], 20, 22, 0x888888);
         }},
        {"the last target removed", [](Targets& t) { t.pop_back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(targets);
        ExpectSameAsOneByOne(map, pooled, targets, all);
        // Inside a clip, cutting dots at each side.
        ExpectSameAsOneByOne(map, pooled, targets, {31, 21, 97, 58});
        ExpectSameAsOneByOne(map, pooled, targets, {64, 0, 128, kH});
    }
    // The chart drawn anew took them all; the next are of one colour again,
    // and then one of another comes under them.
    for (const auto& t : targets)
        if (t) kvo::targetdraw::ForgetDrawing(*t);
    map.Clear();
    pooled.Clear();
    ExpectSameAsOneByOne(map, pooled, targets, all);
    for (int step = 0; step < 5; ++step) {
        for (const auto& t : targets)
            if (t) AddDot(*t, 30 + step, 40 + step, 0x121212);
        ExpectSameAsOneByOne(map, pooled, targets, all);
    }
    AddDot(*targets[0], 31, 41, 0x343434);
    ExpectSameAsOneByOne(map, pooled, targets, all);
}

}  // namespace
