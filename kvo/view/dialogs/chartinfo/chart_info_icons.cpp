/*
 * Draws two small icons with raster calls and puts them in the icon table. Each drawing starts as
 * a raster filled with the transparent key colour and is painted over with pen and brush.
 * IconFromRaster then splits it into the two masks an icon holds.
 */
#include "kvo/view/dialogs/chartinfo/chart_info_icons.h"

#include <mutex>

#include "kvo/res/icons.h"
#include "platform/raster/dc.h"

namespace {

using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::Pen;
using kvo::raster::Raster;
using kvo::raster::Rgb;

constexpr int kN = IconImage::kSize;

}  // namespace

IconImage IconFromRaster(const Raster& r) {
    IconImage icon;
    for (int y = 0; y < kN; ++y)
        for (int x = 0; x < kN; ++x) {
            const size_t i = static_cast<size_t>(y * kN + x);
            // Only the bits of kPixelMask take part in the comparison with the key colour.
            const uint32_t c = r.Pixel(x, y) & kvo::raster::kPixelMask;
            const bool clear = c == kIconTransparent;
            // A clear pixel gets a full AND mask and XOR 0, which keeps what lies beneath; a drawn
            // one gets AND 0 and its colour.
            icon.and_mask[i] = clear ? kvo::raster::kPixelMask : 0;
            icon.xor_image[i] = clear ? 0 : c;
        }
    return icon;
}

namespace {

// A chart object: a marker in a ring.
IconImage ObjectIcon() {
    Raster r(kN, kN, kIconTransparent);
    DC dc(r);
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 2, Rgb(0, 0, 0)});
    dc.SelectBrush(Brush::SolidColour(Rgb(255, 210, 0)));
    dc.Ellipse(6, 6, 26, 26);
    dc.SelectBrush(Brush::SolidColour(Rgb(0, 0, 0)));
    dc.Ellipse(13, 13, 19, 19);
    return IconFromRaster(r);
}

// A ready text: a page of lines.
IconImage TextIcon() {
    Raster r(kN, kN, kIconTransparent);
    DC dc(r);
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, Rgb(0, 0, 0)});
    dc.SelectBrush(Brush::SolidColour(Rgb(255, 255, 255)));
    dc.Rectangle(7, 3, 25, 29);
    // Five lines, at y = 8, 12, 16, 20 and 24.
    for (int y = 8; y < 26; y += 4) {
        dc.MoveTo(10, y);
        dc.LineTo(22, y);
    }
    return IconFromRaster(r);
}

}  // namespace

void AddChartObjectIcons() {
    static std::once_flag once;
    std::call_once(once, [] {
        AddIcon(402, ObjectIcon());
        AddIcon(301, TextIcon());
    });
}
