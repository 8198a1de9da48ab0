// Drawing the past track: shading, thinning, marks and tails, stamps, the
// newest point, the hover and the legend's labels.

#include "kvo/weather/pasttrack/track_draw.h"

#include <gtest/gtest.h>

#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/past_track_test_support.h"

// Fontconfig keeps its configuration until the process ends; LeakSanitizer
// would report it (it is the library's, not ours).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

using kvo::raster::Rgb;
using pasttracktest::TestTrack;

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);

// Point c (from 1) of the test tracks lies at x = spacing * c, y = 300: the
// projection reads it back from the longitude the test gave it.
struct Canvas {
    explicit Canvas(int spacing = 10) : raster(1000, 600, kWhite), dc(raster) {
        view.project = [spacing](double, double lon, int* x, int* y) {
            *x = int(lon) * spacing;
            *y = 300;
            return true;
        };
        view.client = {0, 0, 1000, 600};
        view.display_scale = 50000;
        view.facts.pick_tolerance = 24;
    }
    uint32_t At(int x, int y) const { return raster.Pixel(x, y); }
    int Count(uint32_t colour) const {
        int n = 0;
        for (int y = 0; y < raster.Height(); ++y)
            for (int x = 0; x < raster.Width(); ++x) n += raster.Pixel(x, y) == colour;
        return n;
    }
    kvo::raster::Raster raster;
    kvo::raster::DC dc;
    PastTrackView view;
};

void NumberPoints(TestTrack& t, int n) {
    t.AddPoints(n);
    int c = 0;
    for (CPoo& p : t.track->m_PastTrack) p.m_Lon = ++c;
}

}  // namespace

TEST(TrackShading, IndexesOfTheScale) {
    struct Case {
        float value, low, high;
        int index;
    };
    for (const Case& c :
         {Case{7, 2, 12, 7}, Case{1.9f, 2, 12, 0}, Case{1.5f, 2, 12, 0}, Case{1, 2, 12, -1},
          Case{12.5f, 2, 12, -1}, Case{12, 2, 12, 14}, Case{2, 2, 12, 0}, Case{2.3f, 2, 12, 0},
          Case{2.4f, 2, 12, 1}, Case{5, 5, 5, -1}}) {
        EXPECT_EQ(ShadingIndex(c.value - c.low, c.high - c.low), c.index) << c.value;
    }
    ColourScaleRange range;
    range.m_MinDepth = 2, range.m_DuzDepth = 12;
    range.m_MinSog = 4, range.m_DuzSog = 4;
    CPoo p(1);
    p.m_Depth = 7;
    p.m_Sog = 4;
    EXPECT_EQ(ShadingColour(p, 1, range), int32_t(PastTrackPalette[7]));
    EXPECT_EQ(ShadingColour(p, 2, range), kPooModeColour);  // no range: mode colour
    EXPECT_EQ(ShadingColour(p, 0, range), kPooModeColour);
    EXPECT_EQ(ThinningStep(3500001), 50);
    EXPECT_EQ(ThinningStep(3500000), 8);
    EXPECT_EQ(ThinningStep(750001), 8);
    EXPECT_EQ(ThinningStep(750000), 1);
}

TEST(TrackDraw, ThinnedTrackDrawsEveryEighthPointAsACircle) {
    TestTrack t;
    NumberPoints(t, 40);
    Canvas c(20);
    c.view.display_scale = 1000000;
    DrawPastTrack(c.dc, *t.track, t.settings, t.range, c.view);
    int c8 = 0;
    for (const CPoo& p : t.track->m_PastTrack) {
        const int n = ++c8;
        const int x = n * 20;
        if (n % 8 == 0) {
            EXPECT_EQ(c.At(x, 300), Rgb(0, 0, 0)) << n;      // round, mode 0: black
            EXPECT_EQ(c.At(x - 2, 300), Rgb(0, 0, 0)) << n;  // the circle: twice the mark
            EXPECT_EQ(c.At(x + 4, 300), kWhite) << n;
            EXPECT_EQ(p.m_ScreenRect, (kvo::raster::Rect{x - 7, 293, x + 7, 307})) << n;
        } else {
            EXPECT_EQ(c.At(x, 300), kWhite) << n;
        }
    }
    // The hover finds the drawn points only.
    EXPECT_EQ(FindHoverPoint(*t.track, 1000000, 160, 300),
              &*std::next(t.track->m_PastTrack.begin(), 7));
    EXPECT_EQ(FindHoverPoint(*t.track, 1000000, 100, 300), nullptr);
    EXPECT_EQ(t.track->m_CurrentPastTrackPoint, &t.track->m_PastTrack.back());
}

