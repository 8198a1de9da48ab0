#pragma once
// A push button drawn by the window itself in a face and a text colour the
// owner chooses at each paint (the port buttons of the "Raw NMEA Data"
// window, whose colours tell each port's state). A click sends the usual
// button command event with the button's id.

#include <wx/control.h>

#include <functional>

#include "kvo/view/dialogs/rawnmea/satellite_view.h"

class CColourButton : public wxControl {
  public:
    using Colours = std::function<PortButtonColours()>;
    CColourButton(wxWindow* parent, int id, const wxSize& size, Colours colours);

    // The colours of the last paint.
    const PortButtonColours& LastColours() const { return m_Last; }

  protected:
    wxSize DoGetBestClientSize() const override;

  private:
    void OnPaint(wxPaintEvent&);
    void OnLeftDown(wxMouseEvent&);
    void OnLeftUp(wxMouseEvent&);

    Colours m_Colours;
    PortButtonColours m_Last;
    bool m_Pressed = false;
};
