#pragma once
// Linkscout's icon, drawn by the program as KVO draws its tool-bar faces:
// a serial connector's face (the nine-pin shell and its pins) on a blue
// plate, at the sizes the desktop asks for.

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

namespace linkscout {

wxBitmap LinkscoutIconImage(int size);
// 16, 32 and 48 pixels.
wxIconBundle LinkscoutIcons();

}  // namespace linkscout
