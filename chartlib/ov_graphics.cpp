// The graphics layer: the caller's dc, the off-screen surface, palettes and
// the drawing of the chart.

#include <cmath>
#include <cstdio>

#include "chartlib/chart_state.h"
#include "chartlib/object_draw.h"
#include "chartlib/world_chart.h"
#include "platform/raster/dc.h"

using kvo::raster::Rgb;

namespace kvo::chartlib {
namespace {

ChartColours PaletteColours(int palette, int nightLevel) {
    switch (palette) {
        case OV_PALETTE_DUSK:
            return {Rgb(112, 144, 168), Rgb(168, 156, 120), Rgb(60, 60, 60)};
        case OV_PALETTE_SUN:
            return {Rgb(200, 236, 255), Rgb(255, 240, 196), Rgb(96, 96, 96)};
        case OV_PALETTE_NIGHT: {
            // Night colours, dimmed further below level 120.
            const double f = std::clamp(nightLevel, 0, OV_NIGHT_LEVEL_UNDIMMED) /
                             static_cast<double>(OV_NIGHT_LEVEL_UNDIMMED);
            auto dim = [f](int r, int g, int b) {
                return Rgb(static_cast<int>(r * f), static_cast<int>(g * f),
                           static_cast<int>(b * f));
            };
            return {dim(16, 32, 64), dim(72, 56, 32), dim(90, 90, 90)};
        }
        default:
            return {Rgb(181, 216, 240), Rgb(242, 230, 190), Rgb(120, 120, 120)};
    }
}

// The surface the chart is drawn on: the off-screen one when prepared, else
// the caller's dc (printing).
kvo::raster::DC* Target() {
    ChartState& s = State();
    if (s.surfacePrepared && s.surfaceDc) return s.surfaceDc.get();
    return s.dc;
}

// The surface ovgiVirtualScreenCreate asked for, filled as it was asked
// for; none when none was asked for.
kvo::raster::Raster* MadeSurface(ChartState& s) {
    if (!s.surface && s.surfaceWanted)
        s.surface =
            std::make_unique<kvo::raster::Raster>(s.surfaceWidth, s.surfaceHeight, s.surfaceFill);
    return s.surface.get();
}

// Graticule spacing in degrees: the finest step that leaves lines at least
// 80 pixels apart at the centre.
double GridStep(double metresPerPixel, double homeNorth) {
    static const double steps[] = {1.0 / 60, 2.0 / 60, 5.0 / 60, 10.0 / 60, 0.5, 1,
                                   2,        5,        10,       15,        30};
    const double lat =
        2.0 * std::atan(std::exp(homeNorth / kEarthRadius)) - 3.14159265358979323846 / 2;
    // Mercator metres per degree of latitude at the centre.
    const double perDegree =
        kEarthRadius * 3.14159265358979323846 / 180.0 / std::max(std::cos(lat), 0.05);
    for (double step : steps)
        if (step * perDegree / metresPerPixel >= 80.0) return step;
    return 30;
}

void DrawGraticule(kvo::raster::DC& dc, uint32_t colour) {
    ChartState& s = State();
    const double mpp = MetresPerPixel();
    const double step = GridStep(mpp, s.homeNorth);
    const int h = s.regionHeight;
    dc.SaveDC();
    dc.SetMapMode(kvo::raster::MM_TEXT);
    dc.SetViewportOrg(0, 0);
    dc.SetWindowOrg(0, 0);
    dc.SetROP2(kvo::raster::R2_COPYPEN);
    dc.SelectPen({kvo::raster::PS_SOLID, 1, colour});
    // The visible span in degrees, generously: lines off the screen are clipped.
    double latC, lonC;
    const bool rec = s.recording;
    s.recording = false;
    ovMerc2Degree(s.homeNorth, s.homeEast, &latC, &lonC);
    s.recording = rec;
    const double spanM = std::hypot(s.regionWidth, h) * mpp * (s.perspective ? 4.0 : 0.75);
    const double spanLon = std::min(180.0, spanM / (kEarthRadius * 3.14159265358979323846 / 180.0));
    auto northing = [](double lat) {
        const double la =
            std::clamp(lat, -kMercLatLimit, kMercLatLimit) * 3.14159265358979323846 / 180;
        return kEarthRadius * std::log(std::tan(3.14159265358979323846 / 4 + la / 2));
    };
    auto plot = [&](double lat0, double lon0, double lat1, double lon1) {
        constexpr int kPieces = 24;
        bool pen = false;
        for (int i = 0; i <= kPieces; ++i) {
            const double lat = lat0 + (lat1 - lat0) * i / kPieces;
            const double lon = lon0 + (lon1 - lon0) * i / kPieces;
            const double e = kEarthRadius * lon * 3.14159265358979323846 / 180;
            const double n = northing(lat);
            // Unwrapped easting near the centre so that lines do not jump at 180.
            const ScreenPoint p = MercToScreenExact(e, n);
            if (!p.valid) {
                pen = false;
                continue;
            }
            const int x = static_cast<int>(std::lround(std::clamp(p.x, -1e6, 1e6)));
            const int y = static_cast<int>(std::lround(std::clamp(h - p.y, -1e6, 1e6)));
            if (pen)
                dc.LineTo(x, y);
            else
                dc.MoveTo(x, y);
            pen = true;
        }
    };
    const double lonLo = std::floor((lonC - spanLon) / step) * step;
    for (double lon = lonLo; lon <= lonC + spanLon + 1e-9; lon += step)
        plot(-kMercLatLimit, lon, kMercLatLimit, lon);
    // A parallel farther north or south than the span is off the flat view
    // whichever way it is turned; at a harbour's scale nearly all of them are.
    for (double lat = std::ceil(-kMercLatLimit / step) * step; lat <= kMercLatLimit; lat += step) {
        if (!s.perspective && std::abs(northing(lat) - s.homeNorth) > spanM) continue;
        plot(lat, lonC - spanLon, lat, lonC + spanLon);
    }
    dc.RestoreDC(-1);
}

// The chart objects at the chart region's place on the raster (the whole
// surface, or the region of the caller's raster when printing without one).
void DrawObjectsOn(kvo::raster::Raster& raster, int onlyCode) {
    ChartState& s = State();
    kvo::raster::DC plain(raster);
    if (&raster != s.surface.get()) plain.SetViewportOrg(s.regionLeft, s.regionTop);
    DrawChartObjects(plain, onlyCode);
}

}  // namespace
}  // namespace kvo::chartlib

