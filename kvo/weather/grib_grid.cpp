// Grid definitions, unpacking of the data section and conversion of a
// message's values into grid points with display units.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "kvo/core/util/panel_messages.h"
#include "kvo/weather/grib.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMsToKnots = 1.9438444924406046;

// These types share one layout of the grid section, with the last point and the increments in the
// same places, and GribDecodeGridSection reads them in one branch.
bool IsLatLonFamily(uint32_t t) {
    return t == 0 || t == 4 || t == 10 || t == 14 || t == 20 || t == 24 || t == 30 || t == 34;
}
// For these types the field read as m_Dj holds N, the number of rows between a pole and the
// equator, and not an increment.
bool IsGaussian(uint32_t t) {
    return t == 4 || t == 14 || t == 24 || t == 34;
}

const char* GridName(uint32_t t) {
    switch (t) {
        case 0:
            return "latitude/longitude";
        case 1:
            return "Mercator";
        case 3:
            return "Lambert conformal";
        case 4:
            return "Gaussian";
        case 5:
            return "polar stereographic";
        case 8:
            return "Albers equal-area";
        case 10:
            return "rotated latitude/longitude";
        case 13:
            return "oblique Lambert conformal";
        case 14:
            return "rotated Gaussian";
        case 20:
            return "stretched latitude/longitude";
        case 24:
            return "stretched Gaussian";
        case 30:
            return "stretched and rotated latitude/longitude";
        case 34:
            return "stretched and rotated Gaussian";
        default:
            return "unknown";
    }
}

// std::fmod keeps the sign of its argument, hence the correction: -10 becomes 350.
double Wrap360(double d) {
    double r = std::fmod(d, 360.0);
    if (r < 0) r += 360.0;
    return r;
}

// For example 190 becomes -170, and 180 itself becomes -180.
double WrapLon(double lon) {
    // Into [-180, 180).
    double r = Wrap360(lon + 180.0) - 180.0;
    return r;
}

// Names a message in error texts by byte offset and bare file name. Both kinds of slash are cut
// at. The file name is appended outside the fixed buffer, so a long one is not shortened.
std::string RecordName(const GribMessage& r) {
    const size_t slash = r.m_FilePath.find_last_of("/\\");
    const std::string file =
        slash == std::string::npos ? r.m_FilePath : r.m_FilePath.substr(slash + 1);
    char buf[96];
    std::snprintf(buf, sizeof buf, "GRIB message at byte %lld of \"",
                  static_cast<long long>(r.m_FileOffset));
    return std::string(buf) + file + "\"";
}

// Row latitudes of the grid, north to south, or empty when the grid cannot
// be placed.
std::vector<double> RowLatitudes(const GribMessage& r, const GribGridSection& g) {
    // The caller must have checked that there is at least one row, as GribGridToValues does before
    // it asks.
    const int nj = r.m_Nj;
    std::vector<double> lats(static_cast<size_t>(nj));
    const double north = std::max(r.m_FirstLat, r.m_LastLat);
    const double south = std::min(r.m_FirstLat, r.m_LastLat);
    // A single row has no spacing, and the formulas below would divide by nj - 1 = 0.
    if (nj == 1) {
        lats[0] = north;
        return lats;
    }
    // An m_Dj of 0 means that N is not known; the rows are then spaced evenly by the last loop.
    // The upper limit bounds the work of computing the latitudes.
    if (IsGaussian(r.m_DataRepType) && g.m_Dj > 0 && g.m_Dj < 8192) {
        // The rows of a Gaussian grid lie on the Gaussian latitudes, not evenly:
        // take the run of them between the corners.
        const std::vector<double> all = GribGaussianLatitudes(static_cast<int>(g.m_Dj));
        auto nearest = [&](double lat) {
            size_t best = 0;
            for (size_t k = 1; k < all.size(); ++k)
                if (std::abs(all[k] - lat) < std::abs(all[best] - lat)) best = k;
            return best;
        };
        const size_t k = nearest(north);
        // Corners are stored in thousandths of a degree, so they match a computed latitude only
        // within a tolerance. The length test must stand before the southern corner is looked up,
        // or the index could pass the end. If either corner fails to match, the rows fall back to
        // even spacing.
        if (std::abs(all[k] - north) < 0.002 && k + static_cast<size_t>(nj) <= all.size() &&
            std::abs(all[k + static_cast<size_t>(nj) - 1] - south) < 0.002) {
            for (int j = 0; j < nj; ++j)
                lats[static_cast<size_t>(j)] = all[k + static_cast<size_t>(j)];
            return lats;
        }
    }
    if (r.m_DataRepType == 1) {
        // Mercator rows are evenly spaced in the projection's northing.
        auto y = [](double lat) { return std::log(std::tan(kPi / 4 + lat * kPi / 360)); };
        // The northing has no finite value at the poles, so a grid that reaches one gives the
        // empty result.
        if (north >= 90 || south <= -90) return {};
        const double yn = y(north), ys = y(south);
        for (int j = 0; j < nj; ++j) {
            // Steps evenly in northing, and the next line turns each step back into degrees. With
            // three rows from 60 to 0 degrees the middle one lies at about 35.3, not at 30.
            const double yj = yn + (ys - yn) * j / (nj - 1);
            lats[static_cast<size_t>(j)] = (2 * std::atan(std::exp(yj)) - kPi / 2) * 180 / kPi;
        }
        return lats;
    }
    for (int j = 0; j < nj; ++j)
        lats[static_cast<size_t>(j)] = north - (north - south) * j / (nj - 1);
    return lats;
}

}  // namespace

