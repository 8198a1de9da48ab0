// The PastTrack Settings window on the running program: made hidden at
// start-up and linked to the chart view's recorder, it shows the profile's
// settings and takes typed ones, lists the demo root's track files, loads
// (add and replace), renames, quick-saves, starts a new track and turns the
// track into a route, each with the boxes its buttons show.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/pasttrack/dlg_past_track.h"
#include "kvo/view/dialogs/pasttrack/dlg_restart_track.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "testing/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using kvo::view::kResultCancel;
using kvo::view::kResultNo;
using kvo::view::kResultOk;
using kvo::view::kResultYes;

constexpr size_t kDemoPoints = 346;  // tools/make_demo_track.py
constexpr const char* kDemoVoyage = "Track (2026-01-17) 001.txt";

class PastTrackWindowTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Saved = g_DlgPastTrack.m_Settings;
        // The view's 5050 ms tick adds a point to the track these tests count.
        ASSERT_TRUE(kvo::testing::StartMainFrame(m_Doc, DataRoot(), m_Frame, wxDefaultSize, true));
        StopViewTimers(*m_Frame->GetActiveView());
        Pump();
        m_Window = dynamic_cast<CDlgPastTrack*>(m_Frame->Forms().Window(FormId::kPastTrack));
        ASSERT_NE(m_Window, nullptr);
        EXPECT_FALSE(m_Window->IsShown());
        m_Window->Show();
        Pump(5);
    }
    void TearDown() override {
        m_Frame->Close(true);
        Pump();
        g_DlgPastTrack.m_Settings = m_Saved;
        g_NavTools.Voyage.clear();
        GuiTest::TearDown();
    }
    PastTrackRecorder& Track() { return *m_Frame->GetActiveView()->m_PastTrack; }
    template <class Control>
    Control* Find(int id) {
        auto* control = dynamic_cast<Control*>(m_Window->FindWindow(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    std::string Text(int id) { return Find<wxTextCtrl>(id)->GetValue().utf8_string(); }
    void Click(int id) {
        wxWindow* control = m_Window->FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        const bool check = dynamic_cast<wxCheckBox*>(control) != nullptr;
        if (check)
            dynamic_cast<wxCheckBox*>(control)->SetValue(
                !dynamic_cast<wxCheckBox*>(control)->GetValue());
        wxCommandEvent click(check ? wxEVT_CHECKBOX : wxEVT_BUTTON, id);
        click.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(click);
    }
    long Row(const std::string& name) {
        return m_Window->FileList()->FindItem(-1, wxString::FromUTF8(name));
    }
    void Select(const std::string& name) {
        const long row = Row(name);
        ASSERT_NE(row, -1) << name;
        m_Window->FileList()->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        Pump(2);
    }
    fs::path Folder() { return DataRoot() / "PastTracks"; }

    PastTrackSettings m_Saved;
    CTesselDoc m_Doc;
    CMainFrame* m_Frame = nullptr;
    CDlgPastTrack* m_Window = nullptr;
};

TEST_F(PastTrackWindowTest, AFreshProfileIsShownAndTypedValuesAreTakenOrRefused) {
    EXPECT_EQ(Text(CDlgPastTrack::kIdAutosaveMinutes), "30");
    EXPECT_EQ(Text(CDlgPastTrack::kIdRestartHours), "24.0");
    EXPECT_EQ(Text(CDlgPastTrack::kIdFilterSpeed), "20");
    EXPECT_EQ(Text(CDlgPastTrack::kIdFilterInterval), "0");
    EXPECT_TRUE(Find<wxCheckBox>(CDlgPastTrack::kIdRestartMidnight)->GetValue());
    EXPECT_TRUE(Find<wxCheckBox>(CDlgPastTrack::kIdVisible)->GetValue());
    EXPECT_EQ(m_Window->GetTitle().utf8_string(), "PastTrack Settings");
    EXPECT_NE(Text(CDlgPastTrack::kIdSummary).find("(346 Marks Visible)"), std::string::npos)
        << Text(CDlgPastTrack::kIdSummary);

    // A check box takes every value at once; Apply takes the edits.
    Find<wxTextCtrl>(CDlgPastTrack::kIdRestartHours)->ChangeValue("12");
    Click(CDlgPastTrack::kIdVisible);
    EXPECT_EQ(g_DlgPastTrack.m_Settings.m_Visible, 0);
    EXPECT_EQ(g_DlgPastTrack.m_Settings.m_RestartHours, "12");
    Click(CDlgPastTrack::kIdVisible);
    Find<wxTextCtrl>(CDlgPastTrack::kIdFilterSpeed)->ChangeValue("15");
    Click(CDlgPastTrack::kIdApply);
    EXPECT_EQ(g_DlgPastTrack.m_Settings.m_FilterSpeed, 15);

    // Minutes that are no number are refused with a box; the window stays
    // and the stored values are kept.
    Answer("message box", kResultOk);
    Find<wxTextCtrl>(CDlgPastTrack::kIdAutosaveMinutes)->ChangeValue("soon");
    Click(CDlgPastTrack::kIdClose);
    EXPECT_TRUE(Asked("Autosave"));
    EXPECT_TRUE(m_Window->IsShown());
    EXPECT_EQ(g_DlgPastTrack.m_Settings.m_AutosaveMinutes, "30");
    Find<wxTextCtrl>(CDlgPastTrack::kIdAutosaveMinutes)->ChangeValue("45");
    Click(CDlgPastTrack::kIdClose);
    EXPECT_FALSE(m_Window->IsShown());
    EXPECT_EQ(g_DlgPastTrack.m_Settings.m_AutosaveMinutes, "45");
}

TEST_F(PastTrackWindowTest, TheFilesAreListedLoadedRenamedAndTheTrackQuickSaved) {
    ASSERT_EQ(Track().Count(), kDemoPoints);
    const long row = Row(kDemoVoyage);
    ASSERT_NE(row, -1);
    EXPECT_EQ(m_Window->FileList()->GetItemText(row, 2).utf8_string(), "50 Kb");
    EXPECT_EQ(Row("!LastTrack.trk"), -1) << "only .txt files are listed";
    EXPECT_FALSE(Find<wxButton>(CDlgPastTrack::kIdLoad)->IsEnabled());
    Select(kDemoVoyage);
    EXPECT_TRUE(Find<wxButton>(CDlgPastTrack::kIdLoad)->IsEnabled());
    EXPECT_EQ(Find<wxButton>(CDlgPastTrack::kIdLoad)->GetLabel().utf8_string(),
              std::string("Load ... \n") + kDemoVoyage);

    // Yes adds the file to the displayed track, No replaces it.
    Answer("message box", kResultYes);
    Click(CDlgPastTrack::kIdLoad);
    EXPECT_TRUE(Asked("Ready to load 'Track (2026-01-17) 001.txt'"));
    EXPECT_EQ(Track().Count(), 2 * kDemoPoints);
    Answer("message box", kResultNo);
    Click(CDlgPastTrack::kIdLoad);
    EXPECT_EQ(Track().Count(), kDemoPoints);
    Answer("message box", kResultCancel);
    Click(CDlgPastTrack::kIdLoad);
    EXPECT_EQ(Track().Count(), kDemoPoints);
    EXPECT_EQ(m_Window->GetTitle().utf8_string(), "PastTrack Settings");

    // A label edited to "trip 5" renames the file to "trip 5.txt".
    wxListEvent edit(wxEVT_LIST_END_LABEL_EDIT, CDlgPastTrack::kIdFileList);
    edit.SetEventObject(m_Window->FileList());
    edit.SetIndex(Row(kDemoVoyage));
    edit.m_item.SetText("trip 5");
    m_Window->FileList()->GetEventHandler()->ProcessEvent(edit);
    EXPECT_TRUE(fs::exists(Folder() / "trip 5.txt"));
    EXPECT_FALSE(fs::exists(Folder() / kDemoVoyage));
    EXPECT_NE(Row("trip 5.txt"), -1);

    // Quick Save: the question, then the count saved.
    fs::remove(Folder() / "!LastTrack.trk");
    Answer("message box", kResultYes);
    Click(CDlgPastTrack::kIdQuickSave);
    EXPECT_TRUE(Asked("will be logged to the '!LastTrack.trk' file"));
    EXPECT_TRUE(Asked("346 PastTrack markers were logged to file \"!LastTrack.trk\"."));
    EXPECT_TRUE(fs::exists(Folder() / "!LastTrack.trk"));
}

TEST_F(PastTrackWindowTest, SaveToRouteAndStartNewTrackOrDeleteIt) {
    CTesselView& view = *m_Frame->GetActiveView();
    const int routes = view.m_Routes.GetCount();  // the data root's own, loaded at start
    Answer("message box", kResultOk);
    Click(CDlgPastTrack::kIdSaveToRoute);
    EXPECT_TRUE(Asked("track marks converted to Route"));
    EXPECT_EQ(view.m_Routes.GetCount(), routes + 1);

    // Go with "Yes, log first then delete" and the default name: a new
    // voyage file is listed and the displayed track is empty.
    const int files = m_Window->FileList()->GetItemCount();
    Answer("Restart PastTrack", kResultOk, [](DialogForm& form) {
        auto& values = dynamic_cast<RestartTrackDialogForm&>(form).m_Values;
        EXPECT_EQ(values.m_Name, RestartTrackForm::kDefaultName);
        values.m_Choice = 0;
    });
    Click(CDlgPastTrack::kIdStartNewTrack);
    EXPECT_EQ(Track().Count(), 0u);
    EXPECT_EQ(m_Window->FileList()->GetItemCount(), files + 1);
    EXPECT_TRUE(g_NavTools.Voyage.empty());
    Answer("message box", kResultOk);
    Click(CDlgPastTrack::kIdSaveToRoute);
    EXPECT_TRUE(Asked("No pasttrack to convert"));

    // A named voyage without logging: the name reaches the title, nothing
    // new is listed.
    Track().LoadLastTrack(kDemoVoyage, false);
    ASSERT_EQ(Track().Count(), kDemoPoints);
    Answer("Restart PastTrack", kResultOk, [](DialogForm& form) {
        auto& values = dynamic_cast<RestartTrackDialogForm&>(form).m_Values;
        values.m_Name = "Azores";
        values.m_Choice = 1;
    });
    Click(CDlgPastTrack::kIdStartNewTrack);
    EXPECT_EQ(Track().Count(), 0u);
    EXPECT_EQ(m_Window->FileList()->GetItemCount(), files + 1);
    EXPECT_EQ(g_NavTools.Voyage, "Azores");
    EXPECT_NE(m_Window->GetTitle().utf8_string().find("[Voyage: Azores]"), std::string::npos);

    // Cancel changes nothing.
    Track().LoadLastTrack(kDemoVoyage, false);
    Answer("Restart PastTrack", kResultCancel);
    Click(CDlgPastTrack::kIdStartNewTrack);
    EXPECT_EQ(Track().Count(), kDemoPoints);
}

TEST_F(PastTrackWindowTest, TheRestartQuestionOffersTheNameOnlyWhenTheTrackIsLoggedFirst) {
    g_NavTools.Voyage = "Biscay";
    RestartTrackForm values(g_NavTools.Voyage);
    CDlgRestartTrack dialog(m_Window, values);
    bool offered_first = false, offered_after_no = true, offered_after_yes = false;
    Answer("Restart PastTrack", kResultOk, [&](DialogForm&) {
        auto* use_name = dialog.FindWindow(CDlgRestartTrack::kIdUseName);
        offered_first = use_name->IsEnabled();
        auto radio = [&](int id) {
            auto* r = dynamic_cast<wxRadioButton*>(dialog.FindWindow(id));
            r->SetValue(true);
            wxCommandEvent click(wxEVT_RADIOBUTTON, id);
            click.SetEventObject(r);
            r->GetEventHandler()->ProcessEvent(click);
        };
        radio(CDlgRestartTrack::kIdDeleteOnly);
        offered_after_no = use_name->IsEnabled();
        EXPECT_EQ(values.m_Choice, 1);
        radio(CDlgRestartTrack::kIdLogFirst);
        offered_after_yes = use_name->IsEnabled();
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CDlgRestartTrack::kIdName))
                      ->GetValue()
                      .utf8_string(),
                  "Biscay");
    });
    EXPECT_EQ(dialog.RunModal(), kResultOk);
    EXPECT_TRUE(offered_first);
    EXPECT_FALSE(offered_after_no);
    EXPECT_TRUE(offered_after_yes);
    EXPECT_EQ(values.m_Choice, 0);
    EXPECT_EQ(values.VoyageName(), "Biscay");
}

}  // namespace
