#pragma once
// The "Satellites" page of the raw-data window, drawn from the GSV table on
// our raster DC: a bar chart of the signal strengths (the left frame) and a
// sky plot of where the satellites stand (the right frame), each with its
// count; and the face colours of the four port buttons of the "COM" page.

#include <cstdint>

#include "kvo/hub/hub.h"
#include "platform/raster/dc.h"

// The two frames of the page.
enum SatelliteFrame : int { kCtlSatelliteBars = 1169, kCtlSkyPlot = 1170 };

// The colour of a signal: red to 25 dB, yellow to 49, green from 50.
uint32_t SignalColour(int snr);

// Each draws its frame's whole client area of `width` x `height` pixels.
void DrawSatelliteBars(kvo::raster::DC& dc, int width, int height,
                       const SatelliteRecord (&table)[kMaxSatellites]);
void DrawSkyPlot(kvo::raster::DC& dc, int width, int height,
                 const SatelliteRecord (&table)[kMaxSatellites]);
// The page's paint: both frames, only while the tab control shows the
// "Satellites" page; false (nothing drawn) on any other page.
bool PaintSatellitePage(int selected_page, kvo::raster::DC& bars, kvo::raster::DC& sky, int width,
                        int height, const SatelliteRecord (&table)[kMaxSatellites]);

// A port button's face and text colours by its port's state. A closed
// port without a COM number (-1) keeps the toolkit's button face.
struct PortButtonColours {
    bool system_face = false;
    uint32_t face = 0;
    uint32_t text = 0;
};
PortButtonColours PortButtonColoursFor(bool open, int com_number);
// The port 1-4 of a button of the "COM" page; 0 for any other control.
int PortOfButton(int id);
