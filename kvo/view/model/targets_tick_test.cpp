// The targets as the one-second tick moves them on the window's picture:
// many overlapping ships, moving, flashing, selected, renamed and hidden,
// leave every position dot in its colour wherever no figure lies over it,
// and once they are gone the picture is the bare chart again.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/targets/target_display.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/target_test_support.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::raster::DC;
using kvo::raster::Point;
using kvo::raster::Raster;
using kvo::raster::Rect;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTargets = 300;
constexpr int kTicks = 600;
// The ships keep to the top-left of the view, clear of the own ship at
// its centre, so that they overlap one another.
constexpr Rect kCluster{20, 20, 780, 220};

struct Ship {
    double x, y, dx, dy;  // device pixels
};

class TargetsTickTest : public kvo::viewtest::ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        m_SavedShowAll = g_TargetDisplay.TRGTSshowall;
        m_SavedTracks = g_TargetDisplay.TRGTStracks;
        m_SavedShow = g_NavTools.ShowTargets;
    }
    void TearDown() override {
        g_NMEA.ClearTargets();
        g_TargetDisplay.TRGTSshowall = m_SavedShowAll;
        g_TargetDisplay.TRGTStracks = m_SavedTracks;
        g_NavTools.ShowTargets = m_SavedShow;
        SetActiveChartViewBottom(nullptr);
        ViewModelTest::TearDown();
    }
    // Puts each target where its ship is, pointed as the ship sails, the
    // dangerous ones at the own ship.
    void PlaceTargets(const std::vector<Ship>& ships, int tick) {
        for (int i = 0; i < kTargets; ++i) {
            CTargets& t = *g_NMEA.m_TargetList[static_cast<size_t>(i)];
            ScreenToDegree(static_cast<int>(ships[i].x), static_cast<int>(ships[i].y), &t.m_Lat,
                           &t.m_Lon, 0);
            double distance = 0, bearing = 0;
            CUtils::DistanceBearing(t.m_Lat, t.m_Lon, g_NMEA.m_Lat, g_NMEA.m_Lng, &distance,
                                    &bearing);
            const double sailing = std::fmod(
                90.0 - std::atan2(-ships[i].dy, ships[i].dx) * 57.29577951308232 + 360.0, 360.0);
            t.m_Cog = static_cast<float>(i % 10 == 0 ? bearing : sailing);
            t.m_Heading = t.m_Cog;
            t.m_Selected = (i + tick / 10) % 37 == 0;
            t.m_Visible = (i + tick / 25) % 41 != 0;
            if ((i + tick) % 53 == 0)
                t.m_Name = "SHIP " + std::to_string(i) + " R" + std::to_string(tick);
        }
    }
    // Targets shown without tracks, none in the list yet, on m_Picture as
    // the view's window.
    void ShowTargetsOnThePicture() {
        StartLibrary();
        g_TargetDisplay.TRGTSshowall = 1;
        g_TargetDisplay.TRGTStracks = 0;
        g_NavTools.ShowTargets = 1;
        g_NMEA.ClearTargets();
        m_FakeWindow.client = kClient;
        SetActiveChartViewBottom([] { return kHeight; });
        m_FakeWindow.picture_dc = &m_Dc;
        m_YUpDc.SetYUpMapping(kHeight);
    }
    // Labels with the ship's name, no collision threat warning.
    static void ShowNameLabels() {
        g_NavTools.Declutter = 0;
        g_NavTools.TRGTSdrawlabel = g_NavTools.TRGTSshowname = 1;
        g_NavTools.NewCollisionThreat = 0;
    }
    // The whole view painted, the chart drawn anew.
    void Paint() {
        m_View.FullRedraw();
        m_View.OnDraw(m_Dc, kClient, kClient);
    }
    // A class A ship with her name, "SHIP <i>", added to the hub's list.
    static CTargets& AddNamedShip(int mmsi, int i, float sog) {
        auto t = std::make_unique<CTargets>();
        t->m_Mmsi = mmsi;
        t->m_Kind = kTargetKindAis;
        t->m_ClassLetter = 'A';
        t->m_Name = "SHIP " + std::to_string(i);
        t->m_StaticReceived = 1;
        t->m_Sog = sog;
        g_NMEA.m_TargetList.push_back(std::move(t));
        return *g_NMEA.m_TargetList.back();
    }

    static constexpr Rect kClient{0, 0, kWidth, kHeight};
    int m_SavedShowAll = 0, m_SavedTracks = 0, m_SavedShow = 0;
    targettest::SavedDrawSwitches m_Switches;
    Raster m_Picture{kWidth, kHeight, kvo::raster::Rgb(200, 220, 240)};
    DC m_Dc{m_Picture};
    DC m_YUpDc{m_Picture};  // in the targets' y-up mapping
};

