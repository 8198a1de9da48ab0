#pragma once
// The cursor read-out the paint brings up to date (cursor_readout.cpp).

class ChartViewModel;

// The status bar's panes and the Cursor form's texts for the last point the
// mouse was seen at.
void UpdateCursorReadout(ChartViewModel& view);
