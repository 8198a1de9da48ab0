// Layer and display switches: the library stores every value it is given so
// that drawing and tests can read it back.

#include "chartlib/chart_state.h"

namespace kvo::chartlib {

int SetSwitch(const char* name, int value) {
    Record(name, value);
    State().switches[name] = value;
    return 0;
}

int Switch(const std::string& setterName) {
    const auto& m = State().switches;
    const auto it = m.find(setterName);
    return it == m.end() ? -1 : it->second;
}

int ObjectExist(int objectCode) {
    const auto& m = State().exist;
    const auto it = m.find(objectCode);
    return it == m.end() ? 1 : it->second;
}

int Coverage(int level) {
    const auto& m = State().coverage;
    const auto it = m.find(level);
    return it == m.end() ? 0 : it->second;
}

int MeasuringUnit(int kind) {
    const auto& m = State().units;
    const auto it = m.find(kind);
    return it == m.end() ? -1 : it->second;
}

void StartRecording() {
    State().calls.clear();
    State().recording = true;
}

void StopRecording() {
    State().recording = false;
}

bool Recording() {
    return State().recording;
}

std::vector<std::string> RecordedCalls() {
    return State().calls;
}

}  // namespace kvo::chartlib

using namespace kvo::chartlib;

int ovSetExist(int objectCode, int mode) {
    Record("ovSetExist", objectCode, mode);
    // The library takes the low byte of the caller's 32-bit switches.
    State().exist[objectCode] = mode & 0xff;
    return 0;
}

int ovSetCoverage(int level, int on) {
    Record("ovSetCoverage", level, on);
    State().coverage[level] = on & 0xff;
    return 0;
}

int ovSetMeasuringUnitConversion(int kind, int unit) {
    Record("ovSetMeasuringUnitConversion", kind, unit);
    State().units[kind] = unit;
    return 0;
}

int ovSetUnderwaterRange(int low, int high) {
    Record("ovSetUnderwaterRange", low, high);
    State().underwaterLow = low;
    State().underwaterHigh = high;
    return 0;
}

int ovSetDepareColoringRange(int on, int low, int high) {
    Record("ovSetDepareColoringRange", on, low, high);
    ChartState& s = State();
    s.switches["ovSetDepareColoringRange"] = on & 0xff;
    s.switches["ovSetDepareColoringRange.low"] = low;
    s.switches["ovSetDepareColoringRange.high"] = high;
    return 0;
}

int ovGetNamesRotationMode() {
    Record("ovGetNamesRotationMode");
    const int v = Switch("ovSetNamesRotationMode");
    return v < 0 ? 0 : v;
}

// Setters that keep one value each, under their own name; the library takes
// the low byte of the 32-bit switches.
#define KVO_OV_SWITCH(name)                    \
    int name(int value) {                      \
        return SetSwitch(#name, value & 0xff); \
    }
KVO_OV_SWITCH(ovSetSoundgDecimalMode)
KVO_OV_SWITCH(ovSetNamesRotationMode)
KVO_OV_SWITCH(ovSetTextoFont)
KVO_OV_SWITCH(ovSetBoundings)
KVO_OV_SWITCH(ovSetGrid)
KVO_OV_SWITCH(ovSetTidesCurrents)
KVO_OV_SWITCH(ovSetNatureOfSeabed)
KVO_OV_SWITCH(ovSetDepthLabels)
KVO_OV_SWITCH(ovSetChartLock)
KVO_OV_SWITCH(ovSetSkipEmptyLevels)
KVO_OV_SWITCH(ovSetVirtualCartography)
KVO_OV_SWITCH(ovSetMixingLevels)
KVO_OV_SWITCH(ovSetBuoys)
KVO_OV_SWITCH(ovSetBuoyName)
KVO_OV_SWITCH(ovSetUnderWaterObj)
KVO_OV_SWITCH(ovSetCartridgePriority)
KVO_OV_SWITCH(ovSetAeroGrayMode)
KVO_OV_SWITCH(ovSetNaturalFeatures)
KVO_OV_SWITCH(ovSetCulturalFeatures)
KVO_OV_SWITCH(ovSetNaturalFeatRIVERS)
KVO_OV_SWITCH(ovSetAttributeExpansionLevel)
KVO_OV_SWITCH(ovEnableDrawAreas)
KVO_OV_SWITCH(ovEnableDrawAreaContours)
KVO_OV_SWITCH(ovSetAutoCSMode)
KVO_OV_SWITCH(ovSetComplexObjDrawMode)
KVO_OV_SWITCH(ovSetObjOverlap)
KVO_OV_SWITCH(ovSetMarinePresentationMode)
KVO_OV_SWITCH(ovSetDynamicColoring)
KVO_OV_SWITCH(ovSetEnhancedAntiClutter)
KVO_OV_SWITCH(ovSetNames)
KVO_OV_SWITCH(ovSetRoads)
KVO_OV_SWITCH(ovSetAirport)
KVO_OV_SWITCH(ovSetLightAnimation)
KVO_OV_SWITCH(ovSetLightSectors)
KVO_OV_SWITCH(ovSetLightSectorsDrawLevel)
KVO_OV_SWITCH(ovTurnValueAddedData)
KVO_OV_SWITCH(ovSetHumanDataDictionaryState)
KVO_OV_SWITCH(ovSetSimplifiedInfoState)
KVO_OV_SWITCH(ovgiSetFillMethod)
#undef KVO_OV_SWITCH

int ovSetRefDepth(short depth) {
    return SetSwitch("ovSetRefDepth", depth);
}
