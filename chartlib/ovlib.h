#pragma once
// The chart library's calls, as the program makes them: one display state
// (centre, level, zoom, rotation, perspective, palette, layer switches), the
// conversions between degrees, Mercator integers and library screen pixels,
// and the drawing of the world chart into an off-screen raster.
//
// Units and orders every caller relies on:
// - Mercator integers are spherical (web) Mercator metres, EPSG:3857, rounded
//   to the nearest metre: easting -20037508..20037508, northing the same range
//   at the projection's latitude limit of +-85.0511287798 degrees.
// - ovDegree2Merc, ovMerc2Degree, ovHome, ovGetHome and ovGeomDistMerc give
//   and take the pair northing first; ovMerc2Screen, ovScreen2Merc,
//   ovMercLine2Screen, ovGetNearestPorts and ovGetNearestObjects easting first.
// - Library screen pixels: x to the right from the left of the chart region,
//   y upward from the bottom of the chart region (view y = bottom - library y).
// - Results: 1 for done in the conversions, 0 for done in the setters unless
//   a call says otherwise; getters return their value.
//
// Everything runs on the user-interface thread; nothing is locked.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "chartlib/wmm/magvar.h"  // ovMagvar

namespace kvo::raster {
class DC;
}

// ---------------------------------------------------------------------------
// Result codes of ovInit.
inline constexpr int OV_INIT_OK = 0;
// Started, but without any chart cartridge: only the world background chart is
// drawn. Callers treat it as success like OV_INIT_OK.
inline constexpr int OV_INIT_NO_CHARTS = 18;
// The world background chart could not be read (missing or damaged file).
inline constexpr int OV_INIT_NO_WORLD = 3;

// ovChangeLevel: no further level in the asked direction; nothing changed.
inline constexpr int OV_NO_FURTHER_LEVEL = 10;

// Chart levels: 0 is the widest (world), OV_LEVEL_DUZ the most detailed.
inline constexpr short OV_LEVEL_DUZ = 13;

// ovcCustomFunction selectors the program uses.
inline constexpr int OV_CF_DEST_FOLDER = 0;        // value: the destination folder (text)
inline constexpr int OV_CF_READER_COUNT = 2;       // value: out 16-bit count of card readers
inline constexpr int OV_CF_READER_SELECT = 9;      // value: reader index (16-bit)
inline constexpr int OV_CF_CHART_AUTOLOAD = 45;    // value: 0 or 1
inline constexpr int OV_CF_ADD_CHART_FOLDER = 46;  // value: a chart folder (text)

// Palettes for ovgiSetUserPalette; 3 is the night palette dimmed by the level
// of ovgiSetUserPaletteExt (120 = not dimmed).
inline constexpr short OV_PALETTE_DAY = 0;
inline constexpr short OV_PALETTE_DUSK = 1;
inline constexpr short OV_PALETTE_SUN = 2;
inline constexpr short OV_PALETTE_NIGHT = 3;
inline constexpr int OV_NIGHT_LEVEL_UNDIMMED = 120;

// Library release record of ovGetLibraryReleaseInfo: the caller passes 52
// bytes and reads the first eight 16-bit words.
struct ovReleaseInfo {
    uint16_t version[4];  // major, minor, revision, build
    uint16_t state;       // 1 Alpha, 2 Beta, 4 R(elease), 8 Blocked
    uint16_t date[3];     // day, month, year
    uint8_t reserved[36];
};
static_assert(sizeof(ovReleaseInfo) == 52);

// Date and time records of the tidal-stream calls, in UTC.
struct ovDate {
    int16_t year;   // full year
    uint8_t month;  // 1..12
    uint8_t day;    // 1..31
};
struct ovTime {
    int16_t hour;    // 0..23
    int16_t minute;  // 0..59
};
// Tidal-stream prediction: direction (degrees true) then speed (knots).
struct ovStreamPrediction {
    float direction;
    float speed;
};

// Size of one near-object entry (area searches) and one port result record.
inline constexpr int OV_NEAR_OBJECT_SIZE = 40;
inline constexpr int OV_PORT_RESULT_SIZE = 136;
inline constexpr int OV_CARTRIDGE_INFO_SIZE = 104;

// ---------------------------------------------------------------------------
// Life cycle.
int ovInit();   // OV_INIT_OK or OV_INIT_NO_CHARTS on success
int ovClose();  // frees every chart the library holds; the view state stays
int ovgInit();
int ovgiWinInit(void* window);  // the view's window; kept only as a token
int ovgClose();
int ovInitSwapLibState();
int ovgSetScreenRes(double pixelsPerMetre);  // the screen's pixels per metre
int ovGetLibraryReleaseInfo(ovReleaseInfo* info);
int ovTurnValueAddedData(int on);
int ovSetHumanDataDictionaryState(int on);
int ovSetSimplifiedInfoState(int on);
// Selector-dependent value: a text (const char*) for selectors 0 and 46, a
// number for 45 and 9, for 2 the address of the caller's 16-bit count
// (reinterpret_cast<intptr_t>(&count)), and for 21 the address of an
// ovReaderRequest (chartlib/ov_readers.h).
int ovcCustomFunction(int selector, const char* text);
int ovcCustomFunction(int selector, intptr_t value);