TEST(TrackDraw, FullTrackSquaresEveryTwentiethRoundAndShaded) {
    TestTrack t;
    NumberPoints(t, 45);
    int c = 0;
    for (CPoo& p : t.track->m_PastTrack) p.m_Depth = float(++c);  // 1 to 45 m
    t.range.m_MinDepth = 1;
    t.range.m_DuzDepth = 45;
    t.track->m_PastTrack.back().m_Mode = 2;
    Canvas canvas(20);
    canvas.view.client = {0, 0, 890, 600};  // point 45 at x = 900 is off the view
    t.settings.m_Colour = 0;
    DrawPastTrack(canvas.dc, *t.track, t.settings, t.range, canvas.view);
    EXPECT_EQ(canvas.At(20, 300), Rgb(128, 40, 40));  // a square of mode 0
    EXPECT_EQ(canvas.At(22, 300), kWhite);            // size 0: 2 pixels across
    EXPECT_EQ(canvas.At(400, 300), Rgb(0, 0, 0));     // the 20th: round
    EXPECT_EQ(canvas.At(900, 300), kWhite);
    EXPECT_EQ(t.track->m_PastTrack.back().m_ScreenRect,
              std::next(t.track->m_PastTrack.rbegin())->m_ScreenRect);

    // Shaded by depth: the deepest drawn point is near the red end.
    Canvas shaded(20);
    t.settings.m_Colour = 1;
    t.settings.m_Size = 2;
    DrawPastTrack(shaded.dc, *t.track, t.settings, t.range, shaded.view);
    EXPECT_EQ(shaded.At(20, 300), PastTrackPalette[0]);
    EXPECT_EQ(shaded.At(880, 300), PastTrackPalette[ShadingIndex(43, 44)]);
    EXPECT_EQ(shaded.At(21, 300), PastTrackPalette[0]);  // large: 4 pixels across
    EXPECT_EQ(shaded.At(22, 300), kWhite);
}

TEST(TrackDraw, WindTailsPointWhereTheWindComesFrom) {
    struct Case {
        float tws, twd;
        int rotation;
        int dx, dy;  // a pixel of the tail from the point
    };
    for (const Case& c : {Case{10, 90, 0, 60, 0}, Case{10, 0, 0, 0, -60}, Case{10, 0, 90, 60, 0},
                          Case{2.72f, 180, 0, 0, 30}}) {
        SCOPED_TRACE(c.twd);
        Canvas canvas;
        CPoo p(1);
        p.m_Tws = c.tws;
        p.m_Twd = c.twd;
        canvas.view.facts.rotation = c.rotation;
        p.Draw(canvas.dc, 500, 300, false, true, false, 0, kPooModeColour, canvas.view.facts);
        EXPECT_EQ(canvas.At(500 + c.dx, 300 + c.dy), Rgb(0, 0, 255));
        EXPECT_EQ(canvas.At(500 - c.dx, 300 - c.dy), kWhite);
    }
    // No tail below one knot (its length would turn negative), none decluttered.
    for (float tws : {0.5f, 0.99f, -5.0f}) {
        Canvas canvas;
        CPoo p(1);
        p.m_Tws = tws;
        p.m_Twd = 90;
        p.Draw(canvas.dc, 500, 300, false, true, false, 0, kPooModeColour, canvas.view.facts);
        EXPECT_EQ(canvas.Count(Rgb(0, 0, 255)), 0) << tws;
    }
    Canvas decluttered;
    CPoo p(1);
    p.m_Tws = 10;
    p.Draw(decluttered.dc, 500, 300, false, true, true, 0, kPooModeColour, decluttered.view.facts);
    EXPECT_EQ(decluttered.At(500, 240), kWhite);
}

