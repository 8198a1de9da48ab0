#pragma once
// Where the main frame opens and what it remembers of its place, in the
// profile section "Settings\\Windows": "pos_left", "pos_right", "pos_top",
// "pos_bottom" (screen pixels) and "pos_minmax" (1 when the window was
// maximised or minimised when it closed).

#include <vector>

namespace kvo::profile {
class ProfileStore;
}

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct FramePlacement {
    ScreenRect normal;      // the restored (not maximised) rectangle
    bool maximise = false;  // the application maximises the frame after the warning
};

// Reads the stored placement. `work_areas` are the screens' work areas, the
// primary screen's first (at least that one). With nothing stored (the edges
// add up to 0 or less) or "pos_minmax" set, "pos_minmax" is written as 1 and
// the normal rectangle is the stored one (or the primary work area when none
// is stored, or when the stored one lies off every screen) shrunk by 40
// pixels left and right and 60 at the top and bottom, so that un-maximising
// gives a sensible window.
FramePlacement RestoreFramePlacement(kvo::profile::ProfileStore& profile,
                                     const std::vector<ScreenRect>& work_areas);

// Writes the window rectangle and whether it is maximised or minimised.
void StoreFramePlacement(kvo::profile::ProfileStore& profile, const ScreenRect& window,
                         bool maximised_or_minimised);
