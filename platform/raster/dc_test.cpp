/*
 * Tests the drawing operations by painting into small in-memory rasters through a DC and reading
 * the pixels back. Expected values come from sources independent of the drawing code: truth
 * tables, small pictures, a copy of the raster taken before drawing, or the same figure on a
 * raster large enough to hold it whole. Noise supplies the varied backgrounds and Rop2Oracle the
 * results of the binary operations. A DC draws straight into the raster it was given, so reference
 * copies are taken before the first stroke, and each DC is declared after its raster.
 */
#include "platform/raster/dc.h"

#include <gtest/gtest.h>

#include <functional>

// Fontconfig keeps its configuration until the process ends; LeakSanitizer
// would report it (it is the library's, not ours).
extern "C" const char* __lsan_default_suppressions() {
    // The sanitizer's runtime finds this function by its plain C name, hence the extern "C". The
    // string holds one rule per line and silences only leaks whose allocation stack passes through
    // that library, so leaks of the drawing code alone still fail the run.
    return "leak:libfontconfig.so\n";
}

namespace kvo::raster {
namespace {

// A background with every bit pattern somewhere, so a raster operation that
// is wrong for some bits shows.
Raster Noise(int w, int h) {
    // A fixed seed gives the same pixels on every run, so a failing position can be reproduced.
    Raster r(w, h);
    uint32_t v = 0x12345678;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            v = v * 1664525u + 1013904223u;
            // Multiplier and increment are both odd, so the lowest bit of v merely alternates and
            // its neighbours repeat after a few steps. The shift drops the four weakest bits, and
            // the mask keeps stray high bits out of the raw pixel.
            r.Row(y)[x] = (v >> 4) & kPixelMask;
        }
    return r;
}

// The binary raster operation from its truth table alone: bit (2p + d) of
// (code - 1) is the result for pen bit p and destination bit d.
uint32_t Rop2Oracle(int code, uint32_t pen, uint32_t dst) {
    // Example: R2_XORPEN is 7, and 7 - 1 = 6 is binary 0110. Bits 1 and 2 are set, which are (p 0,
    // d 1) and (p 1, d 0), so the result is 1 exactly where pen and destination differ.
    uint32_t out = 0;
    for (int bit = 0; bit < 24; ++bit) {
        const int p = (pen >> bit) & 1, d = (dst >> bit) & 1;
        out |= static_cast<uint32_t>(((code - 1) >> (2 * p + d)) & 1) << bit;
    }
    return out;
}

TEST(RasterDC, EveryBinaryRasterOperationIsExactPerPixel) {
    // The three channels differ and mix zeros with ones, so against the noise all four pairs of
    // pen and destination bit turn up.
    const uint32_t pen = Rgb(0x5a, 0xc3, 0x0f);
    for (int code = R2_BLACK; code <= R2_WHITE; ++code) {
        Raster r = Noise(16, 8);
        const Raster before = r;
        DC dc(r);
        // Without an outline the brush alone covers the box. A visible pen would apply the
        // operation to the border pixels a second time, after the fill, and the oracle reckons
        // with one application.
        dc.SelectPen({PS_NULL, 1, 0});
        dc.SelectBrush(Brush::SolidColour(pen));
        dc.SetROP2(code);
        dc.Rectangle(0, 0, 16, 8);
        // Pixel returns colours while the operation works on raw pixels, so the operands are
        // converted before the oracle and its result is converted back. The whole box is compared,
        // so the fill must reach column 15 and row 7.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(r.Pixel(x, y),
                          ToColour(Rop2Oracle(code, ToPixel(pen), ToPixel(before.Pixel(x, y)))))
                    << "mode " << code << " at " << x << "," << y;
    }
}

