// The own-ship symbol: the dot, the hull outline or the disc, the range
// rings; and what the symbol and its vectors share.

#include "kvo/view/model/layers/own_ship_draw.h"

#include <cmath>
#include <cstdlib>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/drawing_helpers.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/target_display.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/model/panels/view_navigation.h"

using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::Pen;
using kvo::raster::Point;
using kvo::raster::Rgb;

namespace ownship {

// Each call needs a RestoreDC with the returned number. The state is saved before the mapping is
// set, so that one restore takes back the y-up mapping together with the pens and brushes selected
// later.
int BeginDrawing(DC& dc, const OwnShipScene& scene) {
    const int saved = dc.SaveDC();
    dc.SetYUpMapping(scene.client.Height());
    return saved;
}

// DPtoLP turns the library's device pixels into the DC's current mapping, so the result is y-up
// only once BeginDrawing has run on the same DC.
Point PositionPoint(const DC& dc, double lat, double lon) {
    Point p;
    DegreeToScreen(lat, lon, &p.x, &p.y, 0);
    dc.DPtoLP(&p);
    return p;
}

// The preview does not read the snapshot's position: a 240 by 200 client puts the ship at device
// point (120, 100) whatever lat and lng hold. Both branches end in DPtoLP, so callers get logical
// coordinates either way.
Point ShipPoint(const DC& dc, const DrawnShipRecord& ship, const OwnShipScene& scene) {
    if (!scene.preview) return PositionPoint(dc, ship.lat, ship.lng);
    Point p{scene.client.left + scene.client.Width() / 2,
            scene.client.top + scene.client.Height() / 2};
    dc.DPtoLP(&p);
    return p;
}

// North is 90 as a screen angle, so on a chart rotated by 30 degrees it comes out as 60. The
// difference may leave the range 0 to 360, which the cosine and sine in Along accept.
double ScreenAngle(double compass, const OwnShipScene& scene) {
    return CUtils::CompassToScreenAngle(compass) - scene.rotation;
}

// The casts cut toward zero: a length of 10 at 45 degrees gives 7.07 on each axis and moves the
// point by (7, 7).
Point Along(Point p, double angle, double length) {
    const double a = angle * M_PI / 180.0;
    return {p.x + static_cast<int>(std::cos(a) * length),
            p.y + static_cast<int>(std::sin(a) * length)};
}

// One minute of latitude is one nautical mile, hence the 60: 3 miles become 0.05 degrees. The
// absolute value makes the result independent of which way y grows.
int NauticalMilesToPixels(const DC& dc, const DrawnShipRecord& ship, double nm) {
    const Point p = PositionPoint(dc, ship.lat, ship.lng);
    const Point q = PositionPoint(dc, ship.lat + nm / 60.0, ship.lng);
    return std::abs(q.y - p.y);
}

}  // namespace ownship

using namespace ownship;

OwnShipScene OwnShipSceneOf(ChartViewModel& view, const kvo::raster::Rect& client) {
    OwnShipScene s;
    s.client = client;
    s.perspective = view.m_Perspective != 0;
    s.declutter = view.m_Declutter;
    s.base_station = g_NavTools.BaseStationMode != 0;
    s.display_scale = ovGetZoomedDisplayScale();
    // The library's angle read as a signed 16-bit number of degrees.
    s.rotation = static_cast<int16_t>(ovGetRotAngle());
    s.radar_cursor = g_TargetDisplay.RADARCursor != 0;
    s.radar_range_rings = g_TargetDisplay.RADARrangerings != 0;
    s.radar_range = g_NMEA.m_Radar.m_RadarRangeScale;
    s.simulating = g_NMEA.m_bSimulate != 0;
    s.simulated_heading = g_NMEA.m_SimCourse;
    // This lambda and the next hold the view by reference, so the scene must not be used after its
    // view is gone.
    s.destination = [&view](Point* p) { return GetDestinationScreenPoint(view, p); };
    s.anti_grounding_report = [&view](const std::string& heading, const std::string& body) {
        ShowAntiGroundingReport(view, heading, body);
    };
    return s;
}

