#pragma once
// The chart view's cursors under their resource numbers: the modes' cursors
// (202 to 210, 32 x 32 pixels; 211 to 216 their large forms, 48 x 48), the
// manual-target picks (245, 246) and the waypoint copy (247). The pictures
// are the program's own, drawn once on first use.

#include <wx/cursor.h>

// The cursor of resource `id`; the arrow for a number that is none of them.
const wxCursor& ChartCursor(int id);
// Its picture's side in pixels (32 or 48); 0 for the arrow of an unknown id.
int ChartCursorSize(int id);
