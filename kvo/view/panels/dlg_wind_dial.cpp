#include "kvo/view/panels/dlg_wind_dial.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>

#include "kvo/view/dialogs/dlg_raster.h"
#include "kvo/view/panels/wind_dial.h"
#include "platform/raster/dc.h"

CWindDial::CWindDial(wxWindow* parent, const ViewPanelForm& form)
    : wxWindow(parent, wxID_ANY), m_Form(form) {
    // Every pixel is painted from the picture: no erase, no flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CWindDial::OnPaint, this);
}

void CWindDial::OnPaint(wxPaintEvent&) {
    wxPaintDC screen(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    m_Picture.Resize(size.x, size.y);
    kvo::raster::DC dc(m_Picture);
    DrawWindDial(dc, size.x, size.y, WindDialInputsNow(), m_Form.m_pPolars,
                 m_Form.m_NightColours != 0);
    screen.DrawBitmap(RasterBitmap(m_Picture, wxRect(0, 0, size.x, size.y)), 0, 0);
    ++m_Paints;
}
