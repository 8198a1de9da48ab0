#include "kvo/res/string_table.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

struct Entry {
    int id;
    std::string_view text;
};

constexpr Entry kEntries[] = {
#define KVO_STRING(id, text) {id, text},
#include "kvo/res/strings/about.inc"
#include "kvo/res/strings/alarms.inc"
#include "kvo/res/strings/chartinfo.inc"
#include "kvo/res/strings/commands.inc"
#include "kvo/res/strings/core.inc"
#include "kvo/res/strings/mouse.inc"
#include "kvo/res/strings/navigation.inc"
#include "kvo/res/strings/network.inc"
#include "kvo/res/strings/nmea.inc"
#include "kvo/res/strings/panels.inc"
#include "kvo/res/strings/print.inc"
#include "kvo/res/strings/replay.inc"
#include "kvo/res/strings/route_dialogs.inc"
#include "kvo/res/strings/routes.inc"
#include "kvo/res/strings/serial.inc"
#include "kvo/res/strings/settings.inc"
#include "kvo/res/strings/speech.inc"
#include "kvo/res/strings/targets.inc"
#include "kvo/res/strings/view.inc"
#include "kvo/res/strings/view_keys.inc"
#include "kvo/res/strings/weather.inc"
#undef KVO_STRING
    {0, ""},  // keeps the table non-empty while areas are still empty
};

const std::vector<Entry>& Sorted() {
    static const std::vector<Entry> sorted = [] {
        std::vector<Entry> v(std::begin(kEntries), std::end(kEntries));
        std::stable_sort(v.begin(), v.end(),
                         [](const Entry& a, const Entry& b) { return a.id < b.id; });
        return v;
    }();
    return sorted;
}

const Entry* FindEntry(int id) {
    const auto& v = Sorted();
    auto it =
        std::lower_bound(v.begin(), v.end(), id, [](const Entry& e, int i) { return e.id < i; });
    return (it != v.end() && it->id == id && id != 0) ? &*it : nullptr;
}

}  // namespace

std::string ResString(int id) {
    const Entry* e = FindEntry(id);
    return e ? std::string(e->text) : std::string();
}

bool HasResString(int id) {
    return FindEntry(id) != nullptr;
}

std::vector<int> ResStringConflicts() {
    std::vector<int> conflicts;
    const auto& v = Sorted();
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i].id == v[i - 1].id && v[i].text != v[i - 1].text &&
            (conflicts.empty() || conflicts.back() != v[i].id))
            conflicts.push_back(v[i].id);
    return conflicts;
}