TEST(RasterDC, BlockTransferOperationsFollowTheirTruthTables) {
    struct Case {
        uint32_t rop;
        std::function<uint32_t(uint32_t, uint32_t)> f;  // (source, destination)
    };
    // The two hex digits of each code here are equal, which means the result does not depend on
    // the pattern bit, so no brush is selected. SRCERASE, 0x44, has bits 2 and 6 set: source 1 and
    // destination 0, with either pattern bit. Lambdas that use ~ mask the result because the
    // complement also sets the bits above the pixel.
    const Case cases[] = {
        {SRCCOPY, [](uint32_t s, uint32_t) { return s; }},
        {SRCINVERT, [](uint32_t s, uint32_t d) { return s ^ d; }},
        {SRCAND, [](uint32_t s, uint32_t d) { return s & d; }},
        {SRCPAINT, [](uint32_t s, uint32_t d) { return s | d; }},
        {NOTSRCERASE, [](uint32_t s, uint32_t d) { return ~(s | d) & kPixelMask; }},
        {NOTSRCCOPY, [](uint32_t s, uint32_t) { return ~s & kPixelMask; }},
        {SRCERASE, [](uint32_t s, uint32_t d) { return s & ~d & kPixelMask; }},
        {MERGEPAINT, [](uint32_t s, uint32_t d) { return (~s | d) & kPixelMask; }},
        {DSTINVERT, [](uint32_t, uint32_t d) { return ~d & kPixelMask; }},
    };
    Raster src = Noise(10, 6);
    DC sdc(src);
    for (const Case& c : cases) {
        Raster dst(10, 6);
        // Byte sums stay at 32 or below here (9 * 3 + 5 * 1 in the lowest), so no carry crosses
        // channels and the destination is a plain gradient unlike the source noise.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) dst.Row(y)[x] = (x * 0x10203 + y * 0x30201) & kPixelMask;
        const Raster before = dst;
        DC dc(dst);
        dc.BitBlt(0, 0, 10, 6, sdc, 0, 0, c.rop);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(dst.Row(y)[x], c.f(src.Row(y)[x], before.Row(y)[x])) << std::hex << c.rop;
    }
}

