// The chart view's picture and paint: the model paints the picture (the
// chart library's drawing bracket and the layers), the window copies it.

#include <cairo.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>

#include "chartlib/ovlib.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/dlg_raster.h"
#include "platform/raster/dc.h"

namespace {

// The sea shown before the chart library first draws.
const wxColour kBeforeFirstDraw(170, 200, 230);

kvo::raster::Rect ToRect(const wxRect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

}  // namespace

void CTesselView::Invalidate() {
    m_DrawPending = true;
    Refresh(false);
}

void CTesselView::ShowPictureChanges() {
    const kvo::raster::Rect changed = m_Window.TakeDamage();
    if (changed.Empty()) return;
    RefreshRect(wxRect(changed.left, changed.top, changed.Width(), changed.Height()), false);
}

void CTesselView::OnSize(wxSizeEvent& event) {
    // A layout pass of the frame's bars resizes the view to the size it has:
    // the picture stays.
    const wxSize size = GetClientSize();
    if (size.x == m_Window.Width() && size.y == m_Window.Height()) {
        event.Skip();
        return;
    }
    m_RedrawChart = true;
    Invalidate();
    event.Skip();
}

void CTesselView::SizePicture(int width, int height) {
    if (m_Window.Width() == width && m_Window.Height() == height) return;
    m_Window.Resize(width, height,
                    kvo::raster::Rgb(kBeforeFirstDraw.Red(), kBeforeFirstDraw.Green(),
                                     kBeforeFirstDraw.Blue()));
    m_WindowDC = std::make_unique<kvo::raster::DC>(m_Window);
}

void CTesselView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (!m_Painted) {
        m_Painted = true;
        // The start-up's steps wait for this paint (OnIdle).
        wxWakeUpIdle();
    }
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    const wxRect box = GetUpdateRegion().GetBox().Intersect(wxRect(size));
    // The picture is kept between paints: it is painted again only when the
    // model asked for it or the size changed; an exposed part is copied.
    const bool new_size = m_Window.Width() != size.x || m_Window.Height() != size.y;
    // While the start-up's steps run, the redraws they ask for wait for its
    // last step's: the chart drawn first stays meanwhile, and the thread is
    // held for one redraw, not one a step.
    const bool redraw_waits = !new_size && !StartupDone();
    if ((m_DrawPending || new_size) && !redraw_waits && !m_InDraw && m_Started &&
        ChartLibraryOpen()) {
        m_DrawPending = false;
        SizePicture(size.x, size.y);
        OnDraw(*m_WindowDC, ClientRect(), ToRect(box));
        m_Window.TakeDamage();
    }
    if (m_Window.Width() != size.x || m_Window.Height() != size.y) {
        dc.SetBackground(wxBrush(kBeforeFirstDraw));
        dc.Clear();
        return;
    }
    if (!box.IsEmpty()) CopyToWindow(dc, box);
}

// Only the part the window asks for is copied. The picture's pixels are
// cairo's RGB24 as they lie (0x00RRGGBB words, rows without padding): the
// window's cairo context takes them without a copy through a bitmap.
void CTesselView::CopyToWindow(wxDC& dc, const wxRect& box) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr) {
        const wxBitmap bitmap = RasterBitmap(m_Window, box);
        if (bitmap.IsOk()) dc.DrawBitmap(bitmap, box.x, box.y);
        return;
    }
    cairo_surface_t* picture = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(m_Window.Data()), CAIRO_FORMAT_RGB24, m_Window.Width(),
        m_Window.Height(), m_Window.Width() * 4);
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(picture);
}
