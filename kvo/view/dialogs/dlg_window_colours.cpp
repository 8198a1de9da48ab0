#include "kvo/view/dialogs/dlg_window_colours.h"

#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

namespace {

// Display element numbers, as the colour table's element column names them.
enum : int {
    kWindow = 5,
    kWindowText = 8,
    kButtonFace = 15,
    kButtonText = 18,
};

// The colour of an element in the applied table (array positions follow
// the table's order, not the element numbers).
wxColour ElementColour(const std::array<uint32_t, kSystemColourCount>& colours, int element) {
    const auto& elements = SystemColourElements();
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].element == element) {
            const uint32_t c = colours[i];
            return wxColour(static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                            static_cast<unsigned char>(c >> 16));
        }
    return wxColour();
}

// Edits, lists and trees are "window" surfaces; the rest is "button face".
bool IsContentWindow(wxWindow* w) {
    return dynamic_cast<wxTextCtrl*>(w) || dynamic_cast<wxListCtrl*>(w) ||
           dynamic_cast<wxTreeCtrl*>(w);
}

void ColourTree(wxWindow* w, const std::array<uint32_t, kSystemColourCount>& colours) {
    if (!w || w->IsBeingDeleted()) return;
    const bool content = IsContentWindow(w);
    w->SetBackgroundColour(ElementColour(colours, content ? kWindow : kButtonFace));
    w->SetForegroundColour(ElementColour(colours, content ? kWindowText : kButtonText));
    for (wxWindow* child : w->GetChildren()) {
        // A top-level child (a form owned by the frame) is coloured on its own.
        if (!child->IsTopLevel()) ColourTree(child, colours);
    }
    w->Refresh();
}

}  // namespace

bool WxWindowColours::ToolkitColour(int element, uint32_t* colour) {
    // The toolkit numbers its colours as the display elements are numbered.
    if (element < 0 || element > wxSYS_COLOUR_MENUBAR || !colour) return false;
    const wxColour c = wxSystemSettings::GetColour(static_cast<wxSystemColour>(element));
    if (!c.IsOk()) return false;
    *colour = static_cast<uint32_t>(c.Red() | (c.Green() << 8) | (c.Blue() << 16));
    return true;
}

void WxWindowColours::Apply(const std::array<uint32_t, kSystemColourCount>& colours) {
    for (wxWindow* top : wxTopLevelWindows) ColourTree(top, colours);
}

WxWindowColours& AppWindowColours() {
    static WxWindowColours colours;
    return colours;
}

void ColourNewWindow(wxWindow* window) {
    if (WindowColoursApplied()) ColourTree(window, AppliedWindowColours());
}
