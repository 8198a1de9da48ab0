// Finding objects: at a screen point, and the nearest services and objects
// to a chart position.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "chartlib/chart_objects.h"
#include "chartlib/chart_state.h"
#include "chartlib/geodesic.h"
#include "chartlib/object_classes.h"
#include "chartlib/object_draw.h"

using namespace kvo::chartlib;

namespace {

// Pixels around the point that ovFindNear searches; ovFindNearExt's radius
// grows up to kFindRadiusLimit.
constexpr double kFindRadius = 12.0;
constexpr int kFindRadiusLimit = 160;
constexpr int kFindNearCapacity = 50;
// Beyond this many index cells a search reads every object instead.
constexpr double kCellSearchLimit = 4096;

ovNearObject NearEntry(uint32_t id, double distance) {
    const ChartObject& o = *Objects().Find(id);
    ovNearObject e{};
    e.key = static_cast<uint16_t>(o.chart);
    e.code = static_cast<uint16_t>(o.code);
    e.id = id;
    e.distance = static_cast<uint32_t>(std::lround(std::min(distance, 4.0e9)));
    e.kind = o.kind;
    e.level = o.level & OV_LEVEL_MASK;
    e.north = o.north;
    e.east = o.east;
    return e;
}

// Object ids whose objects may lie within `radius` pixels of the point.
std::vector<uint32_t> Candidates(double x, double y, double radius) {
    const ObjectStore& store = Objects();
    const ChartState& s = State();
    std::vector<uint32_t> ids;
    double east, north;
    // With the perspective a pixel covers more of the chart far away, and a
    // box over the date line wraps: no index, every object is looked at.
    if (!s.perspective && ScreenToMercExact(x, y, &east, &north)) {
        // The objects' own positions, before the datum offset moves them.
        east -= s.datumEast;
        north -= s.datumNorth;
        const double r = radius * MetresPerPixel() * 1.5;
        if (east - r > -kMercHalfWorld && east + r < kMercHalfWorld) {
            const int x0 = static_cast<int>(std::floor((east - r) / kCellMetres));
            const int x1 = static_cast<int>(std::floor((east + r) / kCellMetres));
            const int y0 = static_cast<int>(std::floor((north - r) / kCellMetres));
            const int y1 = static_cast<int>(std::floor((north + r) / kCellMetres));
            auto take = [&ids](const std::vector<uint32_t>& in) {
                ids.insert(ids.end(), in.begin(), in.end());
            };
            if (double(x1 - x0 + 1) * double(y1 - y0 + 1) <= kCellSearchLimit) {
                for (int cx = x0; cx <= x1; ++cx)
                    for (int cy = y0; cy <= y1; ++cy) {
                        const auto it =
                            store.cells.find(CellKey(static_cast<int>(cx * kCellMetres),
                                                     static_cast<int>(cy * kCellMetres)));
                        if (it != store.cells.end()) take(it->second);
                    }
            } else {
                // A wide box: the cells that hold objects, those within it.
                for (const auto& [key, inCell] : store.cells) {
                    const int64_t cx = key >> 32;
                    const int64_t cy = static_cast<int32_t>(key & 0xffffffff);
                    if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) take(inCell);
                }
                // Many objects are read faster in the order they are stored.
                std::sort(ids.begin(), ids.end());
            }
            return ids;
        }
    }
    ids.resize(store.objects.size());
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<uint32_t>(i + 1);
    return ids;
}

// The objects shown within `radius` pixels of the library screen point, in
// the search classes of the mask: nearest first, each complex object's parts
// together in their order, the nearest tide or stream station flagged for
// selection. At most `capacity` entries.
std::vector<ovNearObject> FindAt(int classMask, double x, double y, double radius, int capacity) {
    const ObjectStore& store = Objects();
    struct Hit {
        uint32_t first;  // the object, or its complex object's first part
        double distance;
    };
    std::vector<Hit> hits;
    std::unordered_map<uint32_t, size_t> complexHit;
    const ShownRule shown;
    for (uint32_t id : Candidates(x, y, radius)) {
        const ChartObject& o = *store.Find(id);
        if (!(o.searchClass & classMask) || !shown(o)) continue;
        const ScreenPoint p = ChartToScreenExact(o.east, o.north);
        const double d = std::hypot(p.x - x, p.y - y);
        if (!p.valid || d > radius) continue;
        if (!o.complex) {
            hits.push_back({id, d});
            continue;
        }
        // A complex object counts once, at its nearest part.
        const auto [it, added] = complexHit.emplace(o.complex, hits.size());
        if (added)
            hits.push_back({o.complex, d});
        else
            hits[it->second].distance = std::min(hits[it->second].distance, d);
    }
    const auto nearer = [](const Hit& a, const Hit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.first < b.first;
    };
    // Only the nearest can be given back.
    const size_t keep = std::min(hits.size(), static_cast<size_t>(std::max(capacity, 0)));
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(keep), hits.end(),
                      nearer);
    hits.resize(keep);
    std::vector<ovNearObject> out;
    bool stationFlagged = false;
    for (const Hit& h : hits) {
        const ChartObject& first = *store.Find(h.first);
        std::vector<uint32_t> members{h.first};
        if (first.complex)
            for (uint32_t id = h.first + 1;
                 id <= store.objects.size() && store.Find(id)->complex == h.first; ++id)
                members.push_back(id);
        for (uint32_t id : members) {
            if (static_cast<int>(out.size()) >= capacity) return out;
            ovNearObject e = NearEntry(id, h.distance);
            if (!stationFlagged &&
                (e.code == OV_CODE_TIDE_STATION || e.code == OV_CODE_STREAM_STATION)) {
                e.level |= OV_SELECT_FLAG;
                stationFlagged = true;
            }
            out.push_back(e);
        }
    }
    return out;
}

