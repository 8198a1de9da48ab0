// CGrib::Draw over the Tasman Sea forecasts and the small fixtures: which
// messages it draws and in what order, the isobars against solid colours,
// the shading of a flat field, a grid of one point, the bounding boxes,
// the time label under several zones, the legend and the canvas on our
// raster.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "kvo/weather/grib_overlay.h"
#include "kvo/weather/grib_overlay_testing.h"
#include "kvo/weather/recording_grib_canvas.h"

namespace {

using grib_testing::OverlayFixture;
using grib_testing::Scene;
using grib_testing::TasmanInbox;

// Runs the overlay against a RecordingGribCanvas, which keeps each drawing call as an operation
// with its kind, points, pen, colour and text, so the tests can assert on order and content
// without pixels. Most drawing tests set up a chart, load a Scene, check and select messages, call
// g_Grib.Draw and then read the operations back. g_Grib is shared by all of them, so what a test
// hangs on it must be taken off again. Only the last test draws on a real raster, to pin down the
// direction of y.
constexpr uint32_t kBoxRed = kvo::raster::Rgb(250, 0, 0);

int Count(const RecordingGribCanvas& c, GribDrawOp::Kind kind) {
    return static_cast<int>(std::count_if(c.Ops().begin(), c.Ops().end(),
                                          [&](const GribDrawOp& op) { return op.m_Kind == kind; }));
}

// The files named by the bounding-box texts, in drawing order.
std::vector<std::string> BoxFiles(const RecordingGribCanvas& c) {
    // Draw writes one text block for each box, so the list also gives the order of the messages.
    // The name starts 6 characters after "File: " and ends at the next space, which works only for
    // file names without spaces.
    std::vector<std::string> files;
    for (const GribDrawOp& op : c.Ops()) {
        if (op.m_Kind != GribDrawOp::kTextBlock) continue;
        const size_t at = op.m_Text.find("File: ");
        files.push_back(op.m_Text.substr(at + 6, op.m_Text.find(' ', at + 6) - at - 6));
    }
    return files;
}

TEST(GribDraw, KindsAreDrawnInTheirOrderWithTheirBoxes) {
    grib_testing::SetUpChart(1920, 1080, -40, 140, 3);
    Scene scene(TasmanInbox());
    scene.CheckAll();
    // Picks the 12 hour forecast and no particular kinds, so the order of kinds in Draw alone
    // decides the sequence below.
    scene.Select(12);
    RecordingGribCanvas canvas(1920, 1080);
    g_Grib.Draw(canvas);
    EXPECT_TRUE(canvas.Balanced());
    // Temperature, wave period, height and direction, wind, pressure last.
    EXPECT_EQ(
        BoxFiles(canvas),
        (std::vector<std::string>{"tasman_temperature.grb", "tasman_waves.grb", "tasman_waves.grb",
                                  "tasman_waves.grb", "tasman_wind.grb", "tasman_pressure.grb"}));
    const std::vector<std::string> texts = canvas.Texts();
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) {
                               return t.find("Issued: 06 APR 24 12:00   Forecast: 12hrs") !=
                                      std::string::npos;
                           }),
              texts.end());
    // Each box is one rectangle in the box pen at rotation 0.
    int boxes = 0;
    for (const GribDrawOp& op : canvas.Ops())
        boxes += op.m_Kind == GribDrawOp::kRectangle && op.m_Pen.colour == kBoxRed;
    // One frame for each of the six names above; the pen colour keeps other rectangles out of the
    // count.
    EXPECT_EQ(boxes, 6);
}

TEST(GribDraw, OnlyCheckedSelectedMessagesOfTheSelectedForecastAreDrawn) {
    grib_testing::SetUpChart(1920, 1080, -40, 140, 3);
    Scene scene(TasmanInbox());
    scene.CheckAll();
    // All messages stay checked, so it is the selection of kind 33 at 6 hours that cuts the six
    // boxes down to one.
    scene.Select(6, {33});
    RecordingGribCanvas canvas(1920, 1080);
    g_Grib.Draw(canvas);
    EXPECT_EQ(BoxFiles(canvas), (std::vector<std::string>{"tasman_wind.grb"}));

    // Unchecking the wind leaves nothing; Show / Hide GRIBS off draws nothing.
    GribMessage* wind = scene.Record(33, 6);
    ASSERT_TRUE(wind);
    // CheckAll left the wind checked, so this toggle unchecks it. The selection still matches,
    // which shows that the check mark is needed as well.
    scene.viewer.m_Files.ToggleTreeItem(wind->m_TreeItem);
    canvas.Clear();
    g_Grib.Draw(canvas);
    EXPECT_TRUE(canvas.Ops().empty());
    // The wind is checked again first, so that the empty canvas below can only come from
    // m_ShowGribs.
    scene.viewer.m_Files.ToggleTreeItem(wind->m_TreeItem);
    scene.viewer.m_Settings.m_ShowGribs = 0;
    g_Grib.Draw(canvas);
    EXPECT_TRUE(canvas.Ops().empty());
}

