// The past track on the chart: the whole track, the newest point, the hover.

#include "kvo/weather/pasttrack/track_draw.h"

#include <cmath>

#include "kvo/core/util/utils.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/track_settings.h"

using kvo::raster::Rgb;

const uint32_t PastTrackPalette[15] = {
    Rgb(0, 0, 255),   Rgb(0, 119, 255), Rgb(0, 187, 255), Rgb(0, 221, 255), Rgb(0, 255, 255),
    Rgb(0, 255, 170), Rgb(0, 255, 119), Rgb(119, 255, 0), Rgb(187, 255, 0), Rgb(238, 238, 0),
    Rgb(255, 187, 0), Rgb(255, 153, 0), Rgb(255, 119, 0), Rgb(255, 85, 0),  Rgb(255, 0, 0)};

namespace {

using namespace kvo::raster;

constexpr int kMajorEvery = 20;
// Stamps closer than this to the last one drawn are left out.
constexpr int kStampSpacingX = 130;
constexpr int kStampSpacingY = 80;

// The etched frame of a stamp: a sunken outer and a raised inner line.
void DrawEtchedEdge(DC& dc, const LRect& r) {
    const uint32_t shadow = Rgb(128, 128, 128), light = Rgb(255, 255, 255);
    auto corner = [&](int inset, uint32_t topLeft, uint32_t bottomRight) {
        const int l = r.left + inset, t = r.top + inset, rr = r.right - 1 - inset,
                  b = r.bottom - 1 - inset;
        dc.SelectPen(Pen{PS_SOLID, 1, topLeft});
        dc.MoveTo(l, b);
        dc.LineTo(l, t);
        dc.LineTo(rr + 1, t);
        dc.SelectPen(Pen{PS_SOLID, 1, bottomRight});
        dc.MoveTo(l, b);
        dc.LineTo(rr, b);
        dc.LineTo(rr, t - 1);
    };
    corner(0, shadow, light);
    corner(1, light, shadow);
}

// Draws a stamp beside the point unless it would crowd the last one;
// `last` is the box of the last stamp drawn.
void Stamp(DC& dc, int x, int y, const std::string& text, LRect* last) {
    const Size size = dc.GetTextExtent(" " + text);
    LRect box{x, y, x + size.cx + 6, y + size.cy};
    if (std::abs(box.left - last->left) <= kStampSpacingX &&
        std::abs(box.top - last->top) <= kStampSpacingY)
        return;
    const Pen pen = dc.CurrentPen();
    DrawEtchedEdge(dc, box);
    dc.SelectPen(pen);
    LRect inner = box;
    dc.DrawText(" " + text, &inner, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    *last = box;
}

bool Inside(const Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

int ShadingIndex(float v, float r) {
    if (r == 0) return -1;
    const float k = v / r * 14.0f;
    if (!(k > -1.0f && k <= 15.0f)) return -1;
    const int index = k < 0.5f ? 0 : int(std::floor(k + 0.5f));
    return index <= 14 ? index : -1;
}

int32_t ShadingColour(const CPoo& p, int source, const ColourScaleRange& range) {
    float v, r;
    switch (source) {
        case 1:
            v = p.m_Depth - range.m_MinDepth;
            r = range.m_DuzDepth - range.m_MinDepth;
            break;
        case 2:
            v = p.m_Sog - range.m_MinSog;
            r = range.m_DuzSog - range.m_MinSog;
            break;
        case 3:
            v = p.m_Tws - range.m_MinTws;
            r = range.m_DuzTws - range.m_MinTws;
            break;
        default:
            return kPooModeColour;
    }
    const int index = ShadingIndex(v, r);
    return index < 0 ? kPooModeColour : int32_t(PastTrackPalette[index]);
}

int ThinningStep(uint32_t display_scale) {
    if (display_scale > 3500000) return 50;
    if (display_scale > 750000) return 8;
    return 1;
}

void DrawPastTrack(DC& dc, PastTrackRecorder& track, const PastTrackSettings& settings,
                   const ColourScaleRange& range, const PastTrackView& view) {
    const Font font = dc.SelectFont(Font{"Arial", 11, 700, false});
    const Pen pen = dc.SelectPen(Pen{PS_SOLID, 1, Rgb(0, 0, 0)});
    const uint32_t textColour = dc.SetTextColor(Rgb(0, 0, 0));
    const int bkMode = dc.SetBkMode(TRANSPARENT);

    const int step = ThinningStep(view.display_scale);
    const int size = settings.m_Size == 2 ? 1 : 0;
    LRect lastStamp{0, 0, 0, 0};
    Rect lastDrawn{0, 0, 0, 0};
    int c = 0;
    for (CPoo& p : track.m_PastTrack) {
        ++c;
        track.m_CurrentPastTrackPoint = &p;
        // Thinned out, or off the view: the hover finds the last drawn point here.
        int x = 0, y = 0;
        if ((step > 1 && c % step != 0) || !view.project(p.m_Lat, p.m_Lon, &x, &y) ||
            !Inside(view.client, x, y)) {
            p.m_ScreenRect = lastDrawn;
            continue;
        }
        const bool major = step > 1 || c % kMajorEvery == 0;
        p.Draw(dc, x, y, major, settings.m_WindTails != 0, view.declutter, size,
               ShadingColour(p, settings.m_Colour, range), view.facts);
        lastDrawn = p.m_ScreenRect;
        if (!major || view.declutter) continue;
        if (settings.m_TimeStamps) Stamp(dc, x, y, p.FormatTime(true, true), &lastStamp);
        if (settings.m_DepthStamp)
            Stamp(
                dc, x, y,
                CUtils::FormatDepth(p.m_Depth == kPooUnknown ? 0.0 : p.m_Depth, view.depth_unit, 1),
                &lastStamp);
    }

    dc.SetBkMode(bkMode);
    dc.SetTextColor(textColour);
    dc.SelectPen(pen);
    dc.SelectFont(font);
}

void DrawNewestTrackPoint(DC& dc, PastTrackRecorder& track, const PastTrackSettings& settings,
                          const PastTrackView& view) {
    if (track.m_PastTrack.empty()) return;
    CPoo& p = track.m_PastTrack.back();
    track.m_CurrentPastTrackPoint = &p;
    int x = 0, y = 0;
    if (!view.project(p.m_Lat, p.m_Lon, &x, &y)) return;
    const int size = view.vector_mode3 || settings.m_Size == 2 ? 1 : 0;
    p.Draw(dc, x, y, false, settings.m_WindTails != 0, view.declutter, size, kPooModeColour,
           view.facts);
}

CPoo* FindHoverPoint(PastTrackRecorder& track, uint32_t display_scale, int x, int y) {
    const int step = ThinningStep(display_scale);
    int c = 0;
    for (CPoo& p : track.m_PastTrack)
        if (++c % step == 0 && p.HitTest(x, y)) return &p;
    return nullptr;
}
