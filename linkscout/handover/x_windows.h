#pragma once
// The display's top-level windows as another client sees them: a test
// finds the windows of a program it started (by title), and gives one the
// keyboard as a click on it would with a window manager.

#include <wx/gdicmn.h>

#include <optional>
#include <string>

struct _XDisplay;

namespace linkscout {

using XWindow = unsigned long;

class XWindows {
  public:
    XWindows();  // the display of $DISPLAY
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;
    bool Open() const { return m_Display != nullptr; }

    // A shown top-level window with this title.
    std::optional<XWindow> Find(const std::string& title) const;
    // Its place on the screen.
    wxRect Rect(XWindow w) const;
    void Focus(XWindow w) const;

  private:
    std::string Title(XWindow w) const;
    _XDisplay* m_Display;
};

}  // namespace linkscout
