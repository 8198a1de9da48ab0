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

#include <cstddef>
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
inline constexpr int OV_CF_READER_SELECT = 9;      // value: &ovReaderKindQuery (ov_readers.h)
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
// Chart objects, their search and information, tides, tidal streams and the
// cartridges. Read at ovInit from the chart folders (chartlib/objects.md says
// how the files look); see the records below for what each call fills.

// Object codes the program tells apart.
inline constexpr int OV_CODE_TIDE_STATION = 242;
inline constexpr int OV_CODE_STREAM_STATION = 297;
inline constexpr int OV_CODE_PORT = 243;
inline constexpr int OV_CODE_MULTIMEDIA = 411;
// Objects whose information is a ready text (ovFastObjInfo): 185 to 188.
inline constexpr int OV_CODE_READY_TEXT_FIRST = 185;
inline constexpr int OV_CODE_READY_TEXT_LAST = 188;

// Search classes of ovFindNear and ovFindNearExt (bits of the class mask).
inline constexpr int OV_CLASS_NAVAIDS = 0x00001;      // buoys and beacons
inline constexpr int OV_CLASS_LIGHTS = 0x00008;       // lights, landmarks, fog signals
inline constexpr int OV_CLASS_OTHER = 0x00010;        // every other point object
inline constexpr int OV_CLASS_MULTIMEDIA = 0x00020;   // pictures (code 411)
inline constexpr int OV_CLASS_PORTS = 0x00800;        // ports and their services
inline constexpr int OV_CLASS_INFORMATION = 0x01000;  // ready texts (185..188)
inline constexpr int OV_CLASS_TIDES = 0x10000;        // tide and stream stations

// Object kinds (byte 14 of the near-object entry).
inline constexpr uint8_t OV_KIND_PLAIN = 0;
inline constexpr uint8_t OV_KIND_NAVAID = 1;
inline constexpr uint8_t OV_KIND_VALUE_ADDED = 5;  // ports and port services
inline constexpr uint8_t OV_KIND_COMPLEX_PART = 11;

// Byte 15 of the near-object entry: the low 7 bits are a complex part's
// level (from 1; 0 for other objects), bit 7 asks the caller to select the
// entry (the nearest tide or stream station of a search).
inline constexpr uint8_t OV_LEVEL_MASK = 0x7f;
inline constexpr uint8_t OV_SELECT_FLAG = 0x80;

// Attribute kind (byte 171 of the attribute record) of a multimedia list.
inline constexpr uint8_t OV_ATTR_KIND_MULTIMEDIA = 7;
// Attribute value types (byte 2 of the attribute record).
inline constexpr uint8_t OV_VALUE_INT = 0;
inline constexpr uint8_t OV_VALUE_REAL = 1;
inline constexpr uint8_t OV_VALUE_TEXT = 2;
inline constexpr uint8_t OV_VALUE_LIST = 3;
// Multimedia element kinds (first byte of an element); 1 to 4 are pictures.
inline constexpr uint8_t OV_MEDIA_PICTURE = 1;

// One object found by an area search (40 bytes). Callers pass it back by
// address; only the fields named here mean anything to them.
struct ovNearObject {
    uint16_t key;       // 0: the chart the object comes from (1 = first)
    uint16_t code;      // 2: object code (0 = none)
    uint32_t id;        // 4: object number within the library (from 1)
    uint32_t distance;  // 8: pixels from the search point
    uint8_t reserved1[2];
    uint8_t kind;   // 14
    uint8_t level;  // 15: OV_LEVEL_MASK and OV_SELECT_FLAG
    int32_t north;  // 16: the object's position (Mercator)
    int32_t east;   // 20
    uint8_t reserved2[16];
};
static_assert(sizeof(ovNearObject) == OV_NEAR_OBJECT_SIZE);

// An object read by ovExpandObject, with the cursor of its attribute walk.
struct ovExpandedObject {
    uint16_t code;  // 0
    uint8_t kind;   // 2
    uint8_t level;  // 3
    uint8_t reserved;
    char name[99];          // 5: the object class's name text ("Lateral buoy")
    uint32_t id;            // 104: object number (0 = not expanded)
    int32_t nextAttribute;  // 108: index of the attribute the walk gives next
    uint8_t reserved2[16];
};
static_assert(offsetof(ovExpandedObject, name) == 5);
static_assert(sizeof(ovExpandedObject) == 128);

