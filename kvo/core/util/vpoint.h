#pragma once
// vpoint: a point or vector of the plane (dimension 2) or of a line
// (dimension 1, only x counts), with the arithmetic of geometric code. An
// operation that does not fit the dimension records an error code instead
// of failing; ErrorText names it.

#include <string>

class vpoint {
  public:
    enum Error { kNoError = 0, kBadDimension = 1, kNotAffine = 2 };

    vpoint() = default;
    vpoint(int dimension, double x, double y) : dimension(dimension), x(x), y(y) {}
    // Dimension 1 reads x from coords[0], 2 reads x and y; any other sets
    // kBadDimension and reads nothing. x and y start at 0.
    vpoint(int dimension, const int* coords);
    vpoint(int dimension, const double* coords);

    // Always makes the point planar; returns 2.
    int SetDimension(int dimension, int ignored = 0);

    bool operator==(const vpoint& q) const;
    bool operator!=(const vpoint& q) const { return !(*this == q); }
    vpoint operator-() const { return vpoint(dimension, -x, -y); }
    vpoint operator+(const vpoint& q) const;
    vpoint operator-(const vpoint& q) const;
    vpoint& operator+=(const vpoint& q);
    vpoint& operator-=(const vpoint& q);
    vpoint& operator*=(double k);
    vpoint& operator/=(double k);

    static vpoint ScaleBy(const vpoint& p, double k) {
        return vpoint(p.dimension, p.x * k, p.y * k);
    }
    static double Dot(const vpoint& p, const vpoint& q) { return p.x * q.x + p.y * q.y; }
    // p.x q.y - p.y q.x; marks p kBadDimension unless planar.
    static double Cross(vpoint& p, const vpoint& q);
    // p turned a quarter turn counter-clockwise; marks p unless planar.
    static vpoint Perpendicular(vpoint& p);
    // To unit length; a zero vector stays as it is.
    static void Normalize(vpoint& p);
    // Positive when c lies counter-clockwise of the ray p -> b, 0 when collinear;
    // marks p unless all three are planar.
    static double Orientation(vpoint& p, const vpoint& b, const vpoint& c);

    std::string ErrorText() const;

    int dimension = 2;
    int error = kNoError;
    double x = 0;
    double y = 0;
};

vpoint operator*(double k, const vpoint& p);
vpoint operator*(const vpoint& p, double k);
vpoint operator*(int k, const vpoint& p);
vpoint operator*(const vpoint& p, int k);
vpoint operator/(const vpoint& p, double k);
vpoint operator/(const vpoint& p, int k);

double VpointDistance(const vpoint& a, const vpoint& b);
double VpointDistanceSquared(const vpoint& a, const vpoint& b);
// The weighted sum of n points; error kNotAffine unless n > 0 and the
// weights add up to exactly 1 (the sums are made either way).
vpoint AffineCombination(int n, const int* weights, const vpoint* points);
vpoint AffineCombination(int n, const double* weights, const vpoint* points);
