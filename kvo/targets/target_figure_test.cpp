// A figure's XOR image laid on the chart gives the very pixels of drawing
// its parts one by one with the XOR pen, wherever it lies: inside the
// view, cut by an edge or by the clip.
#include "kvo/targets/target_figure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kvo/targets/target_draw.h"
#include "kvo/targets/target_test_support.h"
#include "kvo/targets/xor_plane.h"

namespace {

using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::Pen;
using kvo::raster::Point;
using kvo::raster::Raster;
using kvo::raster::Rect;
using namespace kvo::targetdraw;

constexpr int kW = 320, kH = 200;

FigureOp Op(FigureOp::Kind kind, std::initializer_list<Point> points, Pen pen, Brush brush) {
    FigureOp op;
    op.kind = kind;
    op.pen = pen;
    op.brush = brush;
    op.count = static_cast<uint8_t>(points.size());
    std::copy(points.begin(), points.end(), op.points.begin());
    return op;
}

// A ship's figure: symbol, course vector with head, selection ring and two
// labels stacked under the symbol.
Figure ShipFigure() {
    const Pen black{kvo::raster::PS_SOLID, 2, kBlack};
    Figure f;
    f.push_back(Op(FigureOp::kPolygon, {{0, -18}, {9, 10}, {0, 4}, {-9, 10}}, black,
                   Brush::SolidColour(kYellow)));
    f.push_back(Op(FigureOp::kPolyline, {{0, 0}, {31, -44}}, Pen{kvo::raster::PS_SOLID, 1, kBlack},
                   Brush::None()));
    f.push_back(Op(FigureOp::kEllipse, {{-20, -20}, {20, 20}},
                   Pen{kvo::raster::PS_SOLID, 2, kCpaBrown}, Brush::None()));
    auto first = std::make_shared<const TextLabelBox>(
        ComposeTextLabelBox("244100090 : PD7190", false, false, kWhite, kBlack));
    auto second = std::make_shared<const TextLabelBox>(
        ComposeTextLabelBox("NORTHERN LIGHTS", false, false, kWhite, kBlack));
    FigureOp label;
    label.kind = FigureOp::kLabel;
    label.count = 1;
    label.label = first;
    label.points[0] = {6, 4};
    f.push_back(label);
    label.label = second;
    label.points[0] = {6, 4 + first->size.cy};
    f.push_back(label);
    return f;
}

TEST(XorImageTest, ALaidImageIsTheFigureDrawnWithTheXorPen) {
    const Figure figure = ShipFigure();
    XorImage image;
    ASSERT_TRUE(image.Build(figure));
    ASSERT_FALSE(image.Empty());
    struct Case {
        const char* what;
        Point origin;
        Rect clip;
    };
    const Rect all{0, 0, kW, kH};
    std::vector<Case> cases = {
        {"inside the view", {120, 90}, all},
        {"cut by the left and top edges", {4, 6}, all},
        {"cut by the right and bottom edges", {kW - 30, kH - 12}, all},
        {"cut by a clip rectangle", {150, 100}, {140, 95, 230, 130}},
        {"off the view", {kW + 300, 50}, all},
    };
    // The labels' runs keep a bit a pixel: cut at every pixel of a few
    // bytes of them, from the left and from the right, and by the view's
    // edges as much.
    for (int cut = 0; cut < 12; ++cut) {
        cases.push_back(
            {"a clip's left edge inside the labels", {120, 90}, {130 + cut, 0, kW, kH}});
        cases.push_back(
            {"a clip's right edge inside the labels", {120, 90}, {0, 0, 170 + cut, kH}});
        cases.push_back({"the view's left edge inside the labels", {-10 - cut, 90}, all});
        cases.push_back({"the view's right edge inside the labels", {kW - 40 - cut, 90}, all});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.origin.x) + ", clip " +
                     std::to_string(c.clip.left) + " .. " + std::to_string(c.clip.right));
        Raster laid = targettest::PatternedChart(kW, kH, 11), drawn = laid;
        image.Apply(laid, c.origin.x, c.origin.y, c.clip);
        DC dc(drawn);
        dc.SelectClipRect(c.clip);
        dc.SetROP2(kvo::raster::R2_NOTXORPEN);
        dc.SetBkMode(kvo::raster::TRANSPARENT);
        DrawFigure(dc, figure, c.origin.x, c.origin.y);
        EXPECT_TRUE(laid.SamePixels(drawn));
        // Inside the clip, the value the image gives each pixel is the one
        // it lays there.
        Raster alone(kW, kH, 0);
        image.Apply(alone, c.origin.x, c.origin.y, c.clip);
        const Rect inside = c.clip.Intersect(all);
        int differing = 0;
        for (int y = inside.top; y < inside.bottom; ++y)
            for (int x = inside.left; x < inside.right; ++x)
                if (image.ValueAt(x - c.origin.x, y - c.origin.y) !=
                    (alone.Row(y)[x] & kvo::raster::kPixelMask))
                    ++differing;
        EXPECT_EQ(differing, 0);
    }
}