// Each figure drawn twice in an exclusive-or mode leaves the raster as it was.
TEST(RasterDC, DrawingAnyFigureTwiceInXorModesRemovesIt) {
    // Exclusive-or undoes itself, since d ^ p ^ p = d, provided both passes touch the same pixels
    // with the same colours. The test therefore checks that coverage is repeatable, also when it
    // comes from a cached mask; a pixel hit twice within one pass would not show here.
    struct Figure {
        const char* name;
        std::function<void(DC&)> draw;
    };
    // The star's edges cross each other, and the track returns to its starting point, so the
    // figures include overlaps and a shared end pixel.
    const Point star[] = {{10, 10}, {50, 40}, {5, 40}, {45, 8}, {28, 55}};
    const Point track[] = {{3, 3}, {60, 10}, {20, 50}, {70, 55}, {3, 3}};
    const std::vector<Figure> figures{
        {"thin line",
         [](DC& dc) {
             dc.MoveTo(2, 3);
             dc.LineTo(77, 51);
         }},
        {"dashed line",
         [](DC& dc) {
             dc.SelectPen({PS_DASH, 1, Rgb(0, 0, 255)});
             dc.MoveTo(0, 30);
             dc.LineTo(79, 31);
         }},
        {"wide line",
         [](DC& dc) {
             dc.SelectPen({PS_SOLID, 5, Rgb(200, 10, 10)});
             dc.MoveTo(5, 55);
             dc.LineTo(70, 4);
         }},
        {"polyline", [&](DC& dc) { dc.Polyline(track, 5); }},
        {"wide polyline",
         [&](DC& dc) {
             dc.SelectPen({PS_DOT, 3, Rgb(1, 2, 3)});
             dc.Polyline(track, 5);
         }},
        {"star polygon",
         [&](DC& dc) {
             dc.SelectBrush(Brush::SolidColour(Rgb(0, 255, 0)));
             dc.Polygon(star, 5);
         }},
        {"hatched polygon",
         [&](DC& dc) {
             dc.SelectBrush(Brush::Hatch(HS_DIAGCROSS, Rgb(200, 200, 200)));
             dc.Polygon(star, 5);
         }},
        {"rectangle",
         [](DC& dc) {
             dc.SelectBrush(Brush::SolidColour(Rgb(9, 99, 199)));
             dc.Rectangle(4, 6, 40, 30);
         }},
        {"inside-frame rectangle",
         [](DC& dc) {
             dc.SelectPen({PS_INSIDEFRAME, 3, Rgb(0, 0, 255)});
             dc.Rectangle(4, 6, 40, 30);
         }},
        {"dotted ellipse",
         [](DC& dc) {
             // With a black pen in R2_XORPEN the dots change nothing, but the default OPAQUE mode
             // paints the gaps white, and those invert the raster. In R2_NOTXORPEN it is the other
             // way round: the dots invert and the gaps leave the raster.
             dc.SelectPen({PS_DOT, 1, 0});
             dc.SelectBrush(Brush::None());
             dc.Ellipse(10, 10, 60, 50);
         }},
        {"filled circle",
         [](DC& dc) {
             dc.SelectBrush(Brush::SolidColour(Rgb(50, 50, 50)));
             dc.Ellipse(30, 20, 50, 40);
         }},
        {"pie",
         [](DC& dc) {
             dc.SelectBrush(Brush::Hatch(HS_CROSS, Rgb(200, 0, 0)));
             // The rays leave the centre (40, 30) to the right and straight up, so
             // counter-clockwise this is the upper right quarter.
             dc.Pie(5, 5, 75, 55, 75, 30, 40, 5);
         }},
        {"arc",
         [](DC& dc) {
             dc.SelectPen({PS_SOLID, 2, Rgb(0, 0, 128)});
             // Here the rays point down and then right, which gives the lower right quarter.
             dc.Arc(5, 5, 75, 55, 40, 55, 75, 30);
         }},
        {"off-raster line",
         [](DC& dc) {
             // The line is at y = 25 when x reaches 0, halfway along, so it crosses the raster
             // although both ends lie far outside it.
             dc.MoveTo(-100000, 30);
             dc.LineTo(100000, 20);
         }},
        {"invert rect",
         [](DC& dc) {
             dc.InvertRect({10, 10, 30, 20});
         }},
        {"y-up ellipse",
         [](DC& dc) {
             // The flip sends logical y 5 to device row 55 and 25 to row 35, so the box reaches
             // the device with its top and bottom swapped.
             dc.SetYUpMapping(60);
             dc.Ellipse(5, 5, 30, 25);
         }},
    };
    for (const int mode : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
        for (const Figure& f : figures) {
            Raster r = Noise(80, 60);
            const Raster before = r;
            for (int pass = 0; pass < 2; ++pass) {
                // A new dc for each pass starts from the same state: without it, the pens, brushes
                // and mapping a figure selects would carry over into the second pass.
                DC dc(r);
                dc.SetROP2(mode);
                // Set before the figure runs, so figures that select their own pen override it.
                dc.SelectPen({PS_SOLID, 1, Rgb(10, 200, 30)});  // black would not show in XOR
                f.draw(dc);
                // A figure that draws nothing would pass the final comparison trivially, so the
                // first pass must change something.
                if (pass == 0) {
                    EXPECT_FALSE(r.SamePixels(before)) << f.name << " drew nothing";
                }
            }
            EXPECT_TRUE(r.SamePixels(before)) << f.name << " in mode " << mode;
        }
    }
}

