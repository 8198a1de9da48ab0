/*
 * Loads land outlines from a compact binary file and paints them into a raster. Load checks the
 * data as it decodes it and gives back a chart only if the whole file passes. DrawLand picks a
 * simplification level from the scale, culls rings by their bounds, and simplifies the remaining
 * rings on first use. The results stay in a small cache inside the chart, which drawing changes
 * even though its methods are const and take no lock.
 */
#include "chartlib/world_chart.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "chartlib/chart_state.h"

namespace kvo::chartlib {
namespace {

// Reads seven bits per byte, lowest group first, until a byte without the top bit. The low bit of
// the result carries the sign: bytes 83 01 (hex) give 131, which is odd, so the value is 65 ^ -1 =
// -66. Fails at the end of the data or after ten bytes without a last one; p has then already
// moved.
bool ReadVarint(const unsigned char*& p, const unsigned char* end, int64_t* value) {
    uint64_t z = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (p >= end) return false;
        const unsigned char b = *p++;
        z |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) {
            *value = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
            return true;
        }
    }
    return false;
}

// Builds the number byte by byte, lowest first, so the result does not depend on the host's byte
// order or on alignment.
uint32_t ReadU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int32_t ReadI32(const unsigned char* p) {
    return static_cast<int32_t>(ReadU32(p));
}

constexpr double kLimit = 20037509.0;  // any Mercator metre value beyond is damage
// No step between two points of a ring crosses more than the world.
constexpr int64_t kLongestStep = static_cast<int64_t>(2 * kLimit);

bool InsideWorld(double v) {
    return std::abs(v) <= kLimit;
}

}  // namespace

// Returns null on failure and writes the reason through error, which must not be null; on success
// error is left untouched.
std::shared_ptr<const WorldChart> WorldChart::Load(const std::filesystem::path& file,
                                                   std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "cannot open " + file.string();
        return nullptr;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto fail = [&](const char* what) {
        *error = file.string() + ": " + what;
        return nullptr;
    };
    // The header is 16 bytes: an eight-byte tag, the ring count and the total point count.
    if (data.size() < 16 || std::memcmp(data.data(), "KVOWLD01", 8) != 0)
        return fail("not a world chart file");
    const uint32_t rings = ReadU32(data.data() + 8);
    const uint32_t total = ReadU32(data.data() + 12);
    // Every point takes at least two bytes: a count beyond that is damage,
    // not a reason to reserve gigabytes.
    if (total > data.size() || rings > total) return fail("damaged header");
    auto chart = std::make_shared<WorldChart>();
    chart->m_Points.reserve(static_cast<size_t>(total) * 2);
    chart->m_RingStart.reserve(rings + 1);
    chart->m_Bounds.reserve(static_cast<size_t>(rings) * 4);
    const unsigned char* p = data.data() + 16;
    const unsigned char* end = data.data() + data.size();
    for (uint32_t r = 0; r < rings; ++r) {
        // A ring's fixed part is 28 bytes: point count, four bounds and the first point in full.
        // Later points are differences from the one before.
        if (end - p < 28) return fail("truncated ring");
        const uint32_t n = ReadU32(p);
        if (n < 3 || n > total) return fail("damaged ring size");
        int32_t b[4];
        // Order is least east, least north, greatest east, greatest north; culling in DrawLand
        // relies on it.
        for (int i = 0; i < 4; ++i) b[i] = ReadI32(p + 4 + 4 * i);
        // Bounds are subtracted when the rings are simplified: they must be sound.
        if (!InsideWorld(b[0]) || !InsideWorld(b[1]) || !InsideWorld(b[2]) || !InsideWorld(b[3]) ||
            b[0] > b[2] || b[1] > b[3])
            return fail("ring bounds outside the projection");
        chart->m_Bounds.insert(chart->m_Bounds.end(), b, b + 4);
        int64_t e = ReadI32(p + 20), no = ReadI32(p + 24);
        p += 28;
        // Counted in points, not in array elements: m_Points holds two integers for each point.
        chart->m_RingStart.push_back(static_cast<uint32_t>(chart->m_Points.size() / 2));
        for (uint32_t i = 0; i < n; ++i) {
            if (i > 0) {
                int64_t de = 0, dn = 0;
                if (!ReadVarint(p, end, &de) || !ReadVarint(p, end, &dn))
                    return fail("truncated points");
                if (de < -kLongestStep || de > kLongestStep || dn < -kLongestStep ||
                    dn > kLongestStep)
                    return fail("point outside the projection");
                e += de;
                no += dn;
            }
            // Small steps can still add up to a place outside the world, so each sum is tested
            // too, before it is narrowed to 32 bits.
            if (!InsideWorld(static_cast<double>(e)) || !InsideWorld(static_cast<double>(no)))
                return fail("point outside the projection");
            chart->m_Points.push_back(static_cast<int32_t>(e));
            chart->m_Points.push_back(static_cast<int32_t>(no));
        }
    }
    // A closing entry, so that ring r always runs from m_RingStart[r] up to m_RingStart[r + 1],
    // the last ring included.
    chart->m_RingStart.push_back(static_cast<uint32_t>(chart->m_Points.size() / 2));
    if (chart->m_Points.size() / 2 != total) return fail("point count does not match");
    return chart;
}

