#pragma once
// The window layer of the display colours (kvo/core/util/system_colours.h)
// on the toolkit: it reads the toolkit's own colours and paints every open
// KVO window with a colour set (the night schemes). The chart view draws
// itself and keeps its picture; the desktop's colours are never touched.

#include "kvo/core/util/system_colours.h"

class WxWindowColours : public WindowColours {
  public:
    bool ToolkitColour(int element, uint32_t* colour) override;
    void Apply(const std::array<uint32_t, kSystemColourCount>& colours) override;
};

// The program's one layer, installed at start-up.
WxWindowColours& AppWindowColours();
