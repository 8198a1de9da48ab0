#include "kvo/view/dialogs/options/ship_display_page.h"

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/dialogs/options/options_view_link.h"

using kvo::raster::Rgb;

const std::vector<CDlgOptions_ToolsForm::Binding>& CDlgOptions_ToolsForm::Bindings() {
    static const std::vector<Binding> bindings = {
        {kHollow, {"&Hollow Ship's Target"}, [] { return &g_NavTools.Hollow; }, false},
        {kLubberLineHdg,
         {"H&DG Look-ahead (Lubber) Line"},
         [] { return &g_NavTools.LubberLineHDG; },
         true},
        {kLubberLineCog, {"C&OG Look-ahead Line"}, [] { return &g_NavTools.LubberLineCOG; }, true},
        {kCourseLine,
         {"&Course Line to a Destination"},
         [] { return &g_NavTools.CourseLine; },
         true},
        {kShipShape, {"&Show Ship Shape"}, [] { return &g_NavTools.ShipShape; }, false},
        {kShipShapeUsesCog, {"Align to COG"}, [] { return &g_NavTools.ShipShape_uses_COG; }, false},
        {kVectorHidden,
         {"Hide COG/SOG Vector", "Short (fixed length)", "Stretchy (sized with SOG)",
          "Super-size Ship and Vector"},
         [] { return &g_NavTools.Vector; },
         false},
        {kSpdHdgPointer,
         {"Show Speed && Heading &Vector"},
         [] { return &g_NavTools.SpdHdgPointer; },
         false},
        {kWind, {"Show &Wind Tools [W]"}, [] { return &g_NavTools.Wind; }, false},
        {kWindShadow, {"Show Shadow"}, [] { return &g_NavTools.WindShadow; }, false},
        {kWindLaylines, {"Show Laylines"}, [] { return &g_NavTools.WindLaylines; }, false},
        {kApparentOff,
         {"Apparent Wind OFF", "Long Stretchy", "Huge Stretchy"},
         [] { return &g_NavTools.WAvector; },
         false},
        {kTrueOff,
         {"True Wind OFF", "Long Stretchy", "Huge Stretchy"},
         [] { return &g_NavTools.WTvector; },
         false},
    };
    return bindings;
}

const std::vector<std::string>& CDlgOptions_ToolsForm::ScaleTexts() {
    static const std::vector<std::string> texts = {"1:50000", "1:20000", "1:15000", "1:10000",
                                                   "1:5000"};
    return texts;
}

int CDlgOptions_ToolsForm::ScaleIndexOf(int scale) {
    switch (scale) {
        case 50000:
            return 0;
        case 15000:
            return 2;
        case 10000:
            return 3;
        case 5000:
            return 4;
        default:
            return 1;
    }
}

int CDlgOptions_ToolsForm::ScaleOfIndex(int index) {
    static const int kScales[] = {50000, 20000, 15000, 10000, 5000};
    return index >= 0 && index <= 4 ? kScales[index] : 20000;
}

void CDlgOptions_ToolsForm::OnLoadControls() {
    m_ScaleIndex = ScaleIndexOf(g_NavTools.ShipShapeScale);
}

namespace {

// The sample label's text broken into lines that fit `width` pixels.
std::vector<std::string> WrapWords(kvo::raster::DC& dc, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && dc.GetTextExtent(longer).cx > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

void CDlgOptions_ToolsForm::PaintPreview(kvo::raster::DC& dc, const kvo::raster::Rect& frame,
                                         OptionsViewLink* view) const {
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(frame.left, frame.top, frame.right, frame.bottom);
    dc.FillSolidRect({frame.left, frame.top, frame.right, frame.bottom}, Rgb(255, 255, 255));
    if (g_NavTools.Label != 0) {
        const int inner = dc.SaveDC();
        const int x = frame.left, y = frame.top;
        dc.FillSolidRect({x + 13, y + 125, x + 82, y + 160}, Rgb(128, 40, 40));
        // The etched edge: a dark line with a light one inside it.
        dc.SelectBrush(kvo::raster::Brush::None());
        dc.SelectPen({kvo::raster::PS_SOLID, 1, Rgb(128, 128, 128)});
        dc.Rectangle(x + 13, y + 125, x + 82, y + 160);
        dc.SelectPen({kvo::raster::PS_SOLID, 1, Rgb(255, 255, 255)});
        dc.Rectangle(x + 14, y + 126, x + 81, y + 159);
        // "Arial" of 6.5 points.
        kvo::raster::Font font;
        font.face = "Arial";
        font.height = 9;
        dc.SelectFont(font);
        dc.SetTextColor(Rgb(255, 255, 255));
        dc.SetBkMode(kvo::raster::TRANSPARENT);
        std::string text;
        for (const std::string& line : WrapWords(dc, "Fix, RRings, SOG/COG etc", 65))
            text += "\n" + line;
        kvo::raster::LRect box{x + 20, y + 125, x + 85, y + 155};
        dc.DrawText(text, &box, kvo::raster::DT_CENTER);
        dc.RestoreDC(inner);
    }
    if (view) view->DrawOwnShipPreview(dc, OwnShipSample{});
    dc.RestoreDC(saved);
}
