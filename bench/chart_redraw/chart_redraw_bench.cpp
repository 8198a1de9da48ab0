// Speed of the two drawings that must fit in a frame:
// 1. a full redraw of a 1920 x 1080 chart view with the 1:10m world land at
//    the widest level (target: under 16 ms), panned between redraws;
// 2. drawing and then erasing 2000 small NOT-XOR target symbols with their
//    label boxes (copied with SRCINVERT) on that view (target: under 5 ms),
//    once with each label box composed anew for every copy, as the label
//    helper does, and once with each target keeping its composed box between
//    its draw and its erase.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "platform/raster/dc.h"

using Clock = std::chrono::steady_clock;
using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::Point;
using kvo::raster::Raster;
using kvo::raster::Rgb;

namespace {

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Median and best of the timed runs: the machine is shared, so the best run
// shows the code and the median what a busy machine gives.
struct Times {
    std::vector<double> ms;
    double Median() {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double Best() { return *std::min_element(ms.begin(), ms.end()); }
};

template <typename F>
Times TimeRuns(int runs, F f) {
    Times t;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        f(i);
        t.ms.push_back(Ms(Clock::now() - start));
    }
    return t;
}

void Redraw(DC& window) {
    ovgiSetDC(&window);
    ovgiVirtualScreenPrepare();
    ovgiSetUserPalette(OV_PALETTE_DAY);
    ovUpdateScreen();
    ovgiRestorePalette();
    ovgiVirtualScreenFlush();
    ovgiLeaveDC();
}

struct Target {
    int x, y;
    double heading;
    std::string label;
};

void DrawSymbol(DC& dc, const Target& t) {
    const double a = t.heading * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    auto at = [&](double u, double v) {
        return Point{t.x + static_cast<int>(std::lround(u * c + v * s)),
                     t.y + static_cast<int>(std::lround(u * s - v * c))};
    };
    const Point hull[5] = {at(9, -6), at(15, 0), at(9, 6), at(-15, 6), at(-15, -6)};
    dc.Polygon(hull, 5);
    dc.Ellipse(t.x - 3, t.y - 3, t.x + 3, t.y + 3);
}

// One target: the hull outline, a dot and a label box, as the target layer
// draws them; the same call again removes them. The label is composed in the
// label raster (y turned like the view's) and copied with SRCINVERT.
void DrawTarget(DC& dc, DC& labelDc, const Target& t) {
    DrawSymbol(dc, t);
    const kvo::raster::Size size = labelDc.GetTextExtent(t.label);
    labelDc.FillSolidRect({0, 0, size.cx + 4, -size.cy}, Rgb(255, 255, 255));
    labelDc.TextOut(2, 0, t.label);
    dc.BitBlt(t.x + 6, t.y - 2, size.cx + 4, -size.cy, labelDc, 0, 0, kvo::raster::SRCINVERT);
}

}  // namespace