// ---------------------------------------------------------------------------
// Graphics layer: the device context the view paints, the library's own
// off-screen surface, the palette.
int ovgiSetDC(kvo::raster::DC* dc);
// Drawing target for printing: the printer's dc, its printing flag and the
// frame in device units.
int ovgiSetDCEx(kvo::raster::DC* dc, int printing, int left, int top, int right, int bottom);
int ovgiLeaveDC();
int ovgiVirtualScreenCreate();   // (re)creates the surface at the chart region's size
int ovgiVirtualScreenPrepare();  // makes the surface the drawing target
kvo::raster::DC* ovgiGetDC();    // the surface's dc, or the set dc without a surface
int ovgiVirtualScreenFlush();    // copies the surface into the dc of ovgiSetDC
int ovgiSetUserPalette(short palette);
int ovgiSetUserPaletteExt(int palette, int nightLevel);
int ovgiRestorePalette();
int ovgiSetFillMethod(int method);
// Window pixels (y down from the top of the chart region) to library pixels (y up).
int ovgiWinPix2LibPix(int* x, int* y);

// ---------------------------------------------------------------------------
// Conversions.
int ovDegree2Merc(double lat, double lon, int* north, int* east);
int ovMerc2Degree(int north, int east, double* lat, double* lon);
// 1 when the point lies in front of the viewer (always without perspective).
int ovMerc2Screen(int east, int north, int* x, int* y);
int ovScreen2Merc(short x, short y, int* east, int* north);
// In: easting 1, northing 1, easting 2, northing 2; out: the library screen
// points of the two ends, cut to the part of the line in front of the viewer.
// 1 when some of the line is visible, 0 when none (the values then are the
// unclipped projections).
int ovMercLine2Screen(int* x1, int* y1, int* x2, int* y2);
// Great-circle distance in metres between two Mercator points (northing first).
double ovGeomDistMerc(int north1, int east1, int north2, int east2);
// Magnetic variation: ovInitMagvar readies the model; ovMagvar (latitude,
// longitude, year; degrees, east positive) is the World Magnetic Model's.
int ovInitMagvar();

// ---------------------------------------------------------------------------
// View state.
int ovHome(int north, int east);
int ovGetHome(int* north, int* east);
short ovGetLevel();
int ovSetLevel(short level);         // 0, or 1 for a level outside 0..OV_LEVEL_DUZ
int ovChangeLevel(short direction);  // +1 in, -1 out: 0 or OV_NO_FURTHER_LEVEL
int ovSetChangeLevelMode(int mode);
int ovSetUseTrueScale(int mode);
int ovIsEmptyLevel();  // 1 when no chart of the level covers the centre
char ovGetLevelLetter(uint32_t scale);
uint32_t ovGetScale();  // library scale denominator of the level
double ovGetZoomFactor();
double ovGetDuzZoomFactor();  // highest zoom factor within a level
double ovGetExpFactor();
int ovSetExpFactor(double factor);  // kept within 0.15 .. ovGetDuzZoomFactor
int ovSetAutoExpFactor(double factor);
int ovGetZoomedDisplayScale();  // library scale / zoom x resolution factor
double ovGetScreenResolutionFac();
short ovGetOverZoomState();  // > 0 over-zoomed, < 0 under-zoomed, 0 neither
int ovSetOverZoom(int on);
int ovSetUnderZoomPossible(int on);  // returns the previous setting
int ovSetRotAngle(int degrees);      // the chart turned clockwise by this many degrees
short ovGetRotAngle();               // 0..359
int ovSetPerspectiveView(int on);    // returns the previous state
int ovSetPerspectiveAngle(unsigned short degrees);      // tilt from overhead, 0..80
int ovSetPerspectiveDistance(unsigned short distance);  // viewer distance step, 0..10
int ovSetChartRegion(int left, int top, int right, int bottom);
int ovSetDatumOffset(int dNorth, int dEast);  // Mercator metres; 0 accepted
int ovPointInCharts(int east, int north);     // 1 when a chart covers the point
int ovSetFixInfo(int east, int north, int a, int b);
int ovUpdateScreen();
int ovUpdateScreenWithOneObject(int flags);
int ovSetOneObjectToDraw(int objectCode);
int ovLightAnimationTick(int step);
int ovInitLightAnimation(void* buffer, int size, int period);
int ovSetLightAnimation(int on);
int ovSetLightSectors(int on);
int ovSetLightSectorsDrawLevel(int level);
int ovGetBlinkingImageSize(int kind);
int ovDrawResAreasIcon(void* table, int entries);