// Gives the 2n latitudes from north to south. The roots lie symmetrically about the equator, so
// only the northern half is computed and the southern half is its mirror image.
std::vector<double> GribGaussianLatitudes(int n) {
    // Roots of the Legendre polynomial of degree 2N by Newton's method, from
    // the Chebyshev-like first guess; exact to rounding.
    const int nlat = 2 * n;
    std::vector<double> lats(static_cast<size_t>(nlat));
    for (int i = 0; i < n; ++i) {
        double z = std::cos(kPi * (i + 0.75) / (nlat + 0.5));
        for (int iter = 0; iter < 100; ++iter) {
            double p1 = 1.0, p2 = 0.0;
            // The recurrence climbs degree by degree. After the loop p1 is the polynomial of
            // degree nlat at z and p2 the one of degree nlat - 1, and the derivative below needs
            // both.
            for (int k = 1; k <= nlat; ++k) {
                const double p3 = p2;
                p2 = p1;
                p1 = ((2.0 * k - 1.0) * z * p2 - (k - 1.0) * p3) / k;
            }
            const double dp = nlat * (z * p1 - p2) / (z * z - 1.0);
            const double dz = p1 / dp;
            z -= dz;
            // Newton's method settles within a few rounds; the limit of 100 ends the loop if
            // rounding keeps the step above this bound.
            if (std::abs(dz) < 1e-15) break;
        }
        // A root is the sine of the latitude, so the arcsine gives the angle.
        const double lat = std::asin(z) * 180.0 / kPi;
        lats[static_cast<size_t>(i)] = lat;
        lats[static_cast<size_t>(nlat - 1 - i)] = -lat;
    }
    return lats;
}

// Narrower than the set of types the grid section reader accepts. A message on, say, a Lambert
// grid can have its header read and its values unpacked, but GribGridToValues refuses to place it.
bool IsGribGridPlaceable(int dataRepType) {
    return dataRepType == 0 || dataRepType == 4 || dataRepType == 1;
}

// Reads the grid section at g_Grib.m_Cursor of the current message into g_Grib.m_Grid, which
// GribFillGeometry uses afterwards. Returns 0 on success, 1 for a grid type that is not read and 2
// for a section that is too short. Fields that a layout lacks keep what they held before.
int GribDecodeGridSection() {
    GribGridSection& g = g_Grib.m_Grid;
    const GribHeader& h = *g_Grib.m_Message;
    const uint8_t* base = h.m_Buffer.data() + g_Grib.m_Cursor;
    const uint32_t size = h.m_GridLength;
    uint64_t pos = 0;
    bool ok = true;
    // Reads the next field and moves pos on, so the order of the calls below is the layout of the
    // section. A failed read only clears ok, which is looked at once at the end.
    auto get = [&](int bits) {
        uint32_t v = 0;
        if (!GribGetBits(base, size, v, pos, bits)) ok = false;
        return v;
    };
    // GRIB stores signed numbers as a sign bit and a magnitude, not as two's complement: 24 bits
    // of 0x8003E8 mean -1000.
    auto sm = [&](int bits) { return GribSignMagnitude(get(bits), bits); };
    g.m_Length = get(24);
    g.m_NV = get(8);
    g.m_PVPL = get(8);
    g.m_DataRepType = get(8);
    const uint32_t t = g.m_DataRepType;
    if (t >= 35 || !(IsLatLonFamily(t) || t == 1 || t == 3 || t == 8 || t == 13 || t == 5))
        return 1;
    // The fixed part of the latitude/longitude layout is 32 octets long. The type has been read by
    // now, so an unknown type is reported as such even when its section is short.
    if (size < 32 || g.m_Length < 32) return 2;
    g.m_Ni = get(16);
    g.m_Nj = get(16);
    g.m_La1 = sm(24);
    g.m_Lo1 = sm(24);
    g.m_ResolutionFlags = get(8);
    if (IsLatLonFamily(t)) {
        g.m_La2 = sm(24);
        g.m_Lo2 = sm(24);
        g.m_Di = get(16);
        g.m_Dj = get(16);
        g.m_ScanningMode = get(8);
        g.m_Reserved = get(32);
        // The optional fields are read as far as both the stated length and the bytes at hand
        // reach. The limits are the octets at which a field ends: two pole coordinates of 3 octets
        // after the first 32 make 38, and the 4 octets of the angle make 42.
        const uint32_t len = std::min(g.m_Length, size);
        if (len > 32) g.m_SouthPoleLat = sm(24);
        if (len >= 38) g.m_SouthPoleLon = sm(24);
        if (len >= 42) g.m_RotationAngle = get(32);
        if (len >= 45) g.m_StretchPoleLat = sm(24);
        if (len >= 48) g.m_StretchPoleLon = sm(24);
        if (len >= 52) g.m_StretchFactor = get(32);
    } else if (t == 1) {
        g.m_La2 = sm(24);
        g.m_Lo2 = sm(24);
        // The octet after Latin is read just to step over it; without that the scanning mode and
        // both increments would be taken from the wrong place.
        g.m_Latin = sm(24);
        get(8);
        g.m_ScanningMode = get(8);
        // This layout ends at octet 34, past the 32 tested above, so a section that stops short is
        // caught through ok.
        g.m_Di = get(24);
        g.m_Dj = get(24);
    } else {
        // These layouts have no last point, and their increments are lengths on the projection
        // plane, not angles. GribFillGeometry therefore takes neither from them.
        g.m_LoV = sm(24);
        g.m_Di = get(24);
        g.m_Dj = get(24);
        g.m_ProjectionCentre = get(8);
        g.m_ScanningMode = get(8);
        if (t == 5) {
            g.m_Reserved = get(32);
        } else {
            g.m_Latin1 = get(24);
            g.m_Latin2 = get(24);
            const uint32_t len = std::min(g.m_Length, size);
            if (len >= 38) g.m_SouthPoleLat = sm(24);
            if (len >= 41) g.m_SouthPoleLon = sm(24);
            if (len >= 43) g.m_Extra16 = get(16);
        }
    }
    if (!ok) return 2;
    return 0;
}

