#pragma once
// The coverage mask of a line of text, as Cairo draws it with a font chosen
// by family, slant and weight, anti-aliasing and hinting as the dc draws
// text. Internal to the raster layer.
//
// Thousands of labels are composed at once, on several threads, and Cairo
// lets one thread at a time draw with a font: a line of plain printable
// ASCII is laid from its glyphs, each drawn once by Cairo for the program
// and kept, which gives the very pixels Cairo's own drawing of the line
// gives (glyphs fully covered or not at all, each laid at its position
// rounded to the pixel, no kerning in Cairo's text drawing); any other
// line, or one with a glyph that is not such, is drawn by Cairo.

#include <string>

#include "platform/raster/dc.h"
#include "platform/raster/mask.h"

namespace kvo::raster {

struct TextMask {
    Mask mask;  // relative to the text's top-left corner
    int width = 0, height = 0, ascent = 0;
};

TextMask RenderTextMask(const Font& font, const std::string& text);
// The same line drawn by Cairo in one go, whatever it holds.
TextMask RenderTextMaskByCairo(const Font& font, const std::string& text);

}  // namespace kvo::raster
