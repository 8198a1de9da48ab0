#pragma once
// The chart view's coordinate conversions: positions to view pixels and back,
// view pixels to the chart library's Mercator pair, and flat-chart points
// re-projected into the perspective view. The chart library owns projection,
// centre, scale, rotation and perspective; these functions only call its
// conversions (chartlib/ovlib.h) and turn its y axis around.
//
// These are the conversion helpers of the CUtils holder; they live as free
// functions beside that class, since a class cannot be declared in two files.
//
// - Positions: decimal degrees, north and east positive.
// - Mercator pairs: ovDegree2Merc and ovMerc2Degree take and give
//   (northing, easting); ovScreen2Merc, ovMerc2Screen and ovMercLine2Screen
//   (easting, northing). The functions below keep each call's own order.
// - Library screen pixels: y upward from the bottom of the view's client area.
//   View pixels: the view's client coordinates, y downward.
//   y(view) = bottom(client rectangle) - y(library).
// - The bottom of the client area is asked of the active chart view at every
//   call (SetActiveChartViewBottom); with no view it is 0 and said once.
// UI thread only: the "flat" conversions switch the library's perspective off
// and on again, and no drawing may come in between. The others only read: a
// few helpers may run them while the UI thread waits for them, with the
// bottom held (HeldChartViewBottom), since the view answers on its thread.

#include <functional>

// The active chart view's client-area bottom in pixels (its height: the
// client area starts at 0). The window layer installs it; nullptr removes it.
void SetActiveChartViewBottom(std::function<int()> bottom);
// That bottom as the conversions use it (0 without a view).
int ActiveChartViewBottom();
// The installed provider, so a page drawn at its own size (printing) can put
// it back afterwards.
std::function<int()> ActiveChartViewBottomProvider();

// While it lives the conversions take the bottom the view gave when it was
// made, without asking the view again; then the view's provider is back.
class HeldChartViewBottom {
  public:
    HeldChartViewBottom();
    ~HeldChartViewBottom();
    HeldChartViewBottom(const HeldChartViewBottom&) = delete;
    HeldChartViewBottom& operator=(const HeldChartViewBottom&) = delete;

  private:
    std::function<int()> m_Provider;
};

struct ViewPoint {
    int x = 0;
    int y = 0;
};

// Position to view pixels. flat: with the perspective view on, the point on
// the flat chart (the perspective is switched off around the conversion and
// restored). Returns 1.
int DegreeToScreen(double lat, double lon, int* x, int* y, int flat);
// The conversions back from pixels give false where a pixel has no chart
// position (above the horizon of the perspective view) and then leave their
// outputs as they were, so no made-up position goes further.
//
// View pixels to position, the reverse of DegreeToScreen with the same flag.
bool ScreenToDegree(int x, int y, double* lat, double* lon, int flat);
// View pixels to the Mercator pair, northing first.
bool ScreenToMerc(int x, int y, int* north, int* east);
// The same from library screen pixels (y up from the bottom of the view), as
// a site that already holds them (the mouse with its own client area, the
// edge pan, the arrow keys) has them.
bool LibraryPointToMerc(int x, int y, int* north, int* east);
bool LibraryPointToDegree(int x, int y, double* lat, double* lon);
// Position to logical coordinates of the view's drawing surface. The view
// draws without a mapping mode of its own (logical = device pixels), so this
// is DegreeToScreen with flat off. Returns 1.
int DegreeToViewLogical(double lat, double lon, int* x, int* y);

// A point of the flat chart in library pixels to where it lies in the
// perspective view, in view pixels. perspective 0: the input unchanged.
// The perspective is left on afterwards (callers use this only while it is).
ViewPoint ScreenToScreenFlat(int x, int y, int perspective);
// The same for a line's two ends (library pixels in, view pixels out).
void MercLineToScreen(int* x1, int* y1, int* x2, int* y2, int perspective);
// One point in place (doubles truncated to whole pixels on the way in).
void FlatPointToPerspective(double* x, double* y, int perspective);
void FlatPointToPerspectiveInt(int* x, int* y, int perspective);
