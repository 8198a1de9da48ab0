#pragma once
// One row of the wind polar table as a polar diagram: boat speed as the
// distance from the centre, true wind angle as the direction with the wind
// from the top, starboard to the right. With the options it adds the no-go
// sector, the north and destination directions, the best angles and the own
// ship's sailing point with a steering hint.

#include <string>

#include "kvo/weather/polars/polar_canvas.h"
#include "kvo/weather/polars/polar_table.h"

namespace kvo::polars {

// The Wind Polars window's switches the drawing reads.
struct PolarDiagramOptions {
    bool beaufort = false;
    bool real_time = false;
    bool shadow = false;
    bool fix_scale = true;
    bool own_ship = true;
    bool optimums = true;
    std::string ring_step = "10";  // knots between rings, as typed
    double wind_alpha = 45;        // no-go half-angle, degrees
    std::string label_prefix = "Using True Wind Speed : ";
};

// The live wind and ship, knots and degrees true.
struct PolarLiveState {
    double tws = 0, twd = 0, cog = 0, sog = 0;
    double lat = 0, lon = 0;
    bool destination = false;
    double destination_lat = 0, destination_lon = 0;
};

// The text over the diagram: the row and its all-angles summary.
std::string PolarLabelText(const PolarTable& table, int row, const PolarDiagramOptions& options);
// The outer speed of the diagram in knots (S).
double PolarScale(const PolarTable& table, int row, const PolarDiagramOptions& options);
// The turn from the live true wind angle to the best angle of its quadrant
// in `knotRow`, as "15° to Starboard"; the turn (0..359) in `angle`.
std::string GetSteerHint(const PolarTable& table, int knotRow, int twd, double cog, double* angle);
// Draws `row` into a drawing area of w x h pixels.
void DrawPolar(PolarCanvas& canvas, int w, int h, const PolarTable& table, int row,
               const PolarDiagramOptions& options, const PolarLiveState& live);

}  // namespace kvo::polars