// Copies the corners, spans and western edge into the record from g_Grib.m_Grid, so
// GribDecodeGridSection must have run for the same message before. On a grid type that is not read
// it returns false, with the reason in m_LastError and the record untouched.
bool GribFillGeometry(GribMessage& record) {
    const GribGridSection& g = g_Grib.m_Grid;
    const uint32_t t = g.m_DataRepType;
    if (t > 34 || !(IsLatLonFamily(t) || t == 1 || t == 3 || t == 5 || t == 8 || t == 13)) {
        g_Grib.m_LastError = "grid type " + std::to_string(t) + " is not read";
        return false;
    }
    record.m_Ni = static_cast<int32_t>(g.m_Ni);
    record.m_Nj = static_cast<int32_t>(g.m_Nj);
    record.m_NumberOfPoints = record.m_Ni * record.m_Nj;
    record.m_ScanningMode = static_cast<uint8_t>(g.m_ScanningMode);
    // Angles are stored in thousandths of a degree: 52500 means 52.5.
    record.m_FirstLat = g.m_La1 * 0.001;
    record.m_FirstLon = g.m_Lo1 * 0.001;
    // Stays 1 for Mercator and the projected grids, whose increments are not in degrees.
    record.m_Di = record.m_Dj = 1.0f;
    if (IsLatLonFamily(t) || t == 1) {
        record.m_LastLat = g.m_La2 * 0.001;
        record.m_LastLon = g.m_Lo2 * 0.001;
        if (IsLatLonFamily(t)) {
            record.m_Di = static_cast<float>(g.m_Di * 0.001);
            record.m_Dj = static_cast<float>(g.m_Dj * 0.001);
        }
    } else {
        // A projected grid is no rectangle in latitude and longitude; only its
        // first point is known without the projection.
        record.m_LastLat = record.m_FirstLat;
        record.m_LastLon = record.m_FirstLon;
    }
    // Keeps its sign: positive when the first row is the northern one, negative when the rows run
    // from south to north.
    record.m_LatSpan = static_cast<float>(record.m_FirstLat - record.m_LastLat);
    record.m_North = std::max(record.m_FirstLat, record.m_LastLat);
    // Longitudes: the scanning direction says which way the rows run from the
    // first point, so a row may cross the 180 degree meridian or cover more
    // than half the globe.
    const bool westward = (g.m_ScanningMode & 0x80) != 0;
    double span = 0;
    if (record.m_Ni > 1 && (IsLatLonFamily(t) || t == 1)) {
        const double d =
            westward ? record.m_FirstLon - record.m_LastLon : record.m_LastLon - record.m_FirstLon;
        // Wrapping makes the distance positive across a break in the numbering: from 350 eastward
        // to 10 the difference is -340, which becomes 20.
        span = Wrap360(d);
        if (span < 1e-9) {
            // First and last column on one meridian: a whole circle, or the
            // increment says how far the row runs.
            const bool incrementGiven = (g.m_ResolutionFlags & 0x80) && g.m_Di != 0xFFFF && g.m_Di;
            // An increment of 0xFFFF means that none is given, and 0 is of no use either. With 361
            // columns of 1 degree the row runs 360 degrees, which the corners alone would show as
            // 0.
            span = incrementGiven && IsLatLonFamily(t) ? g.m_Di * 0.001 * (record.m_Ni - 1) : 360.0;
        }
    }
    record.m_LonSpan = static_cast<float>(span);
    // In a westward row the first point is the eastern end: a first longitude of 10 and a span of
    // 20 put the western edge at -10.
    const double west = westward ? record.m_FirstLon - span : record.m_FirstLon;
    record.m_West = WrapLon(west);
    return true;
}

