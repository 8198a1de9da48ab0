/*
 * Turns mouse events into LinkTarget state and draws the text from that state. Entering and
 * leaving set or clear the hot flag, and a click goes to OpenTarget, which runs the installed
 * opener if there is one and LinkTarget::Open otherwise. ApplyState then derives font, colour and
 * size from the flags.
 */
#include "kvo/view/dialogs/link/dlg_link_static.h"

#include <wx/utils.h>

#include "kvo/view/dialogs/dlg_colours.h"
#include "kvo/view/dialogs/dlg_message_box.h"

CLinkStatic::CLinkStatic(wxWindow* parent, wxWindowID id, const std::string& text,
                         const std::string& target)
    : wxGenericStaticText(parent, id, wxString::FromUTF8(text.empty() ? target : text)) {
    // Both fonts must be set before SetLink below, which ends in ApplyState and uses them.
    m_PlainFont = GetFont().IsOk() ? GetFont() : *wxNORMAL_FONT;
    m_HotFont = m_PlainFont;
    m_HotFont.SetUnderlined(true);
    SetCursor(wxCursor(wxCURSOR_HAND));
    SetLink(target.empty() ? text : target);
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& e) {
        m_Link.m_bHot = true;
        ApplyState();
        e.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        m_Link.m_bHot = false;
        ApplyState();
        e.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { OpenTarget(); });
}

void CLinkStatic::SetLink(const std::string& target) {
    m_Link.SetLink(target);
    SetToolTip(wxString::FromUTF8(m_Link.ToolTip()));
    ApplyState();
}

void CLinkStatic::ApplyState() {
    SetFont(m_Link.m_bHot ? m_HotFont : m_PlainFont);
    SetForegroundColour(ColourOf(m_Link.TextColour()));
    // The control fits its text in either font.
    SetSize(GetBestSize());
    Refresh();
}

void CLinkStatic::OpenTarget() {
    if (m_Open) {
        // LinkTarget::Open, which clears this flag itself, is bypassed on this path.
        m_Link.m_bHot = false;
        if (m_Open()) m_Link.m_bOpened = true;
        ApplyState();
        return;
    }
    std::string error;
    if (!m_Link.Open(&error)) {
        wxBell();
        kvo::view::MessageBox(this, error, "KVO", kvo::view::MessageButtons::kOk,
                              kvo::view::MessageIcon::kExclamation);
    }
    ApplyState();
}
