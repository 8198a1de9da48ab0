// The weather overlay on the main frame's chart view, driven through the
// GRIB windows as a user would: the weather tests' forecasts (wind,
// pressure, waves, temperature over the Tasman Sea) are loaded into the
// tree, a group is double-clicked, the viewer's lists pick what to show,
// and the chart shows barbs and isobars, also turned with a rotated chart.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/image.h>

#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/hub/hub.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/grib/dlg_grib_settings.h"
#include "kvo/view/dialogs/grib/dlg_grib_viewer.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/frame/wx_user_prompt.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/keys/key_table.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/model/view_interaction.h"
#include "kvo/weather/grib_chart_layer.h"
#include "kvo/weather/grib_overlay_testing.h"
#include "kvo/weather/grib_selection.h"
#include "platform/profile/profile_store.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::raster::Raster;
using kvo::raster::Rgb;

constexpr uint32_t kIsobarGrey = Rgb(85, 85, 85);

class GribOverlayTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        grib_testing::PutTasmanInbox(DataRoot() / "GRIBS/INBOX");
        SetUserPrompt(&m_Prompt);
        m_Doc.OnNewDocument();
        // Each test has a data root of its own, and the inbox below it.
        g_DlgGribViewer.m_Files.m_InboxFolder.clear();
        m_Frame = new CMainFrame(&m_Doc);
        m_Frame->SetSize(1200, 900);
        ASSERT_TRUE(m_Frame->GetActiveView()->OnInitialUpdate(DataRoot().string() + "/"));
        m_Frame->Show();
        ASSERT_TRUE(kvo::testing::FinishStartUp(*m_Frame->GetActiveView()));
        Pump();
        m_View = m_Frame->GetActiveView();
        m_Viewer = dynamic_cast<CDlgGribViewer*>(m_Frame->Forms().Window(FormId::kGribViewer));
        ASSERT_NE(m_Viewer, nullptr);
    }
    void TearDown() override {
        m_Frame->Close(true);
        Pump();
        SetUserPrompt(nullptr);
        GuiTest::TearDown();
    }
    static void Press(wxWindow* window, int id) {
        wxWindow* button = window->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    // Selects entries of a list box as a click would, then tells the viewer.
    static void Pick(wxListBox* list, const std::vector<int>& rows) {
        for (unsigned i = 0; i < list->GetCount(); ++i) list->Deselect(static_cast<int>(i));
        for (int row : rows) list->SetSelection(row);
        wxCommandEvent changed(wxEVT_LISTBOX, list->GetId());
        changed.SetEventObject(list);
        changed.SetInt(rows.size() ? *rows.begin() : -1);
        list->GetEventHandler()->ProcessEvent(changed);
    }
    // The chart centred on a position at a chart level, drawn and shown.
    Raster Chart(double lat, double lon, short level) {
        int north = 0, east = 0;
        ovDegree2Merc(lat, lon, &north, &east);
        ovSetLevel(level);
        m_View->CentreChartAt(north, east);
        m_View->Update();
        Pump();
        return m_View->Picture();
    }
    static int Differing(const Raster& a, const Raster& b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
    // Loads the demo inbox through "Refresh Tree" and double-clicks its one
    // group; every message of the group is checked and decoded.
    void LoadTheDemoGroup() {
        Press(m_Viewer, GribViewerForm::kLoadFiles);
        CDlgGribFiles* files = m_Viewer->FilesWindow();
        ASSERT_TRUE(files->IsShown());
        Answer("message box", kvo::view::kResultOk);
        Press(files, CDlgGribFiles::kIdRefreshTree);
        EXPECT_TRUE(Asked("Refresh GRIB messages"));
        GribFilesForm& form = g_DlgGribViewer.m_Files;
        // Wind U and V and pressure: 5 forecasts each; waves: 3 kinds of 3; temperature: 3.
        ASSERT_EQ(form.m_ItemCount, 10 + 5 + 9 + 3);
        GribTreeItem group = 0;
        for (GribTreeItem root : form.m_Tree.Roots())
            if (!form.m_Tree.Children(root).empty()) group = form.m_Tree.Children(root).front();
        ASSERT_NE(group, 0);
        const wxTreeItemId id = files->ControlItem(group);
        ASSERT_TRUE(id.IsOk());
        wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, files->TreeControl(), id);
        files->TreeControl()->GetEventHandler()->ProcessEvent(activated);
        for (GribTreeItem message : form.m_Tree.Children(group))
            EXPECT_TRUE(form.m_Tree.IsChecked(message)) << form.m_Tree.Text(message);
        EXPECT_EQ(files->TreeControl()->GetItemState(
                      files->ControlItem(form.m_Tree.Children(group).front())),
                  1);
    }

    WxUserPrompt m_Prompt;
    CTesselDoc m_Doc;
    CMainFrame* m_Frame = nullptr;
    CTesselView* m_View = nullptr;
    CDlgGribViewer* m_Viewer = nullptr;
};

