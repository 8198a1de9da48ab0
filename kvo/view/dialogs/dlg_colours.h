#pragma once
// Colours as the settings and our raster keep them (0x00BBGGRR) and as the
// toolkit's controls take them.

#include <wx/colour.h>

#include <cstdint>

#include "platform/raster/raster.h"

inline wxColour ColourOf(uint32_t colourRef) {
    using namespace kvo::raster;
    return wxColour(RedOf(colourRef), GreenOf(colourRef), BlueOf(colourRef));
}

inline uint32_t ColourRefOf(const wxColour& c) {
    return kvo::raster::Rgb(c.Red(), c.Green(), c.Blue());
}
