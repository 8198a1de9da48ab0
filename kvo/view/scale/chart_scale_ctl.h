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

#include "platform/raster/dc.h"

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
// The current level again at its true scale, expansion 1.0.
void ResetExpansion();
// The library's level-change mode 2. Returns 0.
int InitChangeLevelMode();

// A Mercator point as the drawing takes it: east first, then north.
struct SectorPoint {
    int east = 0, north = 0;
    bool operator==(const SectorPoint&) const = default;
};
// The wedge of a sector: apex, the two rim points at `angle` (degrees
// counter-clockwise from east) plus and minus `halfWidth`, apex again; the
// rim `range` x 1200 Mercator units out.
void MakeSectorPoints(int north, int east, SectorPoint points[4], double angle, int halfWidth,
                      float range);
// Mercator points to the dc's logical points (the library's screen y
// counts up from the client's bottom).
void MercToLogicalPoints(const SectorPoint* merc, kvo::raster::Point* out, int count,
                         const kvo::raster::DC& dc, const kvo::raster::Rect& client);
// Reset: both shifts 0 and the library's offset cleared. Otherwise the
// shifts (degrees) from "LAT Offset" and "LNG Offset" (minutes) and, unless
// both are 0, the offset at the chart centre handed to the library; a
// refusal is said in a message box and leaves both shifts 0. The library's
// result (0 accepted).
int ApplyDatumOffset(double* latShift, double* lonShift, bool reset);
// Light sectors on, and their animation on or off.
void SetLightAnimation(int on);
