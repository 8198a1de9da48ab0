// Printing the chart and dropping files on it, on the running chart view:
// the print overlay's buttons and outline, the printed page as a
// PostScript file read back through ghostscript and pdftotext, and the
// drop target fed with file lists and text.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/prntbase.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/chart/tessel_view_drop.h"
#include "kvo/view/chart/tessel_view_print.h"
#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/frame/wx_user_prompt.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/layers/print_ui.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/weather/grib_viewer_form.h"
#include "testing/gui_fixture.h"
#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;

// The output of a shell command, or empty when it failed.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        if (pclose(p) != 0) out.clear();
    }
    return out;
}

// The sizes of the fonts a PostScript file sets, in order.
std::vector<double> FontSizes(const std::string& postscript) {
    std::vector<double> sizes;
    for (size_t at = postscript.find(" scalefont"); at != std::string::npos;
         at = postscript.find(" scalefont", at + 1)) {
        const size_t start = postscript.rfind(' ', at - 1);
        sizes.push_back(std::atof(postscript.substr(start + 1, at - start - 1).c_str()));
    }
    return sizes;
}

class PrintAndDropTest : public kvo::testing::ChartFrameGuiTest {
  protected:
    wxBitmapButton* Button(int index) { return View().PrintOverlay().Button(index); }
    void Press(int index) {
        wxCommandEvent click(wxEVT_BUTTON, Button(index)->GetId());
        click.SetEventObject(Button(index));
        Button(index)->GetEventHandler()->ProcessEvent(click);
    }
    void Paint() {
        View().FullRedraw();
        View().Update();
        Pump(5);
    }
};

TEST_F(PrintAndDropTest, TheKeyShowsTheFourButtonsAndPrintWaitsForAnOrientation) {
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Button(i), nullptr) << "made by the start-up";
        EXPECT_FALSE(Button(i)->IsShown()) << i;
    }
    View().OnKeyDown('P');
    Pump();
    const wxPoint places[] = {{90, 80}, {160, 10}, {20, 10}, {90, 10}};
    const int ids[] = {kCmdPrintLandscape, kCmdPrintPortrait, kCmdPrintQuit, kCmdFilePrintPreview};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Button(i)->IsShown()) << i;
        EXPECT_EQ(Button(i)->GetPosition(), places[i]) << i;
        if (i < 3) {
            EXPECT_EQ(Button(i)->GetId(), ids[i]) << i;
        }
    }
    EXPECT_FALSE(Button(3)->IsEnabled()) << "print waits for an orientation";
    EXPECT_TRUE(View().OnUpdateCommand(kCmdPrintTheChart).checked);

    Press(0);  // landscape
    EXPECT_TRUE(Button(3)->IsEnabled());
    Paint();
    // The landscape outline, chosen, in the black pen on its left side.
    const PrintOutlines o = ComputePrintOutlines(View().ClientRect());
    const kvo::raster::Raster& picture = View().Picture();
    const int y = (o.landscape.top + o.landscape.bottom) / 2;
    bool black = false;
    for (int x = o.landscape.left - 2; x <= o.landscape.left + 1; ++x)
        black = black || picture.Pixel(x, y) == kvo::raster::Rgb(0, 0, 0);
    EXPECT_TRUE(black);
    EXPECT_EQ(o.landscape.left, 30);

    // Print opens the preview of the page.
    Press(3);
    Pump();
    wxPreviewFrame* preview = FindTopLevel<wxPreviewFrame>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTitle(), "Print Preview");
    preview->Close(true);
    Pump();

    Press(2);  // quit
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Button(i)->IsShown()) << i;
    EXPECT_FALSE(g_PrintUIShown);
    View().OnKeyDown('P');
    EXPECT_FALSE(Button(3)->IsEnabled()) << "shown again, nothing is chosen";
    View().OnKeyDown('P');
}

