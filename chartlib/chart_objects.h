#pragma once
// The chart objects the library holds: read at ovInit from the chart files
// (*.kvc, see objects.md) of the chart folders, with their attributes,
// pictures, ready texts, ports and the tide and stream stations they name.
// Internal to chartlib: callers use ovlib.h.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "chartlib/ovlib.h"
#include "chartlib/tide_db.h"

namespace kvo::chartlib {

struct ObjectAttribute {
    int code = 0;
    uint8_t type = OV_VALUE_TEXT;  // OV_VALUE_*
    uint8_t kind = 0;              // OV_ATTR_KIND_MULTIMEDIA for the pictures
    int32_t intValue = 0;
    float realValue = 0;
    std::string text;               // a text value
    std::vector<std::string> list;  // a list's values (codes or words)
    int unit = 0;                   // 0: none, else a unit code (see UnitText)
    std::vector<int> pictures;      // multimedia: indices into the picture table
};

struct Picture {
    std::string caption;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows top first, red, green, blue
};

struct ChartObject {
    int code = 0;
    int searchClass = 0;  // OV_CLASS_* of the code (set by AddObject)
    uint8_t kind = OV_KIND_PLAIN;
    uint8_t level = 0;  // a complex part's level (from 1), else 0
    double lat = 0, lon = 0;
    int north = 0, east = 0;
    int minLevel = 0;      // drawn and found from this chart level on
    int chart = 0;         // the chart (cartridge) it comes from, from 1
    uint32_t port = 0;     // a service's port (object id), else 0
    uint32_t complex = 0;  // a part's level-1 part (object id), else 0
    bool valueAdded = false;
    std::vector<ObjectAttribute> attributes;
    std::string readyText;  // lines separated by LF
    int station = -1;       // index into the harmonics stations, -1 none
    std::string stationName;

    // The name attribute (code 80) or "".
    std::string Name() const;
};

// One cartridge: the world background or a chart file.
struct Cartridge {
    std::string name;         // at most 10 characters
    std::string description;  // at most 57 characters
    uint16_t release = 0;
    int year = 0, month = 0, day = 0;  // release date
    uint8_t levels = 0;
    uint8_t type = 1;  // chart type bits (1 marine)
    int32_t serial = 0;
    uint32_t size = 0;  // bytes of the chart's files
};

struct ObjectStore {
    std::vector<ChartObject> objects;  // object id = index + 1
    std::vector<Cartridge> cartridges;
    std::vector<Picture> pictures;
    HarmonicsData harmonics;
    std::vector<std::string> messages;

    // Point search: object ids by Mercator cell.
    std::unordered_map<int64_t, std::vector<uint32_t>> cells;

    int nearestSearchLevel = 7;
    // The day of ovStartPrediction and how far ovGetNextPredict has got.
    std::vector<float> prediction;
    size_t predictionNext = 0;
    // Stream arrows: the moment of ovSetStreamDateAndTime, or the present.
    bool streamTimeSet = false;
    int64_t streamTime = 0;

    const ChartObject* Find(uint32_t id) const {
        return id >= 1 && id <= objects.size() ? &objects[id - 1] : nullptr;
    }
};

ObjectStore& Objects();

// Mercator cell size of the point-search index.
inline constexpr double kCellMetres = 4096.0;
int64_t CellKey(int east, int north);

// ovInit: reads every chart file of the folders, the tide and stream
// constants the objects name, and the world cartridge when the world chart
// was read. Messages go to the store and to standard error.
void LoadChartObjects(const std::vector<std::string>& folders, bool worldLoaded);
void UnloadChartObjects();
// Adds an object after loading (tests and benchmarks build stores this way).
uint32_t AddObject(ChartObject object);

// Spherical Mercator of a position, as ovDegree2Merc gives it (not recorded).
void DegreesToMerc(double lat, double lon, int* north, int* east);
void MercToDegrees(int north, int east, double* lat, double* lon);

}  // namespace kvo::chartlib
