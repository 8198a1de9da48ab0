#pragma once
// The 30 display colours of our windows: which display element each array
// position colours, under which profile value ("Control Panel\\Colors") it
// is kept, and the hand-over to the window layer, which paints every KVO
// window with them (the desktop's own colours are never touched).

#include <array>
#include <cstdint>

inline constexpr int kSystemColourCount = 30;

struct SystemColourElement {
    int element;        // display element number (0 scroll bar ... 30 menu bar)
    const char* value;  // the profile value's name
};
// In array order; positions 25 to 27 are elements 27, 28 and 26.
const std::array<SystemColourElement, kSystemColourCount>& SystemColourElements();

// The window layer: it gives the toolkit's own colours (for a profile
// without the section) and recolours the program's windows.
class WindowColours {
  public:
    virtual ~WindowColours() = default;
    // The toolkit's colour of a display element; false when it has none.
    virtual bool ToolkitColour(int element, uint32_t* colour) = 0;
    // Paints every KVO window with the colours (in array order).
    virtual void Apply(const std::array<uint32_t, kSystemColourCount>& colours) = 0;
};
// nullptr removes it: colours are then only kept.
void SetWindowColours(WindowColours* windows);

// The colours last applied, and whether any were (for the windows made
// later and for tests).
const std::array<uint32_t, kSystemColourCount>& AppliedWindowColours();
bool WindowColoursApplied();
