#pragma once
// Colours as the settings and our raster keep them (0x00BBGGRR) and as the
// toolkit's controls take them.

#include <wx/colour.h>

#include <cstdint>

inline wxColour ColourOf(uint32_t colourRef) {
    return wxColour(colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF);
}

inline uint32_t ColourRefOf(const wxColour& c) {
    return static_cast<uint32_t>(c.Red()) | (static_cast<uint32_t>(c.Green()) << 8) |
           (static_cast<uint32_t>(c.Blue()) << 16);
}