// A ship's symbol, its name label beside it, and `marks` small boxes of
// colours of their own at the symbol's side: the label's white is the
// colour the image flips most pixels by.
Figure LabelledSymbol(int marks) {
    const Pen black{kvo::raster::PS_SOLID, 2, kBlack};
    Figure f;
    f.push_back(Op(FigureOp::kPolygon, {{0, -18}, {9, 10}, {0, 4}, {-9, 10}}, black,
                   Brush::SolidColour(kYellow)));
    const uint32_t colours[] = {kRed, kBlue, kCpaBrown, kInactiveGrey};
    for (int m = 0; m < marks; ++m)
        f.push_back(Op(FigureOp::kRectangle, {{10, -12 + 6 * m}, {14, -8 + 6 * m}},
                       Pen{kvo::raster::PS_SOLID, 1, colours[m]}, Brush::SolidColour(colours[m])));
    FigureOp label;
    label.kind = FigureOp::kLabel;
    label.count = 1;
    label.label = std::make_shared<const TextLabelBox>(
        ComposeTextLabelBox("NORTHERN LIGHTS", false, false, kWhite, kBlack));
    label.points[0] = {6, 12};
    f.push_back(label);
    return f;
}

// A band lays an image with its plane: the label's white flipped on the
// plane, the symbol's pixels laid at once, however the band's rows, the
// clip and the view's edges cut the symbol, with one colour of its own or
// a few, or more than a band lays at once.
TEST(XorImageTest, AnImageLaidWithABandsPlaneGivesThePixelsOfLayingItAlone) {
    struct Case {
        Point origin;
        Rect clip;
    };
    const Rect all{0, 0, kW, kH};
    std::vector<Case> cases = {
        {{120, 90}, all},
        {{120, 90}, {0, 70, kW, 84}},  // a band through the symbol's rows
        {{120, 90}, {0, 84, kW, 101}},
        {{3, 90}, all},  // the view's edges through its columns
        {{kW - 4, 90}, all},
    };
    for (int cut = -12; cut <= 12; cut += 3) {
        cases.push_back({{120, 90}, {120 + cut, 0, kW, kH}});
        cases.push_back({{120, 90}, {0, 0, 120 + cut, kH}});
    }
    for (int marks = 0; marks <= 4; ++marks) {
        XorImage image;
        ASSERT_TRUE(image.Build(LabelledSymbol(marks)));
        ASSERT_EQ(image.CommonValue(), kWhite);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(marks) + " marks at " + std::to_string(c.origin.x) + ", " +
                         std::to_string(c.origin.y) + ", clip " + std::to_string(c.clip.left) +
                         ".." + std::to_string(c.clip.right) + " x " + std::to_string(c.clip.top) +
                         ".." + std::to_string(c.clip.bottom));
            Raster alone = targettest::PatternedChart(kW, kH, 7), banded = alone;
            image.Apply(alone, c.origin.x, c.origin.y, c.clip);
            const Rect band{0, c.clip.top, kW, c.clip.bottom};
            XorPlane plane;
            plane.Begin(banded, band, image.CommonValue());
            image.Xor(banded, c.origin.x, c.origin.y, c.clip, &plane);
            plane.Lay(banded, band.top, band.bottom);
            EXPECT_TRUE(banded.SamePixels(alone));
        }
    }
}

}  // namespace
