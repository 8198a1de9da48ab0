#pragma once
// Test helper: a white raster the size of a chart view with the chart
// stand-in centred on the demo harbour (Charleston) at a chart level, so
// positions become the pixels DegreeToScreen gives.

#include <memory>

#include "chartlib/ovlib.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/res/waypoint_icons.h"
#include "platform/raster/dc.h"

namespace kvo::routes::testing {

struct ChartCanvas {
    explicit ChartCanvas(int width = 800, int height = 600, short level = 8, double lat = 32.72,
                         double lon = -79.90)
        : raster(width, height, kvo::raster::Rgb(255, 255, 255)), dc(raster) {
        SetActiveChartViewBottom([height] { return height; });
        ovSetChartRegion(0, 0, width, height);
        ovSetPerspectiveView(0);
        ovSetRotAngle(0);
        ovSetExpFactor(1.0);
        ovSetLevel(level);
        int north = 0, east = 0;
        ovDegree2Merc(lat, lon, &north, &east);
        ovHome(north, east);
        AddWaypointIcons();
    }
    ~ChartCanvas() { SetActiveChartViewBottom(nullptr); }
    ViewPoint Pixel(double lat, double lon) const {
        ViewPoint p;
        DegreeToScreen(lat, lon, &p.x, &p.y, 0);
        return p;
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
};

}  // namespace kvo::routes::testing
