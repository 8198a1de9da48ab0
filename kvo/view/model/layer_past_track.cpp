// The past track on the chart, with its colour scale when that is shown;
// not in base-station mode, which records no track.

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/chart_layers.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/view_past_track.h"

void DrawPastTrackLayer(DrawContext& ctx) {
    PastTrackRecorder* track = ctx.view.m_PastTrack.get();
    if (!track || !g_DlgPastTrack.m_Settings.m_Visible || g_NavTools.BaseStationMode) return;
    DrawPastTrack(ctx.dc, *track, g_DlgPastTrack.m_Settings, g_DlgPastTrack.m_Range,
                  PastTrackViewOf(ctx.view, ctx.client));
    if (g_DlgPastTrack.m_Settings.m_ShowScale)
        g_DlgPastTrack.DrawColourScale(ctx.dc, 10, ctx.client.bottom);
}
