// The drawing helpers on our raster: ship outlines against worked points,
// the remembered true-scale factor, and what the icon, label box, arrow
// heads and rotation indicator put on the raster and leave behind.

#include "kvo/core/util/drawing_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/res/icons.h"

namespace {

using kvo::raster::DC;
using kvo::raster::Point;
using kvo::raster::Raster;
using kvo::raster::Rgb;

constexpr uint32_t kWhite = Rgb(255, 255, 255);
// Raster, mapping and At share this height: logical y lands on row 200 - y, so y = 200 is the top
// row and y = 1 the bottom one.
constexpr int kHeight = 200;

// A white raster with the chart view's y-up mapping.
struct Canvas {
    Canvas() : raster(300, kHeight, kWhite), dc(raster) { dc.SetYUpMapping(kHeight); }
    // The colour at a logical (y-up) point.
    uint32_t At(int x, int y) const { return raster.Pixel(x, kHeight - y); }
    // Must stay declared before dc: members are built in this order, and dc is constructed on the
    // raster.
    Raster raster;
    DC dc;
};

std::vector<Point> Points(const Point* p, int n) {
    return {p, p + n};
}

// At angle 0 the small hull has corners (30, +-12) and (-30, +-12). A shoulder lies 0.7 of the way
// from stern to bow, -30 + 42 = 12, and the bow is the middle of the front edge. Large doubles all
// of it; 90 degrees turns the bow to +y.
TEST(BuildShipOutline, TheFixedSymbolAroundTheCentre) {
    const struct {
        float angle;
        bool large;
        std::vector<Point> expected;
    } cases[] = {
        {0, false, {{12, 12}, {30, 0}, {12, -12}, {-30, -12}, {-30, 12}}},
        {0, true, {{24, 24}, {60, 0}, {24, -24}, {-60, -24}, {-60, 24}}},
        {90, false, {{-12, 12}, {0, 30}, {12, 12}, {12, -30}, {-12, -30}}},
    };
    for (const auto& c : cases) {
        Point out[5];
        EXPECT_EQ(BuildShipOutline(out, 0, 0, c.angle, c.large), 5);
        EXPECT_EQ(Points(out, 5), c.expected) << c.angle << " " << c.large;
    }
    // The centre is added after the corners are turned and rounded, so moving the ship shifts its
    // points by whole pixels: the bow goes from 30, 0 to 130, -50.
    Point moved[5];
    BuildShipOutline(moved, 100, -50, 0, false);
    EXPECT_EQ(moved[1], (Point{130, -50}));
}

TEST(BuildShipOutlineToScale, TheTrueScaleShipAtOnePixelAMetre) {
    Point out[7];
    // A = 50, B = 10 and C = D = 5 give corners at x = 50 and -10, y = +-5. The shoulders are at
    // -10 + 39 = 29 (0.66 x 60, truncated), the stern's side points at -10 + 60 / 7 = -2, and its
    // inner points a fifth of the 10 wide stern in from each side, at y = -3 and 3.
    EXPECT_EQ(BuildShipOutlineAtScale(out, 0, 0, 0, 50, 10, 5, 5, 1.0), 7);
    EXPECT_EQ(
        Points(out, 7),
        (std::vector<Point>{{29, 5}, {50, 0}, {29, -5}, {-2, -5}, {-10, -3}, {-10, 3}, {-2, 5}}));
}

TEST(BuildShipOutlineToScale, NoDimensionsGiveNoOutline) {
    Point out[7];
    // The zero sum returns before the chart is asked for its scale, so this test needs no chart
    // set up.
    EXPECT_EQ(BuildShipOutlineToScale(out, 10, 10, 0, 0, 0, 0, 0), 0);
}

TEST(BuildShipOutlineToScale, TheScaleOfTheChartIsMeasuredAtThePoint) {
    // The view's bottom and the height of the chart region must agree, since the conversions
    // between screen and degrees below rely on both.
    SetActiveChartViewBottom([] { return 600; });
    ovSetChartRegion(0, 0, 800, 600);
    ovSetPerspectiveView(0);
    ovSetRotAngle(0);
    int north = 0, east = 0;
    ovDegree2Merc(54.0, 10.0, &north, &east);
    ovHome(north, east);
    ovSetLevel(OV_LEVEL_DUZ);
    double lat = 0, lon = 0;
    ScreenToDegree(400, 300, &lat, &lon, 0);
    int x = 0, y = 0;
    DegreeToScreen(lat + 0.0008999280057595393, lon, &x, &y, 0);
    // With the chart unrotated, north is straight up the screen, so the vertical distance alone is
    // the length of the 100 m; times 0.01 it is pixels a metre.
    const double scale = std::abs(300 - y) * 0.01;
    ASSERT_GT(scale, 0.0);

    // The remembered scale is a static shared by the whole program. A value this far off makes the
    // next measurement differ by far more than 4 %, so the outline uses the chart's own scale.
    RememberedShipScale(1e6);  // forget what earlier tests left
    Point out[7];
    // Only A is set, which is enough to get past the check for no dimensions. At angle 0 the ship
    // points along +x, so the bow shows in x; the tolerance of one pixel covers the rounding of
    // the corners.
    ASSERT_EQ(BuildShipOutlineToScale(out, 400, 300, 0, 100, 0, 0, 0), 7);
    EXPECT_NEAR(out[1].x - 400, 100 * scale, 1.0) << "the bow lies A metres ahead";
    SetActiveChartViewBottom(nullptr);
}

// The difference is taken from the remembered scale, not the last measured one, and divided by the
// new one: 0.05 / 2.05 is 2.4 % and keeps 2.0, then 0.1 / 2.1 is 4.8 % and adopts 2.1. Small steps
// therefore add up until one is adopted. The calls depend on their order.
TEST(RememberedShipScale, SmallChangesKeepTheScaleLargerOnesAdoptIt) {
    EXPECT_DOUBLE_EQ(RememberedShipScale(2.0), 2.0);
    EXPECT_DOUBLE_EQ(RememberedShipScale(2.05), 2.0);
    EXPECT_DOUBLE_EQ(RememberedShipScale(2.1), 2.1);
    EXPECT_DOUBLE_EQ(RememberedShipScale(2.0), 2.0) << "5 % of 2.0";
}

TEST(DrawArrowLine, WithBothFlagsOffNothingIsDrawnOrChanged) {
    Canvas c;
    const Raster before = c.raster;
    DrawArrowLine(c.dc, 100, 100, 45, 20, 40, false, false);
    EXPECT_TRUE(c.raster.SamePixels(before));
    EXPECT_EQ(c.dc.CurrentPen().colour, 0u);
}

TEST(DrawArrowLine, TheHeadsAreDrawnAndThePensPutBack) {
    Canvas c;
    // The helper selects pens and brushes but no drawing mode, so the caller's mode applies to
    // both heads. Under this one a second identical drawing undoes the first, which is how the
    // test can check for full removal.
    c.dc.SetROP2(kvo::raster::R2_NOTXORPEN);
    const Raster before = c.raster;
    DrawArrowLine(c.dc, 100, 100, 0, 20, 40, true, true);
    EXPECT_FALSE(c.raster.SamePixels(before));
    EXPECT_EQ(c.dc.GetROP2(), kvo::raster::R2_NOTXORPEN);
    // The hatch brush selected for the grey head would still be current here if the saved state
    // were not restored.
    EXPECT_EQ(c.dc.CurrentBrush().kind, kvo::raster::Brush::Solid);
    // Drawn again with the same exclusive-or pen, the picture goes.
    DrawArrowLine(c.dc, 100, 100, 0, 20, 40, true, true);
    EXPECT_TRUE(c.raster.SamePixels(before));
}

TEST(DrawArrowHead, TheTwoPointsLieAtTheHalfAngleEitherSide) {
    Canvas c;
    c.dc.SelectPen({kvo::raster::PS_SOLID, 1, Rgb(255, 0, 0)});
    c.dc.SelectBrush(kvo::raster::Brush::SolidColour(Rgb(255, 0, 0)));
    // Pointing back along 0 degrees: the points at +-30 degrees, 20 long.
    DrawArrowHead(c.dc, 100, 100, 0, 30, true, 20, true);
    EXPECT_EQ(c.At(100, 100), Rgb(255, 0, 0)) << "tip";
    // Ten pixels along the axis the head reaches 10 x tan 30, about 5.8, to either side: (110,
    // 100) is inside it and (110, 110) outside. Pen and brush have the same colour, so outline and
    // filling look alike.
    EXPECT_EQ(c.At(110, 100), Rgb(255, 0, 0)) << "inside";
    EXPECT_EQ(c.At(90, 100), kWhite) << "behind the tip";
    EXPECT_EQ(c.At(110, 110), kWhite) << "outside the half angle";
}

TEST(DrawIconCentred, TheIconStandsUprightOnThePoint) {
    // Each pixel becomes (old AND and_mask) XOR xor_image. A zero mask with a blue image paints
    // blue whatever was there; a full mask with a zero image leaves the old pixel.
    IconImage icon;
    for (int row = 0; row < IconImage::kSize; ++row) {
        for (int col = 0; col < IconImage::kSize; ++col) {
            const size_t i = static_cast<size_t>(row) * IconImage::kSize + col;
            const bool top = row < IconImage::kSize / 2;
            icon.and_mask[i] = top ? 0 : 0x00FFFFFF;  // the bottom half shows through
            icon.xor_image[i] = top ? Rgb(0, 0, 255) : 0;
        }
    }
    AddIcon(9001, icon);
    Canvas c;
    EXPECT_EQ(DrawIconCentred(c.dc, 100, 100, 9001), (kvo::raster::Size{32, 32}));
    // The centre is at device row 100, so the icon takes rows 84 to 115. Its blue half ends at row
    // 99, which is logical y = 101, and its top row 84 is y = 116.
    EXPECT_EQ(c.At(100, 101), Rgb(0, 0, 255)) << "the top half is above the point";
    EXPECT_EQ(c.At(84, 116), Rgb(0, 0, 255)) << "its top left corner";
    EXPECT_EQ(c.At(83, 116), kWhite);
    EXPECT_EQ(c.At(100, 99), kWhite) << "the bottom half is transparent";

    const Raster before = c.raster;
    // Number 9002 is never added; the nominal size comes back even though nothing is drawn.
    EXPECT_EQ(DrawIconCentred(c.dc, 50, 50, 9002), (kvo::raster::Size{32, 32}));
    EXPECT_TRUE(c.raster.SamePixels(before)) << "no such icon";
}

TEST(DrawTextLabelBox, TheBoxSitsBesideThePointAndDrawingItAgainRemovesIt) {
    Canvas c;
    const Raster before = c.raster;
    const auto font = c.dc.CurrentFont();
    const kvo::raster::Size box =
        DrawTextLabelBox(c.dc, 100, 100, "KVO", 0, false, false, Rgb(255, 255, 0), 0);
    // The text is measured on a separate DC with the label's small font, so the expected size does
    // not come from the helper under test.
    kvo::raster::Raster probe(10, 10);
    DC measure(probe);
    measure.SelectFont({"Tahoma", 10, 500, false});
    const kvo::raster::Size text = measure.GetTextExtent("KVO");
    EXPECT_EQ(box, (kvo::raster::Size{text.cx + 4, text.cy}));
    // Its top left at (x + 6, y - 2): the white margin inverts the white chart.
    EXPECT_EQ(c.At(106, 98), Rgb(0, 0, 0));
    EXPECT_EQ(c.At(105, 98), kWhite);
    EXPECT_EQ(c.At(106, 99), kWhite);
    EXPECT_EQ(c.dc.CurrentFont(), font);

    // The box is copied by exclusive or, so the same call at the same place restores each pixel. A
    // changed text, point or colour would leave traces.
    DrawTextLabelBox(c.dc, 100, 100, "KVO", 0, false, false, Rgb(255, 255, 0), 0);
    EXPECT_TRUE(c.raster.SamePixels(before));
}

TEST(DrawTextLabelBox, PlacementByModeAndSize) {
    const struct {
        int mode;
        bool large;
        // Modes 2 and 4 use fixed offsets to the left, 50 and 5 or, when large, 90 and 8, whatever
        // the text's width: 100 - 90 = 10 and 100 - 8 = 92 for the last case.
        int left, top;  // logical, y up
    } cases[] = {{0, false, 106, 98}, {0, true, 106, 96}, {2, false, 50, 95}, {4, true, 10, 92}};
    for (const auto& p : cases) {
        // A new canvas for each case, because boxes combined by exclusive or would disturb each
        // other where they overlap.
        Canvas c;
        DrawTextLabelBox(c.dc, 100, 100, "A", p.mode, p.large, false, Rgb(255, 255, 255), 0);
        EXPECT_EQ(c.At(p.left, p.top), Rgb(0, 0, 0)) << p.mode << p.large;
        EXPECT_EQ(c.At(p.left - 1, p.top), kWhite) << p.mode << p.large;
    }
}

TEST(DrawTextLabelBox, ATextReachingTheGreenBandShowsItInItsMargin) {
    Canvas c;
    // A text that ends just before the band (bitmap x 130 to 163).
    std::string text;
    kvo::raster::Size box{};
    // At 132 or wider the last column is 131 or more, inside the band; the limit of 140 checked
    // below keeps it short of the band's end. The opaque text background hides the band elsewhere,
    // so only the right margin can show it.
    while (box.cx < 132) {
        text += "l";
        Canvas probe;
        box = DrawTextLabelBox(probe.dc, 0, 150, text, 0, false, false, kWhite, 0);
    }
    ASSERT_LE(box.cx, 140);
    DrawTextLabelBox(c.dc, 0, 150, text, 0, false, false, kWhite, 0);
    // The last margin column of the box: green inverted on white is magenta.
    EXPECT_EQ(c.At(6 + box.cx - 1, 148), Rgb(255, 0, 255));
    EXPECT_EQ(c.At(6 + 1, 148), Rgb(0, 0, 0)) << "the white margin on the left";
}

// The box as the label's drawing defines it: the text written on the
// 168 x 37 background bitmap (white, a green band at x 130 to 163), and the
// box cut from it at the text's size, black beyond the bitmap.
Raster LabelBoxByTheBitmap(const std::string& text, bool large, bool transparent,
                           uint32_t background, uint32_t text_colour) {
    Raster bitmap(168, 37, kWhite);
    for (int y = 0; y < 37; ++y)
        for (int x = 130; x < 164; ++x) bitmap.SetPixel(x, y, Rgb(0, 255, 0));
    DC memory(bitmap);
    memory.SelectFont({"Tahoma", large ? 14 : 10, large ? 900 : 500, false});
    memory.SetTextAlign(kvo::raster::TA_LEFT | kvo::raster::TA_TOP);
    memory.SetBkMode(transparent ? kvo::raster::TRANSPARENT : kvo::raster::OPAQUE);
    memory.SetBkColor(background);
    memory.SetTextColor(transparent ? Rgb(0, 0, 0) : text_colour);
    memory.TextOut(2, 0, text);
    const kvo::raster::Size extent = memory.GetTextExtent(text);
    // Starts out black, the colour the copy is also expected to give for what lies outside the
    // bitmap. Compare the helper, which writes straight into the box and blackens that part
    // afterwards.
    Raster box(std::max(extent.cx + 4, 0), std::max(extent.cy, 0), 0);
    DC cut(box);
    cut.BitBlt(0, 0, box.Width(), box.Height(), memory, 0, 0, kvo::raster::SRCCOPY);
    return box;
}

TEST(ComposeTextLabelBox, TheBoxIsTheTextOnTheBackgroundBitmapCutToItsSize) {
    const std::string past_the_bitmap(40, 'W');
    // Transparent cases get the same colours as the opaque ones, although the text must then come
    // out black on the bitmap. The forty letters run past the bitmap's right edge in both sizes of
    // font.
    const struct {
        std::string text;
        bool large, transparent;
    } cases[] = {{"211000000 : DA1000", false, false}, {"VESSEL 7", true, false},
                 {"Ünïcode ÆØÅ", false, false},        {"", false, false},
                 {"NORTHERN LIGHTS", false, true},     {past_the_bitmap, true, false},
                 {past_the_bitmap, false, true}};
    for (const auto& c : cases) {
        const TextLabelBox box =
            ComposeTextLabelBox(c.text, c.large, c.transparent, Rgb(255, 255, 0), Rgb(0, 0, 128));
        const Raster want =
            LabelBoxByTheBitmap(c.text, c.large, c.transparent, Rgb(255, 255, 0), Rgb(0, 0, 128));
        EXPECT_EQ(box.size, (kvo::raster::Size{want.Width(), want.Height()})) << c.text;
        EXPECT_TRUE(box.pixels.SamePixels(want)) << c.text;
        EXPECT_EQ(box.large, c.large);
        EXPECT_EQ(box.transparent, c.transparent);
    }
    // The long text does reach past the bitmap, where the box is black.
    const TextLabelBox wide = ComposeTextLabelBox(past_the_bitmap, true, false, kWhite, 0);
    // Guards the check after it: the last column is then 168 or more, while the bitmap ends at
    // column 167.
    ASSERT_GT(wide.size.cx, 168);
    EXPECT_EQ(wide.pixels.Pixel(wide.size.cx - 1, 0), Rgb(0, 0, 0));
}

TEST(DrawRotatedArrow, ARingAndAnArrowFromThePointOfTheRotation) {
    ovSetRotAngle(0);
    Canvas c;
    // The ring has radius 50 and the arrow is 100 long from its tip on the ring, so it covers the
    // centre at any rotation. The white point is about 45 from the centre, inside the ring's 4
    // pixel line but clear of the arrow.
    DrawRotatedArrow(c.dc, 150, 100, 0);  // diameter 100
    const uint32_t blue = Rgb(40, 40, 128);
    EXPECT_EQ(c.At(150 - 50 + 1, 100), blue) << "the ring";
    EXPECT_EQ(c.At(150, 100), blue) << "the arrow crosses the centre";
    EXPECT_EQ(c.At(150 + 20, 100 + 40), kWhite) << "beside the arrow";
    // Width 1 shows that the ring's pen of width 4 has been put back.
    EXPECT_EQ(c.dc.CurrentPen().width, 1);
    EXPECT_EQ(c.dc.GetROP2(), kvo::raster::R2_COPYPEN);
}

}  // namespace
