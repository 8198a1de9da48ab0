#pragma once
// The Wind panel's dial, drawn on our raster DC: the wind rose around the
// bow with its spokes and speed rings, the true (blue) and apparent (green
// to starboard, red to port) wind as arrows into the centre, their angles
// and speeds, the destination's bearing on the rim, the wind-shadow sector,
// and under it the boat's polar target speed and the optimum angle for the
// present wind (or a request to load polars while the table is empty).
//
// Angles are degrees; the dial counts them from the bow, clockwise.

#include <string>

#include "kvo/weather/polars/polar_table.h"
#include "platform/raster/dc.h"

// What the dial shows, as the ship-state hub and the navigation tools
// hold it.
struct WindDialInputs {
    float heading = 0;  // degrees true; 0 = not known, the course is used
    float course_over_ground = 0;
    float app_speed = 0;  // knots
    float app_angle = 0;  // off the bow, -180..180, positive to starboard
    float true_speed = 0;
    float true_direction = 0;  // degrees true the wind comes from
    float speed_through_water = 0;
    float speed_over_ground = 0;  // negative: not known
    double lat = 0, lon = 0;
    bool destination_active = false;
    double destination_lat = 0, destination_lon = 0;
    double leg_start_lat = -99999;  // -99999: no leg
    bool wind_shadow = false, wind_laylines = false;
    double wind_alpha = 45;  // half-angle of the shadow sector
};

// The hub's and the navigation tools' values now.
WindDialInputs WindDialInputsNow();

// Where the dial lies in a client area `width` pixels wide.
struct WindDialGeometry {
    int centre_x = 0, centre_y = 0;
    int radius = 0;
    double scale_top = 0;  // knots at the rim
    double pixels_per_knot = 0;
    int separator_y = 0;  // the line between the dial and the target text
};
WindDialGeometry WindDialGeometryFor(int width, const WindDialInputs& in);

// The true wind off the bow (heading, else course), in (-180, 180].
double DialTrueWindAngle(const WindDialInputs& in);
// 1 starboard upwind, 2 port upwind, 3 port downwind, 4 starboard downwind.
int ApparentWindQuadrant(float app_angle);

// The text under the dial. The table is read at the row of the true wind
// speed (60 kn and more in the last row) and the column of the true wind
// angle as the table counts it (course over ground minus true wind
// direction); its side and direction choose the optimum. A null table
// counts as empty.
std::string WindTargetText(const WindDialInputs& in, const PolarTable* table);

// The whole dial on a client area of `width` x `height` pixels.
void DrawWindDial(kvo::raster::DC& dc, int width, int height, const WindDialInputs& in,
                  const PolarTable* table, bool night_colours);
