/*
 * Finds the middle of a rectangle and a display scale for its width, steps the chart to that scale
 * and then homes it on the middle. The middle is measured in pixels of the level shown on entry,
 * so it must be converted to Mercator before SetDisplayScale changes the level.
 */
#include "kvo/view/scale/zoom_to_area.h"

#include <algorithm>
#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/view/scale/chart_scale_ctl.h"

int ZoomToArea(double lon1, double lon2, double lat1, double lat2, int screenWidth,
               int clientHeight) {
    double mid = -1.0;
    const double span = CUtils::LongitudeDifference(lon1, lon2, &mid) * 60.0;
    const double r = ovGetScreenResolutionFac();
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    DegreeToScreen(lat1, lon1, &x1, &y1, 0);
    DegreeToScreen(lat2, lon2, &x2, &y2, 0);
    const int cx = (std::min(x1, x2) + std::max(x1, x2)) / 2;
    const int cy = (std::min(y1, y2) + std::max(y1, y2)) / 2;
    int east = 0, north = 0;
    // The library takes shorts with y counted from the bottom, hence the clamp and the flip.
    ovScreen2Merc(short(std::clamp(cx, -32768, 32767)),
                  short(std::clamp(clientHeight - cy, -32768, 32767)), &east, &north);
    // The span is in minutes: 0.1 degrees across 1920 pixels with r = 1 gives 4 x 11520 = 46080.
    const double scale = 4.0 * std::trunc(double(screenWidth) * r * span);
    SetDisplayScale(uint32_t(std::clamp(scale, 0.0, 4.0e9)));
    ZoomStep(-1, false);
    ovHome(north, east);
    return 1;
}
