// The cursor information box: beside the pointer in the measuring modes, the
// chart position under it and its distance and bearing from the ship (and
// from the last range and bearing point). Every move of the pointer paints
// the overlays again, so the box follows it and leaves nothing behind.

#include <algorithm>
#include <string>
#include <vector>

#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"

namespace {

using kvo::raster::Brush;
using kvo::raster::LRect;
using kvo::raster::Rgb;

constexpr uint32_t kFill = Rgb(255, 255, 215);
constexpr uint32_t kFrame = Rgb(60, 60, 60);
constexpr uint32_t kText = Rgb(0, 0, 0);
// From the pointer to the box, clear of the mode's cursor image.
constexpr int kOffset = 18;
constexpr int kMargin = 4;

}  // namespace

void DrawCursorInfoLayer(DrawContext& ctx) {
    ChartViewModel& view = ctx.view;
    if (!view.CursorInfoShown()) return;
    const kvo::raster::Point p = view.m_CursorPt;
    double lat = 0, lon = 0;
    if (!view.PositionAt(p, &lat, &lon)) return;
    std::string text;
    for (const std::string& line : view.CursorInfoLines(lat, lon))
        text += (text.empty() ? "" : "\n") + line;

    kvo::raster::DC& dc = ctx.dc;
    const int saved = dc.SaveDC();
    dc.SelectFont({"Arial", 13, 400, false});
    LRect measured{0, 0, 0, 0};
    dc.DrawText(text, &measured, kvo::raster::DT_CALCRECT);
    const int width = measured.right - measured.left + 2 * kMargin;
    const int height = measured.bottom - measured.top + 2 * kMargin;
    // Below and right of the pointer; turned to the other side near the
    // window's right or bottom edge, so the box stays whole on the chart.
    LRect box;
    box.left = p.x + kOffset + width <= ctx.client.right ? p.x + kOffset : p.x - kOffset - width;
    box.top = p.y + kOffset + height <= ctx.client.bottom ? p.y + kOffset : p.y - kOffset - height;
    box.left = std::max(box.left, ctx.client.left);
    box.top = std::max(box.top, ctx.client.top);
    box.right = box.left + width;
    box.bottom = box.top + height;
    dc.FillRect(box, Brush::SolidColour(kFill));
    dc.SelectPen({kvo::raster::PS_SOLID, 1, kFrame});
    dc.SelectBrush(Brush::None());
    dc.Rectangle(box.left, box.top, box.right, box.bottom);
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    dc.SetTextColor(kText);
    LRect inside{box.left + kMargin, box.top + kMargin, box.right - kMargin, box.bottom - kMargin};
    dc.DrawText(text, &inside, kvo::raster::DT_LEFT);
    dc.RestoreDC(saved);
}
