#include "kvo/view/dialogs/dlg_raster_picture.h"

#include <wx/rawbmp.h>

// Copied straight into the toolkit's own pixel layout.
wxBitmap RasterBitmap(const kvo::raster::Raster& raster, const wxRect& box) {
    wxBitmap bitmap(box.width, box.height, 24);
    wxNativePixelData data(bitmap);
    if (!data) return bitmap;
    wxNativePixelData::Iterator row_start(data);
    for (int y = 0; y < box.height; ++y) {
        wxNativePixelData::Iterator out = row_start;
        const uint32_t* row = raster.Row(box.y + y) + box.x;
        for (int x = 0; x < box.width; ++x, ++out) {
            const uint32_t p = row[x];  // 0x00RRGGBB
            out.Red() = static_cast<unsigned char>(p >> 16);
            out.Green() = static_cast<unsigned char>(p >> 8);
            out.Blue() = static_cast<unsigned char>(p);
        }
        row_start.OffsetY(data, 1);
    }
    return bitmap;
}
