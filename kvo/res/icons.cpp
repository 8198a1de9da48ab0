#include "kvo/res/icons.h"

#include <map>
#include <mutex>

namespace {
std::mutex g_mutex;
std::map<int, IconImage>& Icons() {
    static std::map<int, IconImage> icons;
    return icons;
}
}  // namespace

const IconImage* FindIcon(int id) {
    std::lock_guard lock(g_mutex);
    auto it = Icons().find(id);
    return it == Icons().end() ? nullptr : &it->second;
}

void AddIcon(int id, const IconImage& icon) {
    std::lock_guard lock(g_mutex);
    Icons()[id] = icon;
}