// Returns the cache entry for a tolerance of 2^bucket metres, creating it with one slot per ring
// and no points yet. An entry may be dropped by a later call with another bucket, so the reference
// should not be kept past the current draw.
WorldChart::Simplified& WorldChart::ForTolerance(int bucket) const {
    auto it = m_Simplified.find(bucket);
    if (it != m_Simplified.end()) return it->second;
    // A few scales are in use at a time; keep the cache small.
    if (m_Simplified.size() >= 8) m_Simplified.erase(m_Simplified.begin());
    Simplified& s = m_Simplified[bucket];
    s.tolerance = std::ldexp(1.0, bucket);
    s.rings.resize(m_Bounds.size() / 4);
    return s;
}

// Thins ring r once and remembers the outcome, including the decision to leave it out. Kept points
// are appended to the shared s.points, so they lie in the order in which rings were first needed,
// and a ring refers to them by index because the array may move as it grows.
const WorldChart::Simplified::Ring& WorldChart::Simplify(Simplified& s, size_t r) const {
    Simplified::Ring& ring = s.rings[r];
    if (ring.state != Simplified::Ring::kNotYet) return ring;
    // Set before the work so that each early return below leaves a final answer behind.
    ring.state = Simplified::Ring::kLeftOut;
    const double tol = s.tolerance;
    const double tol2 = tol * tol;
    const int32_t* b = &m_Bounds[r * 4];
    // Islands smaller than a pixel are left out at this scale.
    if (b[2] - b[0] < tol && b[3] - b[1] < tol) return ring;
    const size_t first = s.points.size() / 2;
    double le = 0, ln = 0;
    for (uint32_t i = m_RingStart[r]; i < m_RingStart[r + 1]; ++i) {
        const double e = m_Points[2 * i], n = m_Points[2 * i + 1];
        // Distance is measured from the last kept point, not the previous one, so a run of short
        // steps still yields a point once it has gone far enough. The first point is always kept.
        if (i != m_RingStart[r] && (e - le) * (e - le) + (n - ln) * (n - ln) < tol2) continue;
        s.points.push_back(static_cast<int32_t>(e));
        s.points.push_back(static_cast<int32_t>(n));
        le = e;
        ln = n;
    }
    // Fewer than three points enclose no area; the points just added are taken off again.
    if (s.points.size() / 2 - first < 3) {
        s.points.resize(first * 2);
        return ring;
    }
    ring.state = Simplified::Ring::kKept;
    ring.first = static_cast<uint32_t>(first);
    ring.count = static_cast<uint32_t>(s.points.size() / 2 - first);
    return ring;
}

