#pragma once
// The chart view's start-up and end of the weather overlay's windows.

#include <string>

class CTesselView;

// After the chart library started: g_Grib knows the view, the overlay
// starts (settings, placement, look-up tables) and the GRIB Viewer, made
// hidden with the other modeless forms, is placed and shown when the
// overlay is on.
void StartWeatherWindows(CTesselView& view, const std::string& data_root);
// At the end of the view the overlay started on: no more redraws, the
// display settings saved.
void StopWeatherWindows(CTesselView& view);