// ---------------------------------------------------------------------------
// Layer and display switches: stored, read back by kvo::chartlib (state.h).
int ovSetExist(int objectCode, int mode);  // mode 0 off, 1 on, 3 on for one object pass
int ovSetCoverage(int level, int on);
int ovSetMeasuringUnitConversion(int kind, int unit);
int ovSetSoundgDecimalMode(int on);
int ovSetUnderwaterRange(int low, int high);
int ovSetDepareColoringRange(int on, int low, int high);
int ovSetNamesRotationMode(int mode);
int ovGetNamesRotationMode();
int ovSetTextoFont(int font);
// One-value switches, each stored under its own name.
int ovSetBoundings(int on);
int ovSetGrid(int on);
int ovSetTidesCurrents(int on);
int ovSetNatureOfSeabed(int on);
int ovSetDepthLabels(int on);
int ovSetChartLock(int on);
int ovSetSkipEmptyLevels(int on);
int ovSetVirtualCartography(int on);
int ovSetMixingLevels(int on);
int ovSetBuoys(int on);
int ovSetBuoyName(int on);
int ovSetUnderWaterObj(int on);
int ovSetCartridgePriority(int priority);
int ovSetAeroGrayMode(int on);
int ovSetNaturalFeatures(int on);
int ovSetCulturalFeatures(int on);
int ovSetNaturalFeatRIVERS(int on);
int ovSetAttributeExpansionLevel(int level);
int ovEnableDrawAreas(int on);
int ovEnableDrawAreaContours(int on);
int ovSetAutoCSMode(int on);
int ovSetComplexObjDrawMode(int mode);
int ovSetObjOverlap(int on);
int ovSetMarinePresentationMode(int mode);
int ovSetDynamicColoring(int on);
int ovSetRefDepth(short depth);
int ovSetEnhancedAntiClutter(int on);
int ovSetNames(int on);
int ovSetRoads(int on);
int ovSetAirport(int on);

// ---------------------------------------------------------------------------
// Object search, chart information, tides, tidal streams and cartridges. This
// library holds no chart objects, tide or stream stations and no cartridges
// (only the world background chart): every call answers "nothing found".
int ovGetNearestPorts(int east, int north, int objectCode, void* results, int* count);
int ovGetNearestObjects(int east, int north, int objectCode, void* results, int* count);
int ovSetNearestSearchLevel(int level);
int ovFindNearExt(int classMask, int x, int y, void* objects, int capacity, int flags);
short ovFindNear(int classMask, int x, int y, void* objects);
int ovGetNumOfCartridges();
int ovGetCdgInfo(int cartridge, void* record);               // non-zero: no such cartridge
int ovGetReleaseDate(int cartridge, char* text);             // 16 bytes
int ovExpandObject(const void* nearObject, void* expanded);  // 0: not readable
int ovStartPrediction(int key, int id, const ovDate* date, double step);  // 0: no station
float ovGetNextPredict();
int ovSetStreamDateAndTime(int on, const ovDate* date, const ovTime* time);
int ovGetStreamPrediction(const void* nearObject, const ovDate* date, const ovTime* time,
                          ovStreamPrediction* result);  // 0: no station

// ---------------------------------------------------------------------------
// What tests (and only tests) read back: the stored switches and the calls made.
namespace kvo::chartlib {

// The value last given to a one-value setter, by its name ("ovSetGrid"), or
// -1 when it was never called.
int Switch(const std::string& setterName);
// ovSetExist's mode of an object code (1 until set), ovSetCoverage's flag of a level.
int ObjectExist(int objectCode);
int Coverage(int level);
// The unit of ovSetMeasuringUnitConversion's kind, -1 when never set.
int MeasuringUnit(int kind);
// The chart folders of ovcCustomFunction(46, ...), in the order given.
std::vector<std::string> ChartFolders();
// Palette in use (-1 outside ovgiSetUserPalette .. ovgiRestorePalette) and night level.
int Palette();
int NightLevel();
// Pixels of the chart region (0 before ovSetChartRegion).
int RegionWidth();
int RegionHeight();
// Whether ovInit read the world chart.
bool WorldChartLoaded();

// Call recorder: while on, every ov* call appends one line "name(arg,arg)".
void StartRecording();
void StopRecording();
std::vector<std::string> RecordedCalls();  // since StartRecording

// Back to the state of a freshly loaded library (closes it first). For tests.
void ResetForTests();

}  // namespace kvo::chartlib
