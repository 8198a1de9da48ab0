// How long the route and waypoint overlays take on a full-HD chart view:
// 10 routes of 100 marks (labels, arrows, guidelines, names) and 500
// labelled waypoints (name, position, range and bearing, time to go) drawn
// on a 1920 x 1080 raster over Charleston harbour, as one redraw does after
// the chart. The chart itself is not drawn: this is the time on top of it.
// Target: under 16 ms a redraw.

#include <chrono>
#include <cstdio>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/res/waypoint_icons.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/waypoint_list.h"
#include "platform/raster/dc.h"

int main() {
    constexpr int kWidth = 1920, kHeight = 1080;
    SetActiveChartViewBottom([] { return kHeight; });
    ovSetChartRegion(0, 0, kWidth, kHeight);
    ovSetLevel(8);
    int north = 0, east = 0;
    ovDegree2Merc(32.72, -79.90, &north, &east);
    ovHome(north, east);
    AddWaypointIcons();

    CRouteList routes;
    for (int r = 0; r < 10; ++r) {
        CRoute* route = routes.AddNewRoute(0, 0, "Bench " + std::to_string(r));
        route->m_LabelMode = 3;
        for (int m = 0; m < 100; ++m)
            route->AddTurnMark(32.60 + 0.025 * r, -80.20 + 0.006 * m + 0.003 * (m % 2),
                               "TP-" + std::to_string(m));
        route->ClearSelection();
    }
    CWaypointList waypoints;
    for (int i = 0; i < 500; ++i) {
        CWaypoint* wp = waypoints.AddWaypoint(32.60 + 0.0111 * (i / 25), -80.20 + 0.0297 * (i % 25),
                                              "WP " + std::to_string(i));
        wp->label = 1 | 2 | 4 | 8 | 16;
        wp->shape = i % 40;
        wp->scale = 0;
    }

    kvo::raster::Raster raster(kWidth, kHeight);
    kvo::raster::DC dc(raster);
    constexpr int kRounds = 20;
    std::vector<double> ms;
    for (int round = 0; round < kRounds + 2; ++round) {
        raster.Fill(kvo::raster::Rgb(240, 240, 220));
        const auto start = std::chrono::steady_clock::now();
        routes.DrawRoutes(dc);
        waypoints.DrawWaypoints(dc, 0, 0);
        const auto end = std::chrono::steady_clock::now();
        if (round >= 2)
            ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    double sum = 0, best = 1e9;
    for (double m : ms) sum += m, best = m < best ? m : best;
    std::printf(
        "routes_draw: 10 routes x 100 marks + 500 labelled waypoints on %dx%d: "
        "mean %.2f ms, best %.2f ms a redraw (target < 16 ms)\n",
        kWidth, kHeight, sum / double(ms.size()), best);
    SetActiveChartViewBottom(nullptr);
    return 0;
}