TEST(RasterDC, LabelBoxCopiedTwiceWithSourceInvertIsRemoved) {
    Raster label(40, 12, Rgb(255, 255, 255));
    DC ldc(label);
    // The label's own dc turns y like the target's, so the copy stands upright.
    ldc.SetMapMode(MM_ISOTROPIC);
    // With extents of -1 and 1 the device row is minus the logical y. Row 0 is y = 0 and the rows
    // below are negative, so text placed with its top at y = 0 hangs down into the label.
    ldc.SetWindowExt(1, -1);
    ldc.SetViewportExt(1, 1);
    ldc.SelectFont({"Tahoma", 10, 500});
    ldc.SetTextColor(Rgb(0, 0, 128));
    ldc.TextOut(2, 0, "Ship 1");
    Raster r = Noise(64, 40);
    const Raster before = r;
    DC dc(r);
    dc.SetYUpMapping(40);
    // Logical y 30 is device row 40 - 30 = 10, and the height of -12 goes on down to row 22,
    // exactly the label's 12 rows. The white ground of the label inverts what lies under it, and
    // the second copy inverts it back.
    dc.BitBlt(10, 30, 40, -12, ldc, 0, 0, SRCINVERT);
    EXPECT_FALSE(r.SamePixels(before));
    dc.BitBlt(10, 30, 40, -12, ldc, 0, 0, SRCINVERT);
    EXPECT_TRUE(r.SamePixels(before));
}

TEST(RasterDC, RectangleCoversItsLeftTopEdgesButNotRightBottom) {
    Raster r(10, 8, Rgb(255, 255, 255));
    DC dc(r);
    dc.SelectPen({PS_SOLID, 1, Rgb(0, 0, 0)});
    dc.SelectBrush(Brush::SolidColour(Rgb(255, 0, 0)));
    dc.Rectangle(2, 2, 7, 6);
    // Rows run from the top; '#' is the pen and 'r' the brush. The box from (2, 2) to (7, 6)
    // covers columns 2 to 6 and rows 2 to 5, and the one-pixel outline leaves 3 by 2 pixels of
    // fill.
    const char* expect[] = {
        "..........", "..........", "..#####...", "..#rrr#...",
        "..#rrr#...", "..#####...", "..........", "..........",
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const char c = expect[y][x];
            const uint32_t want = c == '#'   ? Rgb(0, 0, 0)
                                  : c == 'r' ? Rgb(255, 0, 0)
                                             : Rgb(255, 255, 255);
            EXPECT_EQ(r.Pixel(x, y), want) << x << "," << y;
        }
}

TEST(RasterDC, LinesLeaveOutTheirLastPixelAndFollowStyles) {
    Raster r(40, 3, Rgb(255, 255, 255));
    DC dc(r);
    dc.MoveTo(0, 1);
    dc.LineTo(10, 1);
    EXPECT_EQ(r.Pixel(9, 1), Rgb(0, 0, 0));
    EXPECT_EQ(r.Pixel(10, 1), Rgb(255, 255, 255));
    // Dotted, opaque: three on, three off in the background colour.
    dc.SelectPen({PS_DOT, 1, Rgb(0, 0, 255)});
    // The background mode is still the default OPAQUE, so this colour shows in the gaps.
    dc.SetBkColor(Rgb(0, 255, 0));
    dc.MoveTo(0, 0);
    dc.LineTo(12, 0);
    const uint32_t blue = Rgb(0, 0, 255), green = Rgb(0, 255, 0);
    const uint32_t want[12] = {blue, blue, blue, green, green, green,
                               blue, blue, blue, green, green, green};
    for (int x = 0; x < 12; ++x) EXPECT_EQ(r.Pixel(x, 0), want[x]) << x;
    // Transparent gaps leave the raster.
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 2);
    dc.LineTo(12, 2);
    // Pixel 4 lies in the first gap, pixels 3 to 5.
    EXPECT_EQ(r.Pixel(4, 2), Rgb(255, 255, 255));
    // Wider styled pens draw solid.
    Raster w(20, 9, Rgb(255, 255, 255));
    DC wdc(w);
    wdc.SelectPen({PS_DASH, 3, 0});
    wdc.MoveTo(1, 4);
    wdc.LineTo(19, 4);
    // The columns at either end are left out, so the check does not depend on how a wide line is
    // capped. A dashed result would leave some column between them white.
    for (int x = 2; x < 18; ++x) EXPECT_EQ(w.Pixel(x, 4), 0u) << x;
}

