// Tide heights, sun times and tidal streams of the stations.

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "chartlib/chart_objects.h"
#include "chartlib/chart_state.h"
#include "chartlib/sun_times.h"
#include "chartlib/tide_predict.h"

using namespace kvo::chartlib;

namespace {

// Steps finer than a minute are refused: the count must fit 16 bits.
constexpr double kSmallestStep = 1.0 / 60.0;

// Gives null unless the object belongs to the caller's chart and is a tide or stream station, so
// one null check in the callers covers an unknown number, a wrong chart and a wrong kind.
const ChartObject* Station(int key, int id) {
    const ChartObject* o = Objects().Find(static_cast<uint32_t>(id));
    if (!o || o->chart != key ||
        (o->code != OV_CODE_TIDE_STATION && o->code != OV_CODE_STREAM_STATION))
        return nullptr;
    return o;
}

// A negative or too large station index gives null, which the callers treat like an unknown
// station.
const TideStation* Constants(const ChartObject& o) {
    const HarmonicsData& h = Objects().harmonics;
    if (o.station < 0 || static_cast<size_t>(o.station) >= h.stations.size()) return nullptr;
    return &h.stations[static_cast<size_t>(o.station)];
}

// A null date fails too, so this must run before any field of the date is read.
bool ValidDate(const ovDate* d) {
    return d && d->month >= 1 && d->month <= 12 && d->day >= 1 && d->day <= 31;
}

// Hours the station's standard time lies east of UTC: the chart's time
// zone attribute gives hours west ("5" for UTC-5); without one the zone of
// the station's longitude.
double ZoneHours(const ChartObject& o) {
    // The first text attribute with code 195 decides; std::atof reads fractions, so "3.5" gives
    // -3.5 hours.
    for (const ObjectAttribute& a : o.attributes)
        if (a.code == 195 && a.type == OV_VALUE_TEXT) return -std::atof(a.text.c_str());
    // 15 degrees make one hour: -74 / 15 = -4.93 rounds to -5.
    return std::round(o.lon / 15.0);
}

// Without a time the moment is 00:00 UTC of the date.
int64_t UtcOf(const ovDate* date, const ovTime* time) {
    int64_t t = UtcMidnight(date->year, date->month, date->day);
    if (time) t += time->hour * 3600 + time->minute * 60;
    return t;
}

void PutTime(double hours, ovAstroTime* out) {
    if (hours < 0) {
        *out = {-1, 0};
        return;
    }
    // Rounding to whole minutes comes before the split, so 6.999 hours become 420 minutes and
    // 7:00, not 6:60. The cap turns 23.995 hours (1440 after rounding) into 23:59.
    const long minutes = std::min(std::lround(hours * 60.0), 24L * 60 - 1);
    *out = {static_cast<int16_t>(minutes / 60), static_cast<int16_t>(minutes % 60)};
}

}  // namespace

int ovStartPrediction(int key, int id, const ovDate* date, double step) {
    Record("ovStartPrediction", key, id, step);
    ObjectStore& store = Objects();
    // Emptied before the checks, so that after a refused start ovGetNextPredict gives 0 and not
    // the previous station's heights.
    store.prediction.clear();
    store.predictionNext = 0;
    const ChartObject* o = Station(key, id);
    const TideStation* s = o ? Constants(*o) : nullptr;
    // The negated comparison also refuses a NaN step, which `step < kSmallestStep` would let
    // through.
    if (!s || s->current || !ValidDate(date) || !(step >= kSmallestStep)) return 0;
    // The station's midnight in UTC: a zone of -5 hours adds 18000 seconds, so the day starts at
    // 05:00 UTC.
    const int64_t start = UtcMidnight(date->year, date->month, date->day) -
                          static_cast<int64_t>(std::lround(ZoneHours(*o) * 3600.0));
    // Multiplying k by the step keeps rounding errors from adding up. A step of 0.25 runs k from 0
    // to 95: 96 heights, result 97.
    for (int k = 0; k * step < 24.0; ++k) {
        const double h = TideHeightCm(store.harmonics, *s, start + std::lround(k * step * 3600.0));
        // Beyond the file's years there is no prediction, never a guess.
        if (!std::isfinite(h)) {
            store.prediction.clear();
            return 0;
        }
        store.prediction.push_back(static_cast<float>(h));
    }
    return static_cast<int>(store.prediction.size()) + 1;
}

float ovGetNextPredict() {
    Record("ovGetNextPredict");
    ObjectStore& store = Objects();
    // A real height of 0 cm reads the same as a used-up list, so the caller must count.
    if (store.predictionNext >= store.prediction.size()) return 0.0f;
    return store.prediction[store.predictionNext++];
}

int ovGetAstro(int key, int id, double lat, double lon, const ovDate* date, ovAstroTime* times) {
    Record("ovGetAstro", key, id, lat, lon);
    if (!times) return 1;
    for (int i = 0; i < 4; ++i) times[i] = {-1, 0};
    const ChartObject* o = Station(key, id);
    if (!o || !ValidDate(date)) return 1;
    const SunDay sun = SunTimes(lat, lon, date->year, date->month, date->day, ZoneHours(*o));
    PutTime(sun.beginTwilight, &times[0]);
    PutTime(sun.sunrise, &times[1]);
    PutTime(sun.sunset, &times[2]);
    PutTime(sun.endTwilight, &times[3]);
    return 0;
}

int ovSetStreamDateAndTime(int on, const ovDate* date, const ovTime* time) {
    Record("ovSetStreamDateAndTime", on, date ? date->year : 0, date ? int(date->month) : 0,
           date ? int(date->day) : 0, time ? time->hour : 0, time ? time->minute : 0);
    ObjectStore& store = Objects();
    // An unusable date also drops the moment set earlier, but returns 1; switching off needs no
    // date.
    if (on == 0 || !ValidDate(date)) {
        store.streamTimeSet = false;
        return on == 0 ? 0 : 1;
    }
    store.streamTimeSet = true;
    store.streamTime = UtcOf(date, time);
    return 0;
}

int ovGetStreamPrediction(const void* nearObject, const ovDate* date, const ovTime* time,
                          ovStreamPrediction* result) {
    Record("ovGetStreamPrediction");
    if (!result) return 1;
    *result = {0.0f, 0.0f};
    if (!nearObject || !ValidDate(date)) return 1;
    ovNearObject e;
    // Copied because the untyped pointer need not be aligned for ovNearObject.
    std::memcpy(&e, nearObject, sizeof e);
    const ChartObject* o = Station(e.key, static_cast<int>(e.id));
    const TideStation* s = o && o->code == OV_CODE_STREAM_STATION ? Constants(*o) : nullptr;
    if (!s) return 1;
    const StreamValue v = StreamAt(Objects().harmonics, *s, UtcOf(date, time));
    if (!v.ok) return 1;
    *result = {static_cast<float>(v.direction), static_cast<float>(v.knots)};
    return 0;
}
