#pragma once
// Magnetic variation from the World Magnetic Model (WMM2025, coefficients of
// chartlib/wmm/WMM.COF compiled in).

#include <string>

// Variation (declination) in degrees, east positive, at sea level (height 0
// above the WGS 84 ellipsoid) for a geodetic position in degrees and a
// decimal year (2026.0 is the start of 2026). The model is made for
// 2025.0 to 2030.0; other years are extrapolated from its secular variation,
// which loses accuracy (reported once on standard error). Near the
// geographic poles the latitude is held 1e-5 degrees off the pole.
double ovMagvar(float lat, float lon, float year);

namespace kvo::wmm {

// The model's field at a point, nanotesla and degrees.
struct Field {
    double x = 0;  // north
    double y = 0;  // east
    double z = 0;  // down
    double declination = 0;
    double inclination = 0;
};

// The field at a geodetic position (degrees), height above the ellipsoid (km)
// and decimal year.
Field FieldAt(double lat, double lon, double heightKm, double year);

// The model's epoch and name as read from the coefficient file ("WMM-2025").
double ModelEpoch();
// False when the compiled-in coefficient file lacks rows (ovMagvar then gives 0).
bool ModelComplete();
std::string ModelName();

}  // namespace kvo::wmm
