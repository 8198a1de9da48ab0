/*
 * Computes the Earth's magnetic field at a point by summing a degree 12 spherical harmonic series.
 * The coefficient text and the recursion's square roots are each prepared once, on first use, and
 * shared read-only by later calls. FieldAt turns the geodetic position into a geocentric one,
 * builds the Legendre functions, sums the three components with coefficients moved to the
 * requested year, and rotates the result back. ovMagvar wraps this for sea level and returns the
 * declination alone.
 */
#include "chartlib/wmm/magvar.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <sstream>

// The extern is needed because a const at namespace scope is otherwise local to its source file.
// The text must end in a null, as it is read as a C string.
extern const char kWmmCofText[];

namespace kvo::wmm {
namespace {

// Sizes all the tables. The row count of 90 in LoadModel depends on it: n + 1 orders for each n
// from 1 to 12 add up to 90.
constexpr int kDegree = 12;
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
// Geomagnetic reference radius and the WGS 84 ellipsoid, km.
constexpr double kRefRadius = 6371.2;
constexpr double kWgsA = 6378.137;
constexpr double kWgsF = 1.0 / 298.257223563;
// First eccentricity squared, from the flattening.
constexpr double kWgsE2 = kWgsF * (2.0 - kWgsF);

struct Model {
    double epoch = 0;
    std::string name;
    // Gauss coefficients (nT) and their yearly change (nT/yr), [n][m].
    double g[kDegree + 1][kDegree + 1] = {};
    double h[kDegree + 1][kDegree + 1] = {};
    double gdot[kDegree + 1][kDegree + 1] = {};
    double hdot[kDegree + 1][kDegree + 1] = {};
    bool complete = false;
};

// The square roots of the Legendre recursions depend on the degree and order
// alone: taken once, a variation for each of many waypoints costs a fraction.
struct Recursion {
    // Filled from n = 2, where it is sqrt(3/4); FieldAt sets degree 1 directly.
    double diagonal[kDegree + 1] = {};  // sqrt((2n - 1) / 2n)
    double denom[kDegree + 1][kDegree + 1] = {};
    double back[kDegree + 1][kDegree + 1] = {};
};

Recursion MakeRecursion() {
    Recursion r;
    for (int n = 2; n <= kDegree; ++n) r.diagonal[n] = std::sqrt((2.0 * n - 1.0) / (2.0 * n));
    for (int n = 1; n <= kDegree; ++n) {
        // Stops short of m = n, where denom would be zero; those terms come from the diagonal
        // instead.
        for (int m = 0; m < n; ++m) {
            r.denom[n][m] = std::sqrt(double(n * n - m * m));
            r.back[n][m] =
                (n >= 2 && n - 2 >= m) ? std::sqrt(double((n - 1) * (n - 1) - m * m)) : 0.0;
        }
    }
    return r;
}

// A local static is built by the first caller, and other threads wait until it is ready.
const Recursion& TheRecursion() {
    static const Recursion recursion = MakeRecursion();
    return recursion;
}

// The file: a header line "epoch name date", then "n m g h gdot hdot" lines,
// ended by a line of nines.
Model LoadModel() {
    Model model;
    std::istringstream in(kWmmCofText);
    std::string line;
    if (std::getline(in, line)) {
        std::istringstream head(line);
        head >> model.epoch >> model.name;
    }
    int count = 0;
    while (std::getline(in, line)) {
        if (line.rfind("9999", 0) == 0) break;
        std::istringstream row(line);
        int n = -1, m = -1;
        double g = 0, h = 0, gd = 0, hd = 0;
        // A row that does not parse is skipped rather than fatal, but it is not counted, so the
        // model then falls short of 90 and stays incomplete.
        if (!(row >> n >> m >> g >> h >> gd >> hd)) continue;
        // Keeps the writes below inside the arrays.
        if (n < 1 || n > kDegree || m < 0 || m > n) continue;
        model.g[n][m] = g;
        model.h[n][m] = h;
        model.gdot[n][m] = gd;
        model.hdot[n][m] = hd;
        ++count;
    }
    // Degrees 1 to 12 have 90 coefficient pairs.
    model.complete = model.epoch > 0 && count == 90;
    if (!model.complete)
        std::fprintf(stderr, "[wmm] coefficient file incomplete (%d of 90 rows): variation is 0\n",
                     count);
    return model;
}

const Model& TheModel() {
    static const Model model = LoadModel();
    return model;
}

}  // namespace

double ModelEpoch() {
    return TheModel().epoch;
}
bool ModelComplete() {
    return TheModel().complete;
}
std::string ModelName() {
    return TheModel().name;
}

// Returns an all-zero Field when the model is incomplete or an argument is not finite, so zero can
// mean "no answer" as well as a real value.
Field FieldAt(double lat, double lon, double heightKm, double year) {
    const Model& model = TheModel();
    const Recursion& rec = TheRecursion();
    Field field;
    if (!model.complete || !std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(year) ||
        !std::isfinite(heightKm))
        return field;

    // The east component divides by the cosine of the latitude.
    if (lat > 90.0 - 1e-5) lat = 90.0 - 1e-5;
    // Keeps the cosine near 1.7e-7 at the least, so the division of yp by s stays finite.
    if (lat < -90.0 + 1e-5) lat = -90.0 + 1e-5;

    // Geodetic to geocentric spherical coordinates.
    const double phi = lat * kRad;
    const double lambda = lon * kRad;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    // Radius of curvature across the meridian. At height 0 it gives r = 6378.137 km on the equator
    // and about 6356.752 km at a pole.
    const double rc = kWgsA / std::sqrt(1.0 - kWgsE2 * sinPhi * sinPhi);
    const double p = (rc + heightKm) * cosPhi;
    const double zc = (rc * (1.0 - kWgsE2) + heightKm) * sinPhi;
    const double r = std::hypot(p, zc);
    const double phiC = std::asin(zc / r);

    const double x = std::sin(phiC);  // argument of the Legendre functions
    const double s = std::cos(phiC);

    // Schmidt semi-normalised associated Legendre functions and their
    // derivatives with respect to the geocentric latitude.
    double P[kDegree + 1][kDegree + 1] = {};
    double dP[kDegree + 1][kDegree + 1] = {};
    P[0][0] = 1.0;
    for (int n = 1; n <= kDegree; ++n) {
        if (n == 1) {
            P[1][1] = s;
            dP[1][1] = -x;
        } else {
            // The diagonal needs only the previous diagonal; the other orders need only the two
            // lower degrees, so degrees must be built in rising order.
            const double k = rec.diagonal[n];
            P[n][n] = k * s * P[n - 1][n - 1];
            dP[n][n] = k * (s * dP[n - 1][n - 1] - x * P[n - 1][n - 1]);
        }
        for (int m = 0; m < n; ++m) {
            const double denom = rec.denom[n][m];
            const double back = rec.back[n][m];
            // For n = 1 the index n - 2 would be -1; the test avoids reading outside the array.
            const double p2 = (n - 2 >= m) ? P[n - 2][m] : 0.0;
            const double dp2 = (n - 2 >= m) ? dP[n - 2][m] : 0.0;
            // For n = 2, m = 0 denom is 2 and back is 1, which gives (3x² - 1) / 2.
            P[n][m] = ((2.0 * n - 1.0) * x * P[n - 1][m] - back * p2) / denom;
            dP[n][m] =
                ((2.0 * n - 1.0) * (s * P[n - 1][m] + x * dP[n - 1][m]) - back * dp2) / denom;
        }
    }

    // The yearly change is applied linearly, and dt may be negative for years before the epoch.
    const double dt = year - model.epoch;
    double cosM[kDegree + 1], sinM[kDegree + 1];
    for (int m = 0; m <= kDegree; ++m) {
        // Periodic in longitude, so 240 and -120 give the same field.
        cosM[m] = std::cos(m * lambda);
        sinM[m] = std::sin(m * lambda);
    }
    double xp = 0, yp = 0, zp = 0;
    const double ratio = kRefRadius / r;
    double scale = ratio * ratio;  // (a/r)^(n+2), starting at n = 0
    for (int n = 1; n <= kDegree; ++n) {
        // Multiplied before use, so degree 1 gets the cube of the ratio.
        scale *= ratio;
        for (int m = 0; m <= n; ++m) {
            const double g = model.g[n][m] + dt * model.gdot[n][m];
            const double h = model.h[n][m] + dt * model.hdot[n][m];
            const double cm = cosM[m];
            const double sm = sinM[m];
            const double gh = g * cm + h * sm;
            xp -= scale * gh * dP[n][m];
            yp += scale * m * (g * sm - h * cm) * P[n][m];
            zp -= scale * (n + 1) * gh * P[n][m];
        }
    }
    yp /= s;

    // Back from the geocentric to the geodetic frame.
    const double psi = phiC - phi;
    field.x = xp * std::cos(psi) - zp * std::sin(psi);
    field.y = yp;
    field.z = xp * std::sin(psi) + zp * std::cos(psi);
    // atan2 keeps the quadrant, so declinations beyond 90 degrees come out right where x is
    // negative.
    field.declination = std::atan2(field.y, field.x) / kRad;
    field.inclination = std::atan2(field.z, std::hypot(field.x, field.y)) / kRad;
    return field;
}

}  // namespace kvo::wmm

double ovMagvar(float lat, float lon, float year) {
    const double epoch = kvo::wmm::ModelEpoch();
    // Both ends count as inside: with epoch 2025, 2030.0 gives no warning. A NaN year fails both
    // comparisons and falls through to FieldAt, which returns zeros.
    if (epoch > 0 && (year < epoch || year > epoch + 5.0)) {
        static std::atomic<bool> warned{false};
        // exchange returns the earlier value, so just one thread prints even when several arrive
        // together.
        if (!warned.exchange(true))
            std::fprintf(stderr,
                         "[wmm] year %.1f outside the model's years %.1f to %.1f: variation "
                         "extrapolated\n",
                         double(year), epoch, epoch + 5.0);
    }
    return kvo::wmm::FieldAt(lat, lon, 0.0, year).declination;
}
