// A band keeps the flips of its images' main colour until it is done: a
// dot filled, a dot put back or the dot map laid over pixels with flips
// pending gives what writing one by one gives, pixels and damage, on the
// pool's threads and on one, whatever the band edges cut.
#include "kvo/targets/xor_plane.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kvo/targets/target_bands.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/target_figure.h"
#include "kvo/targets/target_test_support.h"
#include "kvo/targets/trail_dot_map.h"
#include "platform/bandpool/band_pool.h"

namespace {

using kvo::raster::DC;
using kvo::raster::Point;
using kvo::raster::Raster;
using kvo::raster::Rect;
using namespace kvo::targetdraw;

constexpr int kW = 640, kH = 300;
// Bands of 93 rows at this width.
static_assert(BandRows(kW) == 93);
constexpr uint32_t kBlackPixel = 0;

// A black box with a box inside it, both with the NOT-XOR pen: the outer
// flips every pixel by white, the inner flips its pixels back, a gap the
// runs bridge. Wider than a long run, so the plane takes it.
Figure BoxWithAHole() {
    auto box = [](Point a, Point b) {
        FigureOp op;
        op.kind = FigureOp::kRectangle;
        op.count = 2;
        op.points[0] = a;
        op.points[1] = b;
        op.pen = {kvo::raster::PS_SOLID, 1, kBlackPixel};
        op.brush = kvo::raster::Brush::SolidColour(kBlackPixel);
        return op;
    };
    return {box({0, 0}, {90, 24}), box({30, 6}, {44, 18})};
}

using Targets = std::vector<std::unique_ptr<CTargets>>;

// The writes of one pass, in order, either through a banded pass or one by
// one on the raster.
struct Writes {
    XorImage image;
    Targets dotted;
    TrailDotMap map;
    std::vector<uint32_t> put = std::vector<uint32_t>(12, 0x00A0B0);

    Writes() {
        EXPECT_TRUE(image.Build(BoxWithAHole()));
        dotted.push_back(std::make_unique<CTargets>());
        CTargets& t = *dotted.back();
        t.m_DrawnPicture = std::make_shared<DrawnPicture>();
        // On the first box's flips, one across a band edge, one on its hole.
        for (Point p : {Point{110, 95}, Point{150, 91}, Point{135, 100}})
            t.m_DrawnPicture->dots.push_back({{p.x, p.y, p.x + 4, p.y + 3}, 0x3060F0});
        map.Follow(dotted, kW, kH);
    }

    void Xor(Raster& r, int x, int y, BandedPass* pass) const {
        XorInside(r, x, y, r.Bounds(), pass);
    }
    void XorInside(Raster& r, int x, int y, const Rect& clip, BandedPass* pass) const {
        if (pass) return pass->Xor(image, x, y, clip);
        image.Apply(r, x, y, clip);
    }
    void Fill(Raster& r, const Rect& at, BandedPass* pass) const {
        if (pass) return pass->Fill(at, 0x10C020);
        for (int y = at.top; y < at.bottom; ++y)
            for (int x = at.left; x < at.right; ++x) r.Row(y)[x] = 0x10C020;
        r.AddDamage(at);
    }
    void Put(Raster& r, const Rect& at, BandedPass* pass) const {
        if (pass) return pass->Put(at, put.data());
        for (int y = at.top; y < at.bottom; ++y)
            for (int x = at.left; x < at.right; ++x) {
                const uint32_t v =
                    put[static_cast<size_t>((y - at.top) * at.Width() + x - at.left)];
                if (r.Row(y)[x] == v) continue;
                r.Row(y)[x] = v;
                r.AddDamage({x, y, x + 1, y + 1});
            }
    }

    // Boxes over one another and over band edges, with every kind of write
    // that sets pixels between them.
    void Pass(Raster& r, BandedPass* pass) const {
        DC dc(r);
        Xor(r, 100, 80, pass);
        Fill(r, {112, 84, 116, 87}, pass);
        Put(r, {170, 88, 174, 91}, pass);
        map.Lay(dc);
        Xor(r, 120, 86, pass);
        Put(r, {126, 100, 130, 103}, pass);
        Xor(r, -21, 180, pass);  // cut by the left edge, into its runs' bits
        Xor(r, 600, 290, pass);  // cut by the raster's corner
        XorInside(r, 140, 205, {163, 0, 207, kH}, pass);  // cut on both sides by a clip
        Fill(r, {620, 292, 624, 295}, pass);
    }
};

void ExpectSame(const Raster& want, const Raster& got) {
    ASSERT_TRUE(got.SamePixels(want));
    const Rect a = want.Damage(), b = got.Damage();
    EXPECT_EQ(b.left, a.left);
    EXPECT_EQ(b.top, a.top);
    EXPECT_EQ(b.right, a.right);
    EXPECT_EQ(b.bottom, a.bottom);
}

TEST(XorPlane, PixelsSetOverPendingFlipsAreThoseOfWritingOneByOne) {
    const Writes writes;
    ASSERT_NE(writes.image.CommonValue(), 0u);
    Raster oneByOne = targettest::PatternedChart(kW, kH, 5);
    oneByOne.TakeDamage();
    writes.Pass(oneByOne, nullptr);

    kvo::bands::BandPool pool(3);
    for (kvo::bands::BandPool* p : {&pool, static_cast<kvo::bands::BandPool*>(nullptr)}) {
        SCOPED_TRACE(p ? "the pool's threads" : "one thread");
        Raster banded = targettest::PatternedChart(kW, kH, 5);
        banded.TakeDamage();
        {
            BandedPass pass(banded, p);
            writes.Pass(banded, &pass);
        }
        ExpectSame(oneByOne, banded);
    }
}

// Bits taken from any bit of a byte, to any pixel of a word, over words'
// and chunks' edges, and runs of every pixel: each flips the pixels it
// names and no other.
TEST(XorPlane, FlipsTakeTheBitsTheyNameToThePixelsTheyName) {
    constexpr int kWidth = 300;  // the last word cut by the width
    std::vector<uint8_t> bits(64);
    uint32_t seed = 17;
    for (uint8_t& b : bits) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    const struct {
        int x, first, n;
        bool all;
    } flips[] = {{0, 0, 64, false},   {1, 3, 130, false},  {63, 7, 65, false},
                 {5, 61, 200, false}, {236, 9, 64, false}, {299, 2, 1, false},
                 {17, 0, 283, true},  {64, 0, 64, true},   {250, 0, 50, true}};
    Raster want = targettest::PatternedChart(kWidth, 4, 3);
    Raster laid = want;
    XorPlane plane;
    plane.Begin(laid, {0, 0, kWidth, 4}, 0x00FFFFFF);
    int y = 0;
    for (const auto& f : flips) {
        y = (y + 1) % 4;
        if (f.all) {
            plane.FlipAll(y, f.x, f.n);
        } else {
            plane.FlipBits(y, f.x, bits.data(), f.first, f.n);
        }
        for (int i = 0; i < f.n; ++i) {
            const int bit = f.first + i;
            if (f.all || ((bits[static_cast<size_t>(bit >> 3)] >> (bit & 7)) & 1))
                want.Row(y)[f.x + i] ^= 0x00FFFFFF;
        }
    }
    plane.Lay(laid, 0, 4);
    EXPECT_TRUE(laid.SamePixels(want));
    // Laying took every flip: laying again changes nothing.
    plane.Lay(laid, 0, 4);
    EXPECT_TRUE(laid.SamePixels(want));
}

}  // namespace
