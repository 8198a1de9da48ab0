#include "kvo/view/dialogs/rawnmea/dlg_satellite_frame.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "kvo/view/dialogs/dlg_raster.h"
#include "kvo/view/dialogs/rawnmea/satellite_view.h"
#include "platform/raster/dc.h"

namespace {

// 110 dialog units of the usual dialog font.
constexpr int kFrameSide = 165;

}  // namespace

CSatelliteFrame::CSatelliteFrame(wxWindow* parent, int id,
                                 const SatelliteRecord (&table)[kMaxSatellites])
    : wxWindow(parent, id, wxDefaultPosition, wxSize(kFrameSide, kFrameSide), wxBORDER_SUNKEN),
      m_Table(table) {
    // Every pixel is painted from the picture: no erase, no flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSatelliteFrame::OnPaint, this);
}

void CSatelliteFrame::OnPaint(wxPaintEvent&) {
    wxPaintDC screen(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_Picture.Resize(size.x, size.y);
    m_Picture.Fill(kvo::raster::Rgb(face.Red(), face.Green(), face.Blue()));
    kvo::raster::DC dc(m_Picture);
    if (GetId() == kCtlSkyPlot)
        DrawSkyPlot(dc, size.x, size.y, m_Table);
    else
        DrawSatelliteBars(dc, size.x, size.y, m_Table);

    screen.DrawBitmap(RasterBitmap(m_Picture, wxRect(0, 0, size.x, size.y)), 0, 0);
}
