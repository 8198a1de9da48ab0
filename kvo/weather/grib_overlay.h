#pragma once
// The weather overlay on the chart: what CGrib::Draw and its read-outs use
// beside the data object (grib.h) and the viewer's lists (grib_selection.h).
// The chart view's layer calls g_Grib.Draw, DrawGribLegend,
// g_Grib.GetCursorText, g_Grib.DrawMagVarContours and GribAnimationStep; all
// of them run on the user-interface thread.
//
// Drawing coordinates are the chart library's screen coordinates (see
// grib_canvas.h); positions go there through the library's Mercator
// conversions (ovDegree2Merc, ovMerc2Screen, ovMercLine2Screen). A screen
// rectangle of a cell or a message is normalised: left <= right and top <=
// bottom as numbers, so with y counted upward "top" is its lower edge.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kvo/weather/grib.h"
#include "kvo/weather/grib_canvas.h"

// The chart library's Mercator values of the latitudes and longitudes of
// one message's cell edges: the cells of a row share their latitudes and
// the rows their longitudes, so each is converted once a drawing.
class GribMercatorMemo {
  public:
    int North(double lat);
    int East(double lon);

  private:
    std::unordered_map<double, int> m_North, m_East;
};

// What CGrib::DrawCell needs beside the cell, fixed for one message.
struct GribCellStyle {
    bool m_Fine = false;  // value texts
    bool m_Near = false;  // feathers, arrow shafts
    int m_Pole = 24;      // pole length P, pixels
    int m_Feather = 5;    // feather length F, pixels
    int m_Rotation = 0;   // chart rotation, degrees clockwise
    const GribDisplaySettings* m_Settings = nullptr;
    GribMercatorMemo* m_Memo = nullptr;  // none: every corner converted anew
};

// Zoom classes of a message at the chart scale 1:`scale`: fine below the
// grid spacing in degrees times two million, near below 1:25 000 000,
// coarse (temperature and waves) above 1:2 000 000.
struct GribZoom {
    bool m_Fine = false;
    bool m_Near = false;
    bool m_Coarse = false;
};
GribZoom GribZoomOf(const GribMessage& record, int scale);

// The marks of a wind barb by the WMO convention: the speed rounded to the
// nearest 5 knots, a pennant for each 50, a full feather for each 10 that
// remains and a half feather for a remaining 5.
struct GribBarbMarks {
    int m_Pennants = 0;
    int m_Feathers = 0;
    int m_Halves = 0;
    bool operator==(const GribBarbMarks&) const = default;
};
GribBarbMarks GribBarbMarksFor(double knots);

// A wind or current point without flow: calm (u = v = 0, which converts to
// about 2e-5 knots; no packed wind comes nearer to zero) or missing.
bool IsGribCalm(const GribCell& cell);

// Index into the shading colours (0..149) of a value between the message's
// minimum and maximum; the middle of the table when the range is 0.
int GribColourIndex(double value, double minimum, double maximum);
// The shading colour of a point of the message (0x00BBGGRR): the colour
// table's, or for ice and snow cover a green of the value.
uint32_t GribPointColour(const GribMessage& record, double value,
                         const std::vector<uint32_t>& colours);

// An arrow head with its tip at (x, y): wings `length` pixels long at
// `angle` +- `half` degrees (counter-clockwise from the x axis), a filled
// triangle with the brush when `closed`, else an open polyline.
void GribArrowHead(GribCanvas& canvas, int x, int y, double angle, double half, bool closed,
                   double length);

// The drawing point of a position.
kvo::raster::Point GribDrawingPoint(double lat, double lon);
// A segment between two positions, the shorter way round the globe; false
// when no part of it lies in front of the viewer.
bool GribDrawingSegment(double lat1, double lon1, double lat2, double lon2, kvo::raster::Point& a,
                        kvo::raster::Point& b);
// The drawing point `span` degrees east of `from` (drawing point of (lat,
// west)) along the parallel, walked in pieces so a row that runs round the
// globe does not fold back on itself.
kvo::raster::Point GribDrawingPointEastOf(double lat, double west, double span);

// The contour lines of a message at the levels: dark grey and black lines by
// level for pressure, light and mid grey for wave height (`waves`). A piece
// is drawn only when its second end lies in the client area.
void DrawGribContours(GribCanvas& canvas, const GribMessage& record,
                      const std::vector<double>& levels, bool waves);
// The contour pieces themselves, in degrees (x longitude, y latitude).
struct GribContourPiece {
    int m_Level;
    double m_Lon1, m_Lat1, m_Lon2, m_Lat2;
};
std::vector<GribContourPiece> GribContourPieces(const GribMessage& record,
                                                const std::vector<double>& levels);

// The colour-scale legend at (x0, y0) below the view's top edge: the 150
// colours of the shading between "Low" and "High".
void DrawGribLegend(GribCanvas& canvas, int x0, int y0);

// The read-out name of a parameter ("Wind ", "Pressure ", ...; "Unknown "
// for others).
std::string GribKindName(int parameter);
// The instant `t` (seconds since 1970 UTC) as local time by the zone rule in
// force at that instant, "%d%b%y %H%M" followed by "LT".
std::string FormatGribLocalTime(int64_t t);
// The forecast time label's text for the valid time `t`: its UTC clock, and
// the same instant in local time with the zone's name as in force then.
std::string GribTimeLabelText(int64_t t);

// Forgets that the record could not be decoded, so the next drawing tries
// again (after the user checks it anew).
void ForgetGribDecodeFailure(const GribMessage& record);
