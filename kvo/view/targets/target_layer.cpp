#include "kvo/view/targets/target_layer.h"

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/composed_pass.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "platform/raster/dc.h"

TargetLayer::TargetLayer(kvoNMEA& hub, const CRadar& radar, DangerWarningOutputs& outputs)
    : m_Hub(hub), m_Radar(radar), m_Outputs(outputs) {}

bool TargetLayer::TargetsShown() const {
    return g_NavTools.ShowTargets && m_Radar.m_Display.TRGTSshowall;
}

void TargetLayer::DrawTargetsAndWarn(kvo::raster::DC& dc, int redraw, int tracks) {
    const CRadar& r = m_Radar;
    const OwnShipMotion own{m_Hub.m_Lat, m_Hub.m_Lng, m_Hub.m_Cog, m_Hub.m_Sog};
    const int64_t inactiveSeconds = static_cast<int64_t>(r.m_Display.TRGTS_Inactive) * 60;
    // The decisions are made here, in order; the pictures are composed by
    // the shared pool at the end of the pass and their pixels laid in bands
    // by it; the UI thread waits for that bounded work only. Tracks are
    // drawn through the dc, target by target, which would lay the bands as
    // often: such a pass draws at once.
    kvo::targetdraw::ComposedPass pass(dc, tracks ? nullptr : kvo::bands::BandPool::Shared());
    for (const auto& entry : m_Hub.m_TargetList) {
        CTargets* t = entry.get();
        if (!t) continue;
        // A plain drawing follows a fresh chart, which took the last one.
        if (!redraw) kvo::targetdraw::ForgetDrawing(*t);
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

CTargets* TargetLayer::HitTestTarget(int x, int y) const {
    for (const auto& entry : m_Hub.m_TargetList) {
        const CTargets* t = entry.get();
        if (!t || !HasPosition(*t)) continue;
        const TargetRect& r = t->m_HitRect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return entry.get();
    }
    return nullptr;
}
