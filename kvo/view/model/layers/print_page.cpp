#include "kvo/view/model/layers/print_page.h"

#include <algorithm>

#include "chartlib/ovlib.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/res/string_table.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"
#include "kvo/view/model/layers/print_ui.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kPrintoutNotAChart = 37067,
};

using namespace kvo::raster;

constexpr uint32_t kFrameBlue = Rgb(0, 0, 255);
constexpr uint32_t kTitleRed = Rgb(255, 0, 0);
constexpr uint32_t kPaperWhite = Rgb(255, 255, 255);
// Pixels per inch of the page raster: one raster pixel is one screen pixel.
constexpr int kScreenPpi = 96;

// The off-screen drawing switch while a print runs (the page is drawn
// straight onto its raster).
int g_SavedVirtualScreen = 0;

// The chart and the printing layers at the framed area's screen size, with
// the conversions measuring y from the frame's own bottom.
void DrawFramedChart(ChartViewModel& view, DC& frame_dc, const Rect& frame) {
    const auto saved_bottom = ActiveChartViewBottomProvider();
    const int height = frame.Height();
    SetActiveChartViewBottom([height] { return height; });

    ovgiSetDCEx(&frame_dc, 1, frame.left, frame.top, frame.right, frame.bottom);
    ovSetMixingLevels(0);
    ovSetBoundings(0);
    if (view.m_Perspective) ovSetPerspectiveView(0);
    ovSetChartRegion(frame.left, frame.top, frame.right, frame.bottom);
    if (view.m_Perspective) ovSetPerspectiveView(1);
    ovgiSetUserPalette(static_cast<short>(view.m_Palette));
    view.m_RedrawChart = true;
    const Rect client{0, 0, frame.Width(), frame.Height()};
    DrawContext chart{view, frame_dc, client, client, true};
    DrawLayers(chart, LayerSurface::kChart, kPassPrint);
    ovgiRestorePalette();
    ovSetMixingLevels(view.m_MixingLevels);
    ovSetBoundings(view.m_ShowBoundingBoxes);
    ovgiLeaveDC();
    // The next paint of the view sets its own chart region again.
    view.m_LastClientRect = {};
    view.m_RedrawChart = true;

    // The moving layers fill the view's record of what is on the screen:
    // kept, so the one-second pass still erases what the screen shows.
    const DrawnShipRecord on_screen = view.m_DrawnShip;
    // The page is a fresh picture, whatever the screen's last paint kept:
    // nothing on it is there to be erased first.
    const bool screen_fresh = view.m_PictureFresh;
    view.m_PictureFresh = true;
    DrawContext window{view, frame_dc, client, client, true};
    DrawLayers(window, LayerSurface::kWindow, kPassPrint);
    view.m_PictureFresh = screen_fresh;
    view.m_DrawnShip = on_screen;
    SetActiveChartViewBottom(saved_bottom);
}

// A text line at logical (x, y) of the page's mapping, in device pixels.
PrintPageText PlaceText(DC& page, const std::string& text, const Font& font, int x, int y,
                        uint32_t colour, bool opaque) {
    Point at{x, y};
    page.LPtoDP(&at);
    Point size_end{x, y - font.height};
    page.LPtoDP(&size_end);
    return {text, at.x, at.y, std::abs(size_end.y - at.y), font.weight, colour, opaque};
}

void DrawPageText(DC& page, const PrintPageText& t, const Font& font) {
    const int saved = page.SaveDC();
    page.SetMapMode(MM_TEXT);
    page.SetViewportOrg(0, 0);
    page.SetWindowOrg(0, 0);
    Font f = font;
    f.height = t.height;
    page.SelectFont(f);
    page.SetTextColor(t.colour);
    page.SetBkColor(kPaperWhite);
    page.SetBkMode(t.opaque ? OPAQUE : TRANSPARENT);
    page.TextOut(t.x, t.y, t.text);
    page.RestoreDC(saved);
}

}  // namespace

