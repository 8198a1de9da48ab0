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
// The colour cells' top and bottom, pixels above the client's bottom edge.
constexpr int kCellTop = 28;
// With the top at 28 the cells are 15 pixels high.
constexpr int kCellBottom = 13;

struct Source {
    const char* title;
    const char* low;
    const char* high;
};

// Sources count from 1, and other numbers give null, which callers must test. The table is static,
// so the returned pointer stays valid.
const Source* SourceOf(int source) {
    static const Source sources[3] = {{"Water Depth (m)", "Shallow", "Deep"},
                                      {"Boat Speed (kn)", "Slow", "Fast"},
                                      {"Wind Speed (kn)", "Weak", "Strong"}};
    return source >= 1 && source <= 3 ? &sources[source - 1] : nullptr;
}

}  // namespace

std::vector<LegendLabel> ColourScaleLabels(int x, int clientBottom, int source,
                                           const ColourScaleRange& range) {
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
    // Equal ends would leave no range to divide, so the scale falls back to 0 to 100.
    if (high - low == 0) {
        low = 0;
        high = 100;
    }
    float r = high - low;
    // Reversed ends are put in order: low 50 and high 10 give r = 40 and low = 10, and the last
    // label, low + r, is 50 again.
    if (r < 0) {
        r = -r;
        low = high;
    }
    const Source* words = SourceOf(source);
    std::vector<LegendLabel> labels;
    // Written as a negation so that a NaN range also gives no labels.
    if (!words || !(r > 0)) return labels;
    const int top = clientBottom - kCellTop, bottom = clientBottom - kCellBottom;
    for (int i = 0; i < 15; ++i) {
        // Cells are 20 pixels wide with a gap of one, so the last starts at x + 295.
        const int left = x + 1 + 21 * i;
        if (i == 14) {
            labels.push_back({words->high, left, bottom + 1, false});
            labels.push_back({kvo::routes::FormatFixed(low + r, 1), left + 1, top - 1, true});
        } else if (i == 0) {
            labels.push_back({words->low, left - 2, bottom + 1, false});
            labels.push_back({kvo::routes::FormatFixed(low, 1), left + 5, top - 1, true});
        } else if (i % 2 == 0) {
            // Even cells between the ends get i fifteenths of the range, cut to a whole number: 0
            // to 100 gives 13 at i = 2. Odd cells stay bare to leave the numbers room.
            labels.push_back(
                {std::to_string(int(float(i) * r * 0.06666667f + low)), left + 3, top - 1, true});
        }
    }
    return labels;
}

// The previous font, brush and text settings are kept and put back before the return, so the
// caller's drawing is not affected.
LRect DrawColourScale(DC& dc, int x, int clientBottom, int source, const ColourScaleRange& range) {
    const int b = clientBottom;
    const Font font = dc.SelectFont(Font{"Arial", kLegendFontPixels, 400, false});
    const Brush brush = dc.SelectBrush(Brush::SolidColour(Rgb(192, 192, 192)));
    const LRect legend{x - 3, b - 40, x + 320, b - 2};
    dc.Rectangle(legend.left, legend.top, legend.right, legend.bottom);
    // Only the frame is filled with grey, so the brush is dropped once it is drawn.
    dc.SelectBrush(Brush::None());
    const int bkMode = dc.SetBkMode(TRANSPARENT);

    for (int i = 0; i < 15; ++i) {
        const int left = x + 1 + 21 * i;
        dc.FillSolidRect(LRect{left, b - kCellTop, left + 20, b - kCellBottom},
                         PastTrackPalette[i]);
    }
    for (const LegendLabel& l : ColourScaleLabels(x, b, source, range)) {
        // Labels above the cells hang from their bottom edge and those below from their top, so
        // the text grows away from the colours.
        const unsigned align =
            dc.SetTextAlign(l.above_cells ? TA_LEFT | TA_BOTTOM : TA_LEFT | TA_TOP);
        dc.TextOut(l.x, l.y, l.text);
        dc.SetTextAlign(align);
    }
    // The title is centred by its measured width: with x = 3 the middle is 161, and a title 80
    // wide starts at 121.
    if (const Source* words = SourceOf(source)) {
        const Size size = dc.GetTextExtent(words->title);
        dc.TextOut((legend.left + legend.right) / 2 - size.cx / 2, b - kCellBottom + 2,
                   words->title);
    }

    dc.SetBkMode(bkMode);
    dc.SelectBrush(brush);
    dc.SelectFont(font);
    return legend;
}