TEST(GribDraw, PressureAsIsobarsDrawsOnlyTheLinesUntilZoomedFine) {
    grib_testing::SetUpChart(1920, 1080, -40, 140, 3);
    Scene scene(TasmanInbox());
    scene.CheckAll();
    scene.Select(0, {2});
    // Without boxes there is no information text, time label or red frame, so each operation
    // counted below belongs to the pressure field itself.
    scene.viewer.m_Settings.m_ShowBoxes = 0;
    RecordingGribCanvas canvas(1920, 1080);
    g_Grib.Draw(canvas);
    EXPECT_EQ(Count(canvas, GribDrawOp::kFill), 0);
    EXPECT_EQ(Count(canvas, GribDrawOp::kText), 0);
    EXPECT_GT(Count(canvas, GribDrawOp::kLine), 100);
    // Lines come in two pens, thin grey and thick black; an operation with another pen would mean
    // that something besides isobars was drawn.
    for (const GribDrawOp& op : canvas.Ops()) {
        const bool thin = op.m_Pen.width == 1 && op.m_Pen.colour == kvo::raster::Rgb(85, 85, 85);
        const bool thick = op.m_Pen.width == 2 && op.m_Pen.colour == kvo::raster::Rgb(0, 0, 0);
        EXPECT_TRUE(thin || thick);
    }

    // Solid colours: every cell on screen shaded, no lines.
    scene.viewer.m_Settings.m_PressureSolid = 1;
    canvas.Clear();
    g_Grib.Draw(canvas);
    const GribMessage* pressure = scene.Record(2, 0);
    ASSERT_TRUE(pressure);
    // Draw writes the cell rectangles into the record and empties those it skips, so this count is
    // valid only after the redraw above and for that chart.
    const int onScreen = static_cast<int>(
        std::count_if(pressure->m_Cells.begin(), pressure->m_Cells.end(),
                      [](const GribCell& c) { return c.m_ScreenRight > c.m_ScreenLeft; }));
    // More than 2430 cells must be visible, so the equality below cannot hold merely because both
    // counts are 0 or small.
    EXPECT_GT(onScreen, 81 * 30);
    EXPECT_EQ(Count(canvas, GribDrawOp::kFill), onScreen);
    EXPECT_EQ(Count(canvas, GribDrawOp::kLine), 0);

    // Zoomed in below the grid spacing times two million: value texts too.
    scene.viewer.m_Settings.m_PressureSolid = 0;
    // The new chart takes effect at the next Draw, which works out all cell rectangles afresh;
    // nothing has to be loaded or decoded again.
    grib_testing::SetUpChart(1920, 1080, -40, 140, 6, 1.25);
    canvas.Clear();
    g_Grib.Draw(canvas);
    const std::vector<std::string> texts = canvas.Texts();
    ASSERT_FALSE(texts.empty());
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the text starts with the label.
    EXPECT_EQ(texts[0].rfind("PRMSL: ", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("mb"), std::string::npos);
}

TEST(GribDraw, AFlatFieldShadesWithTheMiddleColourAndOnePointReadsNoSecondCell) {
    grib_testing::SetUpChart(1200, 900, -32, 152, 4);
    Scene scene(OverlayFixture(""));
    scene.CheckAll();
    scene.Select(0, {11});
    scene.viewer.m_Settings.m_ShowBoxes = 0;
    RecordingGribCanvas canvas(1200, 900);
    g_Grib.Draw(canvas);
    const GribMessage* flat = scene.Record(11, 0, "flat_field");
    ASSERT_TRUE(flat);
    // Equal minimum and maximum leave a range of zero to scale the colour by, the case in which
    // the middle entry of the colour table is expected.
    EXPECT_EQ(flat->m_Min, flat->m_Max);
    int fills = 0;
    for (const GribDrawOp& op : canvas.Ops()) {
        if (op.m_Kind != GribDrawOp::kFill) continue;
        ++fills;
        EXPECT_EQ(op.m_Colour, g_Grib.m_Colours[kGribColours / 2]);
    }
    // Six by five cells, each filled once. The exact count also keeps the colour check in the loop
    // from passing on an empty canvas.
    EXPECT_EQ(fills, 6 * 5);

    // A pressure grid of one point: its own cell's width decides the zoom.
    const GribMessage* one = scene.Record(2, 0, "one_point");
    ASSERT_TRUE(one);
    // With one cell, front() and back() are the same element and there is no neighbour to measure
    // a spacing from.
    ASSERT_EQ(one->m_Cells.size(), 1u);
    // The limit for fine drawing lies between the two scales: 1:2500000 is still too coarse for
    // this cell, 1:1000000 is fine enough.
    EXPECT_FALSE(GribZoomOf(*one, 2500000).m_Fine);
    EXPECT_TRUE(GribZoomOf(*one, 1000000).m_Fine);
    grib_testing::SetUpChart(1200, 900, -34, 151, 6);
    scene.Select(0, {2});
    canvas.Clear();
    g_Grib.Draw(canvas);
    // The whole list is compared, so the single point must be labelled exactly once and nothing
    // else may write text.
    EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"PRMSL: 1013mb"}));
}

