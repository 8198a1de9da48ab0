#pragma once
// The walk the route and waypoint lists give their callers: the first call
// puts the cursor at the start and gives the first item without moving on,
// so a walk of First then Next meets the first item twice; each Next gives
// the item at the cursor and moves on; an empty list or the end gives null.

#include <cstddef>
#include <memory>
#include <vector>

template <class T>
T* CursorFirst(const std::vector<std::unique_ptr<T>>& items, size_t* cursor) {
    *cursor = 0;
    return items.empty() ? nullptr : items.front().get();
}

template <class T>
T* CursorNext(const std::vector<std::unique_ptr<T>>& items, size_t* cursor) {
    if (*cursor >= items.size()) return nullptr;
    return items[(*cursor)++].get();
}