TEST(TrackDraw, StampsKeepTheirDistance) {
    TestTrack t;
    NumberPoints(t, 60);
    t.settings.m_TimeStamps = 1;
    t.settings.m_DepthStamp = 1;
    Canvas canvas(6);  // majors 20, 40, 60 at x = 120, 240, 360
    DrawPastTrack(canvas.dc, *t.track, t.settings, t.range, canvas.view);
    const uint32_t edge = Rgb(128, 128, 128);
    EXPECT_EQ(canvas.At(120, 306), edge);
    EXPECT_NE(canvas.At(240, 306), edge);  // within 130 pixels of the last stamp
    EXPECT_EQ(canvas.At(360, 306), edge);
    // Decluttered: no stamps.
    Canvas plain(6);
    plain.view.declutter = true;
    DrawPastTrack(plain.dc, *t.track, t.settings, t.range, plain.view);
    EXPECT_NE(plain.At(120, 306), edge);
}

TEST(TrackDraw, TheNewestPointIsASquareInItsModeColour) {
    TestTrack t;
    NumberPoints(t, 3);
    t.settings.m_Colour = 2;
    t.track->m_PastTrack.back().m_Mode = 1;
    Canvas canvas(100);
    DrawNewestTrackPoint(canvas.dc, *t.track, t.settings, canvas.view);
    EXPECT_EQ(canvas.At(300, 300), Rgb(100, 100, 100));
    EXPECT_EQ(canvas.At(301, 300), kWhite);
    EXPECT_EQ(canvas.At(100, 300), kWhite);
    Canvas large(100);
    large.view.vector_mode3 = true;
    DrawNewestTrackPoint(large.dc, *t.track, t.settings, large.view);
    EXPECT_EQ(large.At(301, 300), Rgb(100, 100, 100));
    TestTrack empty;
    DrawNewestTrackPoint(large.dc, *empty.track, empty.settings, large.view);
}

TEST(TrackLegend, LabelsOfEachSource) {
    ColourScaleRange range;
    range.m_MinTws = 4;
    range.m_DuzTws = 19;
    std::vector<std::string> texts;
    for (const LegendLabel& l : ColourScaleLabels(10, 600, 3, range)) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Weak", "4.0", "6", "8", "10", "12", "14", "16",
                                               "Strong", "19.0"}));
    const auto labels = ColourScaleLabels(10, 600, 3, range);
    EXPECT_EQ(labels[1].x, 10 + 1 + 5);
    EXPECT_EQ(labels[0].y, 600 - 13 + 1);
    EXPECT_EQ(labels[8].x, 10 + 1 + 21 * 14);

    range.m_MinDepth = 12;
    range.m_DuzDepth = 2;  // a reversed range counts from its high end
    EXPECT_EQ(ColourScaleLabels(10, 600, 1, range)[1].text, "2.0");
    EXPECT_EQ(ColourScaleLabels(10, 600, 1, range)[0].text, "Shallow");
    range.m_MinSog = range.m_DuzSog = 7;  // no range: 0 to 100
    EXPECT_EQ(ColourScaleLabels(10, 600, 2, range).back().text, "100.0");
    EXPECT_TRUE(ColourScaleLabels(10, 600, 0, range).empty());

    Canvas canvas;
    const kvo::raster::LRect r = DrawColourScale(canvas.dc, 10, 600, 3, range);
    EXPECT_EQ(r, (kvo::raster::LRect{7, 560, 330, 598}));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(canvas.At(11 + 21 * i + 10, 580), PastTrackPalette[i]);
    EXPECT_EQ(canvas.At(8, 561), Rgb(192, 192, 192));
}
