#include "kvo/view/model/frame_placement.h"

#include <algorithm>
#include <cstdint>

#include "platform/profile/profile_store.h"

namespace {

constexpr const char* kSection = "Settings\\Windows";
// Smaller than this is no usable chart window (a damaged or hand-edited profile).
constexpr int kSmallestSide = 200;

// The window system's coordinates are 16-bit: an edge beyond is damage, and
// keeping the edges in range keeps the sums below from overflowing.
constexpr int kCoordinateLimit = 32767;

bool InCoordinateRange(const ScreenRect& r) {
    for (int edge : {r.left, r.top, r.right, r.bottom})
        if (edge < -kCoordinateLimit || edge > kCoordinateLimit) return false;
    return true;
}

bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

ScreenRect Shrunk(const ScreenRect& r) {
    return {r.left + 40, r.top + 60, r.right - 40, r.bottom - 60};
}

}  // namespace

FramePlacement RestoreFramePlacement(kvo::profile::ProfileStore& profile,
                                     const std::vector<ScreenRect>& work_areas) {
    const ScreenRect& primary = work_areas.front();
    auto on_a_screen = [&](const ScreenRect& r) {
        return std::any_of(work_areas.begin(), work_areas.end(),
                           [&](const ScreenRect& area) { return Overlaps(r, area); });
    };
    ScreenRect stored{
        profile.GetInt(kSection, "pos_left", 0), profile.GetInt(kSection, "pos_top", 0),
        profile.GetInt(kSection, "pos_right", 0), profile.GetInt(kSection, "pos_bottom", 0)};
    int minmax = profile.GetInt(kSection, "pos_minmax", 0);
    FramePlacement placement;
    placement.normal = stored;
    const bool in_range = InCoordinateRange(stored);
    const bool nothing_stored =
        static_cast<int64_t>(stored.left) + stored.right + stored.top + stored.bottom <= 0;
    if (nothing_stored || minmax != 0) {
        // Before the window is shown: written only when it changes, and
        // saved without waiting for the disk.
        if (minmax != 1) profile.WriteStringSavedBehind(kSection, "pos_minmax", "1");
        placement.maximise = true;
        placement.normal = Shrunk(nothing_stored || !in_range ? primary : stored);
    }
    const ScreenRect& r = placement.normal;
    if (!in_range || r.width() < kSmallestSide || r.height() < kSmallestSide || !on_a_screen(r))
        placement.normal = Shrunk(primary);
    return placement;
}

void StoreFramePlacement(kvo::profile::ProfileStore& profile, const ScreenRect& window,
                         bool maximised_or_minimised) {
    kvo::profile::ProfileBatch batch(profile);
    profile.WriteInt(kSection, "pos_minmax", maximised_or_minimised ? 1 : 0);
    profile.WriteInt(kSection, "pos_left", window.left);
    profile.WriteInt(kSection, "pos_right", window.right);
    profile.WriteInt(kSection, "pos_top", window.top);
    profile.WriteInt(kSection, "pos_bottom", window.bottom);
}
