// Zoom steps and display scales through the chart library.

#include "chartlib/ovlib.h"
#include "kvo/view/scale/chart_scale_ctl.h"

namespace {
constexpr double kStepIn = 1.2;
// This is 1 / 1.2, so a step out undoes a step in, apart from rounding.
constexpr double kStepOut = 0.8333333333333334;
constexpr double kLowestZoom = 0.15;
constexpr int kNoFurtherLevel = 10;
constexpr int kAtLimit = 4;

// A higher zoom gives a smaller scale number: a library scale of 100000 at zoom 2 and resolution
// factor 1 is 50000.
double DisplayScaleExact() {
    return double(ovGetScale()) / ovGetZoomFactor() * ovGetScreenResolutionFac();
}
}  // namespace

uint32_t GetDisplayScale() {
    return uint32_t(DisplayScaleExact());
}

int StepExpansionFactor(int direction) {
    const double m = ovGetDuzZoomFactor(), z = ovGetZoomFactor(), e = ovGetExpFactor();
    if (direction > 0) {
        // The limit is tested on the zoom factor, but the step multiplies the expansion factor.
        // Testing first means that a refused step changes nothing.
        if (z * kStepIn > m) return kAtLimit;
        ovSetExpFactor(e * kStepIn);
        return 0;
    }
    if (z * kStepOut < kLowestZoom) return kAtLimit;
    ovSetExpFactor(e * kStepOut);
    return 0;
}

bool CanZoomInByLevel() {
    return uint32_t(double(ovGetScale()) / ovGetZoomFactor()) >= 500;
}

bool CanZoomOutByLevel() {
    // The setting is read by writing it: the setter returns the former value, which is put back at
    // once, before any return.
    const int previous = ovSetUnderZoomPossible(1);
    ovSetUnderZoomPossible(previous);
    const short level = ovGetLevel();
    if (level > 0) return true;
    if (level < 0) return false;
    const short over = ovGetOverZoomState();
    return over > 0 || (over == 0 && previous);
}

int ZoomStep(short direction, bool withinLevel) {
    if (withinLevel) {
        const double z = ovGetZoomFactor(), e = ovGetExpFactor();
        // Inward steps stay in the level up to a zoom of 1.0, outward ones down to 0.15. From 0.85
        // a step in would reach 1.02, so the level changes instead and the expansion starts again
        // at 0.9.
        if (direction > 0 ? z * kStepIn <= 1.0 : z * kStepOut >= kLowestZoom) {
            ovSetExpFactor(e * (direction > 0 ? kStepIn : kStepOut));
            return 0;
        }
        const int result = ovChangeLevel(direction > 0 ? 1 : -1);
        ovSetExpFactor(0.9);
        return result;
    }
    const bool byLevel = direction > 0 ? CanZoomInByLevel() : CanZoomOutByLevel();
    if (!byLevel) return StepExpansionFactor(direction);
    const int result = ovChangeLevel(direction > 0 ? 1 : -1);
    ovSetExpFactor(1.0);
    if (result == kNoFurtherLevel) return StepExpansionFactor(direction);
    return result;
}

int SetDisplayScale(uint32_t target) {
    // An equal target counts as outward, so even then one level step is tried.
    const short direction = GetDisplayScale() > target ? 1 : -1;
    double previous = DisplayScaleExact();
    for (int guard = 0; guard < 64; ++guard) {
        ovChangeLevel(direction);
        const double c = DisplayScaleExact();
        // The loop stays on the first level at or past the target, not the nearest one. If levels
        // halved the scale, going from 100000 to a target of 30000 would pass 50000 and stop at
        // 25000.
        const bool passed = direction > 0 ? c <= target : c >= target;
        if (c == previous) break;
        previous = c;
        if (passed) break;
    }
    return 0;
}

int SetLevel(short level) {
    ovSetUseTrueScale(3);
    ovSetAutoExpFactor(1.0);
    ovSetExpFactor(1.0);
    return ovSetLevel(level);
}
