// The object store: loading the chart folders and the point-search index.

#include "chartlib/chart_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "chartlib/chart_state.h"
#include "chartlib/object_classes.h"
#include "chartlib/object_file.h"

namespace kvo::chartlib {
namespace {

namespace fs = std::filesystem;

// Lists the chart files directly inside one folder, without descending into subfolders. A folder
// that can't be opened gives an empty list, and an error while stepping ends the walk with the
// files found so far. Neither throws.
std::vector<fs::path> ChartFilesIn(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A failed file-type check drops only this entry, because the increment that follows
        // resets ec before the loop tests it.
        if (it->path().extension() == kChartFileExtension && it->is_regular_file(ec))
            files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting keeps chart numbers and object ids the same from one
    // load to the next.
    std::sort(files.begin(), files.end());
    return files;
}

void Message(const std::string& text) {
    Objects().messages.push_back(text);
    std::fprintf(stderr, "chartlib: %s\n", text.c_str());
}

// The world background chart's own cartridge.
Cartridge WorldCartridge() {
    Cartridge c;
    c.name = "WW0B0001";
    c.description = "World background (Natural Earth land)";
    c.release = 1;
    c.year = 2026;
    c.month = 1;
    c.day = 1;
    c.levels = static_cast<uint8_t>(kLevels.size());
    c.type = 1;
    return c;
}

// Ties the objects to the stations of the harmonics file.
void ReadStations(const std::vector<std::string>& folders) {
    ObjectStore& store = Objects();
    std::vector<std::string> names;
    std::map<std::string, int> index;
    // A repeated name fails the emplace and is skipped, so each index entry is the name's position
    // in names. Objects naming A, B, A give names {A, B}, and the third object later gets station
    // 0.
    for (const ChartObject& o : store.objects)
        if (!o.stationName.empty() && index.emplace(o.stationName, int(names.size())).second)
            names.push_back(o.stationName);
    if (names.empty()) return;
    const std::string file = FindHarmonicsFile(folders);
    if (file.empty()) {
        Message("no harmonics file in the chart folders or /usr/share/xtide: the " +
                std::to_string(names.size()) +
                " tide and stream stations have no predictions (install xtide-data)");
        return;
    }
    std::vector<std::string> problems;
    if (!ReadHarmonics(file, names, &store.harmonics, &problems)) {
        // Whatever a failed read left behind is dropped, so no object can refer to half-read
        // constants.
        store.harmonics = HarmonicsData{};
        for (const std::string& p : problems) Message(p + ": no tide or stream predictions");
        return;
    }
    for (const std::string& p : problems) Message(p);
    for (ChartObject& o : store.objects) {
        if (o.stationName.empty()) continue;
        const TideStation& s = store.harmonics.stations[size_t(index[o.stationName])];
        if (s.constituents.empty()) continue;
        // The kind of station must match the kind of object. On a mismatch the object stays on the
        // chart with station -1.
        if (s.current != (o.code == OV_CODE_STREAM_STATION)) {
            Message("station \"" + o.stationName + "\" is a " + (s.current ? "stream" : "tide") +
                    " station, the chart's object is not");
            continue;
        }
        o.station = index[o.stationName];
    }
}

}  // namespace

std::string ChartObject::Name() const {
    for (const ObjectAttribute& a : attributes)
        if (a.code == 80 && a.type == OV_VALUE_TEXT) return a.text;
    return "";
}

ObjectStore& Objects() {
    static ObjectStore store;
    return store;
}

// Floor, not truncation, keeps the cells either side of zero apart: east -1 falls in column -1,
// not 0. The row is masked to 32 bits because a negative row's sign bits would otherwise disturb
// the column. East 5000, north -1 gives column 1, row -1 and key 0x1ffffffff.
int64_t CellKey(int east, int north) {
    const int64_t x = static_cast<int64_t>(std::floor(east / kCellMetres));
    const int64_t y = static_cast<int64_t>(std::floor(north / kCellMetres));
    return (x << 32) ^ (y & 0xffffffff);
}

// The conversions are the library's own, not the caller's calls: unrecorded.
void DegreesToMerc(double lat, double lon, int* north, int* east) {
    ChartState& s = State();
    const bool rec = s.recording;
    s.recording = false;
    ovDegree2Merc(lat, lon, north, east);
    // Puts back the saved value rather than true, so a recorder that was off stays off.
    s.recording = rec;
}

void MercToDegrees(int north, int east, double* lat, double* lon) {
    ChartState& s = State();
    const bool rec = s.recording;
    s.recording = false;
    ovMerc2Degree(north, east, lat, lon);
    s.recording = rec;
}

// Ids are the store size after the push, so the first is 1 and 0 is free to mean none. The object
// is indexed under its position at this moment; moving it later would leave it in the old cell.
// Growing the vector can invalidate pointers obtained from Find.
uint32_t AddObject(ChartObject object) {
    ObjectStore& store = Objects();
    object.searchClass = FindObjectClass(object.code).searchClass;
    store.objects.push_back(std::move(object));
    const uint32_t id = static_cast<uint32_t>(store.objects.size());
    const ChartObject& o = store.objects.back();
    store.cells[CellKey(o.east, o.north)].push_back(id);
    return id;
}

void UnloadChartObjects() {
    // Assigning a fresh store also resets messages, prediction progress and search level, while
    // references from Objects() stay valid.
    Objects() = ObjectStore{};
}

void LoadChartObjects(const std::vector<std::string>& folders, bool worldLoaded) {
    UnloadChartObjects();
    ObjectStore& store = Objects();
    if (worldLoaded) store.cartridges.push_back(WorldCartridge());
    int chart = 0;
    for (const std::string& folder : folders) {
        for (const fs::path& file : ChartFilesIn(folder)) {
            ChartFile read;
            std::vector<std::string> problems;
            const bool ok = ReadChartFile(file, ++chart, &read, &problems);
            for (const std::string& p : problems) Message(p);
            if (!ok) {
                // A rejected file gives its number back: if the second file fails, the third
                // becomes chart 2.
                --chart;
                continue;
            }
            store.cartridges.push_back(read.cartridge);
            // Port and part links arrive as indices within the file, negative for none. With 10
            // objects already stored, first is 11 and index 2 becomes id 13. This holds only while
            // every object of the file is added, in order.
            const uint32_t first = static_cast<uint32_t>(store.objects.size()) + 1;
            for (size_t i = 0; i < read.objects.size(); ++i) {
                ChartObject o = std::move(read.objects[i]);
                if (read.portOf[i] >= 0) o.port = first + uint32_t(read.portOf[i]);
                if (read.complexOf[i] >= 0) o.complex = first + uint32_t(read.complexOf[i]);
                // Picture numbers are the store's.
                for (ObjectAttribute& a : o.attributes)
                    for (int& p : a.pictures) p += static_cast<int>(store.pictures.size());
                AddObject(std::move(o));
            }
            // Must follow the object loop, which shifts picture indices by the table size before
            // this file's pictures join it.
            for (Picture& p : read.pictures) store.pictures.push_back(std::move(p));
        }
    }
    // Runs once after all the files, since it collects station names across the whole store.
    ReadStations(folders);
}

}  // namespace kvo::chartlib

namespace kvo::chartlib {

std::vector<std::string> LoadMessages() {
    return Objects().messages;
}

std::string HarmonicsFile() {
    return Objects().harmonics.file;
}

}  // namespace kvo::chartlib
