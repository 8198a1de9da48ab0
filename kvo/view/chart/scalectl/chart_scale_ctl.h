#pragma once
// CChartScaleCtl: the chart view's companion for operations on the chart
// library that several windows share. It keeps no state: the library holds
// it, and a caller may make one on the stack for a single call.
//
// Here: the moment for which the library draws tidal streams, the stream
// at a station, its one-line text, and the multimedia flags of an object.
// Times are seconds since 1970 UTC, broken down in UTC for the library.

#include <cstdint>
#include <string>

// GetObjectMediaFlags bits.
inline constexpr uint8_t kMediaValueAdded = 0x10;  // a value-added data object
inline constexpr uint8_t kMediaPicture = 0x01;     // has a picture (element kind 1 to 4)

class CChartScaleCtl {
  public:
    CChartScaleCtl() = default;
    virtual ~CChartScaleCtl() = default;

    // With a non-zero switch, hands the library the moment (0 or less: now)
    // for its tidal-stream arrows. Returns 1.
    int SetStreamTime(int tideSymbols, int64_t time);
    // The stream at a stream station (a near-object entry) at a moment (0:
    // now), as the library gives it: speed in knots, direction degrees true.
    void GetStreamPrediction(const void* object, int64_t time, float* speed, float* direction);
    // "Speed 1.2kn, Direction: 313.0°T" (the words from the string table).
    std::string FormatStreamPrediction(const void* object, int64_t time);
    // kMediaValueAdded and kMediaPicture of an object; 0 when it cannot be read.
    uint8_t GetObjectMediaFlags(const void* object);
};

// The scale operations of the controller (zoom_steps.cpp): the display
// scale, one zoom step, a level at its true scale, and going to a display
// scale. The library holds the state; these read it afresh each time.
uint32_t GetDisplayScale();
// One step in (+1) or out (-1): by level (withinLevel false) or by the
// expansion factor within the level. 0 done, 4 at the limit, else the
// library's level-change result.
int ZoomStep(short direction, bool withinLevel);
int StepExpansionFactor(int direction);
bool CanZoomInByLevel();
bool CanZoomOutByLevel();
// Steps levels until the display scale passes `target`; stops when a step
// no longer moves it. Returns 0.
int SetDisplayScale(uint32_t target);
int SetLevel(short level);
