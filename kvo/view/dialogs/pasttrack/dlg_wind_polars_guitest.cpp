// The Wind Polars window on the running program: "Wind Polars..." of the
// PastTrack Settings window opens it with the demo root's default polar,
// its tree and diagram; "Load Default Polar", "Make new Polar ..." through
// its question, and the Wind panel's target text from the table it loaded.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <string>

#include "kvo/hub/hub.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/pasttrack/dlg_past_track.h"
#include "kvo/view/dialogs/pasttrack/dlg_wind_polars.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/panels/wind_dial.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "testing/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using kvo::view::kResultCancel;
using kvo::view::kResultOk;

class WindPolarsWindowTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(kvo::testing::StartMainFrame(m_Doc, DataRoot(), m_Frame));
        Pump();
        m_PastTrack = dynamic_cast<CDlgPastTrack*>(m_Frame->Forms().Window(FormId::kPastTrack));
        ASSERT_NE(m_PastTrack, nullptr);
        m_PastTrack->Show();
        Pump(5);
    }
    void TearDown() override {
        m_Frame->Close(true);
        Pump();
        Polars().m_Table.ClearTable();
        Polars().m_Options = {};
        GuiTest::TearDown();
    }
    static WindPolarsForm& Polars() { return g_DlgPastTrack.m_WindPolars; }
    void Click(wxWindow* window, int id) {
        wxWindow* control = window->FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(click);
    }
    CDlgPolars* OpenPolars() {
        Click(m_PastTrack, CDlgPastTrack::kIdWindPolars);
        auto* polars = FindTopLevel<CDlgPolars>();
        EXPECT_NE(polars, nullptr);
        EXPECT_TRUE(PumpUntil([] { return !Polars().Busy(); }, 60000));
        Pump(5);
        return polars;
    }
    size_t TreeRows(CDlgPolars* polars) {
        auto* tree = dynamic_cast<wxTreeCtrl*>(polars->FindWindow(CDlgPolars::kIdTree));
        return tree ? tree->GetChildrenCount(tree->GetRootItem(), false) : 0;
    }

    CTesselDoc m_Doc;
    CMainFrame* m_Frame = nullptr;
    CDlgPastTrack* m_PastTrack = nullptr;
};

TEST_F(WindPolarsWindowTest, WindPolarsOpensOnTheDefaultPolarWithItsTreeAndDiagram) {
    CDlgPolars* polars = OpenPolars();
    ASSERT_NE(polars, nullptr);
    EXPECT_TRUE(polars->IsShown());
    EXPECT_EQ(polars->GetTitle().utf8_string(), "Wind Polars   [DEFAULT: !polars.txt]");
    EXPECT_EQ(TreeRows(polars), 60u);
    EXPECT_FALSE(polars->FindWindow(CDlgPolars::kIdSavePolar)->IsEnabled());
    EXPECT_FALSE(polars->FindWindow(CDlgPolars::kIdInterpolate)->IsShown());
    polars->Repaint();
    Pump(5);
    // Rings and points: the diagram is more than a white area.
    const auto& picture = polars->Picture();
    ASSERT_GT(picture.Width(), 0);
    const int white = kvo::testing::CountColour(picture, kvo::raster::Rgb(255, 255, 255));
    EXPECT_LT(white, picture.Width() * picture.Height() * 95 / 100);
    EXPECT_EQ(polars->DrawnRow(), 10);
    SavePicture(picture, "wind_polars.png");
    // Closing hides it and keeps the table.
    polars->Close();
    Pump(3);
    EXPECT_FALSE(polars->IsShown());
    EXPECT_GT(Polars().m_Table.Cell(12, kvo::polars::kAllAnglesColumn).count, 0);
}

TEST_F(WindPolarsWindowTest, TheWindPanelReadsTheTargetOfTheLoadedPolarAndAsksWhenItIsEmpty) {
    CDlgPolars* polars = OpenPolars();
    ASSERT_NE(polars, nullptr);
    Polars().m_Table.ClearTable();
    Click(polars, CDlgPolars::kIdLoadDefault);
    ASSERT_TRUE(PumpUntil([] { return !Polars().Busy(); }, 60000));
    const float savedTws = g_NMEA.m_WindTrueSpeed, savedTwd = g_NMEA.m_WindTrueAngle,
                savedCog = g_NMEA.m_Cog;
    g_NMEA.m_WindTrueSpeed = 12;
    g_NMEA.m_WindTrueAngle = 140;
    g_NMEA.m_Cog = 299;  // true wind angle 159, sailed on the demo voyage
    const std::string text = WindTargetText(WindDialInputsNow(), &Polars().m_Table);
    Polars().m_Table.ClearTable();
    const std::string empty = WindTargetText(WindDialInputsNow(), &Polars().m_Table);
    g_NMEA.m_WindTrueSpeed = savedTws;
    g_NMEA.m_WindTrueAngle = savedTwd;
    g_NMEA.m_Cog = savedCog;
    EXPECT_EQ(text.rfind("Target Speed on current hdg: ", 0), 0u) << text;
    EXPECT_EQ(empty, "Please load Polar file");
}

TEST_F(WindPolarsWindowTest, MakeNewPolarAsksForATrackAndNamesThePolarAfterIt) {
    CDlgPolars* polars = OpenPolars();
    ASSERT_NE(polars, nullptr);
    const std::string track = (DataRoot() / "PastTracks" / "Track (2026-01-17) 001.txt").string();
    Answer("Create Wind Polars", kResultOk, [&](DialogForm& form) {
        auto& question = dynamic_cast<CreatePolarsDialogForm&>(form);
        EXPECT_TRUE(question.m_Values.m_Speed);
        EXPECT_EQ(question.m_Values.m_MaximumSog, "15");
        question.m_Values.m_TrackPath = track;
    });
    Click(polars, CDlgPolars::kIdMakeNewPolar);
    ASSERT_TRUE(PumpUntil([] { return !Polars().Busy(); }, 60000));
    Pump(3);
    EXPECT_TRUE(fs::exists(DataRoot() / "PastTracks/Polars/P_Track (2026-01-17) 001.PLR"));
    EXPECT_EQ(polars->GetTitle().utf8_string(), "Wind Polars   [Track (2026-01-17) 001]");
    EXPECT_TRUE(polars->FindWindow(CDlgPolars::kIdSavePolar)->IsEnabled());
    EXPECT_EQ(TreeRows(polars), 60u);

    // Cancelled, nothing changes.
    Answer("Create Wind Polars", kResultCancel);
    Click(polars, CDlgPolars::kIdMakeNewPolar);
    EXPECT_EQ(polars->GetTitle().utf8_string(), "Wind Polars   [Track (2026-01-17) 001]");
}

}  // namespace
