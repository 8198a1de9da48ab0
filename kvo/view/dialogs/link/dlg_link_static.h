#pragma once
// CLinkStatic: a text that behaves as a hyperlink: coloured by its state,
// underlined while the mouse is over it, the toolkit's hand cursor, a tool
// tip with (the first 200 characters of) its target, and a click that
// opens the target with the desktop's program. A target that cannot be
// opened beeps and says why; the visited colour is then not set.

#include <wx/generic/stattextg.h>

#include <functional>
#include <string>

#include "kvo/view/dialogs/link/link_target.h"

class CLinkStatic : public wxGenericStaticText {
  public:
    // An empty target takes the text; an empty text the target.
    CLinkStatic(wxWindow* parent, wxWindowID id, const std::string& text,
                const std::string& target = {});

    void SetLink(const std::string& target);
    LinkTarget& Link() { return m_Link; }
    // What a click does (the window's click handler calls it).
    void OpenTarget();
    // A dialog that opens its links itself (and tells its own failures):
    // the click runs `open`, whose true result sets the visited colour.
    void SetOpener(std::function<bool()> open) { m_Open = std::move(open); }

  private:
    void ApplyState();

    LinkTarget m_Link;
    std::function<bool()> m_Open;
    wxFont m_PlainFont, m_HotFont;
};
