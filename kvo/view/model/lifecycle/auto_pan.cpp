#include "kvo/view/model/lifecycle/auto_pan.h"

#include <cmath>

#include "kvo/core/util/utils.h"

namespace {

// Left and top edges inside, right and bottom outside.
bool Holds(const kvo::raster::Rect& r, kvo::raster::Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

AutoPanDecision DecideAutoPan(const AutoPanInput& in) {
    const kvo::raster::Rect& c = in.client;
    const int cx = (c.left + c.right) / 2 - c.left;
    const int cy = (c.top + c.bottom) / 2 - c.top;
    if (!Holds(c, in.ship)) return {AutoPanMove::kCentreOnShip, {}};

    const int dx = static_cast<int>(cx * (100 - in.ready) * 0.01);
    const int dy = static_cast<int>(cy * (100 - in.ready) * 0.01);
    const kvo::raster::Rect inner{c.left + dx, c.top + dy, c.right - dx, c.bottom - dy};
    if (Holds(inner, in.ship)) return {};

    // The centre already lies ahead of the ship on its course: no move. The
    // Mercator positions are not turned with the chart, so the true course
    // decides.
    const int a = static_cast<int>(in.cog);
    const int x = in.ship_east, y = in.ship_north, hx = in.centre_east, hy = in.centre_north;
    bool keep = false;
    if (a < 90)
        keep = y < hy && x < hx;
    else if (a < 180)
        keep = y < hy && x > hx;
    else if (a < 270)
        keep = y > hy && x > hx;
    else
        keep = y > hy && x < hx;
    if (keep) return {};

    // On a chart turned by the rotation the course shows that much further
    // clockwise (north is drawn at the rotation).
    const double shown = std::fmod(in.cog + in.rotation, 360.0);
    const double angle = CUtils::CompassToScreenAngle(shown) * M_PI / 180.0;
    const bool across = (shown > 45 && shown < 135) || (shown > 225 && shown < 315);
    const double length = in.back * 0.01 * (across ? cx : cy);
    return {AutoPanMove::kLeadShip,
            {in.ship.x + static_cast<int>(std::cos(angle) * length),
             in.ship.y - static_cast<int>(std::sin(angle) * length)}};
}
