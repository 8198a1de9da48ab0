#pragma once
// The Wind panel's dial as a window: drawn on our raster from the hub's
// live wind and the boat's polar table at each paint and copied to the
// screen. It takes the place of the panel's text area.

#include <wx/window.h>

#include "kvo/view/panels/view_panel.h"
#include "platform/raster/raster.h"

class CWindDial : public wxWindow {
  public:
    // The form is the Wind panel's; it outlives the window.
    CWindDial(wxWindow* parent, const ViewPanelForm& form);

    // The picture of the last paint, as drawn before it reached the screen.
    const kvo::raster::Raster& Picture() const { return m_Picture; }
    // Paints done so far.
    int Paints() const { return m_Paints; }

  private:
    void OnPaint(wxPaintEvent&);

    const ViewPanelForm& m_Form;
    kvo::raster::Raster m_Picture;
    int m_Paints = 0;
};