TEST_F(PrintAndDropTest, ThePrintedPageHoldsTheWarningTheFooterTheChartAndTheFrame) {
    if (Output("command -v gs pdftotext").empty())
        GTEST_SKIP() << "ghostscript or pdftotext missing";
    View().m_MixingLevels = 1;
    View().m_ShowBoundingBoxes = 1;
    View().OnKeyDown('P');
    Press(0);
    kvo::chartlib::StartRecording();
    const fs::path ps = Dir() / "chart.ps";
    ASSERT_TRUE(PrintChartToPostScript(View(), ps.string()));
    kvo::chartlib::StopRecording();
    EXPECT_EQ(kvo::chartlib::Switch("ovSetMixingLevels"), 1) << "back after the page";
    EXPECT_EQ(kvo::chartlib::Switch("ovSetBoundings"), 1);
    EXPECT_EQ(AppPrintData().GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(AppPrintData().GetQuality(), wxPRINT_QUALITY_LOW);

    // The standard bar's print asks the print dialog, answered here: OK
    // prints to the print data's file.
    const fs::path answered = Dir() / "answered.ps";
    AppPrintData().SetFilename(wxString::FromUTF8(answered.string()));
    Answer("print dialog", kvo::view::kResultOk);
    View().OnCommand(kCmdFilePrint, CommandSource::kToolBar);
    EXPECT_TRUE(Asked("Print the chart"));
    EXPECT_GT(fs::file_size(answered), 1000u);
    AppPrintData().SetFilename("");

    const fs::path pdf = Dir() / "chart.pdf";
    ASSERT_FALSE(Output("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile='" +
                        pdf.string() + "' '" + ps.string() + "' && echo ok")
                     .empty());
    std::string text = Output("pdftotext -layout '" + pdf.string() + "' -");
    for (char& c : text)
        if (c == '\n') c = ' ';
    EXPECT_NE(text.find("... DO NOT USE FOR NAVIGATION ..."), std::string::npos) << text;
    EXPECT_NE(text.find("this printout is not an approved Nautical Chart"), std::string::npos)
        << text;

    // The page as a picture: the blue frame and the chart inside it.
    const fs::path png = Dir() / "chart.png";
    ASSERT_FALSE(Output("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r40 -sOutputFile='" +
                        png.string() + "' '" + pdf.string() + "' && echo ok")
                     .empty());
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage page;
    ASSERT_TRUE(page.LoadFile(wxString::FromUTF8(png.string()), wxBITMAP_TYPE_PNG));
    int blue = 0, chart = 0;
    for (int y = 0; y < page.GetHeight(); ++y)
        for (int x = 0; x < page.GetWidth(); ++x) {
            const int r = page.GetRed(x, y), g = page.GetGreen(x, y), b = page.GetBlue(x, y);
            if (b > 200 && r < 60 && g < 60) ++blue;
            if (r < 250 || g < 250 || b < 250) ++chart;
        }
    EXPECT_GT(blue, 50);
    EXPECT_GT(chart, page.GetWidth() * page.GetHeight() / 4);
}

// The title's 20 screen pixels are 15 points; the footer is written in 8.
TEST_F(PrintAndDropTest, TheFooterIsPrintedInEightPointsBesideTheTitle) {
    View().OnKeyDown('P');
    Press(1);  // portrait
    const fs::path ps = Dir() / "sizes.ps";
    ASSERT_TRUE(PrintChartToPostScript(View(), ps.string()));
    const std::vector<double> sizes = FontSizes(kvo::testing::ReadFileText(ps));
    ASSERT_EQ(sizes.size(), 2u) << "the title's font and the footer's";
    EXPECT_NEAR(sizes[0] / sizes[1], 15.0 / 8.0, 0.01) << sizes[0] << " " << sizes[1];
    View().OnKeyDown('P');
}

// Landscape to a PostScript file: the page turned onto the A4 sheet and
// filling it, its fonts at the page's own scale.
TEST_F(PrintAndDropTest, ALandscapePageLiesTurnedOnTheSheetAtFullSize) {
    if (Output("command -v gs").empty()) GTEST_SKIP() << "ghostscript missing";
    View().OnKeyDown('P');
    Press(0);  // landscape
    const fs::path turned = Dir() / "landscape.ps";
    ASSERT_TRUE(PrintChartToPostScript(View(), turned.string()));
    View().OnKeyDown('P');

    // The chart picture spans the sheet's long side, and the title keeps
    // its 15 points at the picture's scale (the picture's pixels are the
    // screen's, 96 to the inch).
    const std::string text = kvo::testing::ReadFileText(turned);
    const size_t scale = text.find(" scale\n", text.find("%%Page: "));
    ASSERT_NE(scale, std::string::npos);
    const size_t line = text.rfind('\n', scale) + 1;
    double width_pt = 0, height_pt = 0;
    int width_px = 0;
    ASSERT_EQ(
        std::sscanf(text.c_str() + line, "%lf %lf scale\n%d", &width_pt, &height_pt, &width_px), 3);
    EXPECT_GT(width_pt, 0.95 * 841.89) << "the A4 sheet's long side";
    const std::vector<double> landscape = FontSizes(text);
    ASSERT_EQ(landscape.size(), 2u);
    EXPECT_NEAR(landscape[0], 15.0 * (width_pt / width_px) * 96.0 / 72.0, 0.1);
    EXPECT_NEAR(landscape[0] / landscape[1], 15.0 / 8.0, 0.01);

    // The sheet as the printer lays it out: what is printed reaches its four sides.
    const fs::path png = Dir() / "landscape.png";
    ASSERT_FALSE(Output("gs -q -dNOPAUSE -dBATCH -dSAFER -sPAPERSIZE=a4 -dFIXEDMEDIA "
                        "-sDEVICE=png16m -r20 -sOutputFile='" +
                        png.string() + "' '" + turned.string() + "' && echo ok")
                     .empty());
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage sheet;
    ASSERT_TRUE(sheet.LoadFile(wxString::FromUTF8(png.string()), wxBITMAP_TYPE_PNG));
    ASSERT_LT(sheet.GetWidth(), sheet.GetHeight()) << "an upright A4 sheet";
    int left = sheet.GetWidth(), right = -1, top = sheet.GetHeight(), bottom = -1;
    for (int y = 0; y < sheet.GetHeight(); ++y)
        for (int x = 0; x < sheet.GetWidth(); ++x)
            if (sheet.GetRed(x, y) < 250 || sheet.GetGreen(x, y) < 250 ||
                sheet.GetBlue(x, y) < 250) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    SavePicture(sheet, "landscape_sheet.png");
    EXPECT_GT(right - left, sheet.GetWidth() * 85 / 100) << left << ".." << right;
    EXPECT_GT(bottom - top, sheet.GetHeight() * 9 / 10) << top << ".." << bottom;
}

TEST_F(PrintAndDropTest, FilesDroppedOnTheChartOpenByTheirKind) {
    AnswerUnexpected(kvo::view::kResultOk);
    // The program's message boxes, as its start-up installs them; the
    // inbox of this test's data root (the viewer keeps the first one it had).
    SetUserPrompt(&AppUserPrompt());
    g_DlgGribViewer.m_Files.m_InboxFolder = (DataRoot() / "GRIBS" / "INBOX").string() + "/";
    const fs::path from = Dir() / "dropped";
    fs::create_directories(from);
    fs::copy_file(DataRoot() / "Waypoints" / "!default.wpt", from / "Harbour.wpt");
    kvo::testing::WriteFileText(from / "plan.rte", "");
    kvo::testing::WriteFileText(from / "passage.log", "");
    kvo::testing::WriteFileText(from / "track.gpx", "<gpx/>");
    fs::copy_file(kvo::testing::SourceDir() / "kvo/weather/testdata/tasman/tasman_wind.grb",
                  from / "tasman_wind.mail");
    const int before = View().m_Waypoints.GetCount();
    ChartDropTarget target(View());
    wxArrayString files;
    for (const char* name :
         {"Harbour.wpt", "plan.rte", "passage.log", "track.gpx", "tasman_wind.mail"})
        files.Add(wxString::FromUTF8((from / name).string()));
    EXPECT_TRUE(target.TakeFiles(files));
    const int loaded = View().m_Waypoints.GetCount() - before;
    EXPECT_GT(loaded, 0);
    EXPECT_TRUE(fs::exists(DataRoot() / "GRIBS" / "INBOX" / "tasman_wind.mail"));
    ASSERT_TRUE(Asked("Result of Files Drag&Drop"));
    std::string report;
    for (const auto& q : Questions())
        if (q.caption == "Result of Files Drag&Drop") report = q.text;
    EXPECT_NE(report.find(std::to_string(loaded) + " wpts loaded from Harbour.wpt"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("GRIB File Added:\t"), std::string::npos) << report;
    EXPECT_NE(report.find("Route loaded : plan.rte"), std::string::npos) << report;

    // A text that is a path opens the file without a box.
    const size_t asked = Questions().size();
    EXPECT_TRUE(target.TakeText(wxString::FromUTF8((from / "track.gpx").string())));
    EXPECT_EQ(Questions().size(), asked);
}

}  // namespace
