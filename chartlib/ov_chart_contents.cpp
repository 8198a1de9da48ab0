// Chart objects, tide and stream stations, cartridges and card readers.
//
// This library holds only the world background chart: it has no chart
// objects to search or expand, no tide or tidal-stream stations, no
// cartridges and reaches no card readers. Every call here answers "nothing
// found" with the code the program tests, so the dialogs say so to the user.

#include <cstring>

#include "chartlib/chart_state.h"

using namespace kvo::chartlib;

int ovGetNearestPorts(int east, int north, int objectCode, void* results, int* count) {
    Record("ovGetNearestPorts", east, north, objectCode, count ? *count : 0);
    (void)results;
    if (count) *count = 0;
    return 0;
}

int ovGetNearestObjects(int east, int north, int objectCode, void* results, int* count) {
    Record("ovGetNearestObjects", east, north, objectCode, count ? *count : 0);
    (void)results;
    if (count) *count = 0;
    return 0;
}

int ovFindNearExt(int classMask, int x, int y, void* objects, int capacity, int flags) {
    Record("ovFindNearExt", classMask, x, y, capacity, flags);
    (void)objects;
    return 0;  // false: no further objects to collect
}

short ovFindNear(int classMask, int x, int y, void* objects) {
    Record("ovFindNear", classMask, x, y);
    (void)objects;
    return 0;  // no objects at the point
}

int ovGetNumOfCartridges() {
    Record("ovGetNumOfCartridges");
    return 0;
}

int ovGetCdgInfo(int cartridge, void* record) {
    Record("ovGetCdgInfo", cartridge);
    if (record) std::memset(record, 0, OV_CARTRIDGE_INFO_SIZE);
    return 1;  // no such cartridge
}

int ovGetReleaseDate(int cartridge, char* text) {
    Record("ovGetReleaseDate", cartridge);
    if (text) text[0] = '\0';
    return 1;
}

int ovExpandObject(const void* nearObject, void* expanded) {
    Record("ovExpandObject");
    (void)nearObject;
    (void)expanded;
    return 0;  // the object cannot be read
}

int ovStartPrediction(int key, int id, const ovDate* date, double step) {
    Record("ovStartPrediction", key, id, step);
    (void)date;
    return 0;  // no such tide station
}

float ovGetNextPredict() {
    Record("ovGetNextPredict");
    return 0.0f;
}

int ovSetStreamDateAndTime(int on, const ovDate* date, const ovTime* time) {
    Record("ovSetStreamDateAndTime", on, date ? date->year : 0, date ? int(date->month) : 0,
           date ? int(date->day) : 0, time ? time->hour : 0, time ? time->minute : 0);
    return 0;
}

int ovGetStreamPrediction(const void* nearObject, const ovDate* date, const ovTime* time,
                          ovStreamPrediction* result) {
    Record("ovGetStreamPrediction");
    (void)nearObject;
    (void)date;
    (void)time;
    if (result) *result = {0.0f, 0.0f};
    return 0;  // no such stream station
}
