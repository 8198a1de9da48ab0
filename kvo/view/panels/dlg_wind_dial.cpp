#include "kvo/view/panels/dlg_wind_dial.h"

#include "kvo/view/panels/wind_dial.h"

CWindDial::CWindDial(wxWindow* parent, const ViewPanelForm& form)
    : RasterPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize), m_Form(form) {
    m_Draw = [this](kvo::raster::DC& dc) {
        DrawWindDial(dc, Picture().Width(), Picture().Height(), WindDialInputsNow(),
                     m_Form.m_pPolars, m_Form.m_NightColours != 0);
        ++m_Paints;
    };
}
