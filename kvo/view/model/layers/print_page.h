#pragma once
// One printed page of the chart: the area framed by the print overlay,
// drawn through the chart library and the printing rows of the drawing-layer
// table (chart_layers.h) at the size it has on the screen, placed on the
// page under the warning title and above the footer, in a blue frame. The
// page is our raster; the window's printout scales it onto the printer and
// writes the title and footer as text of its own (so a PDF keeps them as
// text), from the layout given back here.
// UI thread only.

#include <cstdint>
#include <string>

#include "platform/raster/dc.h"
#include "platform/raster/raster.h"

class ChartViewModel;

// A line of text on the page, in the page raster's pixels.
struct PrintPageText {
    std::string text;
    int x = 0, y = 0;  // top-left
    int height = 0;    // font height, pixels
    int weight = 400;
    uint32_t colour = 0;  // 0x00BBGGRR
    bool opaque = false;  // drawn on a white background
};

struct PrintPageLayout {
    kvo::raster::Rect frame;  // the printed area on the page raster
    PrintPageText title;
    PrintPageText footer;
};

// "... DO NOT USE FOR NAVIGATION ..." and "| this printout ... |".
std::string PrintTitleText();
std::string PrintFooterText();

// The page raster's size for a printer page of page_w x page_h pixels: the
// page's proportions, with the framed area (frame_w x frame_h) at one
// raster pixel per screen pixel.
kvo::raster::Size PrintRasterSize(int page_w, int page_h, int frame_w, int frame_h);

// Before printing: the off-screen drawing switch is kept, the overlay's
// orientation and low quality go into the printer settings. After it (also
// after a cancelled print), the switch is put back.
void PreparePrinting(ChartViewModel& view);
void EndPrinting(ChartViewModel& view);

// Draws the page on `page` (its whole raster is the printer's page). With
// `draw_texts` the title and footer are drawn on the raster too. The
// library's "MixingLevels" and "ShowBoundingBoxes" are off for the page and
// the view's values again afterwards; the view's next paint sets its own
// chart region again.
PrintPageLayout PrintChartPage(ChartViewModel& view, kvo::raster::DC& page, bool draw_texts);