// A styled line's pieces off the raster draw nothing but run its style on:
// the pieces on it show the very dots a raster holding the whole line has
// there.
TEST(RasterDC, LinesOffTheRasterKeepTheStylesPhase) {
    // A thin line takes one style step per pixel along its longer axis. In the first case the
    // opening piece runs 40 columns above the raster, so the next piece must begin 40 steps into
    // the pattern, not at its start.
    struct Case {
        const char* what;
        std::vector<Point> points;
    } cases[] = {
        {"a first piece wholly above", {{5, -40}, {45, -37}, {5, 20}, {60, 25}}},
        {"a piece that leaves and comes back",
         {{0, 10}, {30, 10}, {30, 70}, {31, 70}, {31, 12}, {60, 12}}},
        {"a long piece far off", {{-1500, -900}, {1500, -890}, {10, 30}, {55, 5}}},
        {"pieces off to the left and right", {{-300, 3}, {-20, 28}, {20, 16}, {400, 1}}},
    };
    // Big enough for every point, the small raster's corner at (ox, oy).
    const int ox = 1600, oy = 1000;
    // The extreme point (-1500, -900) lands on (100, 100) and x = 1500 on 3100, so nothing is cut
    // off here and this raster serves as the reference. It is large, so it is made once and
    // refilled for each case.
    Raster whole(3400, 2100, Rgb(255, 255, 255));
    for (const Case& c : cases) {
        Raster part(64, 32, Rgb(255, 255, 255));
        whole.Fill(Rgb(255, 255, 255));
        for (Raster* r : {&part, &whole}) {
            DC dc(*r);
            // Only the origin moves, so both rasters receive the same logical points and differ by
            // a whole-pixel shift.
            if (r == &whole) dc.SetViewportOrg(ox, oy);
            dc.SelectPen({PS_DASHDOT, 1, Rgb(0, 0, 255)});
            dc.Polyline(c.points.data(), static_cast<int>(c.points.size()));
        }
        int dots = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x + ox, y + oy))
                    << c.what << " at " << x << "," << y;
                // The gaps are painted in the default white background, so this counts dots alone.
                // The later minimum keeps two blank rasters from passing as equal.
                dots += part.Pixel(x, y) != Rgb(255, 255, 255);
            }
        EXPECT_GT(dots, 10) << c.what;
    }
}

TEST(RasterDC, HatchBrushesLeaveTheirGapsInTransparentMode) {
    Raster r(16, 16, Rgb(255, 255, 255));
    DC dc(r);
    // The default pen is black, so an outline would be counted among the hatch pixels.
    dc.SelectPen({PS_NULL, 1, 0});
    dc.SelectBrush(Brush::Hatch(HS_CROSS, Rgb(0, 0, 0)));
    dc.SetBkMode(TRANSPARENT);
    dc.Rectangle(0, 0, 16, 16);
    int black = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) black += r.Pixel(x, y) == 0;
    // Hatch rows give 2 * 16 pixels and hatch columns another 2 * 16; the 4 crossings are in both,
    // so 64 - 4 = 60.
    EXPECT_EQ(black, 2 * (16 * 2) - 4);  // two rows and two columns of each 8 x 8 cell
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(Rgb(1, 2, 3));
    // Drawn over the first hatch: any pixel still white would be a gap the background colour
    // missed.
    dc.Rectangle(0, 0, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_TRUE(r.Pixel(x, y) == 0 || r.Pixel(x, y) == Rgb(1, 2, 3));
}

