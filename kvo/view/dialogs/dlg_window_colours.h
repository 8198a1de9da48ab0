#pragma once
// The program's window colours in the toolkit (kvo/core/util/system_colours.h):
// the toolkit's own colour of each display element, and the 30 colours
// applied to KVO's own windows only: every top-level window of the program
// and all their children. The desktop and other programs keep theirs.

#include <wx/window.h>

#include "kvo/core/util/system_colours.h"

class WxWindowColours : public WindowColours {
  public:
    bool ToolkitColour(int element, uint32_t* colour) override;
    void Apply(const std::array<uint32_t, kSystemColourCount>& colours) override;
};

// The one the program installs (SetWindowColours) at start.
WxWindowColours& AppWindowColours();

// A window made after the colours were applied takes them too (the
// dialogs' base and the modeless forms call it); nothing before any were.
void ColourNewWindow(wxWindow* window);
