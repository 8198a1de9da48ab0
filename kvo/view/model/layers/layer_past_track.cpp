// The past track on the chart, and its colour-scale legend when that is
// shown; neither in base-station mode, which records no track. A printed
// page draws them the same way on its own DC.

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"
#include "kvo/view/model/view_past_track.h"
#include "kvo/weather/pasttrack/track_settings.h"

void DrawPastTrackLayer(DrawContext& ctx) {
    if (PastTrackShown(ctx.view))
        DrawPastTrack(ctx.dc, *ctx.view.m_PastTrack, g_PastTrackSettings, g_DlgPastTrack.m_Range,
                      PastTrackViewOf(ctx.view, ctx.client));
    if (!g_PastTrackSettings.m_ShowScale || g_NavTools.BaseStationMode) return;
    // The legend's hit area is where the window shows it, not a page's.
    const kvo::raster::LRect shown = g_DlgPastTrack.m_ScaleRect;
    g_DlgPastTrack.DrawColourScale(ctx.dc, 10, ctx.client.bottom);
    if (ctx.printing) g_DlgPastTrack.m_ScaleRect = shown;
}