// One attribute of an object (ovExpandAttribute and its relatives).
struct ovAttribute {
    uint16_t code;      // 0
    uint8_t valueType;  // 2: OV_VALUE_*
    uint8_t hasUnit;    // 3
    uint8_t reserved0;
    char name[166];  // 5: the attribute's short name ("OBJNAM")
    uint8_t kind;    // 171: OV_ATTR_KIND_MULTIMEDIA for a multimedia list
    uint8_t reserved1;
    char prefix[64];  // 173: text the library puts before a value (often empty)
    uint8_t reserved2[3];
    int32_t intValue;     // 240: OV_VALUE_INT
    float realValue;      // 244: OV_VALUE_REAL
    uint32_t moreValues;  // 248: OV_VALUE_LIST: non-zero when the list holds more than one value
    uint8_t unit[2];      // 252: the unit codes for ovGetNewUnit
    uint8_t reserved3[2];
    char text[512];  // 256: OV_VALUE_TEXT, or the current list value's text
    // The library's cursor: the object, the attribute and the list position.
    uint32_t objectId;     // 768
    int32_t attribute;     // 772
    int32_t listIndex;     // 776
    int32_t elementIndex;  // 780
};
static_assert(offsetof(ovAttribute, name) == 5);
static_assert(offsetof(ovAttribute, kind) == 171);
static_assert(offsetof(ovAttribute, prefix) == 173);
static_assert(sizeof(ovAttribute) == 784);

// A multimedia element (48 bytes): byte 0 its kind (OV_MEDIA_*).
struct ovMediaElement {
    uint8_t kind;
    uint8_t reserved[3];
    uint32_t objectId;
    int32_t picture;  // the library's picture number
    char caption[36];
};
static_assert(sizeof(ovMediaElement) == 48);

// Picture information (ovGetBinaryImageInfo). Byte 0 the pixel format (1 one
// palette index per pixel, 2 red, green, blue); the palette from byte 2; at
// 818 and 820 width and height; 822 x 824 bytes is the row buffer the caller
// allocates and whose address it stores at 828 before reading blocks; each
// block is one row, top row first.
struct ovImageInfo {
    uint8_t format;
    uint8_t reserved0;
    uint8_t palette[768];
    uint8_t reserved1[48];
    uint16_t width;     // 818
    uint16_t height;    // 820
    uint16_t rowBytes;  // 822
    uint16_t rows;      // 824: rows per block
    uint8_t reserved2[2];
    uint8_t buffer[8];  // 828: the caller's row buffer (its address, as bytes)
    int32_t nextRow;    // 836: the library's cursor
};
static_assert(offsetof(ovImageInfo, width) == 818);
static_assert(offsetof(ovImageInfo, buffer) == 828);
static_assert(sizeof(ovImageInfo) == 840);
// The row buffer's address in and out of the record.
void ovSetImageBuffer(ovImageInfo* info, uint8_t* buffer);
uint8_t* ovImageBuffer(const ovImageInfo* info);

// Result record of ovGetNearestPorts and ovGetNearestObjects (136 bytes).
struct ovPortResult {
    ovNearObject object;  // 0: the port (port search) or the object itself
    uint8_t reserved[40];
    ovNearObject service;  // 80: the service within the port (port search)
    int32_t north;         // 120: the result's position (Mercator)
    int32_t east;          // 124
    uint32_t metres;       // 128: its geodesic distance from the search point
    uint8_t reserved2[4];
};
static_assert(sizeof(ovPortResult) == OV_PORT_RESULT_SIZE);
static_assert(offsetof(ovPortResult, service) == 80);
static_assert(offsetof(ovPortResult, north) == 120);

// Sun and twilight times of ovGetAstro: begin of civil twilight, sunrise,
// sunset, end of civil twilight, in the station's standard time; hour -1
// when the event does not happen that day.
struct ovAstroTime {
    int16_t hour;
    int16_t minute;
};

// Searches. Screen points are library pixels (y up). ovFindNear fills up to
// 50 entries and returns their number, nearest first, a complex object's
// parts together; ovFindNearExt takes the capacity in *count (the number
// found out) and a search radius in pixels in *radius: when nothing lies
// within it, the radius is doubled and 1 returned ("call again"), until 8
// times the first radius has been tried; otherwise it returns 0.
short ovFindNear(int classMask, int x, int y, void* objects);
int ovFindNearExt(int classMask, int x, int y, void* objects, int* count, int* radius);
// The services of `objectCode` of every port, or the objects of that code
// visible at the nearest-search level, nearest first (geodesic distance from
// the point): in *count the capacity, out the number found. Returns 0.
int ovGetNearestPorts(int east, int north, int objectCode, void* results, int* count);
int ovGetNearestObjects(int east, int north, int objectCode, void* results, int* count);
int ovSetNearestSearchLevel(int level);
// Geodesic distance on the WGS84 ellipsoid between two Mercator points
// (northing first), in nautical miles whatever `unit` says (the caller
// converts with its own unit); `exact` 0 takes the sphere of ovGeomDistMerc.
double ovGeomDistMerc(int north1, int east1, int north2, int east2, int unit, int exact);