// Ship `i` of many spread over `within`, each a few pixels a step one of
// eight ways and the other `rises` ways up or down.
Ship ShipIn(const Rect& within, int i, int rises) {
    return {within.left + (i * 37) % within.Width() * 1.0,
            within.top + (i * 53) % within.Height() * 1.0, static_cast<double>(i % 7) - 3.0,
            static_cast<double>(i % rises - rises / 2)};
}

// The colour of a position dot.
const uint32_t kDotPixel =
    kvo::raster::ToPixel(kvo::targetdraw::kBlack) & kvo::raster::kPixelMask;

// Each ship a step on, turned back at the edges of `within`.
void Sail(std::vector<Ship>& ships, const Rect& within) {
    for (Ship& s : ships) {
        s.x += s.dx;
        s.y += s.dy;
        if (s.x < within.left || s.x >= within.right) s.dx = -s.dx, s.x += 2 * s.dx;
        if (s.y < within.top || s.y >= within.bottom) s.dy = -s.dy, s.y += 2 * s.dy;
    }
}

// The device pixels of a target's position dot, from where it was drawn.
Rect DotOf(const CTargets& t, DC& ydc) {
    const TargetRect& h = t.m_HitRect;
    const Point at{(h.left + h.right) / 2, (h.top + h.bottom) / 2};
    Point corners[2] = {{at.x - 2, at.y - 1}, {at.x + 2, at.y + 2}};
    ydc.LPtoDP(corners, 2);
    return Rect{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
}

void Mark(std::vector<char>& mask, Rect r) {
    r = r.Intersect({0, 0, kWidth, kHeight});
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) mask[static_cast<size_t>(y) * kWidth + x] = 1;
}

Rect Offset(Rect r, Point by) {
    return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// Every drawn target's dot marked in `dots`, its figure and CPA geometry
// in `covered`.
void MarkDrawnTargets(DC& ydc, std::vector<char>& dots, std::vector<char>& covered) {
    for (const auto& entry : g_NMEA.m_TargetList) {
        const CTargets& t = *entry;
        if (!t.m_Drawn || !t.m_DrawnPicture) continue;
        Mark(dots, DotOf(t, ydc));
        const kvo::targetdraw::DrawnPicture& pic = *t.m_DrawnPicture;
        const Rect figure =
            pic.image_kept ? pic.image.Bounds() : kvo::targetdraw::FigureBounds(pic.figure);
        Mark(covered, Offset(figure, pic.origin));
        if (!pic.cpa.empty()) Mark(covered, kvo::targetdraw::FigureBounds(pic.cpa));
    }
}

TEST_F(TargetsTickTest, OverlappingShipsKeepTheirDotsAndLeaveTheBareChartWhenRemoved) {
    ShowTargetsOnThePicture();
    ShowNameLabels();
    g_NavTools.TRGTSshowmmsi = g_NavTools.TRGTSshowcallsign = g_NavTools.TRGTSpointer = 1;
    Raster& picture = m_Picture;
    Paint();
    const Raster bare = picture;

    std::vector<Ship> ships;
    for (int i = 0; i < kTargets; ++i) {
        CTargets& t = AddNamedShip(244000000 + i, i, 4.0f + static_cast<float>(i % 12));
        t.m_CallSign = "PD" + std::to_string(1000 + i);
        ships.push_back(ShipIn(kCluster, i, 5));
    }

    std::vector<char> dots(static_cast<size_t>(kWidth) * kHeight, 0);
    size_t wrong = 0, checked = 0;
    int firstWrongTick = -1;
    for (int tick = 0; tick < kTicks; ++tick) {
        PlaceTargets(ships, tick);
        m_View.OnTimer(1000);
        std::vector<char> covered(dots.size(), 0);
        MarkDrawnTargets(m_YUpDc, dots, covered);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t at = static_cast<size_t>(y) * kWidth + x;
                if (!dots[at] || covered[at]) continue;
                ++checked;
                if ((picture.Row(y)[x] & kvo::raster::kPixelMask) == kDotPixel) continue;
                ++wrong;
                if (firstWrongTick < 0) firstWrongTick = tick;
            }
        Sail(ships, kCluster);
    }
    EXPECT_GT(checked, 10000u);
    EXPECT_EQ(wrong, 0u) << "dot pixels not in the dot's colour, first at tick " << firstWrongTick;

    // Removed, they take their figures and dots with them.
    g_NMEA.m_TargetList.clear();
    m_View.OnTimer(1000);
    EXPECT_TRUE(picture.SamePixels(bare)) << "the bare chart again";
}

