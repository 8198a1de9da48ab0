// Mouse moves over the demo harbour in the chart view's info mode: each
// move refreshes the status-bar read-out, builds the hover text of the chart
// objects (and tide station) under the pointer and shows or hides the
// quick-info pop-up, as the UI thread does for every WM_MOUSEMOVE.
//
//   mouse_hover_bench [moves]
//
// The pointer wanders over a 1024 x 768 view centred on the harbour at its
// harbour level: mostly small steps (the pop-up shows), every eighth a jump
// (the hover anchor moves). Prints the mean, median, 99th percentile and
// worst time of one move, and the same moves in plain chart mode (read-out
// only) for comparison. The target is every move under 2 ms in info mode,
// judged on the worst move and the 99th percentile (a mean hides the one
// move the hand feels), so hover never lags behind the hand.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/view/model/chart_view_model.h"
#include "platform/profile/profile_store.h"
#include "platform/raster/raster.h"
#include "testing/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// The view's window: a picture in memory; the pop-up is only remembered.
class BenchWindow : public ViewWindow {
  public:
    BenchWindow() : m_Picture(1024, 768), m_DC(m_Picture) {}
    kvo::raster::Rect ClientRect() const override { return {0, 0, 1024, 768}; }
    kvo::raster::DC* PictureDC() override { return &m_DC; }
    void ShowQuickInfo(const std::string&, kvo::raster::Point) override { ++shown; }
    void HideQuickInfo() override {}
    int shown = 0;

  private:
    kvo::raster::Raster m_Picture;
    kvo::raster::DC m_DC;
};

// A pointer path that stays on the view.
std::vector<kvo::raster::Point> PointerPath(int moves) {
    std::vector<kvo::raster::Point> path;
    path.reserve(moves);
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    int x = 512, y = 384;
    for (int i = 0; i < moves; ++i) {
        if (i % 8 == 7) {
            x = 20 + static_cast<int>(next() % 984);
            y = 20 + static_cast<int>(next() % 728);
        } else {
            x = std::clamp(x + static_cast<int>(next() % 5) - 2, 1, 1023);
            y = std::clamp(y + static_cast<int>(next() % 5) - 2, 1, 767);
        }
        path.push_back({x, y});
    }
    return path;
}

struct Times {
    double mean, median, p99, worst;
};

Times Replay(ChartViewModel& view, const std::vector<kvo::raster::Point>& path) {
    std::vector<double> ms;
    ms.reserve(path.size());
    for (const kvo::raster::Point& p : path) {
        const auto start = Clock::now();
        view.OnMouseMove(p);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    double sum = 0;
    for (double t : ms) sum += t;
    std::sort(ms.begin(), ms.end());
    return {sum / ms.size(), ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
    const int moves = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;
    kvo::testing::TempDir dir;
    kvo::profile::UseAppProfileFile(dir.path() / "kvo.ini");
    BenchWindow window;
    ChartViewModel view;
    view.SetWindow(&window);
    if (!view.StartChartDisplay(nullptr, std::string(KVO_SOURCE_DIR) + "/demo/")) {
        std::fprintf(stderr, "the chart library did not start on the demo charts\n");
        return 1;
    }
    // The harbour's tide station in the middle, at the harbour level.
    int north = 0, east = 0;
    ovDegree2Merc(32.7808, -79.9236, &north, &east);
    ovHome(north, east);
    ovSetLevel(10);
    ovSetChartRegion(0, 0, 1024, 768);
    view.m_ShowTidesCurrents = 1;
    ovSetTidesCurrents(1);
    const std::vector<kvo::raster::Point> path = PointerPath(moves);

    const Times plain = Replay(view, path);
    view.SetMode(kModeInfo);
    const Times info = Replay(view, path);
    std::printf("mouse_hover_bench: %d moves over the demo harbour, 1024 x 768\n", moves);
    std::printf(
        "  info mode:   mean %.3f ms, median %.3f, 99%% %.3f, worst %.3f (pop-up shown %d times)\n",
        info.mean, info.median, info.p99, info.worst, window.shown);
    std::printf("  plain chart: mean %.3f ms, median %.3f, 99%% %.3f, worst %.3f\n", plain.mean,
                plain.median, plain.p99, plain.worst);
    std::printf("  target: every move under 2 ms in info mode: 99%% %s, worst %s\n",
                info.p99 < 2.0 ? "met" : "NOT met", info.worst < 2.0 ? "met" : "NOT met");
    return 0;
}
