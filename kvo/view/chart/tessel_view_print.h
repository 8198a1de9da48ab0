#pragma once
// The chart view's printing windows: the print overlay's four picture
// buttons, the printout that puts the framed chart on a page (the print
// preview, the GTK print dialog to a printer or a PDF file) and the
// application's print data that takes the overlay's orientation.

#include <wx/cmndata.h>
#include <wx/print.h>

#include <array>
#include <string>

#include "kvo/view/model/layers/print_ui.h"

class CTesselView;
class wxBitmapButton;

// The application's printer settings (orientation, quality, the printer).
wxPrintData& AppPrintData();

// One page: the framed chart as the model draws it, scaled onto the page,
// with the title and footer written as text.
class ChartPrintout : public wxPrintout {
  public:
    explicit ChartPrintout(CTesselView& view);
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* min_page, int* max_page, int* from, int* to) override;
    bool OnPrintPage(int page) override;
    void OnEndPrinting() override;

  private:
    CTesselView& m_View;
};

// Renders the printout into a PostScript file without a dialog (tests and
// the print-to-file path); false when the file cannot be written.
bool PrintChartToPostScript(CTesselView& view, const std::string& path);

class TesselPrintOverlay : public PrintOverlayWindow {
  public:
    explicit TesselPrintOverlay(CTesselView& view) : m_View(view) {}
    void CreateButtons() override;
    void ShowButtons(bool show) override;
    void EnablePrintButton(bool enable) override;
    void StartPrintPreview() override;
    void StartPrint() override;
    // The buttons in the order landscape, portrait, quit, print; null before
    // they are made.
    wxBitmapButton* Button(int index) const { return m_Buttons[index]; }

  private:
    CTesselView& m_View;
    std::array<wxBitmapButton*, 4> m_Buttons{};
};