TEST(RasterDC, YUpMappingClippingAndSavedStates) {
    Raster r(20, 10, Rgb(255, 255, 255));
    DC dc(r);
    dc.SetYUpMapping(10);
    Point p{3, 1};
    dc.LPtoDP(&p);
    EXPECT_EQ(p, (Point{3, 9}));  // one pixel above the bottom row
    dc.DPtoLP(&p);
    EXPECT_EQ(p, (Point{3, 1}));
    dc.SetPixel(3, 1, Rgb(0, 0, 0));
    EXPECT_EQ(r.Pixel(3, 9), 0u);

    const int saved = dc.SaveDC();
    dc.SetROP2(R2_XORPEN);
    dc.SelectPen({PS_SOLID, 4, Rgb(1, 1, 1)});
    // Logical y 10 is device row 0 and y 5 is row 5, so the edges must be mapped before they are
    // intersected.
    dc.IntersectClipRect(0, 10, 10, 5);  // logical: the upper left quarter
    EXPECT_EQ(dc.ClipBox(), (Rect{0, 0, 10, 5}));
    dc.SelectBrush(Brush::SolidColour(Rgb(255, 0, 0)));
    dc.SelectPen({PS_NULL, 1, 0});
    dc.SetROP2(R2_COPYPEN);
    // Asks for the whole raster, so the pixels just inside and just outside the clip show where it
    // cuts.
    dc.Rectangle(0, 0, 20, 10);
    EXPECT_EQ(r.Pixel(9, 4), Rgb(255, 0, 0));
    EXPECT_EQ(r.Pixel(10, 4), Rgb(255, 255, 255));
    EXPECT_EQ(r.Pixel(9, 5), Rgb(255, 255, 255));
    ASSERT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.CurrentPen().width, 1);
    EXPECT_EQ(dc.ClipBox(), r.Bounds());
    // The y-up mapping was set before the save, so it belongs to the restored state.
    EXPECT_EQ(dc.GetMapMode(), MM_ISOTROPIC);
    // Restoring the only saved state also removed it, so there is none left to go back to.
    EXPECT_FALSE(dc.RestoreDC(-1));
}