void StoreEntries(const std::vector<ovNearObject>& found, void* objects) {
    if (!found.empty()) std::memcpy(objects, found.data(), found.size() * sizeof(ovNearObject));
}

double MetresBetween(int north1, int east1, int north2, int east2) {
    double lat1, lon1, lat2, lon2;
    MercToDegrees(north1, east1, &lat1, &lon1);
    MercToDegrees(north2, east2, &lat2, &lon2);
    return GeodesicMetres(lat1, lon1, lat2, lon2);
}

// Results nearest first, at most *count, the number found in *count.
void StoreResults(std::vector<ovPortResult>& found, void* results, int* count) {
    std::stable_sort(found.begin(), found.end(), [](const ovPortResult& a, const ovPortResult& b) {
        return a.metres < b.metres;
    });
    const size_t n = std::min(found.size(), static_cast<size_t>(std::max(*count, 0)));
    if (results && n) std::memcpy(results, found.data(), n * sizeof(ovPortResult));
    *count = static_cast<int>(n);
}

ovPortResult ResultAt(int east, int north, const ChartObject& o) {
    ovPortResult r{};
    r.north = o.north;
    r.east = o.east;
    r.metres = static_cast<uint32_t>(
        std::lround(std::min(MetresBetween(north, east, o.north, o.east), 4.0e9)));
    return r;
}

}  // namespace

short ovFindNear(int classMask, int x, int y, void* objects) {
    Record("ovFindNear", classMask, x, y);
    if (!objects) return 0;
    const std::vector<ovNearObject> found = FindAt(classMask, x, y, kFindRadius, kFindNearCapacity);
    StoreEntries(found, objects);
    return static_cast<short>(found.size());
}

int ovFindNearExt(int classMask, int x, int y, void* objects, int* count, int* radius) {
    Record("ovFindNearExt", classMask, x, y, count ? *count : 0, radius ? *radius : 0);
    if (!objects || !count || !radius) return 0;
    if (*radius <= 0) *radius = static_cast<int>(kFindRadius);
    const std::vector<ovNearObject> found = FindAt(classMask, x, y, *radius, std::max(*count, 0));
    if (found.empty() && *radius * 2 <= kFindRadiusLimit && *count > 0) {
        // Nothing yet: the caller asks again, further out; its capacity stays.
        *radius *= 2;
        return 1;
    }
    StoreEntries(found, objects);
    *count = static_cast<int>(found.size());
    return 0;
}

int ovGetNearestPorts(int east, int north, int objectCode, void* results, int* count) {
    Record("ovGetNearestPorts", east, north, objectCode, count ? *count : 0);
    if (!count) return 0;
    const ObjectStore& store = Objects();
    std::vector<ovPortResult> found;
    for (uint32_t id = 1; id <= store.objects.size(); ++id) {
        const ChartObject& o = *store.Find(id);
        if (objectCode == 0 || o.code != objectCode || !o.port) continue;
        ovPortResult r = ResultAt(east, north, o);
        r.object = NearEntry(o.port, 0);
        r.service = NearEntry(id, 0);
        found.push_back(r);
    }
    StoreResults(found, results, count);
    return 0;
}

int ovGetNearestObjects(int east, int north, int objectCode, void* results, int* count) {
    Record("ovGetNearestObjects", east, north, objectCode, count ? *count : 0);
    if (!count) return 0;
    const ObjectStore& store = Objects();
    std::vector<ovPortResult> found;
    for (uint32_t id = 1; id <= store.objects.size(); ++id) {
        const ChartObject& o = *store.Find(id);
        if (objectCode == 0 || o.code != objectCode || o.minLevel > store.nearestSearchLevel)
            continue;
        ovPortResult r = ResultAt(east, north, o);
        r.object = NearEntry(id, 0);
        found.push_back(r);
    }
    StoreResults(found, results, count);
    return 0;
}

int ovSetNearestSearchLevel(int level) {
    SetSwitch("ovSetNearestSearchLevel", level);  // records the call
    Objects().nearestSearchLevel = std::clamp(level, 0, static_cast<int>(OV_LEVEL_DUZ));
    return 0;
}

double ovGeomDistMerc(int north1, int east1, int north2, int east2, int unit, int exact) {
    Record("ovGeomDistMerc", north1, east1, north2, east2, unit, exact);
    if (!exact) {
        const bool rec = State().recording;
        State().recording = false;
        const double m = ovGeomDistMerc(north1, east1, north2, east2);
        State().recording = rec;
        return m / 1852.0;
    }
    return MetresBetween(north1, east1, north2, east2) / 1852.0;
}
