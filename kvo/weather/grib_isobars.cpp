// Isobars and wave-height lines of a message: its cells contoured by
// CONREC, x = longitude, y = latitude.

#include <cmath>

#include "kvo/weather/grib_contours.h"
#include "kvo/weather/grib_overlay.h"

using kvo::raster::Pen;
using kvo::raster::Point;
using kvo::raster::Rgb;

namespace {

// The cells as a grid: rows north to south, columns west to east along the
// rows' continuous longitudes.
ContourGrid GridOf(const GribMessage& r) {
    ContourGrid g;
    const int ni = r.m_Ni, nj = r.m_Nj;
    if (ni < 2 || nj < 2 || r.m_Cells.size() < static_cast<size_t>(ni) * static_cast<size_t>(nj))
        return g;
    g.m_Nx = ni;
    g.m_Ny = nj;
    for (int i = 0; i < ni; ++i) g.m_X.push_back(r.m_Cells[static_cast<size_t>(i)].m_Lon);
    for (int j = 0; j < nj; ++j)
        g.m_Y.push_back(r.m_Cells[static_cast<size_t>(j) * static_cast<size_t>(ni)].m_Lat);
    const std::vector<GribCell>* cells = &r.m_Cells;
    g.m_Value = [cells, ni](int i, int j, double& value) {
        const GribCell& c =
            (*cells)[static_cast<size_t>(j) * static_cast<size_t>(ni) + static_cast<size_t>(i)];
        value = c.m_Value;
        return !c.m_Missing;
    };
    return g;
}

}  // namespace

std::vector<GribContourPiece> GribContourPieces(const GribMessage& record,
                                                const std::vector<double>& levels) {
    std::vector<GribContourPiece> pieces;
    const ContourGrid grid = GridOf(record);
    ConrecSegments(grid, 0, grid.m_Nx - 1, 0, grid.m_Ny - 1, levels,
                   [&](int k, double x1, double y1, double x2, double y2) {
                       pieces.push_back({k, x1, y1, x2, y2});
                   });
    return pieces;
}

void DrawGribContours(GribCanvas& canvas, const GribMessage& record,
                      const std::vector<double>& levels, bool waves) {
    const Pen even = waves ? Pen{kvo::raster::PS_SOLID, 1, Rgb(170, 170, 170)}
                           : Pen{kvo::raster::PS_SOLID, 1, Rgb(85, 85, 85)};
    const Pen odd = waves ? Pen{kvo::raster::PS_SOLID, 1, Rgb(136, 136, 136)}
                          : Pen{kvo::raster::PS_SOLID, 2, Rgb(0, 0, 0)};
    int penLevel = -1;
    const int w = canvas.Width(), h = canvas.Height();
    for (const GribContourPiece& p : GribContourPieces(record, levels)) {
        Point a, b;
        GribDrawingSegment(p.m_Lat1, p.m_Lon1, p.m_Lat2, p.m_Lon2, a, b);
        if (b.x < 0 || b.x > w || b.y < 0 || b.y > h) continue;
        if ((p.m_Level & 1) != penLevel) {
            penLevel = p.m_Level & 1;
            canvas.SetPen(penLevel ? odd : even);
        }
        canvas.Line(a, b);
    }
}