using namespace kvo::chartlib;

int ovgiSetDC(kvo::raster::DC* dc) {
    Record("ovgiSetDC");
    State().dc = dc;
    State().printing = false;
    return dc ? 0 : 1;
}

int ovgiSetDCEx(kvo::raster::DC* dc, int printing, int left, int top, int right, int bottom) {
    Record("ovgiSetDCEx", printing, left, top, right, bottom);
    ChartState& s = State();
    s.dc = dc;
    s.printing = printing != 0;
    s.printLeft = left;
    s.printTop = top;
    s.printRight = right;
    s.printBottom = bottom;
    return dc ? 0 : 1;
}

int ovgiLeaveDC() {
    Record("ovgiLeaveDC");
    ChartState& s = State();
    s.dc = nullptr;
    s.surfacePrepared = false;
    s.printing = false;
    return 0;
}

int ovgiVirtualScreenCreate() {
    Record("ovgiVirtualScreenCreate");
    ChartState& s = State();
    if (s.regionWidth <= 0 || s.regionHeight <= 0) return 1;
    // A region beyond any screen (a damaged size) would ask for gigabytes:
    // refused, and the chart is then drawn straight onto the caller's dc.
    constexpr long long kMaxPixels = 64LL * 1024 * 1024;
    if (static_cast<long long>(s.regionWidth) * s.regionHeight > kMaxPixels) {
        std::fprintf(stderr, "chartlib: chart region %dx%d too large for an off-screen surface\n",
                     s.regionWidth, s.regionHeight);
        s.surfaceDc.reset();
        s.surface.reset();
        s.surfaceWanted = false;
        s.surfacePrepared = false;
        return 1;
    }
    s.surfaceDc.reset();
    s.surface.reset();
    s.surfaceWanted = true;
    s.surfaceWidth = s.regionWidth;
    s.surfaceHeight = s.regionHeight;
    s.surfaceFill = PaletteColours(s.palette, s.nightLevel).sea;
    s.surfacePrepared = false;
    return 0;
}

int ovgiVirtualScreenPrepare() {
    Record("ovgiVirtualScreenPrepare");
    ChartState& s = State();
    if (!MadeSurface(s)) return 1;
    s.surfacePrepared = true;
    // Each paint starts from a plain dc on the surface.
    s.surfaceDc = std::make_unique<kvo::raster::DC>(*s.surface);
    return 0;
}

kvo::raster::DC* ovgiGetDC() {
    Record("ovgiGetDC");
    return Target();
}

int ovgiVirtualScreenFlush() {
    Record("ovgiVirtualScreenFlush");
    ChartState& s = State();
    if (!s.dc || !MadeSurface(s)) return 1;
    // A plain copy of the surface into the caller's raster at the chart
    // region's place, whatever mapping the caller's dc has.
    kvo::raster::Raster& out = s.dc->Target();
    const kvo::raster::Rect dst =
        kvo::raster::Rect{s.regionLeft, s.regionTop, s.regionLeft + s.surface->Width(),
                          s.regionTop + s.surface->Height()}
            .Intersect(out.Bounds());
    for (int y = dst.top; y < dst.bottom; ++y) {
        const uint32_t* from = s.surface->Row(y - s.regionTop) + (dst.left - s.regionLeft);
        std::copy(from, from + dst.Width(), out.Row(y) + dst.left);
    }
    out.AddDamage(dst);
    s.surfacePrepared = false;
    return 0;
}

