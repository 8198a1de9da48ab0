// Pictures of chart objects, read row by row from the chart library.

#include <vector>

#include "kvo/view/dialogs/chartinfo/carto_info_form.h"

using kvo::raster::Raster;
using kvo::raster::Rgb;

void CDlgCartoInfoForm::LoadPictures(const ovNearObject& entry) {
    m_Pictures.clear();
    m_PictureIndex = -1;
    m_PictureCount = 0;
    ovExpandedObject x{};
    if (!ovExpandObject(&entry, &x)) return;
    ovInitAttributeExpansion(&x);
    ovAttribute a{};
    while (ovExpandSelectedTypeAttribute(&x, OV_ATTR_KIND_MULTIMEDIA, &a)) {
        if (a.kind != OV_ATTR_KIND_MULTIMEDIA) continue;
        do {
            ovMediaElement e{};
            if (!ovGetMultimediaElement(&a, &e) || e.kind < 1 || e.kind > 4) continue;
            // At most twelve are kept.
            if (static_cast<int>(m_Pictures.size()) < kPictureLimit) m_Pictures.push_back(e);
        } while (ovReadNextBinListElement(&a));
    }
    m_PictureCount = static_cast<int>(m_Pictures.size());
    if (m_PictureCount > 0) m_PictureIndex = 0;
}

Raster CDlgCartoInfoForm::PictureRaster() const {
    if (m_PictureIndex < 0 || m_PictureIndex >= m_PictureCount) return {};
    const ovMediaElement& e = m_Pictures[static_cast<size_t>(m_PictureIndex)];
    ovImageInfo info{};
    if (ovGetBinaryImageInfo(&info, &e) != 1 || info.width == 0 || info.height == 0) return {};
    const int bytesPerPixel = info.format == 1 ? 1 : 3;
    std::vector<uint8_t> row(static_cast<size_t>(info.rowBytes) * std::max<int>(info.rows, 1));
    if (row.size() < static_cast<size_t>(info.width) * bytesPerPixel) return {};
    ovSetImageBuffer(&info, row.data());
    ovInitNearestColor(256, info.palette);
    Raster out(info.width, info.height);
    int y = 0;
    for (int ok = ovGetFirstBinaryImageBlock(&info, &e); ok == 1 && y < info.height;
         ok = ovGetNextBinaryImageBlock(&info, &e), ++y) {
        for (int x = 0; x < info.width; ++x) {
            const uint8_t* p = row.data() + static_cast<size_t>(x) * bytesPerPixel;
            const uint8_t* c = info.format == 1 ? info.palette + 3 * p[0] : p;
            out.SetPixel(x, y, Rgb(c[0], c[1], c[2]));
        }
    }
    // A picture whose first row could not be read is not shown at all.
    if (y == 0) return {};
    return out;
}

void CDlgCartoInfoForm::DrawPicture(kvo::raster::DC& dc, int width) {
    m_Enlarge = false;
    const Raster picture = PictureRaster();
    if (picture.Width() == 0 || width <= 0) return;
    // Stretched to the width, proportions kept, nearest pixels (no blending).
    const int height = width * picture.Height() / picture.Width();
    if (height <= 0) return;
    Raster stretched(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            stretched.SetPixel(
                x, y, picture.Pixel(x * picture.Width() / width, y * picture.Height() / height));
    kvo::raster::DC source(stretched);
    dc.BitBlt(0, 0, width, height, source, 0, 0, kvo::raster::SRCCOPY);
}
