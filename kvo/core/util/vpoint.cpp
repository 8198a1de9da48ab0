/*
 * Does plane and line arithmetic on small value objects that carry their own error code. The
 * operators build fresh results with no error set, taking the larger dimension of two operands,
 * while the compound forms change the left operand and keep its code. The checks in Cross,
 * Perpendicular and Orientation mark their first argument but still compute a value, so a caller
 * has to look at that argument's error afterwards. Nothing here clears a code once it is set.
 */
#include "kvo/core/util/vpoint.h"

#include <algorithm>
#include <cmath>

namespace {
// Dimension 1 leaves y at its initial 0, which matters because distances and sums use y whatever
// the dimension. A bad dimension is still stored, with both coordinates at 0.
template <typename T>
void ReadCoords(vpoint& p, int dimension, const T* coords) {
    p.dimension = dimension;
    if (dimension == 1) {
        p.x = double(coords[0]);
    } else if (dimension == 2) {
        p.x = double(coords[0]);
        p.y = double(coords[1]);
    } else {
        p.error = vpoint::kBadDimension;
    }
}

template <typename W>
vpoint Combine(int n, const W* weights, const vpoint* points) {
    // Starting at dimension 0 lets the largest dimension among the points win; with n <= 0 the
    // result keeps dimension 0.
    vpoint r(0, 0.0, 0.0);
    W sum = 0;
    for (int i = 0; i < n; ++i) {
        r.dimension = std::max(r.dimension, points[i].dimension);
        sum += weights[i];
        r.x += double(weights[i]) * points[i].x;
        r.y += double(weights[i]) * points[i].y;
    }
    // Integer weights are summed as integers. Weights 2 and -1 add up to 1, so 2a - b counts as
    // affine; 1 and 1 give kNotAffine.
    r.error = (n <= 0 || sum != W(1)) ? vpoint::kNotAffine : vpoint::kNoError;
    return r;
}
}  // namespace

vpoint::vpoint(int dimension, const int* coords) {
    ReadCoords(*this, dimension, coords);
}
vpoint::vpoint(int dimension, const double* coords) {
    ReadCoords(*this, dimension, coords);
}

// Both arguments are ignored and the coordinates stay, so a y that did not count on a line counts
// from now on.
int vpoint::SetDimension(int, int) {
    dimension = 2;
    return 2;
}

bool vpoint::operator==(const vpoint& q) const {
    // On a line y is skipped: (3, 5) equals (3, 9) in dimension 1. The error code is not compared.
    return dimension == q.dimension && x == q.x && (dimension == 1 || y == q.y);
}

vpoint vpoint::operator+(const vpoint& q) const {
    return vpoint(std::max(dimension, q.dimension), x + q.x, y + q.y);
}

vpoint vpoint::operator-(const vpoint& q) const {
    return vpoint(std::max(dimension, q.dimension), x - q.x, y - q.y);
}

vpoint& vpoint::operator+=(const vpoint& q) {
    x += q.x;
    y += q.y;
    dimension = std::max(dimension, q.dimension);
    return *this;
}

vpoint& vpoint::operator-=(const vpoint& q) {
    x -= q.x;
    y -= q.y;
    dimension = std::max(dimension, q.dimension);
    return *this;
}

vpoint& vpoint::operator*=(double k) {
    x *= k;
    y *= k;
    return *this;
}

vpoint& vpoint::operator/=(double k) {
    x /= k;
    y /= k;
    return *this;
}

double vpoint::Cross(vpoint& p, const vpoint& q) {
    if (p.dimension != 2) p.error = kBadDimension;
    return p.x * q.y - p.y * q.x;
}

vpoint vpoint::Perpendicular(vpoint& p) {
    if (p.dimension != 2) p.error = kBadDimension;
    // (3, 4) gives (-4, 3). The mark goes on p, not on the returned vector.
    return vpoint(p.dimension, -p.y, p.x);
}

void vpoint::Normalize(vpoint& p) {
    // The length is taken before either coordinate changes, as both divisions need the old one:
    // (3, 4) has length 5 and becomes (0.6, 0.8).
    const double length = std::pow(p.x * p.x + p.y * p.y, 0.5);
    if (length == 0) return;
    p.x /= length;
    p.y /= length;
}

double vpoint::Orientation(vpoint& p, const vpoint& b, const vpoint& c) {
    // The mark lands on p even when b or c is the one that is not planar.
    if (p.dimension != 2 || b.dimension != 2 || c.dimension != 2) p.error = kBadDimension;
    // For p (0, 0), b (1, 0) and c (0, 1) this is 1 * 1 - 0 * 0 = 1; swapping b and c gives -1.
    return (b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x);
}

std::string vpoint::ErrorText() const {
    switch (error) {
        case kNoError:
            return "no error";
        case kBadDimension:
            return "error: invalid dimension for operation";
        case kNotAffine:
            return "error: vpoint sum is not affine";
        // The error field is a public int, so it can hold values outside the enum.
        default:
            return "error: unknown err value";
    }
}

vpoint operator*(double k, const vpoint& p) {
    return vpoint::ScaleBy(p, k);
}
vpoint operator*(const vpoint& p, double k) {
    return vpoint::ScaleBy(p, k);
}
vpoint operator*(int k, const vpoint& p) {
    return vpoint::ScaleBy(p, k);
}
vpoint operator*(const vpoint& p, int k) {
    return vpoint::ScaleBy(p, k);
}
vpoint operator/(const vpoint& p, double k) {
    return vpoint(p.dimension, p.x / k, p.y / k);
}
vpoint operator/(const vpoint& p, int k) {
    // The coordinates are doubles, so an integer k does not truncate: 3 / 2 gives 1.5.
    return vpoint(p.dimension, p.x / k, p.y / k);
}

double VpointDistance(const vpoint& a, const vpoint& b) {
    return std::pow(VpointDistanceSquared(a, b), 0.5);
}

// Without the root this orders distances the same way: (0, 0) to (3, 4) gives 25, where
// VpointDistance gives 5.
double VpointDistanceSquared(const vpoint& a, const vpoint& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

vpoint AffineCombination(int n, const int* weights, const vpoint* points) {
    return Combine(n, weights, points);
}

vpoint AffineCombination(int n, const double* weights, const vpoint* points) {
    return Combine(n, weights, points);
}
