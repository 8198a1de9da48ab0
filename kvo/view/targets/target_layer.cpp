#include "kvo/view/targets/target_layer.h"

#include <algorithm>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/composed_pass.h"
#include "kvo/targets/target_bands.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "platform/bandpool/band_pool.h"
#include "platform/raster/dc.h"
#include "platform/raster/large_pages.h"

TargetLayer::TargetLayer(kvoNMEA& hub, const CRadar& radar, DangerWarningOutputs& outputs)
    : m_Hub(hub), m_Radar(radar), m_Outputs(outputs) {}

bool TargetLayer::TargetsShown() const {
    return g_NavTools.ShowTargets && m_Radar.m_Display.TRGTSshowall;
}

namespace {

// The rows of `r`, full width.
kvo::raster::Rect FullRows(const kvo::raster::Rect& r, int width) {
    return {0, r.top, width, r.bottom};
}

// The full-width rows of `rows` outside `taken` (rows inside them, or
// empty): the part above and the part below, either empty.
std::array<kvo::raster::Rect, 2> RowsLeft(const kvo::raster::Rect& rows,
                                          const kvo::raster::Rect& taken) {
    if (taken.Empty()) return {rows, kvo::raster::Rect{}};
    return {kvo::raster::Rect{rows.left, rows.top, rows.right, taken.top},
            kvo::raster::Rect{rows.left, taken.bottom, rows.right, rows.bottom}};
}

// Adds what the targets write on the kept chart's picture meanwhile to
// `area`, leaving the picture's damage as it would be without it.
class DrawnAreaFollower {
  public:
    DrawnAreaFollower(kvo::raster::Raster& raster, bool follow, kvo::raster::Rect& area)
        : m_Raster(raster), m_Follow(follow), m_Area(area) {
        if (m_Follow) m_Before = m_Raster.TakeDamage();
    }
    ~DrawnAreaFollower() {
        if (!m_Follow) return;
        const kvo::raster::Rect drawn = m_Raster.TakeDamage();
        m_Area = m_Area.Empty() ? drawn : drawn.Empty() ? m_Area : m_Area.Union(drawn);
        m_Raster.AddDamage(m_Before);
        m_Raster.AddDamage(drawn);
    }
    DrawnAreaFollower(const DrawnAreaFollower&) = delete;
    DrawnAreaFollower& operator=(const DrawnAreaFollower&) = delete;

  private:
    kvo::raster::Raster& m_Raster;
    bool m_Follow;
    kvo::raster::Rect& m_Area;
    kvo::raster::Rect m_Before;
};

}  // namespace

void TargetLayer::DrawTargetsAndWarn(kvo::raster::DC& dc, int redraw, int tracks) {
    DrawPass(dc, redraw ? PassKind::kErase : PassKind::kPlain, tracks);
}

