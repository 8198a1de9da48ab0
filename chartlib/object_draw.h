#pragma once
// Drawing the chart objects over the land: each object class's symbol at
// its place, under the layer switches (ovSetExist, ovSetBuoys, ovSetBuoyName,
// ovSetTidesCurrents) and from its chart level on; stream stations as an
// arrow of their set and rate at the stream time.

#include "chartlib/chart_objects.h"

namespace kvo::raster {
class DC;
}

namespace kvo::chartlib {

// Whether objects are drawn (and so found by the point searches), under the
// level and layer switches of the moment it was made.
class ShownRule {
  public:
    ShownRule();
    bool operator()(const ChartObject& o) const;

  private:
    int m_Level;
    bool m_Buoys, m_Tides;
};

// Draws every object shown, or only those of `onlyCode` when it is not 0,
// on a dc whose device pixels are the chart region's (y down).
void DrawChartObjects(kvo::raster::DC& dc, int onlyCode);

// The moment stream arrows are drawn for (UTC).
int64_t StreamDrawTime();

}  // namespace kvo::chartlib
