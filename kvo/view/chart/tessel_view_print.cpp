// The print overlay's buttons and printing the chart through the toolkit:
// the preview, the print dialog (a printer or a PDF file) and PostScript.

#include "kvo/view/chart/tessel_view_print.h"

#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/paper.h>
#include <wx/printdlg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/dlg_raster.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/model/layers/print_page.h"

namespace {

// The pictures of the buttons, drawn here: a page on its long or short
// side, a cross, a printer.
enum class Picture { kLandscape, kPortrait, kQuit, kPrint };

wxBitmap DrawPicture(Picture picture, bool disabled) {
    const wxSize size = picture == Picture::kLandscape  ? wxSize(64, 44)
                        : picture == Picture::kPortrait ? wxSize(44, 64)
                                                        : wxSize(48, 48);
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(235, 235, 235)));
    dc.Clear();
    const wxColour ink = disabled ? wxColour(160, 160, 160) : wxColour(20, 20, 120);
    dc.SetPen(wxPen(ink, 3));
    dc.SetBrush(*wxWHITE_BRUSH);
    switch (picture) {
        case Picture::kLandscape:
        case Picture::kPortrait:
            dc.DrawRectangle(6, 6, size.x - 12, size.y - 12);
            dc.SetPen(wxPen(ink, 1));
            for (int y = 14; y < size.y - 12; y += 6) dc.DrawLine(12, y, size.x - 12, y);
            break;
        case Picture::kQuit:
            dc.SetPen(wxPen(wxColour(170, 20, 20), 5));
            dc.DrawLine(10, 10, 38, 38);
            dc.DrawLine(38, 10, 10, 38);
            break;
        case Picture::kPrint:
            dc.DrawRectangle(14, 6, 20, 14);   // paper in
            dc.DrawRectangle(6, 18, 36, 16);   // the printer
            dc.DrawRectangle(14, 30, 20, 12);  // paper out
            break;
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The printer settings the overlay chose, into the print data.
void ApplyPrinterSetup(wxPrintData& data) {
    const PrinterSetup& setup = AppPrinterSetup();
    if (!setup.available) return;
    data.SetOrientation(setup.orientation == PrinterSetup::kLandscape ? wxLANDSCAPE : wxPORTRAIT);
    if (setup.quality == PrinterSetup::kLowQuality) data.SetQuality(wxPRINT_QUALITY_LOW);
}

wxPrintDialogData PrintDialogData() {
    wxPrintDialogData d(AppPrintData());
    d.SetMinPage(1);
    d.SetMaxPage(1);
    d.SetFromPage(1);
    d.SetToPage(1);
    d.EnablePageNumbers(false);
    d.EnableSelection(true);
    return d;
}

void DrawPageText(wxDC& dc, const PrintPageText& t) {
    // Raster pixels are screen pixels, 96 to the inch; the nearest whole
    // point size.
    wxFont font(wxFontInfo(std::max(1, (t.height * 72 + 48) / 96)).FaceName("Tahoma"));
    if (t.weight >= 600) font.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(font);
    dc.SetTextForeground(
        wxColour(t.colour & 0xff, (t.colour >> 8) & 0xff, (t.colour >> 16) & 0xff));
    dc.SetBackgroundMode(t.opaque ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextBackground(*wxWHITE);
    dc.DrawText(wxString::FromUTF8(t.text), t.x, t.y);
}

// The sheet's short side in points (the paper's tenths of a millimetre).
double SheetWidthPoints(const wxPrintData& data) {
    const wxPrintPaperType* paper = wxThePrintPaperDatabase
                                        ? wxThePrintPaperDatabase->FindPaperType(data.GetPaperId())
                                        : nullptr;
    const wxSize tenths = paper ? paper->GetSize() : wxSize(2100, 2970);  // A4
    return std::min(tenths.x, tenths.y) * 72.0 / 254.0;
}

// The toolkit writes a landscape page as "90 rotate" alone, which turns it
// off the sheet; moved back by the sheet's width it lies on the sheet, the
// page's long side along the sheet's. False when the file cannot be read
// or written, or holds no such page.
bool PutLandscapePageOnSheet(const std::string& path, double sheet_width) {
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const std::string rotate = "\n90 rotate\n";
    const size_t page = text.find("\n%%Page: ");
    const size_t at = page == std::string::npos ? page : text.find(rotate, page);
    if (at == std::string::npos) return false;
    char move[64];
    std::snprintf(move, sizeof move, "0 %.2f translate\n", -sheet_width);
    text.insert(at + rotate.size(), move);
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(text.data(), static_cast<std::streamsize>(text.size()))) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

wxPrintData& AppPrintData() {
    static wxPrintData data;
    return data;
}

ChartPrintout::ChartPrintout(CTesselView& view) : wxPrintout("KVO chart"), m_View(view) {}

void ChartPrintout::GetPageInfo(int* min_page, int* max_page, int* from, int* to) {
    *min_page = *max_page = *from = *to = 1;
}

bool ChartPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (page != 1 || !dc) return false;
    int page_w = 0, page_h = 0;
    GetPageSizePixels(&page_w, &page_h);
    if (page_w <= 0 || page_h <= 0) dc->GetSize(&page_w, &page_h);
    const kvo::raster::Rect area = g_PrintUI.GetPrintAreaSize();
    const kvo::raster::Size size = PrintRasterSize(page_w, page_h, area.right, area.bottom);
    kvo::raster::Raster picture(std::max(1, size.cx), std::max(1, size.cy),
                                kvo::raster::Rgb(255, 255, 255));
    kvo::raster::DC rdc(picture);
    const PrintPageLayout layout = PrintChartPage(m_View, rdc, false);
    FitThisSizeToPage(wxSize(picture.Width(), picture.Height()));
    const wxBitmap bitmap = RasterBitmap(picture, wxRect(0, 0, picture.Width(), picture.Height()));
    if (bitmap.IsOk()) dc->DrawBitmap(bitmap, 0, 0);
    DrawPageText(*dc, layout.title);
    DrawPageText(*dc, layout.footer);
    return true;
}

void ChartPrintout::OnEndPrinting() {
    EndPrinting(m_View);
    // The view paints its own chart region again.
    m_View.FullRedraw();
}

bool PrintChartToPostScript(CTesselView& view, const std::string& path) {
    PreparePrinting(view);
    ApplyPrinterSetup(AppPrintData());
    wxPrintData data(AppPrintData());
    data.SetFilename(wxString::FromUTF8(path));
    data.SetPrintMode(wxPRINT_MODE_FILE);
    const bool landscape = data.GetOrientation() == wxLANDSCAPE;
    wxPostScriptDC dc(data);
    if (!dc.IsOk()) {
        EndPrinting(view);
        return false;
    }
    ChartPrintout printout(view);
    printout.SetDC(&dc);
    int w = 0, h = 0;
    dc.GetSize(&w, &h);
    printout.SetPageSizePixels(w, h);
    const wxSize ppi = dc.GetPPI();
    printout.SetPPIPrinter(ppi.x, ppi.y);
    printout.SetPPIScreen(96, 96);
    printout.SetPaperRectPixels(wxRect(0, 0, w, h));
    printout.OnPreparePrinting();
    printout.OnBeginPrinting();
    bool ok = dc.StartDoc("KVO chart");
    if (ok) {
        dc.StartPage();
        ok = printout.OnPrintPage(1);
        dc.EndPage();
        dc.EndDoc();
    }
    printout.OnEndPrinting();
    if (ok && landscape) ok = PutLandscapePageOnSheet(path, SheetWidthPoints(data));
    return ok;
}

void TesselPrintOverlay::CreateButtons() {
    if (m_Buttons[0]) return;
    struct Def {
        int id;
        Picture picture;
        wxPoint at;
        bool disabled_picture;
    };
    // Landscape, portrait, quit, print; only print has a disabled picture.
    const Def defs[] = {{kCmdPrintLandscape, Picture::kLandscape, {90, 80}, false},
                        {kCmdPrintPortrait, Picture::kPortrait, {160, 10}, false},
                        {kCmdPrintQuit, Picture::kQuit, {20, 10}, false},
                        {kCmdFilePrintPreview, Picture::kPrint, {90, 10}, true}};
    for (size_t i = 0; i < m_Buttons.size(); ++i) {
        const Def& d = defs[i];
        // The framework's print command lies beyond the toolkit's window ids:
        // that button's window has an id of its own, its click the command.
        const int window_id = d.id < 32767 ? d.id : wxID_ANY;
        auto* b = new wxBitmapButton(&m_View, window_id, DrawPicture(d.picture, false), d.at,
                                     wxDefaultSize, wxBU_AUTODRAW);
        if (d.disabled_picture) b->SetBitmapDisabled(DrawPicture(d.picture, true));
        b->Hide();
        b->Bind(wxEVT_BUTTON, [this, id = d.id](wxCommandEvent&) {
            m_View.OnCommand(id, CommandSource::kToolBar);
        });
        m_Buttons[i] = b;
    }
}

void TesselPrintOverlay::ShowButtons(bool show) {
    for (wxBitmapButton* b : m_Buttons)
        if (b) b->Show(show);
}

void TesselPrintOverlay::EnablePrintButton(bool enable) {
    if (m_Buttons[3]) m_Buttons[3]->Enable(enable);
}

void TesselPrintOverlay::StartPrintPreview() {
    PreparePrinting(m_View);
    ApplyPrinterSetup(AppPrintData());
    wxPrintDialogData data = PrintDialogData();
    auto* preview = new wxPrintPreview(new ChartPrintout(m_View), new ChartPrintout(m_View), &data);
    if (!preview->IsOk()) {
        delete preview;
        EndPrinting(m_View);
        return;
    }
    auto* frame = new wxPreviewFrame(preview, wxGetTopLevelParent(&m_View), "Print Preview",
                                     wxDefaultPosition, wxSize(900, 700));
    frame->Initialize();
    frame->Show();
}

void TesselPrintOverlay::StartPrint() {
    PreparePrinting(m_View);
    ApplyPrinterSetup(AppPrintData());
    // An answerer in the user's place (tests, the start tests) takes the
    // dialog's part: OK prints to the print data's file, if it names one.
    kvo::view::ModalQuestion question{"print dialog", "Print", "Print the chart"};
    if (const auto answer = kvo::view::AskModalAnswerer(question)) {
        const wxString file = AppPrintData().GetFilename();
        if (answer->result == kvo::view::kResultOk && !file.empty())
            PrintChartToPostScript(m_View, file.utf8_string());
        else
            EndPrinting(m_View);
        return;
    }
    wxPrintDialogData data = PrintDialogData();
    wxPrinter printer(&data);
    ChartPrintout printout(m_View);
    if (printer.Print(&m_View, &printout, true))
        AppPrintData() = printer.GetPrintDialogData().GetPrintData();
}
