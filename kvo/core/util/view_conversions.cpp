/*
 * Each conversion is built from the chart library's calls plus one turn of the y axis, which needs
 * the bottom of the view. That bottom comes from a single shared provider, which the held object
 * replaces for its lifetime. The ways back from pixels all pass through LibraryPointToMerc, so a
 * pixel without a position is caught in one place. Conversions asked for the flat chart change the
 * library's global perspective switch and put it back before they return.
 */
#include "kvo/core/util/view_conversions.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/util/panel_messages.h"

namespace {

std::function<int()>& BottomProvider() {
    static std::function<int()> provider;
    return provider;
}

int ClientBottom() {
    if (const auto& provider = BottomProvider()) return provider();
    static bool said = false;
    if (!said) {
        said = true;
        KvoTrace("view conversions: no active chart view; its client bottom is taken as 0");
    }
    return 0;
}

// ovScreen2Merc takes 16-bit pixels. A point far outside the view (a target
// 40000 pixels away at a close zoom) must not wrap round onto the screen:
// it is held at the edge of the 16-bit range instead.
short To16(int v) {
    return static_cast<short>(std::clamp(v, SHRT_MIN, SHRT_MAX));
}

// Switches the perspective off; gives back whether it was on.
bool PerspectiveOff() {
    return ovSetPerspectiveView(0) != 0;
}

}  // namespace

int ActiveChartViewBottom() {
    return ClientBottom();
}

std::function<int()> ActiveChartViewBottomProvider() {
    return BottomProvider();
}

void SetActiveChartViewBottom(std::function<int()> bottom) {
    BottomProvider() = std::move(bottom);
}

// The provider is copied before it is replaced, so nested holds work as long as they end in
// reverse order.
HeldChartViewBottom::HeldChartViewBottom() : m_Provider(BottomProvider()) {
    const int bottom = ClientBottom();
    BottomProvider() = [bottom] { return bottom; };
}

// A provider installed during the hold is overwritten here by the saved one.
HeldChartViewBottom::~HeldChartViewBottom() {
    BottomProvider() = std::move(m_Provider);
}

int DegreeToScreen(double lat, double lon, int* x, int* y, int flat) {
    int north = 0, east = 0;
    ovDegree2Merc(lat, lon, &north, &east);
    bool was_on = flat ? PerspectiveOff() : false;
    int sx = 0, sy = 0;
    ovMerc2Screen(east, north, &sx, &sy);
    // Switched back on only if it was on, so a flat view stays flat.
    if (was_on) ovSetPerspectiveView(1);
    *x = sx;
    *y = ClientBottom() - sy;
    return 1;
}

bool LibraryPointToMerc(int x, int y, int* north, int* east) {
    int e = 0, n = 0;
    // Locals take the result, so the caller's outputs stay untouched on failure.
    if (!ovScreen2Merc(To16(x), To16(y), &e, &n)) return false;
    *north = n;
    *east = e;
    return true;
}

bool LibraryPointToDegree(int x, int y, double* lat, double* lon) {
    int north = 0, east = 0;
    if (!LibraryPointToMerc(x, y, &north, &east)) return false;
    ovMerc2Degree(north, east, lat, lon);
    return true;
}

bool ScreenToMerc(int x, int y, int* north, int* east) {
    // With a bottom of 600, view y 0 is library y 600.
    return LibraryPointToMerc(x, ClientBottom() - y, north, east);
}

bool ScreenToDegree(int x, int y, double* lat, double* lon, int flat) {
    bool was_on = flat ? PerspectiveOff() : false;
    int north = 0, east = 0;
    const bool found = ScreenToMerc(x, y, &north, &east);
    // Restored before the result is looked at, so a failed conversion also leaves the perspective
    // on.
    if (was_on) ovSetPerspectiveView(1);
    if (found) ovMerc2Degree(north, east, lat, lon);
    return found;
}

int DegreeToViewLogical(double lat, double lon, int* x, int* y) {
    return DegreeToScreen(lat, lon, x, y, 0);
}

ViewPoint ScreenToScreenFlat(int x, int y, int perspective) {
    if (!perspective) return {x, y};
    // The pixel must be read back with the perspective off and projected with it on; both steps in
    // one mode would only return the same point.
    ovSetPerspectiveView(0);
    int east = 0, north = 0;
    ovScreen2Merc(To16(x), To16(y), &east, &north);
    ovSetPerspectiveView(1);
    int sx = 0, sy = 0;
    ovMerc2Screen(east, north, &sx, &sy);
    return {sx, ClientBottom() - sy};
}

void MercLineToScreen(int* x1, int* y1, int* x2, int* y2, int perspective) {
    if (!perspective) return;
    ovSetPerspectiveView(0);
    int e1 = 0, n1 = 0, e2 = 0, n2 = 0;
    ovScreen2Merc(To16(*x1), To16(*y1), &e1, &n1);
    ovScreen2Merc(To16(*x2), To16(*y2), &e2, &n2);
    ovSetPerspectiveView(1);
    // The call overwrites its arguments: e1 and e2 now hold screen x, n1 and n2 library y.
    ovMercLine2Screen(&e1, &n1, &e2, &n2);
    int bottom = ClientBottom();
    *x1 = e1;
    *y1 = bottom - n1;
    *x2 = e2;
    *y2 = bottom - n2;
}

void FlatPointToPerspectiveInt(int* x, int* y, int perspective) {
    ViewPoint p = ScreenToScreenFlat(*x, *y, perspective);
    *x = p.x;
    *y = p.y;
}

void FlatPointToPerspective(double* x, double* y, int perspective) {
    // Returning before the casts keeps the fractions: 1.5 stays 1.5.
    if (!perspective) return;
    int ix = static_cast<int>(*x), iy = static_cast<int>(*y);
    FlatPointToPerspectiveInt(&ix, &iy, perspective);
    *x = ix;
    *y = iy;
}