TEST(GribDraw, TurnedChartsTurnTheBoxes) {
    // The last argument turns the chart by 30 degrees, which takes Draw down its branch of four
    // lines instead of one rectangle.
    grib_testing::SetUpChart(1920, 1080, -40, 140, 3, 1.0, 30);
    Scene scene(TasmanInbox());
    scene.CheckAll();
    scene.Select(0, {2});
    RecordingGribCanvas canvas(1920, 1080);
    g_Grib.Draw(canvas);
    std::vector<GribDrawOp> edges;
    // Isobars are recorded as lines too, so the red of the box pen is what tells the four edges
    // apart.
    for (const GribDrawOp& op : canvas.Ops())
        if (op.m_Kind == GribDrawOp::kLine && op.m_Pen.colour == kBoxRed) edges.push_back(op);
    ASSERT_EQ(edges.size(), 4u);
    // The northern edge runs along the turned parallel: 30 degrees down to the right.
    const auto& north = edges[0].m_Points;
    // In drawing coordinates y counts up, so an edge that falls to the right has a negative angle.
    const double angle = std::atan2(north[1].y - north[0].y, north[1].x - north[0].x) * 180 / M_PI;
    EXPECT_NEAR(angle, -30, 1);
    // Each edge must end where the next begins, the last one at the start of the first, so the box
    // is closed.
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(edges[k].m_Points[1], edges[(k + 1) % 4].m_Points[0]);
}

TEST(GribDraw, AMessageThatCannotBeDecodedIsReportedOnceNotAtEveryRedraw) {
    kvo::testing::TempDir dir;
    kvo::testing::WriteFileText(dir / "broken.grb",
                                grib_testing::TasmanMessage("tasman_pressure.grb", 0));
    grib_testing::SetUpChart(1920, 1080, -40, 140, 3);
    Scene scene(dir.path());
    ASSERT_EQ(scene.viewer.m_Files.m_ItemCount, 1);
    std::vector<std::string> shown;
    // The lambda holds a reference to the local list, so the hook on the global g_Grib has to be
    // removed before this test returns.
    g_Grib.m_ShowMessage = [&](const std::string& text) { shown.push_back(text); };
    GribMessage* r = scene.Record(2, 0);
    ASSERT_TRUE(r);
    // Shortened after loading, so the message enters the tree normally and fails only when Draw
    // decodes it.
    r->m_DataLength = 20;  // fewer bytes than the grid needs
    // The three entries, each marked true, select the message's kind, issue and forecast, so that
    // Draw gets past its filters and reaches the decoding.
    scene.viewer.m_Lists.m_DataTypes.push_back({"Pressure", 2, true});
    scene.viewer.m_Lists.m_IssueDates.push_back({"06 APR 24 12:00", r->m_RefTime, true});
    scene.viewer.m_Lists.m_Forecasts.push_back({"000 hrs", 0, true});
    // Checked directly in the tree. ToggleTreeItem would decode first and, on failure, leave the
    // message unchecked, so Draw would pass over it.
    scene.viewer.m_Files.m_Tree.SetChecked(r->m_TreeItem, true);
    RecordingGribCanvas canvas(1920, 1080);
    // The first redraw fails and remembers the message; the other two find it in that set and skip
    // it without another try.
    for (int redraw = 0; redraw < 3; ++redraw) g_Grib.Draw(canvas);
    g_Grib.m_ShowMessage = nullptr;
    EXPECT_EQ(shown, (std::vector<std::string>{"Error decoding GRIB Msg"}));
    EXPECT_TRUE(canvas.Ops().empty());
}

