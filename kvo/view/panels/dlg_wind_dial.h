#pragma once
// The Wind panel's dial as a window: drawn on our raster from the hub's
// live wind and the boat's polar table when it is due (Redraw) and copied
// to the screen. It takes the place of the panel's text area.

#include "kvo/view/dialogs/dlg_raster.h"
#include "kvo/view/panels/view_panel.h"

class CWindDial : public RasterPanel {
  public:
    // The form is the Wind panel's; it outlives the window.
    CWindDial(wxWindow* parent, const ViewPanelForm& form);

    // Pictures drawn so far.
    int Paints() const { return m_Paints; }

  private:
    const ViewPanelForm& m_Form;
    int m_Paints = 0;
};
