// The "Satellites" page's two frames on the screen, drawn from the
// satellites a GPS reports in its GSV sentences: the bars in their signal
// colours, the labels on the sky plot, and an empty sky once the table is
// cleared.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/view/dialogs/rawnmea/dlg_satellite_frame.h"
#include "kvo/view/dialogs/rawnmea/satellite_view.h"
#include "testing/gui_fixture.h"

namespace {

int CountColour(const wxImage& shot, int r, int g, int b) {
    int n = 0;
    const unsigned char* p = shot.GetData();
    for (int i = 0; i < shot.GetWidth() * shot.GetHeight(); ++i, p += 3)
        n += p[0] == r && p[1] == g && p[2] == b;
    return n;
}

// The raw-data window as the hub sees it, its "Satellites" page shown: a
// redraw the hub asks for repaints both frames.
struct PageWindow : hubtest::RecordingWindow {
    PageWindow() { page = kPageSatellites; }
    void RedrawSatellites() override {
        RecordingWindow::RedrawSatellites();
        for (wxWindow* w : frames)
            if (w) w->Refresh(false);
    }
    wxWindow* frames[2] = {nullptr, nullptr};
};

struct SatellitePageTest : kvo::testing::GuiTest {
    void SetUp() override {
        GuiTest::SetUp();
        // Away from where the other GUI tests sharing the display put their
        // windows: a window on top of this one would be read instead.
        frame = new wxFrame(nullptr, wxID_ANY, "Satellites", wxPoint(1500, 820));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        bars = new CSatelliteFrame(frame, kCtlSatelliteBars, t.hub.m_SatelliteTable);
        sky = new CSatelliteFrame(frame, kCtlSkyPlot, t.hub.m_SatelliteTable);
        row->Add(bars, 0, wxALL, 4);
        row->Add(sky, 0, wxALL, 4);
        frame->SetSizerAndFit(row);
        window.frames[0] = bars;
        window.frames[1] = sky;
        t.hub.m_pWindow = &window;
        frame->Show();
        Pump();
    }
    void TearDown() override {
        frame->Destroy();
        Pump(2);
        GuiTest::TearDown();
    }
    void Repaint() {
        frame->Raise();
        for (wxWindow* w : {static_cast<wxWindow*>(bars), static_cast<wxWindow*>(sky)}) {
            w->Refresh();
            w->Update();
        }
        Pump();
    }
    hubtest::TestHub t;
    PageWindow window;
    wxFrame* frame = nullptr;
    CSatelliteFrame* bars = nullptr;
    CSatelliteFrame* sky = nullptr;
};

TEST_F(SatellitePageTest, TheGpsSatellitesAppearAsBarsAndOnTheSky) {
    // From the demo voyage: strong, medium and weak signals and one unheard.
    t.Feed({hubtest::Sentence("GPGSV,3,1,12,02,71,310,50,05,14,042,20,10,35,130,36,12,57,256,42"),
            hubtest::Sentence("GPGSV,3,2,12,13,22,180,32,15,48,062,43,18,09,291,17,23,29,223,32"),
            hubtest::Sentence("GPGSV,3,3,12,24,63,015,47,25,17,342,26,29,41,098,37,32,06,150,")});
    ASSERT_EQ(t.hub.m_SatelliteTable[0].prn, 2);
    ASSERT_EQ(t.hub.m_SatelliteTable[0].snr, 50);
    EXPECT_EQ(window.redraws, 1);
    Repaint();
    // A loaded machine paints late: wait until the sky shows its labels and
    // the bars their strong one.
    PumpUntil([this] {
        return CountColour(ScreenShot(sky), 0, 255, 0) > 20 &&
               CountColour(ScreenShot(bars), 0, 255, 0) > 100;
    });

    const wxImage bar_shot = ScreenShot(bars);
    const wxImage sky_shot = ScreenShot(sky);
    ASSERT_TRUE(bar_shot.IsOk() && sky_shot.IsOk());
    // One strong bar, three weak ones, the rest medium, each tens of pixels.
    EXPECT_GT(CountColour(bar_shot, 0, 255, 0), 100);
    EXPECT_GT(CountColour(bar_shot, 255, 0, 0), 100);
    EXPECT_GT(CountColour(bar_shot, 255, 255, 0), 500);
    EXPECT_GT(CountColour(bar_shot, 0, 0, 255), 20) << "the acquired count";
    // The labels' backgrounds in their classes, the unheard one grey.
    EXPECT_GT(CountColour(sky_shot, 0, 255, 0), 20);
    EXPECT_GT(CountColour(sky_shot, 180, 180, 180), 20);
    EXPECT_GT(CountColour(sky_shot, 220, 220, 220), 20) << "the compass letters";
    // What reached the screen is the picture drawn.
    EXPECT_EQ(sky->Picture().Width(), sky_shot.GetWidth());

    // No position for a while: the table is cleared; the sky empties, the
    // bars keep their last strengths.
    t.hub.ClearSatellites();
    Repaint();
    PumpUntil([this] { return CountColour(ScreenShot(sky), 0, 255, 0) == 0; });
    const wxImage cleared_sky = ScreenShot(sky);
    const wxImage cleared_bars = ScreenShot(bars);
    EXPECT_EQ(CountColour(cleared_sky, 0, 255, 0), 0);
    EXPECT_EQ(CountColour(cleared_sky, 180, 180, 180), 0);
    EXPECT_GT(CountColour(cleared_bars, 0, 255, 0), 100);
}

}  // namespace
