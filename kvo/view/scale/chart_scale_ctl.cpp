// The controller's stream and object operations.

#include "kvo/view/scale/chart_scale_ctl.h"

#include <ctime>

#include "chartlib/ovlib.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/res/string_table.h"

namespace {

constexpr int kSpeedString = 36197;
constexpr int kDirectionString = 36050;

// struct tm counts years from 1900 and months from 0, hence the two additions: 1773241200 becomes
// 2026, 3, 11 and 15:00. Seconds are dropped, as the library's clock is given hours and minutes
// only.
void BreakDown(int64_t time, ovDate* date, ovTime* clock) {
    const time_t t = static_cast<time_t>(time);
    std::tm utc{};
    gmtime_r(&t, &utc);
    *date = {static_cast<int16_t>(utc.tm_year + 1900), static_cast<uint8_t>(utc.tm_mon + 1),
             static_cast<uint8_t>(utc.tm_mday)};
    *clock = {static_cast<int16_t>(utc.tm_hour), static_cast<int16_t>(utc.tm_min)};
}

}  // namespace

int CChartScaleCtl::SetStreamTime(int tideSymbols, int64_t time) {
    if (time <= 0) time = static_cast<int64_t>(std::time(nullptr));
    // A zero switch leaves the library's stream moment as it was. The result is 1 either way, so
    // it does not tell whether a moment was handed over.
    if (tideSymbols == 0) return 1;
    ovDate date;
    ovTime clock;
    BreakDown(time, &date, &clock);
    ovSetStreamDateAndTime(tideSymbols, &date, &clock);
    return 1;
}

void CChartScaleCtl::GetStreamPrediction(const void* object, int64_t time, float* speed,
                                         float* direction) {
    // Only 0 stands for now here. A negative time is broken down as a moment before 1970, unlike
    // in SetStreamTime.
    if (time == 0) time = static_cast<int64_t>(std::time(nullptr));
    ovDate date;
    ovTime clock;
    BreakDown(time, &date, &clock);
    ovStreamPrediction result{};
    // The library fills the result with zeros when it knows no stream there.
    ovGetStreamPrediction(object, &date, &clock, &result);
    // Either pointer may be null when the caller wants just one of the values.
    if (speed) *speed = result.speed;
    if (direction) *direction = result.direction;
}

std::string CChartScaleCtl::FormatStreamPrediction(const void* object, int64_t time) {
    float speed = 0, direction = 0;
    GetStreamPrediction(object, time, &speed, &direction);
    return StrPrintf("%s %3.1fkn, %s: %03.1f\xC2\xB0T", ResString(kSpeedString).c_str(),
                     static_cast<double>(speed), ResString(kDirectionString).c_str(),
                     static_cast<double>(direction));
}

uint8_t CChartScaleCtl::GetObjectMediaFlags(const void* object) {
    ovExpandedObject expanded{};
    if (!ovExpandObject(object, &expanded)) return 0;
    ovInitAttributeExpansion(&expanded);
    uint8_t flags = 0;
    // The entry's id and key are read through this cast, so `object` must point to an ovNearObject
    // although the parameter is untyped.
    const auto* entry = static_cast<const ovNearObject*>(object);
    if (ovIsValueAddedDataObject(entry->id, entry->key)) flags = kMediaValueAdded;
    ovAttribute attribute{};
    while (ovExpandSelectedTypeAttribute(&expanded, OV_ATTR_KIND_MULTIMEDIA, &attribute)) {
        if (attribute.kind != OV_ATTR_KIND_MULTIMEDIA) continue;
        // The element walk moves the record's position: on a copy.
        ovAttribute list = attribute;
        // The element at the record's own position is looked at before the first advance, so a
        // list of one is not missed. Picture bits are or-ed in, so a value-added object with a
        // picture gives 0x11.
        do {
            ovMediaElement element{};
            if (ovGetMultimediaElement(&list, &element) && element.kind >= 1 && element.kind <= 4)
                flags |= kMediaPicture;
        } while (ovReadNextBinListElement(&list));
    }
    return flags;
}
