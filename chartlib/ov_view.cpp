// The display state: centre, level, zoom, rotation, perspective, region.

#include <algorithm>
#include <cmath>

#include "chartlib/chart_state.h"

namespace kvo::chartlib {

ChartState& State() {
    static ChartState state;
    return state;
}

}  // namespace kvo::chartlib

using namespace kvo::chartlib;

int ovHome(int north, int east) {
    Record("ovHome", north, east);
    ChartState& s = State();
    s.homeNorth = static_cast<int>(std::clamp<double>(north, -kMercHalfWorld, kMercHalfWorld));
    s.homeEast = static_cast<int>(std::lround(WrapEasting(east)));
    return 0;
}

int ovGetHome(int* north, int* east) {
    Record("ovGetHome");
    *north = State().homeNorth;
    *east = State().homeEast;
    return 0;
}

short ovGetLevel() {
    Record("ovGetLevel");
    return State().level;
}

int ovSetLevel(short level) {
    Record("ovSetLevel", level);
    if (level < 0 || level > OV_LEVEL_DUZ) return 1;
    State().level = level;
    return 0;
}

int ovChangeLevel(short direction) {
    Record("ovChangeLevel", direction);
    ChartState& s = State();
    if (direction == 0) return 0;
    const int next = s.level + (direction > 0 ? 1 : -1);
    if (next >= 0 && next <= OV_LEVEL_DUZ) {
        s.level = static_cast<short>(next);
        return 0;
    }
    // Past the widest level: back to the level's own scale when zoomed in,
    // further out only while under-zooming is allowed.
    if (direction < 0) {
        if (s.expFactor > 1.0) {
            s.expFactor = 1.0;
            return 0;
        }
        if (s.underZoomPossible && s.expFactor * 0.5 >= kMinZoom) {
            s.expFactor *= 0.5;
            return 0;
        }
        return OV_NO_FURTHER_LEVEL;
    }
    // Past the most detailed level: over-zoom when allowed.
    if (s.overZoomAllowed && s.expFactor * 2.0 <= kDuzZoom) {
        s.expFactor *= 2.0;
        return 0;
    }
    return OV_NO_FURTHER_LEVEL;
}

int ovSetChangeLevelMode(int mode) {
    Record("ovSetChangeLevelMode", mode);
    State().changeLevelMode = mode;
    return 0;
}

int ovSetUseTrueScale(int mode) {
    Record("ovSetUseTrueScale", mode);
    State().trueScaleMode = mode;
    return 0;
}

char ovGetLevelLetter(uint32_t scale) {
    Record("ovGetLevelLetter", scale);
    // The letter of the most detailed level whose scale is not larger than asked.
    char letter = kLevels[0].letter;
    for (const LevelInfo& l : kLevels)
        if (l.scale >= scale) letter = l.letter;
    return letter;
}

uint32_t ovGetScale() {
    Record("ovGetScale");
    if (State().testScale) return State().testScale;
    return kLevels[static_cast<size_t>(State().level)].scale;
}

double ovGetZoomFactor() {
    Record("ovGetZoomFactor");
    return State().expFactor;
}

double ovGetDuzZoomFactor() {
    Record("ovGetDuzZoomFactor");
    return kDuzZoom;
}

double ovGetExpFactor() {
    Record("ovGetExpFactor");
    return State().expFactor;
}

int ovSetExpFactor(double factor) {
    Record("ovSetExpFactor", factor);
    if (!std::isfinite(factor)) return 1;
    State().expFactor = std::clamp(factor, kMinZoom, kDuzZoom);
    return 0;
}

int ovSetAutoExpFactor(double factor) {
    Record("ovSetAutoExpFactor", factor);
    if (!std::isfinite(factor)) return 1;
    State().autoExpFactor = factor;
    return 0;
}

double ovGetScreenResolutionFac() {
    Record("ovGetScreenResolutionFac");
    return State().screenPixelsPerMetre / kNominalPixelsPerMetre;
}

int ovGetZoomedDisplayScale() {
    Record("ovGetZoomedDisplayScale");
    const ChartState& s = State();
    const double d = kLevels[static_cast<size_t>(s.level)].scale / s.expFactor *
                     (s.screenPixelsPerMetre / kNominalPixelsPerMetre);
    return static_cast<int>(std::min(d, 2.0e9));
}

short ovGetOverZoomState() {
    Record("ovGetOverZoomState");
    const double z = State().expFactor;
    if (z > 1.0 + 1e-9) return 1;
    if (z < 1.0 - 1e-9) return -1;
    return 0;
}

int ovIsEmptyLevel() {
    Record("ovIsEmptyLevel");
    // Only the world chart exists; it is drawn on every level, and every level
    // but the widest shows it as a virtual chart.
    return State().level > 0 ? 1 : 0;
}

int ovSetOverZoom(int on) {
    Record("ovSetOverZoom", on);
    State().overZoomAllowed = on & 0xff;
    return 0;
}

int ovSetUnderZoomPossible(int on) {
    Record("ovSetUnderZoomPossible", on);
    const int previous = State().underZoomPossible;
    State().underZoomPossible = on;
    return previous;
}

int ovSetRotAngle(int degrees) {
    Record("ovSetRotAngle", degrees);
    State().rotation = ((degrees % 360) + 360) % 360;
    return 0;
}

short ovGetRotAngle() {
    Record("ovGetRotAngle");
    return static_cast<short>(State().rotation);
}

int ovSetPerspectiveView(int on) {
    Record("ovSetPerspectiveView", on);
    const int previous = State().perspective;
    State().perspective = on ? 1 : 0;
    return previous;
}

int ovSetPerspectiveAngle(unsigned short degrees) {
    Record("ovSetPerspectiveAngle", degrees);
    State().perspectiveAngle = std::min<unsigned short>(degrees, 80);
    return 0;
}

int ovSetPerspectiveDistance(unsigned short distance) {
    Record("ovSetPerspectiveDistance", distance);
    State().perspectiveDistance = std::min<unsigned short>(distance, 10);
    return 0;
}

int ovSetChartRegion(int left, int top, int right, int bottom) {
    Record("ovSetChartRegion", left, top, right, bottom);
    if (right < left || bottom < top) return 1;
    ChartState& s = State();
    s.regionLeft = left;
    s.regionTop = top;
    // Screen coordinates reach the library as 16-bit values.
    s.regionWidth = std::min(right - left, 32767);
    s.regionHeight = std::min(bottom - top, 32767);
    return 0;
}

int ovSetDatumOffset(int dNorth, int dEast) {
    Record("ovSetDatumOffset", dNorth, dEast);
    // A datum shift is a few hundred metres at most; anything beyond 100 km is
    // a wrong setting, not a datum, and is refused.
    if (std::abs(static_cast<long long>(dNorth)) > 100000 ||
        std::abs(static_cast<long long>(dEast)) > 100000)
        return 1;
    State().datumNorth = dNorth;
    State().datumEast = dEast;
    return 0;
}

int ovSetFixInfo(int east, int north, int a, int b) {
    Record("ovSetFixInfo", east, north, a, b);
    State().fixEast = east;
    State().fixNorth = north;
    return 0;
}

int ovgSetScreenRes(double pixelsPerMetre) {
    Record("ovgSetScreenRes", pixelsPerMetre);
    // 10 to 2000 dots per inch: anything else is a bad screen-width setting,
    // which would make every display scale wrong; the nominal value stays.
    if (!std::isfinite(pixelsPerMetre) || pixelsPerMetre < 400.0 || pixelsPerMetre > 80000.0)
        return 1;
    State().screenPixelsPerMetre = pixelsPerMetre;
    return 0;
}
