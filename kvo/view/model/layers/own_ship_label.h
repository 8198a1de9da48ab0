#pragma once
// The label box beside the own ship: its position and, by the "Label"
// setting, its course and speed, its motion through the water with the
// current ("Leeway") and the range-ring values. It sits diagonally away
// from the ship on the side opposite the course, so it never covers the
// speed vector. Its screen rectangle is kept in g_NavTools.FixBoxRect for
// the mouse-over test (empty while no box is shown).
// UI thread only.

#include <string>

#include "platform/raster/dc.h"

class ChartViewModel;

// The box's text for a position, from the hub's motion and the settings;
// `course` gets the course the box is placed by (the simulated heading
// made true while the simulation runs).
std::string OwnShipLabelText(double lat, double lon, double* course);

// The box's left and right edge and the edge it grows upward from (its
// bottom), in screen pixels (y down), for the ship at (x, y), a text
// `width` wide, the offset `o` and the course: left of the ship for courses
// below 180 degrees, right of it from 180; its foot o below the ship for
// courses below 90 and from 270, o above it in between.
struct LabelPlacement {
    int left = 0, right = 0, bottom = 0;
    bool operator==(const LabelPlacement&) const = default;
};
LabelPlacement PlaceOwnShipLabel(int x, int y, int width, int o, double course);

// Draws the box for the position on the view's picture (MM_TEXT, client
// pixels) and remembers its rectangle.
void DrawOwnShipLabel(ChartViewModel& view, kvo::raster::DC& dc, double lat, double lon);

// The fix box layer: the label box at the ship's position.
void DrawFixBox(ChartViewModel& view, kvo::raster::DC& dc);
