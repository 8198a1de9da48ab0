#pragma once
// Our own pictures in the toolkit's windows: a raster (platform/raster) or a
// part of it as a bitmap, an icon of the program's icon table as a bitmap
// with its transparent pixels, and a panel that shows a raster of its own
// size. The forms draw on the raster; the window only copies it, so what
// the forms drew in XOR between paints stays consistent.

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <functional>
#include <memory>

#include "platform/raster/dc.h"
#include "platform/raster/raster.h"

// The part `box` of the raster (clipped to it) in the toolkit's pixel layout.
wxBitmap RasterBitmap(const kvo::raster::Raster& raster, const wxRect& box);
// Icon `id` of the icon table (kvo/res/icons.h); an empty bitmap when there
// is none. Pixels the icon leaves as they were are transparent.
wxBitmap IconBitmap(int id);

// A panel showing a raster of its client size. Redraw() has the raster
// drawn again at the next paint (by `m_Draw`, on a raster cleared to the
// panel's colour); DrawNow() draws at once over what the raster holds;
// ShowChanges() only copies what was drawn on DC() since.
class RasterPanel : public wxPanel {
  public:
    RasterPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                long style = wxBORDER_NONE);

    std::function<void(kvo::raster::DC&)> m_Draw;
    uint32_t m_Background = kvo::raster::Rgb(255, 255, 255);

    void Redraw();
    void DrawNow();
    void ShowChanges();
    // The raster at the panel's size (drawn first when a redraw is due).
    kvo::raster::DC& DC();
    const kvo::raster::Raster& Picture() const { return m_Raster; }

  private:
    void OnPaint(wxPaintEvent& event);
    // The raster at the panel's size; a new size (or a redraw due) draws it.
    void Prepare();

    kvo::raster::Raster m_Raster;
    std::unique_ptr<kvo::raster::DC> m_DC;
    bool m_Stale = true;
};
