// The controller's level resets, the target sector wedge, the chart datum
// shift and the light-animation switch.

#include <cmath>
#include <cstdlib>

#include "chartlib/ovlib.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/res/string_table.h"
#include "kvo/view/scale/chart_scale_ctl.h"
#include "platform/profile/profile_store.h"

namespace {

constexpr int kChangeLevelMode = 2;
// Mercator units per unit of sector range.
constexpr double kSectorUnits = 1200.0;
constexpr double kMinutesPerDegree = 60.0;
constexpr int kDatumRefused = 37068;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// A missing key reads as "0", and text that does not begin with a number gives 0 as well, so
// either means no shift. The decimal sign strtod accepts follows the C locale.
double MinutesSetting(const char* key) {
    const std::string text = kvo::profile::AppProfile().GetString("Settings", key, "0");
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

// Choosing the current level again is enough, because SetLevel puts the expansion factor to 1.0 on
// its way.
void ResetExpansion() {
    SetLevel(ovGetLevel());
}

int InitChangeLevelMode() {
    ovSetChangeLevelMode(kChangeLevelMode);
    return 0;
}

void MakeSectorPoints(int north, int east, SectorPoint points[4], double angle, int halfWidth,
                      float range) {
    // With range 1, angle 0 and half-width 10, r is 1200 and the rim points lie 1181 east and 208
    // north or south of the apex. Truncating towards zero keeps the two mirrored; rounding down
    // would give 208 and -209.
    const double r = double(range) * kSectorUnits;
    const double a1 = (angle + halfWidth) * kDegToRad, a2 = (angle - halfWidth) * kDegToRad;
    points[0] = {east, north};
    points[1] = {east + int(std::trunc(r * std::cos(a1))),
                 north + int(std::trunc(r * std::sin(a1)))};
    points[2] = {east + int(std::trunc(r * std::cos(a2))),
                 north + int(std::trunc(r * std::sin(a2)))};
    points[3] = {east, north};
}

void MercToLogicalPoints(const SectorPoint* merc, kvo::raster::Point* out, int count,
                         const kvo::raster::DC& dc, const kvo::raster::Rect& client) {
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        ovMerc2Screen(merc[i].east, merc[i].north, &x, &y);
        // The flip works on device pixels, so it has to come before DPtoLP: with a bottom of 600,
        // a library y of 150 becomes 450.
        out[i] = {x, client.bottom - y};
        dc.DPtoLP(&out[i], 1);
    }
}

int ApplyDatumOffset(double* latShift, double* lonShift, bool reset) {
    if (reset) {
        *latShift = 0.0;
        *lonShift = 0.0;
        return ovSetDatumOffset(0, 0);
    }
    *latShift = MinutesSetting("LAT Offset") / kMinutesPerDegree;
    *lonShift = MinutesSetting("LNG Offset") / kMinutesPerDegree;
    // No library call is made here, so an offset set earlier stays in force until a call with
    // `reset`.
    if (*latShift == 0.0 && *lonShift == 0.0) return 0;
    int north = 0, east = 0;
    ovGetHome(&north, &east);
    double lat = 0, lon = 0;
    ovMerc2Degree(north, east, &lat, &lon);
    int shiftedNorth = 0, shiftedEast = 0;
    ovDegree2Merc(lat + *latShift, lon + *lonShift, &shiftedNorth, &shiftedEast);
    // The offset is the centre minus the shifted centre, in Mercator units. It is worked out for
    // the chart centre at the time of the call: a setting of 1.5 minutes moves the latitude by
    // 0.025 degrees there.
    const int result = ovSetDatumOffset(north - shiftedNorth, east - shiftedEast);
    if (result != 0) {
        // Not applied: no shift is held, so nothing is later reset.
        *latShift = 0.0;
        *lonShift = 0.0;
        AskUser(ResString(kDatumRefused), "KVO");
    }
    return result;
}

void SetLightAnimation(int on) {
    ovSetLightSectors(1);
    ovSetLightAnimation(on);
}
