// The colour-scale legend of the shaded past track.
//
// It lies along the bottom of the chart view; the rectangle it returns is
// both what it covers and where a click toggles the settings window.

#include <string>

#include "kvo/routes/text_lines.h"
#include "kvo/weather/pasttrack/track_draw.h"
#include "kvo/weather/pasttrack/track_settings.h"

using namespace kvo::raster;

namespace {

// 7 points on the 96-dpi screens the layout was made for.
constexpr int kLegendFontPixels = 9;

struct Source {
    const char* title;
    const char* low;
    const char* high;
};

const Source* SourceOf(int source) {
    static const Source sources[3] = {{"Water Depth (m)", "Shallow", "Deep"},
                                      {"Boat Speed (kn)", "Slow", "Fast"},
                                      {"Wind Speed (kn)", "Weak", "Strong"}};
    return source >= 1 && source <= 3 ? &sources[source - 1] : nullptr;
}

}  // namespace

LRect DrawColourScale(DC& dc, int x, int clientBottom, int source, const ColourScaleRange& range) {
    const int b = clientBottom;
    const Font font = dc.SelectFont(Font{"Arial", kLegendFontPixels, 400, false});
    const Brush brush = dc.SelectBrush(Brush::SolidColour(Rgb(192, 192, 192)));
    const LRect legend{x - 3, b - 40, x + 320, b - 2};
    dc.Rectangle(legend.left, legend.top, legend.right, legend.bottom);
    dc.SelectBrush(Brush::None());
    const int bkMode = dc.SetBkMode(TRANSPARENT);

    float low = 1, high = 50;
    switch (source) {
        case 1:
            low = range.m_MinDepth;
            high = range.m_DuzDepth;
            break;
        case 2:
            low = range.m_MinSog;
            high = range.m_DuzSog;
            break;
        case 3:
            low = range.m_MinTws;
            high = range.m_DuzTws;
            break;
    }
    if (high - low == 0) {
        low = 0;
        high = 100;
    }
    float r = high - low;
    if (r < 0) {
        r = -r;
        low = high;
    }

    const Source* words = SourceOf(source);
    const int top = b - 28, bottom = b - 13;
    // Values stand just above the cells, the end words just below them.
    auto value = [&](int left, const std::string& text) {
        const unsigned align = dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
        dc.TextOut(left, top - 1, text);
        dc.SetTextAlign(align);
    };
    for (int i = 0; i < 15; ++i) {
        const int left = x + 1 + 21 * i;
        dc.FillSolidRect(LRect{left, top, left + 20, bottom}, PastTrackPalette[i]);
        if (!words || !(r > 0)) continue;
        if (i == 14) {
            dc.TextOut(left, bottom + 1, words->high);
            value(left + 1, kvo::routes::FormatFixed(low + r, 1));
        } else if (i == 0) {
            dc.TextOut(left - 2, bottom + 1, words->low);
            value(left + 5, kvo::routes::FormatFixed(low, 1));
        } else if (i % 2 == 0) {
            value(left + 3, std::to_string(int(float(i) * r * 0.06666667f + low)));
        }
    }
    if (words) {
        const Size size = dc.GetTextExtent(words->title);
        dc.TextOut((legend.left + legend.right) / 2 - size.cx / 2, bottom + 2, words->title);
    }

    dc.SetBkMode(bkMode);
    dc.SelectBrush(brush);
    dc.SelectFont(font);
    return legend;
}