TEST_F(GribOverlayTest, TheDemoForecastShowsBarbsAndIsobarsAlsoOnARotatedChart) {
    // The overlay is on by default, and the viewer with it.
    EXPECT_TRUE(m_Viewer->IsShown());
    LoadTheDemoGroup();
    // Wind and pressure, the one issue, the first forecast.
    wxListBox* types = m_Viewer->DataTypes();
    ASSERT_GE(types->GetCount(), 4u) << "wind, pressure, waves, temperature";
    const int wind = types->FindString("Wind"), pressure = types->FindString("Pressure");
    ASSERT_NE(wind, wxNOT_FOUND);
    ASSERT_NE(pressure, wxNOT_FOUND);
    Pick(types, {wind, pressure});
    ASSERT_EQ(m_Viewer->IssueDates()->GetCount(), 1u);
    Pick(m_Viewer->IssueDates(), {0});
    ASSERT_EQ(m_Viewer->Forecasts()->GetCount(), 5u);
    EXPECT_EQ(m_Viewer->Forecasts()->GetString(0), "000 hrs");
    Pick(m_Viewer->Forecasts(), {0});
    EXPECT_TRUE(types->IsSelected(wind) && types->IsSelected(pressure));

    // Barbs with their feathers and pennants, chosen in GRIB View Settings.
    Answer("GRIB View Settings", kvo::view::kResultOk, [](DialogForm& form) {
        dynamic_cast<GribSettingsDialogForm&>(form).m_Settings.m_Record.m_ShowFlags = 1;
    });
    Press(m_Viewer, GribViewerForm::kSettings);
    ASSERT_EQ(g_DlgGribViewer.m_Settings.m_ShowFlags, 1);

    const Raster shown = Chart(-40, 140, 4);
    SavePicture(shown, "grib_overlay.png");
    // Isobars in their grey; the wind barbs and the rest of the overlay
    // change much of the chart.
    EXPECT_GT(kvo::testing::CountColour(shown, kIsobarGrey), 500);

    // Show / Hide GRIBS off: the plain chart.
    wxWindow* show = m_Viewer->FindWindow(GribViewerForm::kShowHide);
    static_cast<wxCheckBox*>(show)->SetValue(false);
    wxCommandEvent toggled(wxEVT_CHECKBOX, GribViewerForm::kShowHide);
    toggled.SetEventObject(show);
    show->GetEventHandler()->ProcessEvent(toggled);
    EXPECT_EQ(g_GribDisplay.m_ShowGribs, 0);
    const Raster plain = Chart(-40, 140, 4);
    EXPECT_EQ(kvo::testing::CountColour(plain, kIsobarGrey), 0);
    EXPECT_GT(Differing(shown, plain), 20000) << "barbs, isobars and texts";

    // The command brings the overlay and the viewer back.
    m_Viewer->Hide();
    m_View->OnCommand(kCmdGribWeatherOverlays, CommandSource::kToolBar);
    EXPECT_EQ(g_GribDisplay.m_ShowGribs, 1);
    EXPECT_TRUE(m_Viewer->IsShown());
    EXPECT_TRUE(m_View->OnUpdateCommand(kCmdGribWeatherOverlays).checked);

    // Heading 330: the chart turns 30 degrees, and the overlay with it.
    g_NMEA.m_Hdg = 330.0f;
    m_View->m_Orientation = 2;
    const Raster turned = Chart(-40, 140, 4);
    SavePicture(turned, "grib_overlay_rotated.png");
    EXPECT_GT(kvo::testing::CountColour(turned, kIsobarGrey), 500);
    EXPECT_GT(Differing(turned, shown), 20000);
    m_View->m_Orientation = 0;
    g_NMEA.m_Hdg = 0.0f;

    // The command again: overlay and viewer off.
    m_View->OnCommand(kCmdGribWeatherOverlays, CommandSource::kToolBar);
    EXPECT_FALSE(m_Viewer->IsShown());
    EXPECT_EQ(kvo::testing::CountColour(Chart(-40, 140, 4), kIsobarGrey), 0);
}