// Objects and their attributes. ovExpandObject gives non-zero when the entry
// names an object. Text calls with flag 1 work on what the caller's buffer
// already holds (see each); every text is cut to the buffer's size.
int ovExpandObject(const void* nearObject, void* expanded);
// Flag 1: ": " and the object's name are appended (when it has one); flag 0:
// the buffer gets the class name and the object's name.
int ovReadObjString(const void* expanded, char* text, int size, int flag);
int ovInitAttributeExpansion(void* expanded);
int ovExpandAttribute(void* expanded, void* attribute);  // non-zero: one more written
int ovExpandSelectedTypeAttribute(void* expanded, int kind, void* attribute);
int ovExpandSelectedAttribute(void* expanded, int code, void* attribute);
// The attribute's description ("COLOUR"): it replaces the buffer.
int ovReadAttrDescString(const void* attribute, char* text, int size, int flag);
// A text value's display form: flag 1 replaces the raw value at the end of
// the buffer, or appends the display form when the buffer does not end with it.
int ovReadAttrValString(const void* attribute, char* text, int size, int flag);
// A coded list value at the end of the buffer is replaced by its word (with
// the human data dictionary on); 1 while something was replaced.
int ovReadAttrListString(const void* attribute, char* text, int size, int flag);
int ovReadNextListValue(void* attribute);  // non-zero: moved to a further value
// Unit text (at most 20 characters and the terminator) of the unit codes.
int ovGetNewUnit(int unit1, int unit2, char* text);
// The ready text of objects 185 to 188 (lines separated by LF); 0 for others.
int ovFastObjInfo(const void* nearObject, int workSize, void* work, char* text, int size);
int ovIsValueAddedDataObject(uint32_t id, uint16_t key);
// Multimedia: the current element of a multimedia attribute, and the move to
// the next one (non-zero while there is one).
int ovGetMultimediaElement(const void* attribute, void* element);
int ovReadNextBinListElement(void* attribute);
// Pictures, row by row; each returns 1 on success.
int ovGetBinaryImageInfo(void* info, const void* element);
int ovInitNearestColor(int colours, const void* palette);
int ovGetFirstBinaryImageBlock(void* info, const void* element);
int ovGetNextBinaryImageBlock(void* info, const void* element);

// Cartridges: the world background and each chart file of the folders.
int ovGetNumOfCartridges();
int ovGetCdgInfo(int cartridge, void* record);    // 0 done; non-zero: no such cartridge
int ovGetReleaseDate(int cartridge, char* text);  // 16 bytes, "dd-mm-yyyy"

// Tides: ovStartPrediction readies the heights (centimetres above the
// station's datum) of one day of the station's standard time from 00:00 in
// steps of `step` hours (those before 24:00) and returns their number plus
// one, or 0 when the station has no prediction for that day; ovGetNextPredict
// gives them one by one (0 once they are used up).
int ovStartPrediction(int key, int id, const ovDate* date, double step);
float ovGetNextPredict();
// Sun and twilight times at the position for the station's date; 0 done,
// 1 when the station is not known (the times then all read -1).
int ovGetAstro(int key, int id, double lat, double lon, const ovDate* date, ovAstroTime* times);
// The moment (UTC) for which stream arrows are drawn; `on` 0 draws them at
// the present time.
int ovSetStreamDateAndTime(int on, const ovDate* date, const ovTime* time);
// The stream at a station at a moment (UTC): 0 done, 1 no such station (the
// result then reads 0, 0).
int ovGetStreamPrediction(const void* nearObject, const ovDate* date, const ovTime* time,
                          ovStreamPrediction* result);

// ---------------------------------------------------------------------------
// What the last ovInit had to say about the chart folders (a file it could
// not read, a line it skipped, a tide station without constants), one line
// each, for the program to show the user; and the harmonics file the tide
// and stream constants came from ("" when none was found).
namespace kvo::chartlib {
std::vector<std::string> LoadMessages();
std::string HarmonicsFile();
}  // namespace kvo::chartlib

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
bool Recording();                          // the recorder is on (its list is one thread's)
std::vector<std::string> RecordedCalls();  // since StartRecording

// Back to the state of a freshly loaded library (closes it first). For tests.
void ResetForTests();
// The library scale ovGetScale reports whatever the level (0: the level's
// own again), for tests of scale limits no level of the stand-in has.
void SetScaleForTests(uint32_t scale);

}  // namespace kvo::chartlib
