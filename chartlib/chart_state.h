#pragma once
// The library's one display state and the helpers its calls share. Internal
// to chartlib: callers use ovlib.h.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"

namespace kvo::raster {
class Raster;
class DC;
}  // namespace kvo::raster

namespace kvo::chartlib {

class WorldChart;

// Spherical (web) Mercator on the WGS84 major axis, metres.
inline constexpr double kEarthRadius = 6378137.0;
inline constexpr double kMercLatLimit = 85.05112877980659;    // northing = half the circumference
inline constexpr double kMercHalfWorld = 20037508.342789244;  // pi x radius

// The library's nominal drawing resolution, 96 dots per inch in pixels per
// metre: a level's scale holds on a screen of this resolution, and
// ovGetScreenResolutionFac is the real screen's resolution relative to it.
inline constexpr double kNominalPixelsPerMetre = 96.0 / 0.0254;

struct LevelInfo {
    uint32_t scale;  // library scale denominator
    char letter;
};
// Level 0 shows the whole world across about 1900 pixels at the equator.
inline constexpr std::array<LevelInfo, OV_LEVEL_DUZ + 1> kLevels{{{80000000, 'W'},
                                                                  {40000000, 'Z'},
                                                                  {20000000, 'Y'},
                                                                  {10000000, 'X'},
                                                                  {5000000, 'A'},
                                                                  {2500000, 'B'},
                                                                  {1000000, 'C'},
                                                                  {500000, 'D'},
                                                                  {250000, 'E'},
                                                                  {100000, 'F'},
                                                                  {50000, 'G'},
                                                                  {25000, 'H'},
                                                                  {10000, 'I'},
                                                                  {5000, 'J'}}};

inline constexpr double kMinZoom = 0.15;
inline constexpr double kDuzZoom = 8.0;

struct ChartState {
    // Life cycle.
    bool libraryOpen = false;   // between ovInit and ovClose
    bool graphicsOpen = false;  // between ovgInit and ovgClose
    void* window = nullptr;
    std::vector<std::string> chartFolders;
    std::string destFolder;
    double screenPixelsPerMetre = kNominalPixelsPerMetre;

    // View.
    int homeNorth = 0;
    int homeEast = 0;
    short level = 0;
    double expFactor = 1.0;  // the zoom factor within the level
    uint32_t testScale = 0;  // tests: ovGetScale's answer instead of the level's, when not 0
    double autoExpFactor = 1.0;
    int changeLevelMode = 0;
    int trueScaleMode = 0;
    int overZoomAllowed = 0;
    int underZoomPossible = 0;
    int rotation = 0;  // degrees clockwise, 0..359
    int perspective = 0;
    unsigned short perspectiveAngle = 45;
    unsigned short perspectiveDistance = 5;
    int regionLeft = 0, regionTop = 0, regionWidth = 0, regionHeight = 0;
    int datumNorth = 0, datumEast = 0;
    int fixEast = 0, fixNorth = 0;

    // Switches.
    std::map<std::string, int> switches;
    std::map<int, int> exist;
    std::map<int, int> coverage;
    std::map<int, int> units;
    int underwaterLow = -32000, underwaterHigh = 200;

    // Graphics.
    kvo::raster::DC* dc = nullptr;                 // the dc of ovgiSetDC
    std::unique_ptr<kvo::raster::Raster> surface;  // the off-screen surface
    std::unique_ptr<kvo::raster::DC> surfaceDc;
    // The surface ovgiVirtualScreenCreate asked for, made at its first use:
    // a view that draws straight onto its window allocates none.
    bool surfaceWanted = false;
    int surfaceWidth = 0, surfaceHeight = 0;
    uint32_t surfaceFill = 0;
    bool surfacePrepared = false;
    bool printing = false;
    int printLeft = 0, printTop = 0, printRight = 0, printBottom = 0;
    int palette = -1;
    int nightLevel = OV_NIGHT_LEVEL_UNDIMMED;
    int fillMethod = 0;
    int oneObjectCode = 0;  // ovSetOneObjectToDraw

    std::shared_ptr<const WorldChart> world;
    std::string worldError;  // why no world chart is drawn

    // Recorder.
    bool recording = false;
    std::vector<std::string> calls;

    ChartState();
    ~ChartState();
    ChartState(ChartState&&) noexcept;
    ChartState& operator=(ChartState&&) noexcept;
};

ChartState& State();

// Mercator metres per library pixel at the current level and zoom.
double MetresPerPixel();
// Mercator easting difference folded into -half..+half of the world.
double WrapEasting(double dEast);

// Flat-chart pixel offsets from the region centre (y up) to library pixels and back.
struct ScreenPoint {
    double x, y;
    bool valid;  // false when the perspective puts it behind the viewer
};
ScreenPoint MercToScreenExact(double east, double north);
// The same for Mercator metres east and north of the chart centre, taken as
// they are (no folding across the date line): for lines and rings that keep
// their own copy of the world.
ScreenPoint OffsetToScreen(double dEast, double dNorth);
bool ScreenToMercExact(double x, double y, double* east, double* north);
// Where a chart object is drawn and found: the chart's own positions move
// with the datum offset, as its coast does.
ScreenPoint ChartToScreenExact(double east, double north);

// One recorded call line, when the recorder is on.
template <typename... Args>
void Record(const char* name, const Args&... args) {
    ChartState& s = State();
    if (!s.recording) return;
    std::ostringstream out;
    out.precision(10);  // positions to a centimetre or so
    out << name << '(';
    int n = 0;
    ((out << (n++ ? "," : "") << args), ...);
    out << ')';
    s.calls.push_back(out.str());
}

// Stores a one-value switch under its setter's name (and records the call).
int SetSwitch(const char* name, int value);

}  // namespace kvo::chartlib
