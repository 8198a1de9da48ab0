// Speed of the chart library's point search (ovFindNear, what a right-click
// or a hover asks) over 100 000 point objects spread across 100 x 100 km:
// 1. at a harbour level, where a search radius covers a few hundred metres
//    (target: under 1 ms per search);
// 2. the same random points with the chart zoomed out to the whole world,
//    where the search box spans more index cells than it can look up one by
//    one and the cells that hold objects are walked instead;
// 3. the worst case: every one of the objects under the cursor at once.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "chartlib/chart_objects.h"
#include "chartlib/ovlib.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kObjects = 100000;
constexpr int kSearches = 2000;

struct Times {
    std::vector<double> us;
    double Median() {
        std::sort(us.begin(), us.end());
        return us[us.size() / 2];
    }
    double Best() { return *std::min_element(us.begin(), us.end()); }
};

Times TimeSearches(short level, std::mt19937& rng, long* found) {
    ovSetLevel(level);
    std::uniform_int_distribution<int> x(0, 1919), y(0, 1079);
    ovNearObject out[50];
    Times t;
    for (int i = 0; i < kSearches; ++i) {
        const int px = x(rng), py = y(rng);
        const Clock::time_point start = Clock::now();
        *found += ovFindNear(0x1ffff, px, py, out);
        t.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return t;
}

}  // namespace

int main() {
    kvo::chartlib::ResetForTests();
    std::mt19937 rng(20);
    std::uniform_real_distribution<double> lat(32.3, 33.2), lon(-80.4, -79.3);
    const int codes[] = {17, 19, 75, 74, 147, 411, 186};
    for (int i = 0; i < kObjects; ++i) {
        kvo::chartlib::ChartObject o;
        o.code = codes[i % 7];
        o.chart = 1;
        o.lat = lat(rng);
        o.lon = lon(rng);
        kvo::chartlib::DegreesToMerc(o.lat, o.lon, &o.north, &o.east);
        kvo::chartlib::AddObject(o);
    }
    int n, e;
    ovDegree2Merc(32.75, -79.85, &n, &e);
    ovHome(n, e);
    ovSetChartRegion(0, 0, 1920, 1080);

    long found = 0;
    Times harbour = TimeSearches(11, rng, &found);
    std::printf(
        "point search, %d objects, level 11 (1:50 000), %d searches: median %.1f us, best %.1f us "
        "(%.1f objects found per search)\n",
        kObjects, kSearches, harbour.Median(), harbour.Best(), double(found) / kSearches);
    found = 0;
    Times wide = TimeSearches(0, rng, &found);
    std::printf(
        "same, level 0 (1:80 000 000, the whole area under a few pixels): median %.1f us, "
        "best %.1f us\n",
        wide.Median(), wide.Best());
    // Every object under the cursor: the chart so far out that all of them
    // lie within the search radius of the centre.
    ovSetLevel(0);
    Times crowd;
    ovNearObject out[50];
    for (int i = 0; i < 50; ++i) {
        const Clock::time_point start = Clock::now();
        ovFindNear(0x1ffff, 960, 540, out);
        crowd.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::printf("all %d objects under the cursor (level 0), the nearest 50 given: median %.1f us\n",
                kObjects, crowd.Median());
    std::printf("target: under 1000 us per search at harbour levels: %s\n",
                harbour.Median() < 1000 ? "met" : "MISSED");
    return 0;
}