// The erase flag stays unnamed because the symbol is drawn the same in both passes; under NOT-XOR
// the second identical drawing is what removes the first.
void DrawOwnShip(DC& dc, const DrawnShipRecord& ship, const OwnShipScene& scene, bool /*erase*/) {
    const CNavTools& nav = g_NavTools;
    const int saved = BeginDrawing(dc, scene);
    const bool large = nav.IsVectorMode3();
    const bool hollow = nav.Hollow != 0;
    const Point p = ShipPoint(dc, ship, scene);
    // The client rectangle is in device pixels while p is logical and y-up, so the bounds test
    // needs the point converted back.
    Point device = p;
    dc.LPtoDP(&device);

    dc.SelectBrush(Brush::SolidColour(Rgb(128, 40, 40)));
    // Black when hollow, else the tack: red on port (wind from the left), green on starboard.
    const uint32_t tack = ship.app_wind_angle < 0 ? Rgb(255, 0, 0) : Rgb(40, 128, 40);
    const Pen outline{kvo::raster::PS_SOLID, large ? 6 : (hollow ? 3 : 2),
                      hollow ? Rgb(0, 0, 0) : tack};
    dc.SelectPen(outline);

    const bool inside = device.x >= scene.client.left && device.x < scene.client.right &&
                        device.y >= scene.client.top && device.y < scene.client.bottom;
    // Target and the view's bounds govern only the dot and the hull or disc. The rings further
    // down are drawn even when the ship lies outside the view.
    if ((nav.Target && inside) || scene.preview) {
        const int dot = large ? 10 : 6;
        dc.SelectBrush(hollow ? Brush::None() : Brush::SolidColour(Rgb(50, 50, 50)));
        dc.Ellipse(p.x - dot, p.y - dot, p.x + dot, p.y + dot);

        if (nav.ShipShape && !scene.perspective) {
            // 511 is the AIS value for a heading that is not available, and exactly 0 is taken as
            // missing too; the hull then points along the course.
            const bool use_course =
                ship.heading == 0.0f || ship.heading == 511.0f || nav.ShipShape_uses_COG;
            const auto angle =
                static_cast<float>(ScreenAngle(use_course ? ship.direction : ship.heading, scene));
            Point hull[7];
            int n = 0;
            // To true size at close scales. The outline builder measures the
            // scale at the point it is given; near the view's middle, where
            // the ship is at such scales, that is the ship's own.
            if (scene.display_scale < nav.ShipShapeScale)
                n = BuildShipOutlineToScale(hull, p.x, p.y, angle, nav.ShipStaticData.A,
                                            nav.ShipStaticData.B, nav.ShipStaticData.C,
                                            nav.ShipStaticData.D);
            // Reached with n at 0 either because the chart is not at a close enough scale or
            // because the true-scale builder returned no points; the symbolic outline then stands
            // in.
            if (n == 0) n = BuildShipOutline(hull, p.x, p.y, angle, large);
            if (n > 0) dc.Polygon(hull, n);
        } else {
            const int disc = large ? 30 : 14;
            dc.SelectBrush(hollow ? Brush::None() : Brush::SolidColour(Rgb(255, 255, 0)));
            dc.Ellipse(p.x - disc, p.y - disc, p.x + disc, p.y + disc);
        }
    }

    // Values of 3 and more read as no rings.
    const int rings = nav.RRings >= 3 ? 0 : nav.RRings;
    if (!scene.declutter && rings != 0) {
        int r = 0;
        if (scene.preview) {
            // A quarter of the width makes the outer ring, at twice the radius, just span the
            // picture: 240 pixels give radii of 60 and 120.
            r = scene.client.Width() / 4;
        } else {
            const double v = nav.RRingsValue;
            // With RRings at 1 the value is a distance; at 2 it is minutes of travel at the
            // present speed, so 12 minutes at 5 knots give 12 / 60 * 5 = 1 nautical mile.
            const double nm = rings == 1 ? v : v / 60.0 * ship.sog;
            r = NauticalMilesToPixels(dc, ship, nm);
        }
        dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, Rgb(100, 100, 100)});
        dc.SelectBrush(Brush::None());
        dc.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
        dc.Ellipse(p.x - 2 * r, p.y - 2 * r, p.x + 2 * r, p.y + 2 * r);
    }
    dc.RestoreDC(saved);
}

// The settings are read at the time of the call, not from the snapshot, so a drawing and its
// NOT-XOR erasure cancel only if the settings are the same for both.
void DrawOwnShipAndVectors(DC& dc, const DrawnShipRecord& ship, const OwnShipScene& scene,
                           bool erase) {
    DrawOwnShipVectors(dc, ship, scene, g_NavTools.WTvector, g_NavTools.WAvector, erase);
    DrawOwnShip(dc, ship, scene, erase);
}

void DrawOwnShipPreview(DC& dc, const DrawnShipRecord& ship, const kvo::raster::Rect& client) {
    OwnShipScene scene;
    scene.client = client;
    scene.preview = true;
    scene.base_station = g_NavTools.BaseStationMode != 0;
    DrawOwnShip(dc, ship, scene, false);
    DrawOwnShipVectors(dc, ship, scene, 1, 1, false);
}