void TargetLayer::DrawPass(kvo::raster::DC& dc, PassKind kind, int tracks,
                           const RowsGiven& given) {
    const CRadar& r = m_Radar;
    const bool redraw = kind == PassKind::kErase;
    DrawnAreaFollower follower(dc.Target(), &dc.Target() == m_CleanOf, m_DrawnArea);
    const OwnShipMotion own{m_Hub.m_Lat, m_Hub.m_Lng, m_Hub.m_Cog, m_Hub.m_Sog};
    const int64_t inactiveSeconds = static_cast<int64_t>(r.m_Display.TRGTS_Inactive) * 60;
    // The decisions are made here, in order; the pictures are composed by
    // the shared pool at the end of the pass and their pixels laid in bands
    // by it; the UI thread waits for that bounded work only. Tracks are
    // drawn through the dc, target by target, which would lay the bands as
    // often: such a pass lays its targets one by one on the UI thread.
    using kvo::targetdraw::ComposedPass;
    kvo::bands::BandPool* pool = kvo::bands::BandPool::Shared();
    ComposedPass pass(dc, pool, ComposedPass::kShortestShared,
                      tracks ? ComposedPass::Laying::kInOrder : ComposedPass::Laying::kBanded);
    // Over the bare chart copied back the dots come first (laid in the
    // pass's bands): every figure laid after them gives its pixels as the
    // last one drawn.
    if (kind == PassKind::kOverRestored) {
        m_Dots.Follow(m_Hub.m_TargetList, dc.Target().Width(), dc.Target().Height(),
                      tracks ? nullptr : pool);
        // The chart with the dots, the new ones now on it too, brings them
        // back with the rows it gives.
        for (const kvo::raster::Rect& rows : given.from_dotted)
            pass.CopyFirst(m_DottedPixels.get(), rows.top, rows.bottom);
        for (const kvo::raster::Rect& rows : given.dotted) {
            if (rows.Empty()) continue;
            const int saved = dc.SaveDC();
            dc.SelectClipRect(rows.Intersect(dc.ClipBox()));
            m_Dots.Lay(dc);
            dc.RestoreDC(saved);
        }
    }
    for (const auto& entry : m_Hub.m_TargetList) {
        CTargets* t = entry.get();
        if (!t) continue;
        // A plain drawing follows a fresh chart, which took the last one;
        // the bare chart copied back took the figure but not the dots.
        if (kind == PassKind::kPlain) kvo::targetdraw::ForgetDrawing(*t);
        if (kind == PassKind::kOverRestored) kvo::targetdraw::ForgetFigure(*t);
        const bool erase = redraw && t->m_Drawn;
        int dangerous = 0;
        bool draw =
            !(r.m_Display.TRGTSautohide && t->GetAgeSeconds() > inactiveSeconds) && HasPosition(*t);
        if (draw) {
            dangerous = WarnIfDangerous(*t, own, r.m_Display.TRGTS_CPA_dist,
                                        r.m_Display.TRGTS_Stationary, m_Outputs);
            draw = (!r.m_Display.TRGTSdangerous || dangerous) && t->m_Visible;
        }
        // Erased and drawn again in one call, which leaves a picture that
        // stayed where it was as it is but for its dot.
        if (erase && draw && !tracks) {
            pass.Redraw(*t, r.m_Display.TRGTS_Inactive, dangerous, r.m_ShowCpaGeometry,
                        r.m_Display.TRGTSlarge, m_FlashPhase);
            continue;
        }
        // The last drawing goes first, whatever this pass decides: a target
        // that has turned hidden, inactive or harmless leaves no symbol.
        if (erase)
            pass.Draw(*t, 1, 0, r.m_Display.TRGTS_Inactive, 0, r.m_ShowCpaGeometry,
                      r.m_Display.TRGTSlarge, m_FlashPhase);
        if (draw)
            pass.Draw(*t, 0, tracks, r.m_Display.TRGTS_Inactive, dangerous, r.m_ShowCpaGeometry,
                      r.m_Display.TRGTSlarge, m_FlashPhase);
    }
}

void TargetLayer::OnPaint(kvo::raster::DC& dc) {
    if (!TargetsShown()) return;
    DrawTargetsAndWarn(dc, 0, m_Radar.m_Display.TRGTStracks);
}

void TargetLayer::OnSecondTick(kvo::raster::DC& dc) {
    m_FlashPhase = m_FlashPhase ? 0 : 1;
    if (!TargetsShown()) return;
    DrawTargetsAndWarn(dc, 1, 0);
}

void TargetLayer::KeepCleanChart(const kvo::raster::Raster& picture) {
    // The dots go with the chart they lay on.
    m_Dots.KeepOn(nullptr, nullptr, 0, 0);
    m_Dots.Clear();
    m_CleanWidth = picture.Width();
    m_CleanHeight = picture.Height();
    const size_t pixels = static_cast<size_t>(m_CleanWidth) * m_CleanHeight;
    if (pixels > m_CleanRoom) {
        for (std::unique_ptr<uint32_t[]>* kept : {&m_CleanPixels, &m_DottedPixels}) {
            kept->reset(new uint32_t[pixels]);
            kvo::raster::AskForLargePages(kept->get(), pixels * sizeof(uint32_t));
        }
        m_CleanRoom = pixels;
    }
    // A fresh copy's first touch of each page costs more than the copying:
    // the rows are shared out over all the pool's threads.
    for (uint32_t* kept : {m_CleanPixels.get(), m_DottedPixels.get()})
        kvo::targetdraw::CopyPixelRows(picture.Data(), kept, static_cast<size_t>(m_CleanWidth),
                                       m_CleanHeight, kvo::bands::BandPool::Shared(), 0);
    m_Dots.KeepOn(m_DottedPixels.get(), m_CleanPixels.get(), m_CleanWidth, m_CleanHeight);
    m_CleanOf = &picture;
    m_DrawnArea = {};
    // What the layers under the targets draw on the first second is not
    // known yet: every row is copied back before they draw.
    m_LayerRows = picture.Bounds();
    // The fresh picture holds none of the targets' figures and dots, shown
    // or not: a list kept from before would put dots where the chart moved.
    for (const auto& entry : m_Hub.m_TargetList)
        if (entry) kvo::targetdraw::ForgetDrawing(*entry);
}

