#pragma once
// The wheel's rule: how many zoom steps one notch takes at a zoomed display
// scale (one above 1:500000, three below 1:20000, else two; always one in
// the perspective view, where the scale means little).

int WheelSteps(int zoomed_display_scale, bool perspective);