std::string PrintTitleText() {
    return "... " + CUtils::LoadStringUpper(37066) + " ...";
}

std::string PrintFooterText() {
    return "| " + ResString(kPrintoutNotAChart) + " |";
}

Size PrintRasterSize(int page_w, int page_h, int frame_w, int frame_h) {
    if (page_w <= 0 || page_h <= 0 || frame_w <= 0 || frame_h <= 0) return {frame_w, frame_h};
    const double k = std::min(double(page_w) / frame_w, double(page_h) / frame_h);
    return {std::max(1, int(page_w / k)), std::max(1, int(page_h / k))};
}

void PreparePrinting(ChartViewModel& view) {
    g_SavedVirtualScreen = view.m_VirtualScreen;
    g_PrintUI.SetPrinterOrientation();
}

void EndPrinting(ChartViewModel& view) {
    view.m_VirtualScreen = g_SavedVirtualScreen;
}

PrintPageLayout PrintChartPage(ChartViewModel& view, DC& page, bool draw_texts) {
    const int horzres = page.Target().Width();
    const int vertres = page.Target().Height();
    const Rect area = g_PrintUI.GetPrintAreaSize();
    const int w = std::max(1, area.right), h = std::max(1, area.bottom);

    // Logical y up, the framed area centred on the page from top to bottom.
    const int saved = page.SaveDC();
    page.SetMapMode(MM_ISOTROPIC);
    page.SetWindowExt(w, h);
    page.SetWindowOrg(0, 0);
    page.SetViewportExt(horzres, -vertres);
    page.SetViewportOrg(0, vertres);
    Point corners[2] = {{0, 0}, {w, h}};
    page.LPtoDP(corners, 2);
    page.SetViewportOrg(-corners[0].x / 2, vertres - corners[1].y / 2);
    Point frame_pts[2] = {{0, h}, {w, 0}};
    page.LPtoDP(frame_pts, 2);
    PrintPageLayout layout;
    layout.frame = {
        std::min(frame_pts[0].x, frame_pts[1].x), std::min(frame_pts[0].y, frame_pts[1].y),
        std::max(frame_pts[0].x, frame_pts[1].x), std::max(frame_pts[0].y, frame_pts[1].y)};

    // The chart at the frame's device size, then onto the page.
    const Rect& f = layout.frame;
    Raster framed(std::max(1, f.Width()), std::max(1, f.Height()), kPaperWhite);
    DC frame_dc(framed);
    DrawFramedChart(view, frame_dc, {0, 0, framed.Width(), framed.Height()});
    {
        DC plain(page.Target());
        plain.BitBlt(f.left, f.top, framed.Width(), framed.Height(), frame_dc, 0, 0, SRCCOPY);
    }

    // The warning title at the top of the frame, the footer at its foot.
    const Font title_font{"Tahoma", 20, 700, false};
    page.SelectFont(title_font);
    const std::string title = PrintTitleText();
    const int title_w = page.GetTextExtent(title).cx;
    layout.title = PlaceText(page, title, title_font, w / 2 - title_w / 2, h - title_font.height,
                             kTitleRed, true);
    // 8 points at the page raster's resolution, to the nearest pixel.
    const Font footer_font{"Tahoma", (8 * kScreenPpi + 36) / 72, 400, false};
    page.SelectFont(footer_font);
    const std::string footer = PrintFooterText();
    const int footer_w = page.GetTextExtent(footer.substr(0, CUtils::DuzLineLength(footer))).cx;
    layout.footer =
        PlaceText(page, footer, footer_font, w / 2 - footer_w / 2, footer_font.height, 0, false);
    if (draw_texts) {
        DrawPageText(page, layout.title, title_font);
        DrawPageText(page, layout.footer, footer_font);
    }

    page.SelectPen({PS_SOLID, 4, kFrameBlue});
    page.SelectBrush(Brush::None());
    page.Rectangle(0, 0, w, h);
    page.RestoreDC(saved);
    return layout;
}
