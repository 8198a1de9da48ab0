#include "kvo/view/frame/wx_window_colours.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include "kvo/view/chart/tessel_view.h"

namespace {

// The display elements the windows are painted with.
constexpr int kWindow = 5;
constexpr int kWindowText = 8;
constexpr int kButtonFace = 15;
constexpr int kButtonText = 18;

// A colour value has red in the low byte.
wxColour ToColour(uint32_t c) {
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

uint32_t ElementColour(const std::array<uint32_t, kSystemColourCount>& colours, int element) {
    const auto& elements = SystemColourElements();
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].element == element) return colours[i];
    return 0;
}

bool HoldsText(const wxWindow* w) {
    return dynamic_cast<const wxTextCtrl*>(w) || dynamic_cast<const wxListBox*>(w) ||
           dynamic_cast<const wxListCtrl*>(w) || dynamic_cast<const wxTreeCtrl*>(w) ||
           dynamic_cast<const wxChoice*>(w) || dynamic_cast<const wxComboBox*>(w);
}

// The toolkit keeps a window's last own colour on the screen when it is
// given its default colour again: a colour equal to the default is set by
// going back to the default.
void SetColours(wxWindow* w, const wxColour& back, const wxColour& fore) {
    const wxVisualAttributes defaults = w->GetDefaultAttributes();
    w->SetBackgroundColour(back == defaults.colBg ? wxNullColour : back);
    w->SetForegroundColour(fore == defaults.colFg ? wxNullColour : fore);
}

void Paint(wxWindow* w, const wxColour& face, const wxColour& face_text, const wxColour& field,
           const wxColour& field_text) {
    if (dynamic_cast<CTesselView*>(w)) return;
    const bool text = HoldsText(w);
    SetColours(w, text ? field : face, text ? field_text : face_text);
    for (wxWindow* child : w->GetChildren()) Paint(child, face, face_text, field, field_text);
    w->Refresh();
}

}  // namespace

bool WxWindowColours::ToolkitColour(int element, uint32_t* colour) {
    if (element < 0 || element >= wxSYS_COLOUR_MAX) return false;
    const wxColour c = wxSystemSettings::GetColour(static_cast<wxSystemColour>(element));
    if (!c.IsOk()) return false;
    *colour = static_cast<uint32_t>(c.Red() | (c.Green() << 8) | (c.Blue() << 16));
    return true;
}

void WxWindowColours::Apply(const std::array<uint32_t, kSystemColourCount>& colours) {
    const wxColour face = ToColour(ElementColour(colours, kButtonFace));
    const wxColour face_text = ToColour(ElementColour(colours, kButtonText));
    const wxColour field = ToColour(ElementColour(colours, kWindow));
    const wxColour field_text = ToColour(ElementColour(colours, kWindowText));
    for (wxWindow* top : wxTopLevelWindows) Paint(top, face, face_text, field, field_text);
}

WxWindowColours& AppWindowColours() {
    static WxWindowColours colours;
    return colours;
}
