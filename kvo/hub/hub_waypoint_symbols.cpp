// The hub's waypoint look-ups: symbol names and the Magellan icon codes, the
// GPS download list and the chart view's waypoint list.

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_text_fields.h"
#include "kvo/hub/waypoint_symbols.h"

namespace {

// Positions closer than this in both coordinates are one place.
constexpr double kSamePlaceDegrees = 0.00001;

struct IconCode {
    const char* code;  // compared exactly, case and all
    int symbol;
};

// The Magellan models of one code list.
struct IconGroup {
    std::initializer_list<int> models;
    std::initializer_list<IconCode> codes;
};

const IconGroup kIconGroups[] = {
    {{5},
     {{"a", 2},
      {"b", 31},
      {"c", 30},
      {"d", 15},
      {"e", 6},
      {"f", 6},
      {"g", 9},
      {"h", 8},
      {"i", 12},
      {"j", 3}}},
    {{7, 8},
     {{"a", 2},
      {"b", 31},
      {"c", 30},
      {"d", 15},
      {"e", 6},
      {"f", 6},
      {"g", 9},
      {"h", 8},
      {"i", 12},
      {"j", 3},
      {"k", 26},
      {"l", 10},
      {"m", 1},
      {"n", 1},
      {"o", 8},
      {"p", 1},
      {"q", 1},
      {"r", 28},
      {"s", 1}}},
    {{18},
     {{"a", 2},
      {"b", 12},
      {"c", 11},
      {"d", 29},
      {"e", 9},
      {"f", 8},
      {"g", 21},
      {"h", 21},
      {"i", 17},
      {"j", 10},
      {"k", 27},
      {"l", 1},
      {"m", 13},
      {"n", 24},
      {"o", 1}}},
    {{19, 23, 24, 25, 37},
     {{"a", 2},
      {"b", 6},
      {"c", 19},
      {"d", 20},
      {"e", 9},
      {"f", 13},
      {"g", 22},
      {"h", 21},
      {"i", 14},
      {"j", 13},
      {"k", 24},
      {"l", 12},
      {"m", 10},
      {"n", 3},
      {"o", 26},
      {"p", 7},
      {"q", 27},
      {"r", 1},
      {"s", 1}}},
    {{30, 33, 35, 36},
     {{"a", 6},  {"b", 6},   {"c", 10},  {"d", 1},  {"e", 28}, {"f", 1},   {"g", 1},
      {"h", 26}, {"i", 27},  {"j", 7},   {"k", 1},  {"l", 18}, {"m", 1},   {"n", 11},
      {"o", 1},  {"p", 1},   {"q", 1},   {"r", 10}, {"s", 12}, {"t", 1},   {"u", 16},
      {"v", 1},  {"w", 1},   {"x", 1},   {"y", 10}, {"z", 13}, {"aa", 1},  {"ab", 1},
      {"ac", 1}, {"ad", 13}, {"ae", 23}, {"af", 1}, {"ag", 1}, {"ah", 1},  {"ai", 1},
      {"aj", 1}, {"ak", 1},  {"al", 1},  {"am", 1}, {"an", 1}, {"ao", 17}, {"ap", 1}}},
};

// The symbol of a Magellan icon code for a model; 0 without a table or code.
int MagellanIconSymbol(int model, const std::string& code) {
    for (const IconGroup& group : kIconGroups) {
        bool member = false;
        for (int m : group.models) member = member || m == model;
        if (!member) continue;
        for (const IconCode& c : group.codes)
            if (code == c.code) return c.symbol;
        return 0;
    }
    return 0;
}

bool SamePlace(double lat1, double lng1, double lat2, double lng2) {
    return std::fabs(lat1 - lat2) < kSamePlaceDegrees && std::fabs(lng1 - lng2) < kSamePlaceDegrees;
}

}  // namespace

std::string kvoNMEA::WaypointSymbolName(int kind, const std::string& text) const {
    if (kind != 1) return WaypointSymbolTranslate(kind, text);
    const int model = std::atoi(m_GpsModel.c_str());
    return std::to_string(MagellanIconSymbol(model, text));
}

int kvoNMEA::IsGpsWaypointCaptured(const std::string& /*name*/, double lat, double lng) {
    // Only the position counts: two names for one place are one waypoint.
    for (const auto& waypoint : m_GpsWaypoints) {
        // The list keeps its names without trailing blanks.
        std::string& stored = waypoint->m_Name;
        while (!stored.empty() && (stored.back() == ' ' || stored.back() == '\t'))
            stored.pop_back();
        if (SamePlace(waypoint->m_Lat, waypoint->m_Lng, lat, lng)) return 1;
    }
    return 0;
}

int kvoNMEA::IsWaypointAt(const std::string& name, double lat, double lng) const {
    if (!m_pView) return 0;
    const std::string wanted = WithoutTrailingBlanks(name);
    bool found = false;
    m_pView->VisitWaypoints([&](const ListedWaypoint& w) {
        if (w.deleted || w.duplicate) return false;
        if (!wanted.empty() && w.name != wanted) return false;
        found = SamePlace(w.lat, w.lng, lat, lng);
        return found;
    });
    return found ? 1 : 0;
}
