#pragma once
// The chart view's target layer without its window (the logic of
// CTesselView::DrawTargetsAndWarn and CTesselView::HitTestTarget): which
// targets are drawn, in which pass and with which display switches, the
// dangerous-target test on the way, and the hit test of the mouse
// handlers. The view calls OnPaint after a fresh chart and OnSecondTick
// from its 1000 ms timer, with its dc in the y-up mapping.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kvo/targets/trail_dot_map.h"
#include "kvo/view/targets/dangerous_target_warning.h"
#include "platform/raster/raster.h"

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
    // The 1000 ms tick's share without a kept chart: the flash phase
    // changes, then every target is erased and drawn again, without tracks.
    void OnSecondTick(kvo::raster::DC& dc);

    // The picture as it is before the targets are drawn on it, kept as the
    // bare chart the one-second pass copies back (a fresh paint of the
    // window's picture). The rows the targets draw on it from now on are
    // followed.
    void KeepCleanChart(const kvo::raster::Raster& picture);
    // A bare chart of `picture` is kept.
    bool HasCleanChart(const kvo::raster::Raster& picture) const;
    // The one-second pass with a kept chart, in four steps: the flash
    // phase changes; RestoreDrawnRows gives the full-width rows the targets
    // drew on since (empty: none), which get the bare chart back, and
    // copies it back now over those the layers under the targets drew on
    // the second before; once those layers have drawn over the rows again,
    // CopyBackRowsDrawnOn copies the bare chart back over the other rows
    // they drew on and gives them (at most two parts, the rest empty), for
    // the layers to draw on again; DrawOverRestoredRows lays every
    // target's dots from their lists, then every target once as a plain
    // pass draws it, without tracks. The rows no layer drew on get the
    // chart with the dots back from the targets' bands as they lay them,
    // which then find them in the cache. A caller that draws no layers
    // over the rows may leave CopyBackRowsDrawnOn out.
    void FlipFlashPhase() { m_FlashPhase = m_FlashPhase ? 0 : 1; }
    kvo::raster::Rect RestoreDrawnRows(kvo::raster::Raster& picture);
    std::array<kvo::raster::Rect, 2> CopyBackRowsDrawnOn(kvo::raster::Raster& picture);
    void DrawOverRestoredRows(kvo::raster::DC& dc);
    // The first target with a position whose last symbol rectangle holds
    // the logical point (left and top inside, right and bottom outside).
    CTargets* HitTestTarget(int x, int y) const;
    // Targets are shown ("Show Targets" and the settings record's switch).
    bool TargetsShown() const;

    int m_FlashPhase = 0;

  private:
    enum class PassKind { kPlain, kErase, kOverRestored };
    // The rows of a pass over rows given back (full width, any empty):
    // those its bands copy back from the chart with the dots, and the
    // others, where the dots are laid from the map.
    struct RowsGiven {
        std::array<kvo::raster::Rect, 2> from_dotted;
        std::array<kvo::raster::Rect, 3> dotted;
    };
    void DrawPass(kvo::raster::DC& dc, PassKind kind, int tracks, const RowsGiven& given = {});

    // The bare chart copied back over the full-width rows.
    void CopyBack(kvo::raster::Raster& picture, const kvo::raster::Rect& rows) const;

    kvoNMEA& m_Hub;
    // The bare chart of the window's picture (`m_CleanOf`, never read
    // through), and the pixels the targets drew on that picture since.
    // Room for m_CleanRoom pixels, left unfilled when made: the first copy
    // touches its pages, on the pool's threads.
    std::unique_ptr<uint32_t[]> m_CleanPixels;
    // The bare chart with every target's position dots on it, as laying
    // m_Dots over the bare chart leaves it.
    std::unique_ptr<uint32_t[]> m_DottedPixels;
    size_t m_CleanRoom = 0;
    int m_CleanWidth = 0, m_CleanHeight = 0;
    const kvo::raster::Raster* m_CleanOf = nullptr;
    kvo::raster::Rect m_DrawnArea;
    // The one-second pass under way: the rows getting the bare chart back,
    // those copied back before the layers under the targets drew on them,
    // and the picture's damage before those layers and theirs. The rows
    // the layers drew on are the guess of the next second's.
    kvo::raster::Rect m_Restoring, m_CopiedRows, m_DamageBefore, m_LayersDrew;
    bool m_CopiedBack = false;
    kvo::raster::Rect m_LayerRows;
    // Every target's position dots, laid again over the rows copied back.
    kvo::targetdraw::TrailDotMap m_Dots;
    const CRadar& m_Radar;
    DangerWarningOutputs& m_Outputs;
};
