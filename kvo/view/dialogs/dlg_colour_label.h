#pragma once
// A label that switches something and shows whether it is on in its own
// colours (the Dampening window's "Calibrate" and "Dampen", the Talking
// Pilot's channel titles): a text with a window of its own, so it takes
// clicks, painting its background and text in the colours it is given (the
// theme would keep a static text's own).

#include <wx/dcclient.h>
// After the port's static text, which it would otherwise keep out.
#include <wx/generic/stattextg.h>

class ColourLabel : public wxGenericStaticText {
  public:
    ColourLabel(wxWindow* parent, int id, int width)
        : wxGenericStaticText(parent, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1),
                              wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetBrush(wxBrush(GetBackgroundColour()));
            dc.SetPen(wxPen(GetBackgroundColour()));
            dc.DrawRectangle(GetClientRect());
            dc.SetFont(GetFont());
            dc.SetTextForeground(GetForegroundColour());
            dc.DrawLabel(GetLabel(), GetClientRect(), wxALIGN_CENTRE);
        });
    }
};
