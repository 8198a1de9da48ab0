/*
 * Paints a push button in colours fetched from the owner's callback at every paint, and turns a
 * mouse press and release into a button command event. The press sets m_Pressed and the release
 * clears it; both ask for a repaint, which draws the frame to match. Since the colours are fetched
 * only while painting, a change in the owner's state shows after the next Refresh().
 */
#include "kvo/view/dialogs/rawnmea/dlg_colour_button.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "kvo/view/dialogs/dlg_colours.h"

CColourButton::CColourButton(wxWindow* parent, int id, const wxSize& size, Colours colours)
    : wxControl(parent, id, wxDefaultPosition, size, wxBORDER_NONE), m_Colours(std::move(colours)) {
    // Tells wxWidgets that OnPaint covers the whole area, so the background is not erased first
    // and the button does not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CColourButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CColourButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CColourButton::OnLeftUp, this);
}

wxSize CColourButton::DoGetBestClientSize() const {
    // The label plus a fixed margin: a text 80 pixels wide asks for a width of 104.
    return wxSize(GetTextExtent(GetLabel()).x + 24, GetCharHeight() + 12);
}

void CColourButton::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // Kept as a member so that LastColours() tells what was really drawn, not what the callback
    // would say now.
    m_Last = m_Colours ? m_Colours() : PortButtonColours{true, 0, 0};
    wxRect rect(GetClientSize());
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    int flags = m_Pressed ? int(wxCONTROL_PRESSED) : 0;
    if (!IsEnabled()) flags |= wxCONTROL_DISABLED;
    wxRendererNative::Get().DrawPushButton(this, dc, rect, flags);
    // The face inside the frame; a disabled button keeps the toolkit's.
    rect.Deflate(3);
    if (IsEnabled() && !m_Last.system_face) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ColourOf(m_Last.face)));
        dc.DrawRectangle(rect);
    }
    const wxString text = wxStripMenuCodes(GetLabel());
    if (text.empty()) return;
    dc.SetTextForeground(IsEnabled() ? ColourOf(m_Last.text)
                                     : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    rect.Offset(1, 2);
    dc.DrawLabel(text, rect, wxALIGN_CENTRE_HORIZONTAL | wxALIGN_CENTRE_VERTICAL);
}

void CColourButton::OnLeftDown(wxMouseEvent&) {
    m_Pressed = true;
    CaptureMouse();
    Refresh(false);
}

void CColourButton::OnLeftUp(wxMouseEvent& event) {
    if (!m_Pressed) return;
    m_Pressed = false;
    if (HasCapture()) ReleaseMouse();
    Refresh(false);
    // Letting go outside the button calls the click off, as with a native button; so does a button
    // disabled since the press.
    if (!GetClientRect().Contains(event.GetPosition()) || !IsEnabled()) return;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}
