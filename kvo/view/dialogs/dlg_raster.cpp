#include "kvo/view/dialogs/dlg_raster.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/rawbmp.h>

#include "kvo/res/icons.h"

wxBitmap RasterBitmap(const kvo::raster::Raster& raster, const wxRect& box) {
    const wxRect part = box.Intersect(wxRect(0, 0, raster.Width(), raster.Height()));
    if (part.IsEmpty()) return wxBitmap();
    wxBitmap bitmap(part.width, part.height, 24);
    wxNativePixelData data(bitmap);
    if (!data) return wxBitmap();
    wxNativePixelData::Iterator row_start(data);
    for (int y = 0; y < part.height; ++y) {
        wxNativePixelData::Iterator out = row_start;
        const uint32_t* row = raster.Row(part.y + y) + part.x;
        for (int x = 0; x < part.width; ++x, ++out) {
            const uint32_t p = row[x];  // 0x00RRGGBB
            out.Red() = static_cast<unsigned char>(p >> 16);
            out.Green() = static_cast<unsigned char>(p >> 8);
            out.Blue() = static_cast<unsigned char>(p);
        }
        row_start.OffsetY(data, 1);
    }
    return bitmap;
}

wxBitmap IconBitmap(int id) {
    const IconImage* icon = FindIcon(id);
    if (!icon) return wxBitmap();
    constexpr int n = IconImage::kSize;
    wxImage image(n, n);
    image.InitAlpha();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const size_t i = static_cast<size_t>(y * n + x);
            const uint32_t mask = icon->and_mask[i] & kvo::raster::kPixelMask;
            const uint32_t c = icon->xor_image[i];
            // A kept pixel (mask all ones, nothing XORed) is transparent.
            const bool kept = mask == kvo::raster::kPixelMask && (c & kvo::raster::kPixelMask) == 0;
            image.SetRGB(x, y, static_cast<unsigned char>(kvo::raster::RedOf(c)),
                         static_cast<unsigned char>(kvo::raster::GreenOf(c)),
                         static_cast<unsigned char>(kvo::raster::BlueOf(c)));
            image.SetAlpha(x, y, kept ? 0 : 255);
        }
    return wxBitmap(image);
}

RasterPanel::RasterPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                         long style)
    : wxPanel(parent, id, pos, size, style) {
    // Everything shown comes from the raster.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &RasterPanel::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        Redraw();
        e.Skip();
    });
}

void RasterPanel::Redraw() {
    m_Stale = true;
    Refresh(false);
}

void RasterPanel::DrawNow() {
    Prepare();
    if (m_Draw) m_Draw(*m_DC);
    Refresh(false);
}

void RasterPanel::ShowChanges() {
    Refresh(false);
}

void RasterPanel::Prepare() {
    const wxSize size = GetClientSize();
    const int w = std::max(size.x, 1), h = std::max(size.y, 1);
    if (m_Raster.Width() != w || m_Raster.Height() != h || !m_DC) {
        m_Raster.Resize(w, h, m_Background);
        m_DC = std::make_unique<kvo::raster::DC>(m_Raster);
        m_Stale = true;
    }
    if (!m_Stale) return;
    m_Stale = false;
    m_Raster.Fill(m_Background);
    if (m_Draw) m_Draw(*m_DC);
}

kvo::raster::DC& RasterPanel::DC() {
    Prepare();
    return *m_DC;
}

void RasterPanel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Prepare();
    const wxBitmap bitmap =
        RasterBitmap(m_Raster, wxRect(0, 0, m_Raster.Width(), m_Raster.Height()));
    if (bitmap.IsOk()) dc.DrawBitmap(bitmap, 0, 0);
}
