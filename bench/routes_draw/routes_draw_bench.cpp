// How long the route and waypoint overlays take on a full-HD chart view:
// 10 routes of 100 marks (arrows, cross-track guidelines, mark names, leg
// labels) and 500 labelled waypoints (a symbol or picture each) drawn on a
// 1920 x 1080 raster over Charleston harbour, as one redraw does after the
// chart. The chart itself is not drawn: this is the time on top of it.
//
// Two cases, each the mean of 20 redraws after two that fill the caches:
// - the labels new routes and waypoints get (route legs with distance and
//   bearing, waypoints with their names): target under 16 ms;
// - every label on (legs with times and speeds, waypoints with position,
//   range and bearing and time to go): the worst a sailor can ask for.

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "chartlib/ovlib.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/res/waypoint_icons.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/waypoint_list.h"
#include "platform/raster/dc.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void Run(const char* what, int routeLabels, int waypointLabels) {
    constexpr int kWidth = 1920, kHeight = 1080, kRounds = 20;
    CRouteList routes;
    for (int r = 0; r < 10; ++r) {
        CRoute* route = routes.AddNewRoute(0, 0, "Bench " + std::to_string(r));
        route->m_LabelMode = routeLabels;
        for (int m = 0; m < 100; ++m)
            route->AddTurnMark(32.60 + 0.025 * r, -80.20 + 0.006 * m + 0.003 * (m % 2),
                               "TP-" + std::to_string(m));
        route->ClearSelection();
    }
    CWaypointList waypoints;
    for (int i = 0; i < 500; ++i) {
        CWaypoint* wp = waypoints.AddWaypoint(32.60 + 0.0111 * (i / 25), -80.20 + 0.0297 * (i % 25),
                                              "WP " + std::to_string(i));
        wp->label = waypointLabels;
        wp->shape = i % 40;
        wp->scale = 0;
    }
    kvo::raster::Raster raster(kWidth, kHeight);
    kvo::raster::DC dc(raster);
    double routesSum = 0, waypointsSum = 0, best = 1e9;
    for (int round = 0; round < kRounds + 2; ++round) {
        raster.Fill(kvo::raster::Rgb(240, 240, 220));
        const auto start = Clock::now();
        routes.DrawRoutes(dc);
        const auto middle = Clock::now();
        waypoints.DrawWaypoints(dc, 0, 0);
        const auto end = Clock::now();
        if (round < 2) continue;
        routesSum += Ms(start, middle);
        waypointsSum += Ms(middle, end);
        best = std::min(best, Ms(start, end));
    }
    std::printf(
        "routes_draw (%s): 10 routes x 100 marks + 500 waypoints on %dx%d: mean %.2f ms "
        "a redraw (routes %.2f, waypoints %.2f), best %.2f ms\n",
        what, kWidth, kHeight, (routesSum + waypointsSum) / kRounds, routesSum / kRounds,
        waypointsSum / kRounds, best);
}

}  // namespace

int main() {
    SetActiveChartViewBottom([] { return 1080; });
    ovSetChartRegion(0, 0, 1920, 1080);
    ovSetLevel(8);
    int north = 0, east = 0;
    ovDegree2Merc(32.72, -79.90, &north, &east);
    ovHome(north, east);
    AddWaypointIcons();
    Run("new-route labels, target < 16 ms", 1, 1 | 2);
    Run("every label", 3, 1 | 2 | 4 | 8 | 16);
    SetActiveChartViewBottom(nullptr);
    return 0;
}
