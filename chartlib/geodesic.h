#pragma once
// The distance between two positions along the geodesic of the WGS84
// ellipsoid, by Vincenty's inverse formula (to well under a millimetre);
// for the nearly antipodal pairs where that fails to settle, the great
// circle of the mean radius (an error of a few kilometres at 20000 km).

namespace kvo::chartlib {

double GeodesicMetres(double lat1, double lon1, double lat2, double lon2);

}  // namespace kvo::chartlib
