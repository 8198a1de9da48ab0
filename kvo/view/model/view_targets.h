#pragma once
// The chart view as the Acquired Targets form reaches it (RadarViewLink):
// centring the chart, the manual-target pick modes and the redraw.

#include <memory>

class ChartViewModel;
class RadarViewLink;

// The cursor ids of the manual-target pick: the next click on the chart
// gives position 1 or 2.
inline constexpr int kCursorPickPosition1 = 245;
inline constexpr int kCursorPickPosition2 = 246;

std::unique_ptr<RadarViewLink> MakeRadarViewLink(ChartViewModel& view);
