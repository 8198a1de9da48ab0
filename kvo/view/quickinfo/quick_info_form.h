#pragma once
// The quick-info pop-up (template 113) without its window: the text of the
// chart objects near a point, its three colour styles and where the box
// goes beside the point. The view fills m_Text or asks BuildText, picks the
// style, and the window shows the box ShowNear places.

#include <cstdint>
#include <string>

#include "platform/raster/dc.h"

class cQuickInfoForm {
  public:
    static constexpr int kEditId = 1100;

    struct Style {
        uint32_t text, background;  // colour values
        kvo::raster::Font font;
    };
    static const Style kNotice, kAlarm, kChartInformation;

    bool m_bNotice = false;
    bool m_bAlarm = false;
    std::string m_Text;

    // Notice over alarm over chart information.
    const Style& CurrentStyle() const;

    // The text of the chart objects within reach of a library screen point
    // (y up from the view's bottom: the view passes x, client bottom - y),
    // streams at `utcTime` (0: now). False, with an empty text, when there
    // is nothing to show.
    bool BuildText(int x, int y, int64_t utcTime);

    struct Placement {
        int x, y, width, height;  // the window, in screen pixels
        kvo::raster::LRect edit;  // the edit control in the window
    };
    // Sizes the box to the text as `dc` measures it in the style's font
    // (a text wider than 500 pixels is cut to 600 with a note), and puts it
    // beside `point` (view pixels) within the view's `area`, on the owner
    // window whose screen rectangle is `owner`.
    Placement ShowNear(kvo::raster::DC& dc, kvo::raster::Point point, kvo::raster::LRect area,
                       kvo::raster::LRect owner, int nonClientHeight);
    // The placement of a measured text rectangle (ShowNear without the measuring).
    Placement Place(kvo::raster::LRect measured, kvo::raster::Point point, kvo::raster::LRect area,
                    kvo::raster::LRect owner, int nonClientHeight);
};
