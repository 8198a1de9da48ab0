// The chart's answers in the running program on the demo harbour: a right
// click on the tide station opens Cartographic Info with the day's tide, on
// the stream station its rose; the Tidal Stream Predictions
// form moves the chart's stream arrow; "Find a Port or Service" lists the nearest harbour masters;
// the info mode's pop-up tells what lies under the pointer. The dialogs open for real and a timer
// plays the user's part. The harmonics are the tests' own extract (chartlib/testdata), never the
// system's.
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>

#include <regex>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/view/chart/chart_info_guitest_support.h"
#include "kvo/view/chart/quick_info_window.h"
#include "kvo/view/dialogs/chartinfo/dlg_tidal_stream.h"
#include "kvo/view/dialogs/search/dlg_best_matches.h"
#include "kvo/view/model/commands/command_ids.h"

namespace {

using namespace kvo::chartinfo::guitest;
using kvo::view::kResultShowWindow;

TEST_F(ChartInfoInTheProgram, ARightClickOnTheTideStationShowsItsDayOfTideAndSunTimes) {
    Answer("Cartographic Info", kResultShowWindow);
    CentreOn(kTideLat, kTideLon);
    std::string title, selected, extremes, sunrise, sunset, twilight, zone;
    int red = 0, red_shown = 0;
    User user({[&](wxDialog& d) {
        auto& info = dynamic_cast<CDlgCartoInfo&>(d);
        title = d.GetTitle().utf8_string();
        auto* tree = dynamic_cast<wxTreeCtrl*>(d.FindWindow(CF::kTreeId));
        ASSERT_NE(tree, nullptr);
        if (tree->GetSelection().IsOk())
            selected = tree->GetItemText(tree->GetSelection()).utf8_string();
        // A fixed day: 4 July 2026.
        Choose(&d, CDlgCartoInfo::kYearListId, "2026");
        Choose(&d, CDlgCartoInfo::kMonthListId, "July");
        Choose(&d, CDlgCartoInfo::kDayListId, "4");
        wxYield();
        extremes = TextOf(&d, CDlgCartoInfo::kExtremesId);
        sunrise = TextOf(&d, CDlgCartoInfo::kSunriseId);
        sunset = TextOf(&d, CDlgCartoInfo::kSunsetId);
        twilight = TextOf(&d, CDlgCartoInfo::kBeginTwilightId);
        zone = TextOf(&d, CDlgCartoInfo::kZoneId);
        EXPECT_TRUE(info.GraphFrame()->IsShown());
        red = CountColour(ShownPicture(*info.GraphFrame()), kvo::raster::Rgb(255, 0, 0));
        const wxImage shot = PaintedShot(info.GraphFrame());
        SavePicture(shot, "cartographic-info-tide.png");
        red_shown = CountColour(shot, kvo::raster::Rgb(255, 0, 0));
        Click(&d, CF::kCloseId);
    }});
    Mouse(wxEVT_RIGHT_DOWN, PixelOf(kTideLat, kTideLon));
    ASSERT_EQ(user.Done(), 1u);
    EXPECT_EQ(title.rfind("Found: ", 0), 0u) << title;
    EXPECT_NE(title.find(" Chart Objects at "), std::string::npos) << title;
    EXPECT_NE(selected.find("Charleston, Cooper River entrance"), std::string::npos) << selected;
    // Two high and two low waters, each with its height and time.
    const std::regex line("(High|Low)\t-?[0-9]+\\.[0-9]{2}m\t\\[[0-2][0-9]:[0-5][0-9]\\]");
    std::vector<std::string> lines;
    for (size_t at = 0; at <= extremes.size();) {
        const size_t end = std::min(extremes.find('\n', at), extremes.size());
        lines.push_back(extremes.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 4u) << extremes;
    for (const std::string& l : lines) EXPECT_TRUE(std::regex_match(l, line)) << l;
    // The station's standard time, five hours west.
    EXPECT_EQ(zone, "-5");
    EXPECT_EQ(sunrise, "05:17");
    EXPECT_EQ(sunset.substr(0, 2), "19");
    EXPECT_LT(twilight, sunrise);
    // The day's curve (red) across the graph, and on the screen.
    EXPECT_GT(red, 300);
    EXPECT_GT(red_shown, red * 9 / 10);
}

TEST_F(ChartInfoInTheProgram, ARightClickOnTheStreamStationShowsItsDayAsARose) {
    Answer("Cartographic Info", kResultShowWindow);
    CentreOn(kStreamLat, kStreamLon);
    std::string selected;
    int trace = 0;
    bool graph = false;
    User user({[&](wxDialog& d) {
        auto& info = dynamic_cast<CDlgCartoInfo&>(d);
        auto* tree = dynamic_cast<wxTreeCtrl*>(d.FindWindow(CF::kTreeId));
        if (tree && tree->GetSelection().IsOk())
            selected = tree->GetItemText(tree->GetSelection()).utf8_string();
        graph = info.GraphFrame()->IsShown();
        const wxImage shot = ShownPicture(*info.GraphFrame());
        SavePicture(shot, "cartographic-info-stream.png");
        trace = CountColour(shot, kvo::raster::Rgb(0, 0, 250));
        Click(&d, CF::kCloseId);
    }});
    Mouse(wxEVT_RIGHT_DOWN, PixelOf(kStreamLat, kStreamLon));
    ASSERT_EQ(user.Done(), 1u);
    EXPECT_NE(selected.find("Fort Sumter"), std::string::npos) << selected;
    EXPECT_TRUE(graph);
    // The day's trace of set and rate around the rose.
    EXPECT_GT(trace, 100);
}

TEST_F(ChartInfoInTheProgram, TheTidalStreamFormMovesTheChartsStreamArrow) {
    CentreOn(kStreamLat, kStreamLon);
    const wxPoint at = PixelOf(kStreamLat, kStreamLon);
    const wxRect around(at.x - 40, at.y - 40, 81, 81);
    auto picture = [&] {
        std::vector<uint32_t> pixels;
        const kvo::raster::Raster& p = m_View->Picture();
        for (int y = around.y; y < around.GetBottom(); ++y)
            for (int x = around.x; x < around.GetRight(); ++x) pixels.push_back(p.Pixel(x, y));
        return pixels;
    };
    const std::vector<uint32_t> present = picture();

    // Shift+T's form, made hidden at start-up.
    auto* form =
        dynamic_cast<CDlgTidalStream*>(m_Start.frame->Forms().Window(FormId::kTidalStream));
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->IsShown());
    m_Start.frame->Forms().Toggle(FormId::kTidalStream);
    Pump();
    ASSERT_TRUE(form->IsShown());
    const int64_t shown_at = g_DlgTidalStream.m_Time;
    EXPECT_NE(shown_at, 0);
    // Each step button shows its arrows on the screen.
    form->Raise();
    Pump();
    const wxImage shot = ScreenShot(form);
    for (const CDlgTidalStreamForm::Button& b : CDlgTidalStreamForm::Buttons()) {
        if (b.seconds == 0) continue;
        const wxRect r = form->FindWindow(b.id)->GetRect();
        int dark = 0;
        for (int y = r.y; y < r.GetBottom() && y < shot.GetHeight(); ++y)
            for (int x = r.x; x < r.GetRight() && x < shot.GetWidth(); ++x)
                dark +=
                    shot.GetRed(x, y) < 90 && shot.GetGreen(x, y) < 90 && shot.GetBlue(x, y) < 90;
        EXPECT_GT(dark, 12) << b.tip;
    }
    // Six hours on: the stream has turned.
    for (int i = 0; i < 6; ++i) Click(form, CDlgTidalStreamForm::kForwardHourId);
    EXPECT_EQ(g_DlgTidalStream.m_Time, shown_at + 6 * 3600);
    EXPECT_EQ(TextOf(form, CDlgTidalStreamForm::kTimeId), g_DlgTidalStream.m_TimeText);
    m_View->Update();
    Pump();
    EXPECT_NE(picture(), present) << "the stream arrow did not move";
    // Hidden, the chart shows the present stream again.
    Click(form, wxID_OK);
    Pump();
    EXPECT_FALSE(form->IsShown());
    EXPECT_EQ(g_DlgTidalStream.m_Time, 0);
}

TEST_F(ChartInfoInTheProgram, FindAPortOrServiceListsTheNearestAndCentresTheChartOnOne) {
    Answer("Port Services", kResultShowWindow);
    Answer("Best Matches", kResultShowWindow);
    CentreOn(32.7600, -79.9000, 9);
    std::string caption, first_name;
    int rows = 0, columns = 0, selected_level = 0;
    User user(
        {[&](wxDialog& d) {
             EXPECT_EQ(d.GetTitle().utf8_string(),
                       "Choose the Port Service for the Nearest Search");
             // The first button is the harbour master's.
             EXPECT_EQ(
                 d.FindWindow(CDlgPortServicesForm::kFirstButtonId)->GetToolTipText().utf8_string(),
                 "Harbour Master");
             Click(&d, CDlgPortServicesForm::kFirstButtonId);
         },
         [&](wxDialog& d) {
             caption = d.GetTitle().utf8_string();
             auto* list = static_cast<CDlgBestMatches&>(d).List();
             rows = list->GetItemCount();
             columns = list->GetColumnCount();
             if (rows > 0) first_name = list->GetItemText(0, 1).utf8_string();
             list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
             wxYield();
             Click(&d, CDlgBestMatchesForm::kCentreId);
             selected_level = ovGetLevel();
         }});
    m_View->OnCommand(kCmdFindAPortOrService, CommandSource::kToolBar);
    ASSERT_EQ(user.Done(), 2u);
    EXPECT_EQ(caption, " Locating ... Harbour Master");
    EXPECT_EQ(columns, 6);
    EXPECT_EQ(rows, 2);  // one in each of the demo's two ports
    EXPECT_FALSE(first_name.empty());
    // Centred on the nearest, at a harbour level.
    EXPECT_GE(selected_level, 9);
}

TEST_F(ChartInfoInTheProgram, TheInfoModesPopUpTellsWhatLiesUnderThePointer) {
    CentreOn(kTideLat, kTideLon);
    m_View->OnCommand(kCmdEnableInfoMode, CommandSource::kToolBar);
    const wxPoint at = PixelOf(kTideLat, kTideLon);
    Mouse(wxEVT_MOTION, at);
    Mouse(wxEVT_MOTION, at + wxPoint(1, 1));
    Pump();
    cQuickInfo* pop_up = m_View->QuickInfoWindow();
    ASSERT_NE(pop_up, nullptr);
    EXPECT_TRUE(pop_up->IsShown());
    EXPECT_EQ(pop_up->GetTitle().utf8_string().rfind("Objects at ", 0), 0u);
    EXPECT_NE(pop_up->Edit()->GetValue().Find("Click for Prediction Graph"), wxNOT_FOUND);
    // Beside the point, not over it.
    const wxRect box = pop_up->GetScreenRect();
    EXPECT_FALSE(box.Contains(m_View->ClientToScreen(at)));
    // A click there hides it and opens the objects' Cartographic Info.
    Answer("Cartographic Info", kvo::view::kResultOk);
    Mouse(wxEVT_LEFT_DOWN, at);
    EXPECT_FALSE(pop_up->IsShown());
    EXPECT_TRUE(Asked("Chart Objects at "));
    // The mode's end hides it.
    Mouse(wxEVT_MOTION, at + wxPoint(2, 2));
    EXPECT_TRUE(pop_up->IsShown());
    m_View->OnCommand(kCmdEnableInfoMode, CommandSource::kToolBar);
    EXPECT_FALSE(pop_up->IsShown());
}

}  // namespace