// Ships sailing over the rows of a layer drawn under the targets, the
// centre cross here: wherever no figure, dot or the own ship lies, the
// picture is the chart as painted, with the cross once it is drawn again
// (on rows the pass did not expect it on, since the chart was painted
// without it), and over the cross a dot keeps its colour.
TEST_F(TargetsTickTest, ShipsOverALayerUnderTheTargetsLeaveItAndTheirDotsWhole) {
    ShowTargetsOnThePicture();
    ShowNameLabels();
    Raster& picture = m_Picture;
    // The own ship well off the view, so that only the cross lies under
    // the targets.
    const double ownLat = g_NMEA.m_Lat, ownLon = g_NMEA.m_Lng;
    ScreenToDegree(-4 * kWidth, -4 * kHeight, &g_NMEA.m_Lat, &g_NMEA.m_Lng, 0);
    m_View.m_Declutter = false;
    Paint();
    const Raster withCross = picture;
    m_View.m_Declutter = true;
    Paint();
    const Raster bare = picture;
    std::vector<char> cross(static_cast<size_t>(kWidth) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            cross[static_cast<size_t>(y) * kWidth + x] = !(withCross.Row(y)[x] == bare.Row(y)[x]);

    constexpr int kShips = 16;
    constexpr Rect kBand{20, 200, 780, 400};  // over the cross at the centre
    std::vector<Ship> ships;
    for (int i = 0; i < kShips; ++i) {
        AddNamedShip(244100000 + i, i, 0.0f);  // none dangerous: no CPA geometry over the cross
        ships.push_back(ShipIn(kBand, i, 3));
    }
    std::vector<char> dots(cross.size(), 0);
    size_t stale = 0, crossChecked = 0, crossWrong = 0, dotsOverCross = 0, dotsWrong = 0;
    for (int tick = 0; tick < 120; ++tick) {
        if (tick == 40) m_View.m_Declutter = false;
        for (int i = 0; i < kShips; ++i) {
            CTargets& t = *g_NMEA.m_TargetList[static_cast<size_t>(i)];
            ScreenToDegree(static_cast<int>(ships[i].x), static_cast<int>(ships[i].y), &t.m_Lat,
                           &t.m_Lon, 0);
            t.m_Cog = t.m_Heading = static_cast<float>(45 * (i % 8));
        }
        m_View.OnTimer(1000);
        std::vector<char> covered(dots.size(), 0);
        MarkDrawnTargets(m_YUpDc, dots, covered);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t at = static_cast<size_t>(y) * kWidth + x;
                if (covered[at]) continue;
                const uint32_t p = picture.Row(y)[x] & kvo::raster::kPixelMask;
                if (dots[at]) {
                    if (!cross[at]) continue;
                    ++dotsOverCross;
                    dotsWrong += p != kDotPixel;
                } else if (cross[at] && tick >= 40) {
                    ++crossChecked;
                    crossWrong += !(picture.Row(y)[x] == withCross.Row(y)[x]);
                } else if (!cross[at]) {
                    stale += !(picture.Row(y)[x] == bare.Row(y)[x]);
                }
            }
        Sail(ships, kBand);
    }
    EXPECT_GT(crossChecked, 1000u);
    EXPECT_GT(dotsOverCross, 0u);
    EXPECT_EQ(crossWrong, 0u) << "cross pixels not the cross's";
    EXPECT_EQ(dotsWrong, 0u) << "dots over the cross not in the dot's colour";
    EXPECT_EQ(stale, 0u) << "pixels off every figure, dot and cross that are not the chart's";
    m_View.m_Declutter = false;
    g_NMEA.m_Lat = ownLat;
    g_NMEA.m_Lng = ownLon;
}

TEST_F(TargetsTickTest, AChartDrawnWhileTheTargetsWereHiddenTookTheirDots) {
    ShowTargetsOnThePicture();
    Paint();
    auto ship = std::make_unique<CTargets>();
    ship->m_Mmsi = 244000001;
    ship->m_Kind = kTargetKindAis;
    ship->m_Sog = 8.0f;
    ship->m_Cog = 90.0f;
    CTargets& t = *ship;
    g_NMEA.m_TargetList.push_back(std::move(ship));
    for (int x = 100; x < 160; x += 10) {
        ScreenToDegree(x, 100, &t.m_Lat, &t.m_Lon, 0);
        m_View.OnTimer(1000);
    }

    // Hidden, the chart drawn anew, shown again but the ship not visible:
    // nothing of her from before the new chart.
    g_NavTools.ShowTargets = 0;
    Paint();
    const Raster bare = m_Picture;
    g_NavTools.ShowTargets = 1;
    t.m_Visible = 0;
    m_View.OnTimer(1000);
    EXPECT_TRUE(m_Picture.SamePixels(bare));
}

}  // namespace