// Unpacks the data section into m_SecondValues when second is set, otherwise into m_FirstValues.
// Returns the number of points, or 0 on failure. Points that the bitmap leaves out become NaN,
// which GribGridToValues turns into missing cells.
int GribUnpackValues(GribMessage& record, int second) {
    const GribHeader* h = record.m_Header.get();
    if (!h) return 0;
    // A value is (reference + packed * 2^binary scale) / 10^decimal scale. With reference 10, both
    // scales 1 and a packed 5 that is (10 + 5 * 2) / 10 = 2.
    const double f2 = std::ldexp(1.0, record.m_BinaryScale);
    const double f10 = std::pow(10.0, record.m_DecimalScale);
    const uint8_t* buffer = h->m_Buffer.data();
    const size_t bufferSize = h->m_Buffer.size();
    // A negative length becomes 0 and then fails the test below, which wants at least the 11
    // octets that stand before the packed values.
    const size_t dataLength = static_cast<size_t>(std::max(record.m_DataLength, 0));
    if (record.m_DataSection + dataLength > bufferSize || dataLength < 11) {
        g_Grib.m_LastError = RecordName(record) + ": data section lies outside the message";
        return 0;
    }
    const uint8_t* data = buffer + record.m_DataSection;

    // The bitmap (octet 7 onward of its section), when the message has one.
    const uint8_t* bitmap = nullptr;
    size_t bitmapBits = 0;
    // The first 6 octets of the bitmap section are its header, so a length of 6 or less holds no
    // bits.
    if (record.m_BitmapLength > 6 && h->m_Bitmap != GribHeader::kNoSection) {
        if (h->m_Bitmap + static_cast<size_t>(record.m_BitmapLength) > bufferSize) {
            g_Grib.m_LastError = RecordName(record) + ": bitmap lies outside the message";
            return 0;
        }
        bitmap = buffer + h->m_Bitmap + 6;
        bitmapBits = (static_cast<size_t>(record.m_BitmapLength) - 6) * 8;
    }
    const size_t gridPoints = static_cast<size_t>(std::max(record.m_Ni, 0)) *
                              static_cast<size_t>(std::max(record.m_Nj, 0));
    // Must be checked before present is used, because present does not test its index against the
    // bitmap.
    if (bitmap && gridPoints > bitmapBits) {
        g_Grib.m_LastError = RecordName(record) + ": bitmap does not cover the grid";
        return 0;
    }
    // The highest bit of an octet comes first: point 10 is in octet 1, shifted down by 5. Must not
    // be called without a bitmap.
    auto present = [&](size_t p) { return (bitmap[p >> 3] >> (7 - (p & 7))) & 1; };
    const float missing = std::numeric_limits<float>::quiet_NaN();

    // An array of the right size is reused with its contents, and a record sharing it sees what is
    // written next. Otherwise a new array is made, and other holders keep the old one.
    auto allocate = [&](GribValues& values, size_t n) {
        if (!values || values->size() != n) values = std::make_shared<std::vector<float>>(n, 0.0f);
    };

    // This case has to come first, since the value count further down is divided by
    // m_BitsPerValue.
    if (record.m_BitsPerValue == 0) {
        // A constant field: the reference value everywhere the field has a
        // value, in the array asked for, so that a constant member of a wind
        // or current pair still gives its component.
        size_t n = bitmap ? gridPoints : static_cast<size_t>(std::max(record.m_GridPoints, 0));
        // When the number of points is unknown, a single value stands for the whole field;
        // GribGridToValues recognises an array of one and uses it for each cell.
        if (n == 0) n = 1;
        record.m_GridPoints = static_cast<int32_t>(n);
        GribValues& values = second ? record.m_SecondValues : record.m_FirstValues;
        try {
            allocate(values, n);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        const float v = static_cast<float>(record.m_Reference / f10);
        std::vector<float>& out = *values;
        for (size_t p = 0; p < n; ++p) out[p] = (!bitmap || present(p)) ? v : missing;
        return static_cast<int>(n);
    }

    // The 88 bits are the 11 octets of the section's header. A section of 100 octets with 4 unused
    // bits leaves 800 - 88 - 4 = 708 bits.
    const int64_t dataBits = 8 * static_cast<int64_t>(dataLength) - 88 - record.m_UnusedBits;
    if (record.m_UnusedBits < 0 || dataBits < 0) {
        g_Grib.m_LastError =
            RecordName(record) + ": data section claims more unused bits than it has";
        return 0;
    }
    size_t count = static_cast<size_t>(dataBits / record.m_BitsPerValue);
    // Encoders pad the data section to an even length and do not always
    // count the pad among the unused bits: up to 15 bits beyond the values
    // are taken as padding, anything more means the numbers disagree.
    auto fits = [&](size_t expected) {
        // With those 708 bits and 12 bits per value, 59 values have room. 58 expected values leave
        // 12 bits over and fit; 57 leave 24 and are refused.
        return count >= expected &&
               dataBits - static_cast<int64_t>(expected) * record.m_BitsPerValue < 16;
    };
    size_t points = 0;
    if (bitmap) {
        // The data section holds values for the marked points alone, so it is compared with the
        // number of set bits and not with the size of the grid.
        const size_t expected = static_cast<size_t>(std::max(record.m_BitmapSetBits, 0));
        if (!fits(expected)) {
            g_Grib.m_LastError =
                RecordName(record) + ": bitmap marks " + std::to_string(record.m_BitmapSetBits) +
                " points but the data section holds " + std::to_string(count) + " values";
            return 0;
        }
        count = expected;
        points = gridPoints;
    } else {
        // Without a known number of points there is nothing to compare, and as many values are
        // taken as the section has room for.
        if (record.m_GridPoints != 0) {
            const size_t expected = static_cast<size_t>(record.m_GridPoints);
            if (!fits(expected)) {
                g_Grib.m_LastError =
                    RecordName(record) + ": the grid has " + std::to_string(record.m_GridPoints) +
                    " points but the data section holds " + std::to_string(count) + " values";
                return 0;
            }
            count = expected;
        }
        points = count;
    }
    if (points == 0) {
        g_Grib.m_LastError = RecordName(record) + ": no values";
        return 0;
    }
    // From here on this is the length of the unpacked array, with the points the bitmap leaves out
    // included. GribDecodeMessage compares it with the partner's count.
    record.m_GridPoints = static_cast<int32_t>(points);
    GribValues& target = second ? record.m_SecondValues : record.m_FirstValues;
    try {
        // Both arrays get the same size whichever one is asked for, so a newly made second array
        // holds zeros until a partner's values take its place.
        allocate(record.m_SecondValues, points);
        allocate(record.m_FirstValues, points);
    } catch (const std::bad_alloc&) {
        g_Grib.m_LastError = RecordName(record) + ": no memory for the values";
        return 0;
    }
    std::vector<float>& out = *target;
    const uint64_t start = static_cast<uint64_t>(record.m_FirstValueBit);
    const int bits = record.m_BitsPerValue;
    if (!bitmap) {
        // Without a bitmap count equals points, so the values can go straight into the target
        // array.
        if (!GribUnpackPacked(data, dataLength, start, bits, count, f2, record.m_Reference,
                              1.0 / f10, out.data())) {
            g_Grib.m_LastError = RecordName(record) + ": packed values run past the data section";
            return 0;
        }
        return static_cast<int>(points);
    }
    // With a bitmap: unpack the packed values, then spread them over the
    // points whose bit is set.
    std::vector<float> packed(count);
    if (!GribUnpackPacked(data, dataLength, start, bits, count, f2, record.m_Reference, 1.0 / f10,
                          packed.data())) {
        g_Grib.m_LastError = RecordName(record) + ": packed values run past the data section";
        return 0;
    }
    size_t next = 0;
    // next moves on only at marked points, so m_BitmapSetBits has to be the number of bits set
    // within the grid; packed has exactly that many values.
    for (size_t p = 0; p < points; ++p) out[p] = present(p) ? packed[next++] : missing;
    return static_cast<int>(points);
}

// Turns components in m/s into knots and the direction the flow comes from, in degrees. For v = 10
// and u = 0 the angle is 0 + 180 = 180, a flow from the south. For u = 5 and v = -5 it is -45 +
// 360 = 315, from the north-west.
void GribWindFromUV(double u, double v, double& knots, double& direction) {
    double speed = std::sqrt(u * u + v * v);
    // A calm gets a tiny speed instead of zero, still below the limit IsGribCalm tests; its
    // direction comes out as 0.
    if (u == 0 && v == 0) speed = 1e-5;
    // Avoids a division by zero for a purely eastward or westward flow. With u = 10 the angle is
    // close to 90, and adding 180 gives 270, from the west.
    const double vv = v == 0 ? 1e-5 : v;
    const double theta = std::atan(u / vv) * 57.29577951308232;
    if (v > 0 || (v == 0 && u != 0))
        direction = theta + 180;
    else if (u > 0 && v < 0)
        direction = theta + 360;
    else
        direction = theta;
    // The limit applies to m/s, before the conversion; a speed beyond it becomes 0, as does an
    // infinite one.
    if (speed < -1000 || speed > 1000) speed = 0;
    if (direction < -1000 || direction > 1000) direction = 0;
    knots = speed * kMsToKnots;
}

// Builds the cells from the unpacked values: works out the row latitudes, finds the value of each
// cell from the scanning mode, converts it to display units and gathers the minimum and maximum.
// Returns the number of cells. A 0 also comes back when the cells already exist or values are
// absent, without a new m_LastError.
int GribGridToValues(GribMessage& record) {
    const int p = record.m_Parameter;
    // Wind and current need both components, so the second array must be there for these four
    // parameters.
    const bool pair = p == 33 || p == 34 || p == 49 || p == 50;
    if (!record.m_Cells.empty() || !record.m_FirstValues || (pair && !record.m_SecondValues))
        return 0;
    if (!IsGribGridPlaceable(record.m_DataRepType)) {
        g_Grib.m_LastError = RecordName(record) + ": " + GridName(record.m_DataRepType) +
                             " grids cannot be placed on the chart";
        return 0;
    }
    const int ni = record.m_Ni, nj = record.m_Nj;
    if (ni < 1 || nj < 1) {
        g_Grib.m_LastError = RecordName(record) + ": grid without points";
        return 0;
    }
    const size_t n = static_cast<size_t>(ni) * static_cast<size_t>(nj);
    const std::vector<float>& first = *record.m_FirstValues;
    const std::vector<float>* secondValues = pair ? record.m_SecondValues.get() : nullptr;
    // One value for many points: the index below then stays at 0.
    const bool constant = first.size() == 1 && n > 1;
    if (!constant && (first.size() < n || (secondValues && secondValues->size() < n))) {
        g_Grib.m_LastError = RecordName(record) + ": fewer values than grid points";
        return 0;
    }
    // A stand-alone section that carries N to RowLatitudes and nothing else. g_Grib.m_Grid is not
    // used, as it may describe another message by now.
    GribGridSection g{};
    g.m_Dj = 0;
    if (record.m_DataRepType == 4 && record.m_Header) {
        // The Gaussian N lives in the grid section; read it again from the bytes.
        const GribHeader& h = *record.m_Header;
        // N is a 16-bit number with its high octet first, at offsets 25 and 26 of the grid
        // section. If the section does not lie within the buffer, N stays 0 and the rows are
        // spaced evenly.
        if (h.m_Grid != GribHeader::kNoSection && h.m_Grid + 28 <= h.m_Buffer.size())
            g.m_Dj = (uint32_t{h.m_Buffer[h.m_Grid + 25]} << 8) | h.m_Buffer[h.m_Grid + 26];
    }
    const std::vector<double> lats = RowLatitudes(record, g);
    if (lats.size() != static_cast<size_t>(nj)) {
        g_Grib.m_LastError = RecordName(record) + ": grid rows cannot be placed";
        return 0;
    }
    try {
        // The checks that can refuse a message stand before this line, because filled cells mark
        // it as decoded and make a second call return at once.
        record.m_Cells.assign(n, GribCell{});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // A single column has no spacing and takes the increment as its cell width.
    const double dlon = ni > 1 ? record.m_LonSpan / (ni - 1) : record.m_Di;
    const bool westward = (record.m_ScanningMode & 0x80) != 0;
    // Cells are stored from north to south and west to east whatever the message's own order.
    // These flags serve to find the matching value in the unpacked array.
    const bool southFirst = record.m_FirstLat < record.m_LastLat;
    const bool jConsecutive = (record.m_ScanningMode & 0x20) != 0;
    // For these parameters a zero does not count towards the minimum, so the colour range starts
    // at the smallest value that is not zero.
    const bool skipZeros =
        p == 59 || p == 61 || p == 91 || p == 100 || p == 101 || p == 103 || p == 238;

    float maximum = 0, minimum = 999999;
    for (int r = 0; r < nj; ++r) {
        const double lat = lats[static_cast<size_t>(r)];
        // A cell reaches halfway to its neighbours. The outermost rows have one neighbour and go
        // just as far on the open side: rows at 50 and 49 put the first northern edge at 50.5. A
        // single row uses half the increment.
        const double north = r > 0 ? (lats[static_cast<size_t>(r - 1)] + lat) / 2
                                   : (nj > 1 ? lat + (lat - lats[1]) / 2 : lat + record.m_Dj / 2.0);
        const double south = r + 1 < nj
                                 ? (lats[static_cast<size_t>(r + 1)] + lat) / 2
                                 : (nj > 1 ? lat - (lats[static_cast<size_t>(r - 1)] - lat) / 2
                                           : lat - record.m_Dj / 2.0);
        const int j = southFirst ? nj - 1 - r : r;
        for (int c = 0; c < ni; ++c) {
            const int i = westward ? ni - 1 - c : c;
            // On a grid of 4 columns and 3 rows, column 2 of row 1 is value 1 * 4 + 2 = 6 when
            // rows are stored one after another, and 2 * 3 + 1 = 7 when columns are.
            const size_t index =
                constant ? 0
                : jConsecutive
                    ? static_cast<size_t>(i) * static_cast<size_t>(nj) + static_cast<size_t>(j)
                    : static_cast<size_t>(j) * static_cast<size_t>(ni) + static_cast<size_t>(i);
            GribCell& cell = record.m_Cells[static_cast<size_t>(r) * static_cast<size_t>(ni) +
                                            static_cast<size_t>(c)];
            cell.m_Lat = lat;
            // Not wrapped, so longitudes rise steadily along a row and may pass 180. That keeps
            // the cells of a row next to each other across the meridian.
            cell.m_Lon = record.m_West + c * dlon;
            cell.m_West = cell.m_Lon - dlon / 2;
            cell.m_East = cell.m_Lon + dlon / 2;
            cell.m_North = north;
            cell.m_South = south;
            const float a = first[index];
            const float b = secondValues ? (*secondValues)[index] : 0.0f;
            // One absent component makes the whole cell missing. It is skipped before the range is
            // gathered, so NaN reaches neither the minimum nor the maximum.
            if (std::isnan(a) || std::isnan(b)) {
                cell.m_Missing = true;
                continue;
            }
            double value = a;
            double direction = 0;
            switch (p) {
                case 2:
                    // Pascals to hectopascals: 101325 becomes 1013.25.
                    value = a * 0.01;
                    break;
                case 11:
                case 80:
                    // Kelvin to degrees Celsius.
                    value = a - 273.15;
                    break;
                case 59:
                    // An amount per second to one per hour: 0.001 becomes 3.6.
                    value = a * 3600.0;
                    break;
                case 91:
                    // The marker -9999 becomes a zero, and a zero is left out of the minimum for
                    // this parameter.
                    value = a == -9999.0f ? 0.0 : a;
                    break;
                case 100:
                case 101:
                case 103:
                    value = a < -100 ? 0.0 : a;
                    break;
                case 33:
                case 34:
                case 49:
                case 50:
                    // Expects U in the first array and V in the second for both members of a pair;
                    // GribDecodeMessage puts them in that order.
                    GribWindFromUV(a, b, value, direction);
                    break;
                default:
                    break;
            }
            if (value >= 10000) {
                value = 0;
                cell.m_Missing = true;
            } else if (value >= maximum) {
                maximum = static_cast<float>(value);
            }
            if (!(value == 0 && skipZeros)) {
                if (value <= -100000) {
                    value = 0;
                    cell.m_Missing = true;
                } else if (value <= minimum) {
                    minimum = static_cast<float>(value);
                }
            }
            cell.m_Value = value;
            cell.m_Direction = direction;
        }
    }
    // The range is in display units, like the cell values, so GribPointColour can compare the two
    // directly.
    record.m_Min = minimum;
    record.m_Max = maximum;
    record.m_CellCount = static_cast<int32_t>(n);
    return static_cast<int>(n);
}

// Returns 1 when the item is a message that completes the record with the wanted parameter, and 0
// for a group or without a tree. Of the grid, only the numbers of columns and rows are compared.
int IsGribPartner(const GribMessage& record, GribTreeItem item, int parameter) {
    if (!g_Grib.m_Tree) return 0;
    const GribMessage* other = g_Grib.m_Tree->Record(item);
    if (!other) return 0;
    // Beside the file and forecast hour, the partner must be the same run,
    // valid at the same instant, at the same level and on the same grid: a
    // file holding several runs or levels would otherwise pair a U with a V
    // of another run or height.
    return other->m_Parameter == parameter && other->m_FilePath == record.m_FilePath &&
                   other->m_ForecastHours == record.m_ForecastHours &&
                   other->m_RefTime == record.m_RefTime &&
                   other->m_ValidTime == record.m_ValidTime &&
                   other->m_LevelType == record.m_LevelType && other->m_Level1 == record.m_Level1 &&
                   other->m_Level2 == record.m_Level2 && other->m_Ni == record.m_Ni &&
                   other->m_Nj == record.m_Nj
               ? 1
               : 0;
}

GribTreeItem FindGribPartnerItem(const GribMessage& record, GribTreeItem item) {
    if (!g_Grib.m_Tree) return 0;
    const int p = record.m_Parameter;
    // The members of a pair add up to a fixed sum: 67 - 33 = 34 and 99 - 49 = 50, and the same
    // back again. The record must therefore be one of these four parameters.
    const int partner = (p == 33 || p == 34) ? 67 - p : 99 - p;
    // Looks among the items under the same parent and takes the first that matches, so a partner
    // elsewhere in the tree is not found.
    for (GribTreeItem sibling : g_Grib.m_Tree->Children(g_Grib.m_Tree->Parent(item))) {
        if (sibling == item) continue;
        if (IsGribPartner(record, sibling, partner)) return sibling;
    }
    return 0;
}

// An entry counts as present when it begins with the text, so entries may carry something more
// behind it. Returns whether the text was added.
bool AddGribListEntryOnce(std::vector<GribListEntry>& list, const std::string& text, int64_t data) {
    for (const GribListEntry& e : list)
        if (e.m_Text.compare(0, text.size(), text) == 0) return false;
    list.push_back({text, data});
    return true;
}

void AddGribForecastHours(int hours) {
    if (!g_Grib.m_Lists) return;
    char text[32];
    // Three digits with leading zeros, as in "006 hrs", keep the texts in order of time when they
    // are sorted.
    std::snprintf(text, sizeof text, "%03i hrs", hours);
    AddGribListEntryOnce(g_Grib.m_Lists->m_Forecasts, text, 0);
}

// Unpacks a message, joins it with its partner when it is wind or current, builds its cells and
// enters it in the lists. Returns 1 when the message has been decoded by this call and 0
// otherwise; the settings and lists are touched only after the cells are built.
int GribDecodeMessage(GribTreeItem item, GribMessage& record) {
    // The record's own values go into the first array at this stage, even for a V component; the
    // swap below puts them right.
    if (GribUnpackValues(record, 0) <= 0) {
        KvoTrace("GribDecodeMessage: %s", g_Grib.m_LastError.c_str());
        g_Grib.ShowMessage("Error decoding GRIB Msg");
        return 0;
    }
    const int p = record.m_Parameter;
    if (p == 33 || p == 34 || p == 49 || p == 50) {
        const GribTreeItem partnerItem = FindGribPartnerItem(record, item);
        GribMessage* partner = partnerItem ? g_Grib.m_Tree->Record(partnerItem) : nullptr;
        if (!partner) {
            g_Grib.ShowMessage(
                "Second part of WIND or CURRENT data not found.\nThe Grid cannot be displayed");
            return 0;
        }
        // Done before the partner is unpacked, so the partner stays checked even if that fails.
        g_Grib.m_Tree->SetChecked(partnerItem, true);
        int got = 0;
        if (p == 34 || p == 50) {
            // The record is the V component here: its values move to the second array, and the
            // partner's U values take the first. The swap must come before the assignment, which
            // would otherwise drop the record's own values.
            std::swap(record.m_FirstValues, record.m_SecondValues);
            got = GribUnpackValues(*partner, 0);
            record.m_FirstValues = partner->m_FirstValues;
        } else {
            // The record is the U component here, so the partner unpacks into its second array,
            // which the record then shares.
            got = GribUnpackValues(*partner, 1);
            record.m_SecondValues = partner->m_SecondValues;
        }
        // Equal counts are needed because both arrays are read with the same index. When the
        // partner's unpacking failed, m_LastError already holds the reason and is kept.
        if (got <= 0 || got != record.m_GridPoints) {
            if (got > 0)
                g_Grib.m_LastError = RecordName(*partner) + ": its grid differs from its partner's";
            KvoTrace("GribDecodeMessage: %s", g_Grib.m_LastError.c_str());
            g_Grib.ShowMessage("Error decoding 2nd part of GRIB Wind or Current msg");
            return 0;
        }
        // Both records of the pair now hold U first and V second, shared.
        if (p == 34 || p == 50)
            partner->m_SecondValues = record.m_SecondValues;
        else
            partner->m_FirstValues = record.m_FirstValues;
    }
    // Cells are built for this record alone; the partner is left with the shared arrays.
    if (GribGridToValues(record) == 0) {
        // A 0 with cells present means that they had been built before, and then there is nothing
        // to trace.
        if (!g_Grib.m_LastError.empty() && record.m_Cells.empty()) {
            KvoTrace("GribDecodeMessage: %s", g_Grib.m_LastError.c_str());
        }
        return 0;
    }
    const GribKind kind = GribKindOf(p);
    // m_Flag points to a member of the settings, and the one for this kind of data is switched on.
    // A kind without a flag changes nothing.
    if (kind.m_Flag && g_Grib.m_Settings) g_Grib.m_Settings->*kind.m_Flag = 1;
    if (g_Grib.m_Lists) {
        // The entries carry the parameter and the reference time as their data, beside the text
        // shown. A kind or issue time that is already listed is not added again.
        AddGribListEntryOnce(g_Grib.m_Lists->m_DataTypes, kind.m_Name, p);
        AddGribListEntryOnce(g_Grib.m_Lists->m_IssueDates, FormatGribIssueText(record.m_RefTime),
                             record.m_RefTime);
        AddGribForecastHours(record.m_ForecastHours);
    }
    return 1;
}
