#pragma once
// A picture of the whole view is megabytes, and a pass over it reaches a
// few dozen of its rows at a time all over the place: in pages of 4 KB that
// is more pages than the processor keeps the addresses of. Memory not yet
// touched can be asked to come in pages of 2 MB instead (where the system
// allows it; elsewhere nothing changes).

#include <cstddef>
#include <vector>

namespace kvo::raster {

// Pictures at least this large are worth it.
constexpr size_t kLargePagesFrom = size_t{4} << 20;

// Asks for the whole large pages inside `bytes` from `data` on, before
// they are first written.
void AskForLargePages(void* data, size_t bytes);

// Room for `count` elements in `v`, in new memory asked for in large pages
// when it needs more than it has; what it held is lost then (it is about to
// be filled).
template <typename T>
void MakeRoomInLargePages(std::vector<T>& v, size_t count) {
    if (v.capacity() >= count) return;
    std::vector<T>().swap(v);
    v.reserve(count);
    AskForLargePages(v.data(), count * sizeof(T));
}

}  // namespace kvo::raster