TEST(GribTimeLabel, UtcClockAndLocalTimeByTheRuleInForceThen) {
    // 6 April 2024: Sydney leaves daylight saving at 16:00 UTC.
    const int64_t noon = grib_testing::kTasmanIssue;
    // Each case is an instant with both texts expected for it. Sydney at noon UTC is 11 hours
    // ahead and shows 23:00; six hours later, past the change, it is 10 ahead and shows 04:00 on
    // Sunday. The London cases lie an hour either side of 01:00 UTC on 31 March, so two hours of
    // real time move the local clock from 00:00 to 03:00.
    const struct {
        const char* zone;
        int64_t t;
        const char* label;
        const char* local;
    } cases[] = {
        {"UTC", noon, "<GRIB> UTC: Sat 06, 12:00z  ...  LOCAL: Sat 06, 12:00 (UTC)",
         "06Apr24 1200LT"},
        {"Australia/Sydney", noon, "<GRIB> UTC: Sat 06, 12:00z  ...  LOCAL: Sat 06, 23:00 (AEDT)",
         "06Apr24 2300LT"},
        {"Australia/Sydney", noon + 6 * 3600,
         "<GRIB> UTC: Sat 06, 18:00z  ...  LOCAL: Sun 07, 04:00 (AEST)", "07Apr24 0400LT"},
        {"America/New_York", noon, "<GRIB> UTC: Sat 06, 12:00z  ...  LOCAL: Sat 06, 08:00 (EDT)",
         "06Apr24 0800LT"},
        {"Asia/Kolkata", noon + 18 * 3600,
         "<GRIB> UTC: Sun 07, 06:00z  ...  LOCAL: Sun 07, 11:30 (IST)", "07Apr24 1130LT"},
        // A zone whose rule then differs from its rule now is read at the instant.
        {"Europe/London", 1711846800 - 3600,
         "<GRIB> UTC: Sun 31, 00:00z  ...  LOCAL: Sun 31, 00:00 (GMT)", "31Mar24 0000LT"},
        {"Europe/London", 1711846800 + 3600,
         "<GRIB> UTC: Sun 31, 02:00z  ...  LOCAL: Sun 31, 03:00 (BST)", "31Mar24 0300LT"},
    };
    for (const auto& c : cases) {
        // Built anew on each pass, so every case is formatted under its own zone.
        grib_testing::ScopedZone zone(c.zone);
        EXPECT_EQ(GribTimeLabelText(c.t), c.label) << c.zone;
        EXPECT_EQ(FormatGribLocalTime(c.t), c.local) << c.zone;
    }
}

TEST(GribTimeLabel, DrawnThreeTimesBlackWhiteRedNearTheBottomCentre) {
    grib_testing::ScopedZone zone("UTC");
    RecordingGribCanvas canvas(1000, 600);
    g_Grib.DrawTimeLabel(canvas, grib_testing::kTasmanIssue);
    ASSERT_EQ(canvas.Ops().size(), 3u);
    const std::string text = canvas.Ops()[0].m_Text;
    // The expected width is 6 per character, and half of it is taken off the middle of the 1000
    // wide canvas to centre the text.
    const int w = 6 * static_cast<int>(text.size());
    const kvo::raster::Point at{500 - w / 2, 25};
    EXPECT_EQ(canvas.Ops()[0].m_Points[0], at);
    EXPECT_EQ(canvas.Ops()[0].m_Colour, kvo::raster::Rgb(0, 0, 0));
    // The white and red copies are shifted left and up from the black one. Red is drawn last and
    // so lies on top.
    EXPECT_EQ(canvas.Ops()[1].m_Points[0], (kvo::raster::Point{at.x - 2, at.y + 2}));
    EXPECT_EQ(canvas.Ops()[1].m_Colour, kvo::raster::Rgb(255, 255, 255));
    EXPECT_EQ(canvas.Ops()[2].m_Points[0], (kvo::raster::Point{at.x - 1, at.y + 1}));
    EXPECT_EQ(canvas.Ops()[2].m_Colour, kvo::raster::Rgb(255, 0, 0));
    EXPECT_EQ(canvas.Ops()[0].m_Font.face, "Verdana");
    EXPECT_EQ(canvas.Ops()[0].m_Font.height, GribFontPixels(16));
}