bool TargetLayer::HasCleanChart(const kvo::raster::Raster& picture) const {
    return m_CleanOf == &picture && m_CleanWidth == picture.Width() &&
           m_CleanHeight == picture.Height();
}

kvo::raster::Rect TargetLayer::RestoreDrawnRows(kvo::raster::Raster& picture) {
    m_Restoring = m_CopiedRows = m_LayersDrew = {};
    m_CopiedBack = false;
    if (!HasCleanChart(picture)) return {};
    const kvo::raster::Rect rows = FullRows(m_DrawnArea, m_CleanWidth).Intersect(picture.Bounds());
    m_DrawnArea = {};
    if (rows.Empty()) return {};
    m_Restoring = rows;
    m_CopiedRows = FullRows(m_LayerRows, m_CleanWidth).Intersect(rows);
    CopyBack(picture, m_CopiedRows);
    // What the layers draw over the rows from now on is told apart.
    m_DamageBefore = picture.TakeDamage();
    return rows;
}

std::array<kvo::raster::Rect, 2> TargetLayer::CopyBackRowsDrawnOn(kvo::raster::Raster& picture) {
    std::array<kvo::raster::Rect, 2> parts{};
    if (m_CopiedBack || m_Restoring.Empty()) return parts;
    m_CopiedBack = true;
    m_LayersDrew = picture.TakeDamage();
    const kvo::raster::Rect drewOn = FullRows(m_LayersDrew, m_CleanWidth).Intersect(m_Restoring);
    m_LayerRows = drewOn;
    if (drewOn.Empty()) return parts;
    const kvo::raster::Rect copied = m_CopiedRows.Union(drewOn);
    if (m_CopiedRows.Empty()) {
        parts[0] = copied;
    } else {
        parts[0] = {0, copied.top, m_CleanWidth, m_CopiedRows.top};
        parts[1] = {0, m_CopiedRows.bottom, m_CleanWidth, copied.bottom};
    }
    for (const kvo::raster::Rect& part : parts) CopyBack(picture, part);
    m_CopiedRows = copied;
    return parts;
}

void TargetLayer::DrawOverRestoredRows(kvo::raster::DC& dc) {
    kvo::raster::Raster& picture = dc.Target();
    // Without rows given back, the dots go everywhere.
    RowsGiven given{{}, {picture.Bounds(), {}, {}}};
    if (!m_Restoring.Empty()) {
        CopyBackRowsDrawnOn(picture);
        const kvo::raster::Rect drawnAgain = picture.TakeDamage();
        for (const kvo::raster::Rect& d : {m_DamageBefore, m_LayersDrew, drawnAgain, m_Restoring})
            picture.AddDamage(d);
        given.from_dotted = RowsLeft(m_Restoring, m_CopiedRows);
        given.dotted = {kvo::raster::Rect{0, 0, m_CleanWidth, m_Restoring.top}, m_CopiedRows,
                        kvo::raster::Rect{0, m_Restoring.bottom, m_CleanWidth, m_CleanHeight}};
        m_Restoring = {};
    }
    if (TargetsShown()) return DrawPass(dc, PassKind::kOverRestored, 0, given);
    // Hidden: the bare chart without the dots; the copy took the figures,
    // and an erase would bring them back.
    for (const kvo::raster::Rect& rows : given.from_dotted) CopyBack(picture, rows);
    for (const auto& entry : m_Hub.m_TargetList)
        if (entry) kvo::targetdraw::ForgetFigure(*entry);
}

void TargetLayer::CopyBack(kvo::raster::Raster& picture, const kvo::raster::Rect& rows) const {
    if (rows.Empty()) return;
    kvo::targetdraw::CopyRows(m_CleanPixels.get(), picture, rows.top, rows.bottom,
                              kvo::bands::BandPool::Shared());
}

CTargets* TargetLayer::HitTestTarget(int x, int y) const {
    for (const auto& entry : m_Hub.m_TargetList) {
        const CTargets* t = entry.get();
        if (!t || !HasPosition(*t)) continue;
        const TargetRect& r = t->m_HitRect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return entry.get();
    }
    return nullptr;
}