TEST(RasterDC, TextIsDrawnInItsColourWithinItsExtent) {
    Raster r(120, 30, Rgb(255, 255, 255));
    DC dc(r);
    dc.SelectFont({"Arial", 14, 700});
    dc.SetTextColor(Rgb(255, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    const Size ext = dc.GetTextExtent("N 52 30");
    // Loose bounds, because the nearest installed face stands in for the one asked for and its
    // widths vary.
    EXPECT_GT(ext.cx, 20);
    EXPECT_GE(ext.cy, 14);
    dc.TextOut(5, 5, "N 52 30");
    int red = 0, other = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint32_t c = r.Pixel(x, y);
            if (c == Rgb(255, 0, 0)) {
                ++red;
                // Glyphs may overhang their advance box a little: one column is allowed on the
                // left and two on the right, but none above or below.
                EXPECT_TRUE(x >= 4 && x < 5 + ext.cx + 2 && y >= 5 && y < 5 + ext.cy)
                    << x << "," << y;
            } else if (c != Rgb(255, 255, 255)) {
                ++other;
            }
        }
    EXPECT_GT(red, 30);
    EXPECT_EQ(other, 0);  // no anti-aliased shades
    // Text ignores the binary raster operation: drawn twice it stays.
    const Raster once = r;
    dc.SetROP2(R2_XORPEN);
    dc.TextOut(5, 5, "N 52 30");
    EXPECT_TRUE(r.SamePixels(once));
}

TEST(RasterDC, DrawTextMeasuresLinesAndAligns) {
    Raster r(200, 100, Rgb(255, 255, 255));
    DC dc(r);
    dc.SelectFont({"Tahoma", 10, 500});
    // The box starts with no width or height, so its final size comes from the measurement alone.
    LRect box{10, 10, 10, 10};
    const int h = dc.DrawText("one\nlonger line", &box, DT_CALCRECT);
    const Size wide = dc.GetTextExtent("longer line");
    EXPECT_EQ(box.right - box.left, wide.cx);
    EXPECT_EQ(box.bottom - box.top, h);
    EXPECT_EQ(h, 2 * wide.cy);
    // Nothing was drawn by measuring.
    EXPECT_TRUE(r.SamePixels(Raster(200, 100, Rgb(255, 255, 255))));
    LRect cell{0, 0, 200, 40};
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText("X", &cell, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    // If nothing were drawn these starting values would average 499, far from the expected centre,
    // so blank output fails too.
    int minX = 999, maxX = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (r.Pixel(x, y) == 0) minX = std::min(minX, x), maxX = std::max(maxX, x);
    // The tolerance allows for uneven side bearings of the glyph around the cell's centre at 100.
    EXPECT_NEAR((minX + maxX) / 2.0, 100.0, 3.0);
}

TEST(RasterDC, FiguresFarLargerThanTheRasterDrawTheirVisiblePart) {
    // A range ring of 24000 pixels (a 12 Nm ring zoomed in), a long wide
    // line and a huge polygon: only what falls on the raster is drawn.
    const int r = 24000;
    // Pixel (50, 50) belongs to all three figures: it is the ring's topmost point, lies on the
    // line's centre, and is deep inside the triangle, which is nearly 30000 pixels wide to either
    // side at that height. The ring sinks only about 0.05 pixels between there and the raster's
    // edge.
    struct Case {
        const char* what;
        std::function<void(DC&)> draw;
    } cases[] = {
        {"ring", [](DC& dc) { dc.Ellipse(50 - r, 50, 50 + r, 50 + 2 * r); }},
        {"wide line",
         [](DC& dc) {
             dc.MoveTo(-60000, 50);
             dc.LineTo(60000, 50);
         }},
        {"polygon",
         [](DC& dc) {
             const Point p[3] = {{-60000, -60000}, {60000, -60000}, {0, 60000}};
             dc.Polygon(p, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raster raster(100, 100, 0xFFFFFF);
        DC dc(raster);
        dc.SelectPen(Pen{PS_SOLID, 3, 0});
        dc.SelectBrush(Brush::SolidColour(0));
        c.draw(dc);
        EXPECT_EQ(raster.Pixel(50, 50), 0u);
    }
}

TEST(RasterDC, DamageCoversWhatWasDrawn) {
    Raster r(100, 100);
    // Clears what creating the raster may have recorded, so the next call reports the line alone.
    r.TakeDamage();
    DC dc(r);
    dc.MoveTo(10, 20);
    dc.LineTo(30, 25);
    const Rect d = r.TakeDamage();
    // Right and bottom are exclusive, hence 30 + 1 and 25 + 1. The box includes the end point
    // although the line leaves that pixel out.
    EXPECT_EQ(d, (Rect{10, 20, 31, 26}));  // the box of the end points
    // Taking the damage also resets it.
    EXPECT_TRUE(r.TakeDamage().Empty());
}

}  // namespace
}  // namespace kvo::raster

namespace kvo::raster {
namespace {

TEST(RasterDC, DcFollowsItsRasterWhenResized) {
    Raster r(10, 10, Rgb(255, 255, 255));
    DC dc(r);
    // The dc exists before the raster grows, and (35, 25) lies outside the old 10 by 10 size, so a
    // clip or row address remembered from construction would lose the pixel.
    r.Resize(40, 30, Rgb(255, 255, 255));
    dc.SetPixel(35, 25, Rgb(1, 2, 3));
    EXPECT_EQ(r.Pixel(35, 25), Rgb(1, 2, 3));
    EXPECT_EQ(dc.ClipBox(), r.Bounds());
}

}  // namespace
}  // namespace kvo::raster
