#pragma once
// The own ship on the chart: its symbol (a dot with a hull outline or a
// plain disc, range rings) and what hangs on it (lubber lines, the speed
// vector, the heading pointer, the course line, the wind sector and the
// apparent and true wind vectors, the radar cursor and range rings, the
// anti-grounding look-ahead zone).
//
// Everything is drawn from a snapshot of the own-ship values (the view's
// m_DrawnShip), never from the live hub, and in the raster operation the
// caller chose: with the NOT-XOR pen, drawing the same snapshot twice
// gives the chart back, which is how the one-second timer moves the ship
// without a chart redraw. Vectors first, then the symbol.
//
// The drawing works in the view's y-up logical coordinates (library screen
// pixels): a screen angle a (degrees counter-clockwise from east) points
// along (cos a, sin a). Each call saves the DC's state and restores it.

#include <functional>
#include <string>

#include "kvo/view/model/view_interaction.h"
#include "platform/raster/dc.h"

class ChartViewModel;

// What the drawing reads of the view besides the snapshot.
struct OwnShipScene {
    kvo::raster::Rect client;  // the view's client rectangle, device pixels
    bool preview = false;      // the options page's picture: the ship at the centre
    bool perspective = false;
    bool declutter = false;
    bool base_station = false;
    int display_scale = 0;           // the chart's 1:N
    int rotation = 0;                // the chart's rotation, degrees
    bool radar_cursor = false;       // "RADARCursor"
    bool radar_range_rings = false;  // "RADARrangerings"
    double radar_range = 0;          // nautical miles
    bool simulating = false;
    float simulated_heading = 0;  // degrees magnetic
    // The destination's point in logical coordinates; false without one.
    std::function<bool(kvo::raster::Point*)> destination;
    // The anti-grounding zone's report (its heading and body) for the
    // Chart Objects panel; unset, nothing is reported.
    std::function<void(const std::string&, const std::string&)> anti_grounding_report;
};

// The scene of the chart view as it is now.
OwnShipScene OwnShipSceneOf(ChartViewModel& view, const kvo::raster::Rect& client);

// `erase` is 1 in the erasing pass of the one-second timer (the vectors
// then post no anti-grounding report).
void DrawOwnShip(kvo::raster::DC& dc, const DrawnShipRecord& ship, const OwnShipScene& scene,
                 bool erase);
void DrawOwnShipVectors(kvo::raster::DC& dc, const DrawnShipRecord& ship, const OwnShipScene& scene,
                        int true_wind_style, int apparent_wind_style, bool erase);
// Called by DrawOwnShipVectors only; clears the hub's radar-cursor-moved flag.
void DrawRadarCursor(kvo::raster::DC& dc, const DrawnShipRecord& ship, const OwnShipScene& scene);

// Both, vectors first, with the own-ship settings of now (the wind vector
// styles "WTvector" and "WAvector").
void DrawOwnShipAndVectors(kvo::raster::DC& dc, const DrawnShipRecord& ship,
                           const OwnShipScene& scene, bool erase);

// The options page's picture: the ship at the centre of `client`, the
// symbol first, then its vectors and wind tools (both wind styles 1). Every
// choice comes from g_NavTools and none from the chart (no rotation,
// perspective, declutter, radar or destination), so the picture shows
// what the page's controls say.
void DrawOwnShipPreview(kvo::raster::DC& dc, const DrawnShipRecord& ship,
                        const kvo::raster::Rect& client);

// The parts both drawings share.
namespace ownship {
// Saves the DC's state and maps it y-up over the client height; the state
// number for RestoreDC.
int BeginDrawing(kvo::raster::DC& dc, const OwnShipScene& scene);
// The ship's point in logical coordinates.
kvo::raster::Point ShipPoint(const kvo::raster::DC& dc, const DrawnShipRecord& ship,
                             const OwnShipScene& scene);
// A position in logical coordinates.
kvo::raster::Point PositionPoint(const kvo::raster::DC& dc, double lat, double lon);
// A compass direction as a screen angle on the rotated chart.
double ScreenAngle(double compass, const OwnShipScene& scene);
// p + length (cos a, sin a), truncated.
kvo::raster::Point Along(kvo::raster::Point p, double angle, double length);
// The pixels between the ship and a point `nm` nautical miles north of it.
int NauticalMilesToPixels(const kvo::raster::DC& dc, const DrawnShipRecord& ship, double nm);
}  // namespace ownship