// The slide-show and the numeric-pad keys choose another forecast for the
// chart: the viewer's list shows that one too, and the next click in the
// viewer keeps it instead of bringing back the one the list showed before.
TEST_F(GribOverlayTest, TheForecastsListShowsTheForecastTheSlideShowOrAKeyChose) {
    LoadTheDemoGroup();
    wxListBox* types = m_Viewer->DataTypes();
    const int pressure = types->FindString("Pressure");
    ASSERT_NE(pressure, wxNOT_FOUND);
    Pick(types, {pressure});
    Pick(m_Viewer->IssueDates(), {0});
    ASSERT_EQ(m_Viewer->Forecasts()->GetCount(), 5u);
    Pick(m_Viewer->Forecasts(), {0});
    std::vector<GribListEntry>& forecasts = g_DlgGribViewer.m_Lists.m_Forecasts;
    ASSERT_EQ(GribListSelection(forecasts), 0);

    g_DlgGribViewer.m_Settings.m_Animate = 1;
    g_DlgGribViewer.m_Settings.m_AnimateSeconds = "00";
    // The slide-show's counters live across tests: a pause may come first.
    for (int tick = 0; tick < 3 && GribListSelection(forecasts) == 0; ++tick)
        GribAnimationTimer(g_DlgGribViewer);
    g_DlgGribViewer.m_Settings.m_Animate = 0;
    const int animated = GribListSelection(forecasts);
    ASSERT_EQ(animated, 1) << "the slide-show stepped";
    EXPECT_EQ(m_Viewer->Forecasts()->GetSelection(), animated);
    Pick(types, {pressure});
    EXPECT_EQ(GribListSelection(forecasts), animated) << "a click keeps the chart's forecast";

    ASSERT_TRUE(StepGribForecast(1));
    EXPECT_EQ(GribListSelection(forecasts), animated + 1);
    EXPECT_EQ(m_Viewer->Forecasts()->GetSelection(), animated + 1);
    Pick(types, {pressure});
    EXPECT_EQ(GribListSelection(forecasts), animated + 1);
}

// The values under the pointer are read out while the overlay is drawn,
// also after the viewer window was hidden to see more of the chart.
TEST_F(GribOverlayTest, TheValuesUnderThePointerAreReadOutWhileTheOverlayIsDrawn) {
    LoadTheDemoGroup();
    wxListBox* types = m_Viewer->DataTypes();
    Pick(types, {types->FindString("Pressure")});
    Pick(m_Viewer->IssueDates(), {0});
    Pick(m_Viewer->Forecasts(), {0});
    Chart(-40, 140, 4);
    m_View->SetMode(kModeInfo);
    const kvo::raster::Rect client = m_View->ClientRect();
    const kvo::raster::Point centre{client.Width() / 2, client.Height() / 2};
    auto readout = [&] {
        m_View->m_HoverAnchor = centre;
        m_View->OnMouseMove({centre.x + 1, centre.y + 1});
        return m_View->m_QuickInfo.m_Text;
    };
    ASSERT_NE(readout().find("Pressure"), std::string::npos) << readout();

    Press(m_Viewer, wxID_OK);  // "&Hide"
    ASSERT_FALSE(m_Viewer->IsShown());
    ASSERT_EQ(g_GribDisplay.m_ShowGribs, 1) << "the overlay is still drawn";
    EXPECT_NE(readout().find("Pressure"), std::string::npos) << readout();

    // The perspective view draws no overlay: nothing of it is read out.
    m_View->m_Perspective = 1;
    ovSetPerspectiveView(1);
    m_View->FullRedraw();
    m_View->Update();
    Pump();
    const std::string tilted = readout();
    m_View->m_Perspective = 0;
    ovSetPerspectiveView(0);
    EXPECT_EQ(tilted.find("Pressure"), std::string::npos) << tilted;
}

// A place saved on a display that is no longer attached (the chart-table
// screen at the dock) is not used: the windows open where they can be seen.
TEST_F(GribOverlayTest, AWindowSavedOnADisplayNoLongerThereOpensOnTheScreen) {
    auto onScreen = [](wxWindow* w) {
        return wxDisplay::GetFromPoint(w->GetRect().GetTopLeft()) != wxNOT_FOUND;
    };
    m_Viewer->Place(true, {9000, 9000, 9300, 9300});
    EXPECT_TRUE(onScreen(m_Viewer)) << "viewer at " << m_Viewer->GetPosition().x;
    m_Viewer->Place(true, {40, 30, 340, 330});
    EXPECT_EQ(m_Viewer->GetPosition(), wxPoint(40, 30)) << "a place on the screen is kept";

    kvo::profile::AppProfile().WriteString("Settings\\GRIBS\\WindowPos", "F Win",
                                           "09000 09720 09000 09560");
    auto* files = new CDlgGribFiles(m_Frame, g_DlgGribViewer.m_Files);
    EXPECT_TRUE(onScreen(files)) << "file window at " << files->GetPosition().x;
    files->Destroy();
    Pump();
}