int ovgiSetUserPalette(short palette) {
    Record("ovgiSetUserPalette", palette);
    if (palette < OV_PALETTE_DAY || palette > OV_PALETTE_NIGHT) return 1;
    State().palette = palette;
    return 0;
}

int ovgiSetUserPaletteExt(int palette, int nightLevel) {
    Record("ovgiSetUserPaletteExt", palette, nightLevel);
    if (palette < OV_PALETTE_DAY || palette > OV_PALETTE_NIGHT) return 1;
    State().palette = palette;
    State().nightLevel = nightLevel;
    return 0;
}

int ovgiRestorePalette() {
    Record("ovgiRestorePalette");
    State().palette = -1;
    return 0;
}

int ovUpdateScreen() {
    Record("ovUpdateScreen");
    ChartState& s = State();
    kvo::raster::DC* dc = Target();
    if (!dc) return 1;
    const ChartColours colours = PaletteColours(s.palette, s.nightLevel);
    kvo::raster::Raster& raster = dc->Target();
    // A region that is the whole of the caller's raster is drawn in place,
    // as the surface is: a region-sized copy would only be copied back.
    const bool inPlace = &raster == s.surface.get() ||
                         (s.regionLeft == 0 && s.regionTop == 0 &&
                          s.regionWidth == raster.Width() && s.regionHeight == raster.Height());
    // Sea over the chart region (the whole surface, or the region on the
    // caller's raster when printing without one).
    if (inPlace) {
        raster.Fill(colours.sea);
    } else {
        kvo::raster::DC plain(raster);
        plain.FillSolidRect(
            {s.regionLeft, s.regionTop, s.regionLeft + s.regionWidth, s.regionTop + s.regionHeight},
            colours.sea);
    }
    if (s.world) {
        WorldChart::View v;
        v.width = s.regionWidth;
        v.height = s.regionHeight;
        v.homeEast = s.homeEast;
        v.homeNorth = s.homeNorth;
        v.metresPerPixel = MetresPerPixel();
        v.rotation = s.rotation;
        v.perspective = s.perspective != 0;
        v.datumEast = s.datumEast;
        v.datumNorth = s.datumNorth;
        if (inPlace) {
            s.world->DrawLand(raster, v, colours.land);
        } else {
            // Drawn on a region-sized raster, then copied into place.
            kvo::raster::Raster part(s.regionWidth, s.regionHeight, colours.sea);
            s.world->DrawLand(part, v, colours.land);
            const kvo::raster::Rect dst =
                kvo::raster::Rect{s.regionLeft, s.regionTop, s.regionLeft + s.regionWidth,
                                  s.regionTop + s.regionHeight}
                    .Intersect(raster.Bounds());
            for (int y = dst.top; y < dst.bottom; ++y)
                std::copy(part.Row(y - s.regionTop) + (dst.left - s.regionLeft),
                          part.Row(y - s.regionTop) + (dst.right - s.regionLeft),
                          raster.Row(y) + dst.left);
            raster.AddDamage(dst);
        }
    }
    if (Switch("ovSetGrid") > 0) {
        if (&raster == s.surface.get()) {
            DrawGraticule(*dc, colours.grid);
        } else {
            kvo::raster::DC plain(raster);
            plain.SetViewportOrg(s.regionLeft, s.regionTop);
            plain.SetMapMode(kvo::raster::MM_TEXT);
            DrawGraticule(plain, colours.grid);
        }
    }
    DrawObjectsOn(raster, 0);
    return 0;
}

int ovSetOneObjectToDraw(int objectCode) {
    Record("ovSetOneObjectToDraw", objectCode);
    State().oneObjectCode = objectCode;
    return 0;
}

int ovUpdateScreenWithOneObject(int flags) {
    Record("ovUpdateScreenWithOneObject", flags);
    kvo::raster::DC* dc = Target();
    // Code 0 would draw every object again: only a chosen class is redrawn.
    if (!dc || State().oneObjectCode == 0) return 0;
    DrawObjectsOn(dc->Target(), State().oneObjectCode);
    return 0;
}

int ovLightAnimationTick(int step) {
    Record("ovLightAnimationTick", step);
    return 0;  // the world chart has no lights to animate
}

int ovInitLightAnimation(void* buffer, int size, int period) {
    Record("ovInitLightAnimation", size, period);
    (void)buffer;  // not kept: nothing is animated (no lights in the world chart)
    return 0;
}

int ovGetBlinkingImageSize(int kind) {
    Record("ovGetBlinkingImageSize", kind);
    return 0;
}

int ovDrawResAreasIcon(void* table, int entries) {
    Record("ovDrawResAreasIcon", entries);
    (void)table;  // the world chart has no restricted areas
    return 0;
}
