// The View Panels on the screen: the coloured lines every subsystem posts,
// the buttons laid out along the bottom, Hide and the close box, the ship's
// data panel's Size button, and the Messages panel's "Log/Clear Messages"
// dialog saving its text to the log.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <memory>

#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/view/panels/dlg_vp.h"
#include "kvo/view/panels/dlg_wind_dial.h"
#include "kvo/view/panels/log_messages_form.h"
#include "kvo/view/panels/view_panels.h"
#include "testing/gui_fixture.h"

namespace {

constexpr Colour kRed = 0x0000FF;
constexpr Colour kGreen = 0x008000;

struct PanelWindows : kvo::testing::GuiTest {
    void SetUp() override {
        GuiTest::SetUp();
        // The owner stays hidden and the panels keep to a corner of the
        // display the other GUI tests leave alone: they read pixels there.
        main = new wxFrame(nullptr, wxID_ANY, "KVO");
        for (int kind = 0; kind < kPanelCount; ++kind) {
            windows[kind] = new CDlgVP(main, panels[kind]);
            windows[kind]->Move(1000 + 20 * kind, 560);
        }
        panels.CreateDataPanels(189, 302, windows[0]->ButtonHeight());
        for (CDlgVP* w : windows) w->ShowForm();
        Pump();
    }
    void TearDown() override {
        for (CDlgVP* w : windows) w->Destroy();
        main->Destroy();
        Pump(2);
        GuiTest::TearDown();
    }
    void Click(int kind, int id) {
        wxButton* b = windows[kind]->ButtonOf(id);
        ASSERT_NE(b, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(b);
        b->GetEventHandler()->ProcessEvent(click);
        Pump(2);
    }
    std::string Shown(int kind) const {
        return windows[kind]->TextArea()->GetValue().utf8_string();
    }
    MessageLog log{DataRoot().string()};
    ViewPanels panels{log, 1.5f};
    wxFrame* main = nullptr;
    std::array<CDlgVP*, kPanelCount> windows{};
};

TEST_F(PanelWindows, EachPanelShowsItsTitleFirstTextAndButtons) {
    EXPECT_EQ(windows[kMessagesPanel]->GetTitle().utf8_string(), "Messages");
    EXPECT_EQ(windows[kShipPanel]->GetTitle().utf8_string(), "Ship's Data");
    for (int kind = 0; kind < kPanelCount; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(windows[kind]->IsShown()) << "made hidden";
        EXPECT_EQ(Shown(kind), panels[kind].Text());
    }
    // The Messages panel lays out three buttons that share the row.
    windows[kMessagesPanel]->Show();
    Pump();
    const wxSize client = windows[kMessagesPanel]->GetClientSize();
    const PanelLayout layout = panels[kMessagesPanel].Layout(client.x, client.y);
    ASSERT_EQ(layout.buttons.size(), 3u);
    for (const PanelLayout::Button& b : layout.buttons) {
        wxButton* button = windows[kMessagesPanel]->ButtonOf(b.id);
        EXPECT_TRUE(button->IsShown()) << b.id;
        EXPECT_EQ(button->GetPosition(), wxPoint(b.rect.left, b.rect.top)) << b.id;
        EXPECT_EQ(button->GetSize().x, b.rect.Width()) << b.id;
    }
    EXPECT_FALSE(windows[kMessagesPanel]->ButtonOf(kPanelExtra2)->IsShown());
    EXPECT_EQ(windows[kMessagesPanel]->ButtonOf(kPanelButton1)->GetLabel().utf8_string(), "Clear");
}

TEST_F(PanelWindows, TheCoresColouredLinesReachTheMessagesPanel) {
    MessagesPanelSink sink(panels[kMessagesPanel]);
    PostMessagesPanel("Port 1 opened\n", 10, kGreen, false);
    PostMessagesPanel("Depth alarm\n", 12, kRed, true);
    ShowMessagesPanel();
    Pump();
    EXPECT_TRUE(windows[kMessagesPanel]->IsShown());
    wxTextCtrl* text = windows[kMessagesPanel]->TextArea();
    const std::string shown = Shown(kMessagesPanel);
    const size_t green = shown.find("Port 1 opened");
    const size_t red = shown.find("Depth alarm");
    ASSERT_NE(green, std::string::npos);
    ASSERT_NE(red, std::string::npos);
    wxTextAttr attr;
    ASSERT_TRUE(text->GetStyle(static_cast<long>(green) + 1, attr));
    EXPECT_EQ(attr.GetTextColour(), wxColour(0, 128, 0));
    ASSERT_TRUE(text->GetStyle(static_cast<long>(red) + 1, attr));
    EXPECT_EQ(attr.GetTextColour(), wxColour(255, 0, 0));
    EXPECT_EQ(attr.GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(PanelWindows, HideAndTheCloseBoxHideThePanelAndSwitchItOff) {
    windows[kTargetsPanel]->Show();
    panels[kTargetsPanel].OnShowWindow(true);
    Pump();
    Click(kTargetsPanel, kPanelHide);
    EXPECT_FALSE(windows[kTargetsPanel]->IsShown());
    EXPECT_EQ(panels[kTargetsPanel].m_Enabled, 0);

    windows[kWindPanel]->Show();
    panels[kWindPanel].OnShowWindow(true);
    Pump();
    EXPECT_FALSE(windows[kWindPanel]->Close()) << "the close box does not destroy it";
    Pump();
    EXPECT_FALSE(windows[kWindPanel]->IsShown());
    EXPECT_EQ(panels[kWindPanel].m_Enabled, 0);
}

TEST_F(PanelWindows, TheShipPanelsSizeButtonGrowsItAndNeverHidesIt) {
    windows[kShipPanel]->Show();
    Pump();
    const ViewPanelForm::Size one = panels[kShipPanel].ScaledSize();
    Click(kShipPanel, kPanelHide);
    EXPECT_TRUE(windows[kShipPanel]->IsShown());
    EXPECT_FLOAT_EQ(panels[kShipPanel].m_Scale, 2.0f);
    const ViewPanelForm::Size two = panels[kShipPanel].ScaledSize();
    EXPECT_GT(two.width, one.width);
    EXPECT_EQ(windows[kShipPanel]->GetSize().x, two.width);
}

TEST_F(PanelWindows, ClearOpensTheLogDialogThatSavesAndClears) {
    panels[kMessagesPanel].PostPanelMessage("Track started\n", 10, kGreen, false);
    const std::string before = panels[kMessagesPanel].Text();
    Answer("Log/Clear Messages", LogMessagesForm::kSaveAndClear);
    Click(kMessagesPanel, kPanelButton1);
    ASSERT_TRUE(Asked("Log/Clear Messages"));
    EXPECT_EQ(Shown(kMessagesPanel), "");
    ASSERT_TRUE(std::filesystem::exists(log.Path()));
    EXPECT_EQ(kvo::testing::ReadFileText(log.Path()), before);
}

}  // namespace

TEST_F(PanelWindows, TheWindPanelDrawsItsDialFromTheLiveWind) {
    const float was[] = {g_NMEA.m_WindAppSpeed, g_NMEA.m_WindAppAngle, g_NMEA.m_WindTrueSpeed,
                         g_NMEA.m_WindTrueAngle, g_NMEA.m_Hdg};
    g_NMEA.m_Hdg = 10;
    g_NMEA.m_WindAppSpeed = 14;
    g_NMEA.m_WindAppAngle = 35;
    g_NMEA.m_WindTrueSpeed = 11;
    g_NMEA.m_WindTrueAngle = 60;
    CDlgVP& wind = *windows[kWindPanel];
    ASSERT_NE(wind.WindDial(), nullptr);
    EXPECT_EQ(windows[kShipPanel]->WindDial(), nullptr);
    wind.SetSize(260, 360);
    wind.Show();
    ASSERT_TRUE(PumpUntil([&] { return wind.WindDial()->Paints() > 0; }));
    EXPECT_FALSE(wind.TextArea()->IsShown()) << "the dial takes the text's place";
    const wxRect area = wind.WindDial()->GetRect();
    EXPECT_EQ(area.GetTop(), 0);
    EXPECT_LT(area.GetBottom(), wind.ButtonOf(kPanelHide)->GetRect().GetTop());

    const kvo::raster::Raster& picture = wind.WindDial()->Picture();
    SavePicture(picture, "wind_dial.png");
    const wxImage screen = ScreenShot(wind.WindDial());
    SavePicture(screen, "wind_dial_screen.png");
    ASSERT_EQ(picture.Width(), area.GetWidth());
    // Drawn, not blank: the rim, both winds (apparent to starboard, green)
    // and the request for polars under the dial.
    using kvo::raster::Rgb;
    using kvo::testing::CountColour;
    EXPECT_GT(CountColour(picture, Rgb(0, 0, 0)), 200);
    EXPECT_GT(CountColour(picture, Rgb(0, 0, 255)), 50);
    EXPECT_GT(CountColour(picture, Rgb(0, 160, 0)), 50);
    EXPECT_GT(CountColour(picture, Rgb(255, 255, 255)), picture.Width() * picture.Height() / 2);
    // What reached the screen is the picture.
    ASSERT_EQ(screen.GetWidth(), picture.Width());
    int same = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const uint32_t c = picture.Pixel(x, y);
            same += screen.GetRed(x, y) == kvo::raster::RedOf(c) &&
                    screen.GetGreen(x, y) == kvo::raster::GreenOf(c) &&
                    screen.GetBlue(x, y) == kvo::raster::BlueOf(c);
        }
    EXPECT_GT(same, picture.Width() * picture.Height() * 99 / 100);

    // The live wind changes: the next paint shows it.
    const int before = wind.WindDial()->Paints();
    g_NMEA.m_WindAppAngle = -35;
    panels[kWindPanel].m_pWindow->Repaint();
    ASSERT_TRUE(PumpUntil([&] { return wind.WindDial()->Paints() > before; }));
    EXPECT_GT(CountColour(picture, Rgb(255, 0, 0)), 50) << "the apparent wind to port is red";

    g_NMEA.m_WindAppSpeed = was[0];
    g_NMEA.m_WindAppAngle = was[1];
    g_NMEA.m_WindTrueSpeed = was[2];
    g_NMEA.m_WindTrueAngle = was[3];
    g_NMEA.m_Hdg = was[4];
}