// Numeric-pad + shows the next forecast on the chart in place of the one
// before, as a full redraw of it would, not the two on top of each other.
TEST_F(GribOverlayTest, TheNumericPadDrawsTheNextForecastInPlaceOfTheOneBefore) {
    LoadTheDemoGroup();
    wxListBox* types = m_Viewer->DataTypes();
    Pick(types, {types->FindString("Pressure")});
    Pick(m_Viewer->IssueDates(), {0});
    Pick(m_Viewer->Forecasts(), {0});
    const Raster first = Chart(-40, 140, 4);
    m_View->OnKeyDown(kVkAdd);
    m_View->Update();
    Pump();
    const Raster stepped = m_View->Picture();
    EXPECT_EQ(GribListSelection(g_DlgGribViewer.m_Lists.m_Forecasts), 1);
    m_View->FullRedraw();
    m_View->Update();
    Pump();
    const Raster redrawn = m_View->Picture();
    ASSERT_GT(Differing(first, redrawn), 1000) << "the forecasts differ";
    EXPECT_EQ(Differing(stepped, redrawn), 0);
}

// "Load GRIB Files..." fills the tree from the inbox the first time; a
// message's "GRIB Info..." describes it; Close hides the window and the
// next "Load GRIB Files..." shows it again.
TEST_F(GribOverlayTest, TheFileWindowDescribesAMessageAndHides) {
    Press(m_Viewer, GribViewerForm::kLoadFiles);
    CDlgGribFiles* files = m_Viewer->FilesWindow();
    ASSERT_TRUE(files->IsShown());
    GribFilesForm& form = g_DlgGribViewer.m_Files;
    EXPECT_EQ(form.m_ItemCount, 27);
    // Enabled once a message is selected; the empty mailbox and folder
    // leave nothing to load.
    for (int id :
         {CDlgGribFiles::kIdGribInfo, CDlgGribFiles::kIdRename, CDlgGribFiles::kIdArchive,
          CDlgGribFiles::kIdDelete, CDlgGribFiles::kIdInboxLoad, CDlgGribFiles::kIdFolderLoad})
        EXPECT_FALSE(files->FindWindow(id)->IsEnabled()) << id;
    EXPECT_TRUE(files->FindWindow(CDlgGribFiles::kIdInboxRefresh)->IsEnabled());
    EXPECT_EQ(files->TreeControl()->GetItemText(files->ControlItem(form.m_Tree.Roots()[0])),
              "CURRENT");

    const GribTreeItem message = form.m_Items[1];
    files->TreeControl()->SelectItem(files->ControlItem(message));
    for (int id : {CDlgGribFiles::kIdGribInfo, CDlgGribFiles::kIdRename, CDlgGribFiles::kIdArchive,
                   CDlgGribFiles::kIdDelete})
        EXPECT_TRUE(files->FindWindow(id)->IsEnabled()) << id;
    Answer("message box", kvo::view::kResultOk);
    Press(files, CDlgGribFiles::kIdGribInfo);
    EXPECT_TRUE(Asked("GRIB File Information"));
    EXPECT_TRUE(Asked("File name : tasman_"));

    Press(files, wxID_OK);
    EXPECT_FALSE(files->IsShown());
    Press(m_Viewer, GribViewerForm::kLoadFiles);
    EXPECT_TRUE(files->IsShown()) << "one press shows it again";
    EXPECT_EQ(form.m_ItemCount, 27) << "not read again";
}

TEST_F(GribOverlayTest, SettingsChangeTheRecordAndPreviewRedrawsTheChart) {
    int asked = 0;
    Answer("GRIB View Settings", kvo::view::kResultOk, [&](DialogForm& form) {
        auto& settings = dynamic_cast<GribSettingsDialogForm&>(form).m_Settings;
        ++asked;
        settings.m_Record.m_PressureSolid = 1;
        settings.m_Record.m_AnimateSeconds = "02";
    });
    Press(m_Viewer, GribViewerForm::kSettings);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(g_DlgGribViewer.m_Settings.m_PressureSolid, 1);
    EXPECT_EQ(g_DlgGribViewer.m_Settings.m_AnimateSeconds, "02");
    EXPECT_EQ(g_DlgGribViewer.m_RedrawFlag, 1) << "the chart is redrawn after the dialog";
    EXPECT_TRUE(PumpUntil([] { return g_DlgGribViewer.m_RedrawFlag == 0; }))
        << "the paint took the request";
}

TEST_F(GribOverlayTest, TheSettingsPicturesShowTheirStyle) {
    for (int id : {135, 137, 140, 145, 147, 227, 462, 463}) {
        const wxImage picture = CDlgGribSettings::Picture(id).ConvertToImage();
        ASSERT_EQ(picture.GetWidth(), 26);
        int drawn = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 26; ++x)
                drawn += picture.GetRed(x, y) != 255 || picture.GetGreen(x, y) != 255 ||
                         picture.GetBlue(x, y) != 255;
        EXPECT_GT(drawn, 10) << id;
    }
}

}  // namespace