TEST(GribLegend, FrameColoursAndCaptions) {
    RecordingGribCanvas canvas(1000, 600);
    DrawGribLegend(canvas, 15, 30);
    EXPECT_TRUE(canvas.Balanced());
    const std::vector<GribDrawOp>& ops = canvas.Ops();
    // One fill and one rectangle for the frame, a bar for each colour, then three captions. The
    // indices used below depend on this order.
    ASSERT_EQ(ops.size(), 2u + kGribColours + 3u);
    EXPECT_EQ(ops[0].m_Kind, GribDrawOp::kFill);
    EXPECT_EQ(ops[0].m_Points, (std::vector<kvo::raster::Point>{{15, 565}, {327, 596}}));
    EXPECT_EQ(ops[0].m_Colour, kvo::raster::Rgb(180, 180, 180));
    EXPECT_EQ(ops[1].m_Kind, GribDrawOp::kRectangle);
    for (int i = 0; i < kGribColours; ++i) {
        const GribDrawOp& bar = ops[static_cast<size_t>(2 + i)];
        // Bars are 2 wide and touch: bar 0 covers x from 20 to 22, bar 1 from 22 to 24, so the
        // colour table shows as an unbroken strip.
        EXPECT_EQ(bar.m_Points[0], (kvo::raster::Point{20 + 2 * i, 570}));
        EXPECT_EQ(bar.m_Points[1], (kvo::raster::Point{22 + 2 * i, 586}));
        EXPECT_EQ(bar.m_Colour, g_Grib.m_Colours[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"Low", "High", "GRIB Data"}));
    EXPECT_EQ(ops[2 + kGribColours].m_Points[0], (kvo::raster::Point{20, 587}));
}

TEST(GribDcCanvas, DrawsInTheViewsYUpCoordinates) {
    kvo::raster::Raster raster(200, 100, kvo::raster::Rgb(255, 255, 255));
    kvo::raster::DC dc(raster);
    // With a height of 100, drawing height y lands in raster row 100 - y. The Pixel calls below
    // convert by hand, because the raster itself counts rows from the top.
    dc.SetYUpMapping(100);
    GribDcCanvas canvas(dc, 200, 100);
    canvas.SetPen({kvo::raster::PS_SOLID, 1, kvo::raster::Rgb(0, 0, 0)});
    canvas.Line({10, 10}, {10, 40});
    canvas.FillRect(50, 10, 60, 20, kvo::raster::Rgb(255, 0, 0));
    // y counts up from the bottom row.
    EXPECT_EQ(raster.Pixel(10, 100 - 20), kvo::raster::Rgb(0, 0, 0));
    // Height 60 lies beyond the line's end at 40. Were y not flipped, this pixel in row 40 would
    // be close to the drawn line, not well clear of it.
    EXPECT_EQ(raster.Pixel(10, 100 - 60), kvo::raster::Rgb(255, 255, 255));
    EXPECT_EQ(raster.Pixel(55, 100 - 15), kvo::raster::Rgb(255, 0, 0));
    // A text stands on its reference point.
    canvas.SetFont({"DejaVu Sans", 14});
    const kvo::raster::Size size = canvas.TextSize("Wind");
    EXPECT_GT(size.cx, 10);
    EXPECT_GT(size.cy, 8);
    canvas.SetTextColour(kvo::raster::Rgb(0, 0, 255));
    canvas.Text(100, 50, "Wind");
    int below = 0, above = 0;
    // Counts the pure blue pixels within the text's width on either side of height 50; blended
    // edge pixels are ignored.
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 100 + size.cx; ++x)
            if (raster.Pixel(x, y) == kvo::raster::Rgb(0, 0, 255))
                (100 - y >= 50 ? above : below)++;
    EXPECT_GT(above, 0);
    EXPECT_EQ(below, 0);
}

}  // namespace