int main() {
    constexpr int kW = 1920, kH = 1080;
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, KVO_DEMO_CHARTS);
    const int r = ovInit();
    if (r != OV_INIT_OK) {
        std::fprintf(stderr, "world chart not found in %s (ovInit %d)\n", KVO_DEMO_CHARTS, r);
        return 1;
    }
    ovgInit();
    ovSetLevel(0);
    Raster windowRaster(kW, kH);
    DC window(windowRaster);
    ovSetChartRegion(0, 0, kW, kH);
    ovgiVirtualScreenCreate();

    // 1. Full redraws at the widest level, panning a little each time.
    Redraw(window);  // first one simplifies the coast to this scale
    Times redraw = TimeRuns(60, [&](int i) {
        int n, e;
        ovDegree2Merc(20.0 + (i % 10), -30.0 + 6.0 * i, &n, &e);
        ovHome(n, e);
        Redraw(window);
    });
    std::printf(
        "chart redraw 1920x1080, level 0, 1:10m land: median %.2f ms, best %.2f ms per redraw "
        "(target < 16)\n",
        redraw.Median(), redraw.Best());

    // The same on detailed levels near a long coast (the Channel): the big
    // land rings are cut by the view there.
    for (const short level : {short(6), short(9), OV_LEVEL_DUZ}) {
        ovSetLevel(level);
        Times t = TimeRuns(30, [&](int i) {
            int n, e;
            ovDegree2Merc(50.6 + 0.001 * i, -1.2 + 0.002 * i, &n, &e);
            ovHome(n, e);
            Redraw(window);
        });
        std::printf("chart redraw 1920x1080, level %d: median %.2f ms, best %.2f ms\n", level,
                    t.Median(), t.Best());
    }
    ovSetLevel(0);

    // Overlays go on the window raster in the view's y-up mapping.
    int n, e;
    ovDegree2Merc(45.0, -10.0, &n, &e);
    ovHome(n, e);
    Redraw(window);
    const Raster chart = windowRaster;
    window.SetYUpMapping(kH);
    window.SetROP2(kvo::raster::R2_NOTXORPEN);
    window.SelectPen({kvo::raster::PS_SOLID, 1, Rgb(0, 0, 0)});
    window.SelectBrush(Brush::SolidColour(Rgb(50, 50, 50)));
    Raster labelRaster(168, 37, Rgb(255, 255, 255));
    DC labelDc(labelRaster);
    labelDc.SetMapMode(kvo::raster::MM_ISOTROPIC);
    labelDc.SetWindowExt(1, -1);
    labelDc.SetViewportExt(1, 1);
    labelDc.SelectFont({"Tahoma", 10, 500});
    labelDc.SetBkMode(kvo::raster::TRANSPARENT);

    constexpr int kTargets = 2000;
    std::vector<Target> targets;
    uint32_t seed = 12345;
    auto next = [&seed](int mod) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(mod));
    };
    for (int i = 0; i < kTargets; ++i)
        targets.push_back({20 + next(kW - 200), 40 + next(kH - 80),
                           static_cast<double>(next(36) * 10),
                           std::to_string(211000000 + next(1000000))});
    // Once before timing: the masks of hulls and labels are made here.
    for (const Target& t : targets) DrawTarget(window, labelDc, t);
    for (const Target& t : targets) DrawTarget(window, labelDc, t);

    constexpr int kRounds = 30;
    Times composed = TimeRuns(kRounds, [&](int) {
        for (const Target& t : targets) DrawTarget(window, labelDc, t);
        for (const Target& t : targets) DrawTarget(window, labelDc, t);
    });
    std::printf(
        "2000 NOT-XOR targets, label boxes composed per copy, drawn and erased: median %.2f ms, "
        "best %.2f ms (target < 5); chart %s\n",
        composed.Median(), composed.Best(),
        windowRaster.SamePixels(chart) ? "restored exactly" : "NOT RESTORED");

    // Each target keeps its composed label box from its draw to its erase.
    std::vector<Raster> boxes;
    boxes.reserve(targets.size());
    for (const Target& t : targets) {
        const kvo::raster::Size size = labelDc.GetTextExtent(t.label);
        labelDc.FillSolidRect({0, 0, size.cx + 4, -size.cy}, Rgb(255, 255, 255));
        labelDc.TextOut(2, 0, t.label);
        boxes.emplace_back(size.cx + 4, size.cy);
        DC copy(boxes.back());
        copy.BitBlt(0, 0, size.cx + 4, size.cy, labelDc, 0, 0, kvo::raster::SRCCOPY);
    }
    // The kept boxes turn y like the view, so that the copies stand upright.
    std::vector<std::unique_ptr<DC>> boxDcs;
    for (Raster& box : boxes) {
        boxDcs.push_back(std::make_unique<DC>(box));
        boxDcs.back()->SetMapMode(kvo::raster::MM_ISOTROPIC);
        boxDcs.back()->SetWindowExt(1, -1);
        boxDcs.back()->SetViewportExt(1, 1);
    }
    auto drawKept = [&](size_t i) {
        const Target& t = targets[i];
        DrawSymbol(window, t);
        window.BitBlt(t.x + 6, t.y - 2, boxes[i].Width(), -boxes[i].Height(), *boxDcs[i], 0, 0,
                      kvo::raster::SRCINVERT);
    };
    Times kept = TimeRuns(kRounds, [&](int) {
        for (size_t i = 0; i < targets.size(); ++i) drawKept(i);
        for (size_t i = 0; i < targets.size(); ++i) drawKept(i);
    });
    std::printf(
        "2000 NOT-XOR targets, label boxes kept per target, drawn and erased: median %.2f ms, "
        "best %.2f ms (target < 5); chart %s\n",
        kept.Median(), kept.Best(),
        windowRaster.SamePixels(chart) ? "restored exactly" : "NOT RESTORED");
    ovClose();
    ovgClose();
    return 0;
}
