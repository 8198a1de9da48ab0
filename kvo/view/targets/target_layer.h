#pragma once
// The chart view's target layer without its window (the logic of
// CTesselView::DrawTargetsAndWarn and CTesselView::HitTestTarget): which
// targets are drawn, in which pass and with which display switches, the
// dangerous-target test on the way, and the hit test of the mouse
// handlers. The view calls OnPaint after a fresh chart and OnSecondTick
// from its 1000 ms timer, with its dc in the y-up mapping.

#include "kvo/view/targets/dangerous_target_warning.h"

namespace kvo::raster {
class DC;
}
class CRadar;
class CTargets;
class kvoNMEA;

class TargetLayer {
  public:
    // The targets of `hub`, drawn with the settings of `radar`; the
    // warnings go to `outputs` (the program's by default).
    TargetLayer(kvoNMEA& hub, const CRadar& radar, DangerWarningOutputs& outputs);

    // For every target in list order: skipped while inactive and
    // "TRGTSautohide" is on, or without a position; the dangerous test;
    // with `redraw` 1 the last drawing erased; then drawn unless hidden or,
    // with "TRGTSdangerous" on, not dangerous. `tracks` draws the history.
    void DrawTargetsAndWarn(kvo::raster::DC& dc, int redraw, int tracks);
    // The paint's share, after the chart: every target drawn, with tracks
    // when "Show Tracks" is on.
    void OnPaint(kvo::raster::DC& dc);
    // The 1000 ms tick's share: the flash phase changes, then every target
    // is erased and drawn again, without tracks.
    void OnSecondTick(kvo::raster::DC& dc);
    // The first target with a position whose last symbol rectangle holds
    // the logical point (left and top inside, right and bottom outside).
    CTargets* HitTestTarget(int x, int y) const;
    // Targets are shown ("Show Targets" and the settings record's switch).
    bool TargetsShown() const;

    int m_FlashPhase = 0;

  private:
    kvoNMEA& m_Hub;
    const CRadar& m_Radar;
    DangerWarningOutputs& m_Outputs;
};
