// The magnetic-variation overlay: lines of equal variation every 3 degrees
// from the chart library's magnetic model, contoured by CONREC over a
// 5 x 7 degree grid.

#include <string>

#include "chartlib/ovlib.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/weather/grib_contours.h"
#include "kvo/weather/grib_overlay.h"

using kvo::raster::Font;
using kvo::raster::Pen;
using kvo::raster::Point;
using kvo::raster::Rgb;

int CGrib::DrawMagVarContours(GribCanvas& canvas) {
    std::vector<float> longitudes, latitudes, levels;
    for (int i = 0; i <= 72; ++i) longitudes.push_back(static_cast<float>(-180 + 5 * i));
    for (int j = 0; j <= 22; ++j) latitudes.push_back(static_cast<float>(-77 + 7 * j));
    for (int k = 0; k <= 60; ++k) levels.push_back(static_cast<float>(-90 + 3 * k));
    std::vector<float> grid(latitudes.size() * longitudes.size());
    for (size_t j = 0; j < latitudes.size(); ++j)
        for (size_t i = 0; i < longitudes.size(); ++i)
            grid[j * longitudes.size() + i] = static_cast<float>(
                ovMagvar(latitudes[j], longitudes[i], static_cast<float>(m_CurrentYear)));
    DrawMagVarLines(canvas, grid, 0, 72, 0, 22, longitudes, latitudes, levels);
    canvas.Save();
    canvas.SetFont(Font{"System", GribFontPixels(12)});
    canvas.SetTransparentText(true);
    canvas.SetTextColour(Rgb(0, 0, 0));
    canvas.Text(10, 10, StrPrintf("YEAR = %i", m_CurrentYear));
    canvas.Restore();
    return 1;
}

void CGrib::DrawMagVarLines(GribCanvas& canvas, const std::vector<float>& grid, int iLow, int iHigh,
                            int jLow, int jHigh, const std::vector<float>& longitudes,
                            const std::vector<float>& latitudes, const std::vector<float>& levels) {
    ContourGrid g;
    g.m_Nx = static_cast<int>(longitudes.size());
    g.m_Ny = static_cast<int>(latitudes.size());
    if (grid.size() < longitudes.size() * latitudes.size()) return;
    g.m_X.assign(longitudes.begin(), longitudes.end());
    g.m_Y.assign(latitudes.begin(), latitudes.end());
    // Near the magnetic poles the variation wraps from +180 to -180 along a
    // line; the squares across it hold no line of equal variation.
    g.m_MaxSpan = 180;
    const size_t nx = longitudes.size();
    g.m_Value = [&grid, nx](int i, int j, double& value) {
        value = grid[static_cast<size_t>(j) * nx + static_cast<size_t>(i)];
        return true;
    };
    const std::vector<double> z(levels.begin(), levels.end());
    canvas.Save();
    const Pen even{kvo::raster::PS_SOLID, 2, Rgb(255, 0, 0)};
    const Pen odd{kvo::raster::PS_SOLID, 2, Rgb(187, 119, 119)};
    int penLevel = -1;
    ConrecSegments(g, iLow, iHigh, jLow, jHigh, z,
                   [&](int k, double x1, double y1, double x2, double y2) {
                       Point a, b;
                       GribDrawingSegment(y1, x1, y2, x2, a, b);
                       if ((k & 1) != penLevel) {
                           penLevel = k & 1;
                           canvas.SetPen(penLevel ? odd : even);
                       }
                       canvas.Line(a, b);
                   });
    canvas.Restore();
}