void WorldChart::DrawLand(kvo::raster::Raster& raster, const View& v, uint32_t colour) const {
    // The scale must be positive for the logarithm below.
    if (raster.Width() <= 0 || raster.Height() <= 0 || v.metresPerPixel <= 0) return;
    // Simplify to about half a pixel: the tolerance is the power of two just
    // below the pixel size.
    const int bucket = static_cast<int>(std::floor(std::log2(v.metresPerPixel * 0.5)));
    Simplified& s = ForTolerance(bucket);

    // Cairo draws straight into the raster's own memory, which must outlive the surface.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(raster.Data()), CAIRO_FORMAT_RGB24, raster.Width(),
        raster.Height(), raster.Stride());
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // All rings form one path, so with this rule a ring inside another cuts a hole in it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, kvo::raster::RedOf(colour) / 255.0,
                         kvo::raster::GreenOf(colour) / 255.0, kvo::raster::BlueOf(colour) / 255.0);

    const double w = v.width, h = v.height;
    const double r = v.rotation * 3.14159265358979323846 / 180.0;
    const double m_Cr = std::cos(r), sr = std::sin(r);
    const double inv = 1.0 / v.metresPerPixel;
    const double world = 2.0 * kMercHalfWorld;

    // The part of the chart on the screen, in metres around the home point.
    // Without perspective it is the circle through the corners; with it the
    // whole world width may show.
    const double reach = std::hypot(w, h) / 2.0 * v.metresPerPixel;
    const bool everywhere = v.perspective;
    // The world is laid out three times side by side so that a view across the 180 degree meridian
    // finds land on both sides.
    for (int copy = -1; copy <= 1; ++copy) {
        const double shift = copy * world + v.datumEast;
        // The window is moved into the file's coordinates, so the stored bounds can be compared
        // unshifted.
        const double e0 = v.homeEast - shift - reach, e1 = v.homeEast - shift + reach;
        const double n0 = v.homeNorth - v.datumNorth - reach,
                     n1 = v.homeNorth - v.datumNorth + reach;
        if (!everywhere && (e1 < -kMercHalfWorld || e0 > kMercHalfWorld)) continue;
        // With perspective, the side copies are skipped while four screen widths cover less than
        // the world.
        if (everywhere && copy != 0 && w * v.metresPerPixel * 4 < world) continue;
        for (size_t r = 0; r < s.rings.size(); ++r) {
            const int32_t* b = &m_Bounds[r * 4];
            // Tested before Simplify, so rings off the screen cost no simplification.
            if (!everywhere && (b[2] < e0 || b[0] > e1 || b[3] < n0 || b[1] > n1)) continue;
            const Simplified::Ring& ring = Simplify(s, r);
            if (ring.state != Simplified::Ring::kKept) continue;
            for (uint32_t i = ring.first; i < ring.first + ring.count; ++i) {
                const double de = s.points[2 * i] + shift - v.homeEast;
                const double dn = s.points[2 * i + 1] + v.datumNorth - v.homeNorth;
                double x, y;
                if (!v.perspective) {
                    // With a rotation of 90, a point 1000 m north at 100 metres per pixel lands 10
                    // pixels right of the centre.
                    x = w / 2.0 + (de * m_Cr + dn * sr) * inv;
                    y = h / 2.0 + (-de * sr + dn * m_Cr) * inv;
                } else {
                    // Takes only the offset, so this projection does not follow the View passed
                    // in.
                    const ScreenPoint p = OffsetToScreen(de, dn);
                    x = p.x;
                    y = p.y;
                }
                // Far-off corners are held where Cairo's fixed point still works.
                x = std::clamp(x, -1.0e6, 1.0e6);
                // y has grown upwards so far, while Cairo's rows run downwards.
                y = std::clamp(h - y, -1.0e6, 1.0e6);
                i == ring.first ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
        }
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    // Pending drawing must reach the memory before the raster is read directly.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    raster.AddDamage(raster.Bounds());
}

}  // namespace kvo::chartlib
