#pragma once
// What the targets' windows share: a report list filled from its form's
// row texts, and the program's colour values (red in the low byte) as the
// toolkit's colours.

#include <wx/colour.h>

#include <cstdint>
#include <string>
#include <vector>

class wxListCtrl;

// Makes the list hold exactly `rows` (one text per column), keeping the
// rows that did not change; `selected` is the row to select (-1 none).
void FillListControl(wxListCtrl& list, const std::vector<std::vector<std::string>>& rows,
                     int selected);

inline wxColour ColourOf(uint32_t colourRef) {
    return wxColour(colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF);
}

inline uint32_t ColourRefOf(const wxColour& c) {
    return static_cast<uint32_t>(c.Red()) | (static_cast<uint32_t>(c.Green()) << 8) |
           (static_cast<uint32_t>(c.Blue()) << 16);
}
