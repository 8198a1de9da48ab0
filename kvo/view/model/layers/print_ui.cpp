/*
 * Keeps the print overlay's state and works out the printable area from the client rectangle of
 * the last paint. Toggling or changing the window clears the orientation; choosing one enables
 * print and decides which outline is highlighted, measured and passed on as the printer's
 * orientation. Outlines are computed afresh from the client rectangle on each use, so a resize
 * needs no further update here. With no window attached the state still changes, and only the
 * calls to the buttons are skipped.
 */
#include "kvo/view/model/layers/print_ui.h"

#include <cmath>

CPrintUI g_PrintUI;

// Callers get a reference to the one shared object, so whatever they write to it is seen by the
// next reader.
PrinterSetup& AppPrinterSetup() {
    static PrinterSetup setup;
    return setup;
}

namespace {

// A page's short side over its long side: 70/99 as the single-precision
// number the outlines have always been measured with.
constexpr float kPageRatio = 0.70707070827f;

}  // namespace

PrintOutlines ComputePrintOutlines(const kvo::raster::Rect& c) {
    const int w = c.right - c.left;
    const int h = c.bottom - c.top;
    PrintOutlines o;
    // The cast drops the fraction: a client 700 high gives 494.9, so 494, and in a width of 1000
    // the outline runs from 253 to 747.
    const int pw = static_cast<int>(static_cast<float>(h) * kPageRatio);
    o.portrait.left = (c.right - pw - c.left) / 2;
    o.portrait.right = o.portrait.left + pw;
    o.portrait.top = 0;
    o.portrait.bottom = c.bottom;
    // A zero-width client gives no landscape outline rather than a division by 0.
    const float x = w == 0 ? 0.0f
                           : static_cast<float>(c.right) / static_cast<float>(w) *
                                 static_cast<float>(h) * kPageRatio;
    // For 1000 x 700, x is 494.9; half of x - 700 truncates to -102, so the top is 12 and the
    // bottom 506 + 180 = 686.
    o.landscape.top = -90 - static_cast<int>(std::trunc((x - static_cast<float>(h)) * 0.5f));
    o.landscape.bottom =
        static_cast<int>(std::trunc(static_cast<float>(o.landscape.top) + x)) + 180;
    o.landscape.left = 30;
    o.landscape.right = c.right - 30;
    return o;
}

void CPrintUI::SetWindow(PrintOverlayWindow* window) {
    m_Window = window;
    m_Shown = false;
    m_PrintEnabled = false;
    m_Orientation = kNone;
}

void CPrintUI::CreateButtons() {
    if (m_Window) m_Window->CreateButtons();
}

bool CPrintUI::Toggle() {
    m_Shown = !m_Shown;
    m_Orientation = kNone;
    m_PrintEnabled = false;
    if (m_Window) {
        m_Window->ShowButtons(m_Shown);
        m_Window->EnablePrintButton(false);
    }
    return m_Shown;
}

// Choosing kNone disables print again.
void CPrintUI::Choose(Orientation orientation) {
    m_Orientation = orientation;
    m_PrintEnabled = orientation != kNone;
    if (m_Window) m_Window->EnablePrintButton(m_PrintEnabled);
}

void CPrintUI::DrawPrintAreas(kvo::raster::DC& dc) const {
    using namespace kvo::raster;
    const PrintOutlines o = ComputePrintOutlines(m_Client);
    const int saved = dc.SaveDC();
    const Pen dark{PS_SOLID, 2, Rgb(0, 0, 0)};
    const Pen light{PS_SOLID, 1, Rgb(100, 100, 100)};
    const Brush chosen = Brush::Hatch(HS_DIAGCROSS, Rgb(50, 50, 50));
    const Brush other = Brush::Hatch(HS_FDIAGONAL, Rgb(100, 100, 100));
    // Leaves the gaps between the hatch lines unpainted, so the chart stays visible under both
    // outlines.
    dc.SetBkMode(TRANSPARENT);
    auto draw = [&dc](const Rect& r, const Pen& pen, const Brush& brush) {
        dc.SelectPen(pen);
        dc.SelectBrush(brush);
        dc.Rectangle(r.left, r.top, r.right, r.bottom);
    };
    // The chosen outline is drawn last, over the other.
    if (m_Orientation == kLandscape) {
        draw(o.portrait, light, other);
        draw(o.landscape, dark, chosen);
    } else if (m_Orientation == kPortrait) {
        draw(o.landscape, light, other);
        draw(o.portrait, dark, chosen);
    } else {
        draw(o.portrait, light, other);
        draw(o.landscape, light, other);
    }
    dc.RestoreDC(saved);
}

kvo::raster::Rect CPrintUI::GetPrintAreaSize() const {
    const PrintOutlines o = ComputePrintOutlines(m_Client);
    const kvo::raster::Rect& r = IsLandscape() ? o.landscape : o.portrait;
    return {0, 0, r.right - r.left, r.bottom - r.top};
}

int CPrintUI::GetPrintAreaHeight() const {
    return std::abs(GetPrintAreaSize().bottom);
}

void CPrintUI::SetPrinterOrientation() const {
    PrinterSetup& p = AppPrinterSetup();
    if (!p.available) return;
    p.orientation = IsLandscape() ? PrinterSetup::kLandscape : PrinterSetup::kPortrait;
    p.quality = PrinterSetup::kLowQuality;
}
