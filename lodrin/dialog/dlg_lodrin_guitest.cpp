// Lodrin's dialog as the user drives it: the file chosen through the
// chooser, the three actions with their captions, the result messages with
// the icon of their severity, the About box; and once the real engine over
// a driver store of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kvo/view/dialogs/file_choice_form.h"
#include "lodrin/app/lodrin_strings.h"
#include "lodrin/dialog/dlg_about.h"
#include "lodrin/dialog/dlg_lodrin.h"
#include "lodrin/engine/result_codes.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultOk;
using lodrin::CLodrinDlg;

struct LodrinDialogTest : kvo::testing::GuiTest {
    // Chooses `path` through the "Open..." button's chooser.
    void Choose(CLodrinDlg& dialog, const std::string& path) {
        // The answer is laid down before the press, because the chooser opens and closes inside
        // the button's handler. The callback writes the path into the form as if the user had
        // picked it.
        Answer("file", kResultOk,
               [path](DialogForm& form) { static_cast<FileChoiceForm&>(form).m_Path = path; });
        Press(dialog, lodrin::kIdOpen);
    }
    // Handles the click synchronously, so the action and its message box are over when this
    // returns. It returns void because ASSERT_NE needs that; a missing button ends only this
    // helper, not the test that called it.
    static void Press(wxWindow& dialog, int id) {
        wxWindow* button = dialog.FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        // The event starts at the button and, being a command event, travels up through its
        // parents to the dialog, where the handlers are bound.
        button->GetEventHandler()->ProcessEvent(click);
    }
    // The message boxes asked so far: text and icon.
    std::vector<std::pair<std::string, std::string>> Messages() const {
        std::vector<std::pair<std::string, std::string>> shown;
        // Goes through the questions of the whole test, oldest first, and leaves out choosers and
        // About boxes. A test that runs several dialogs should therefore look at the last entry.
        for (const auto& q : Questions())
            if (q.name == "message box") {
                EXPECT_EQ(q.caption, "Lodrin");
                shown.emplace_back(q.text, q.icon);
            }
        return shown;
    }
};

TEST_F(LodrinDialogTest, ShowsItsControlsWithTheirTooltips) {
    CLodrinDlg dialog(nullptr, "/opt/lodrin/Lodrin", [](const std::string&) { return 0; });
    EXPECT_EQ(dialog.GetTitle().utf8_string(),
              "Lodrin 2.2.0.6 - Driver Installer for Orvane USB devices");
    for (const auto& control : lodrin::LodrinDlgForm::Controls()) {
        // The entry with id -1 is a group box created with wxID_ANY, so it cannot be found by its
        // id.
        if (control.id < 0) continue;
        wxWindow* window = dialog.FindWindow(control.id);
        ASSERT_NE(window, nullptr) << control.label;
        EXPECT_EQ(window->GetLabel().utf8_string(), control.label);
        if (control.tooltip) {
            EXPECT_EQ(window->GetToolTipText().utf8_string(),
                      lodrin::LodrinString(control.tooltip));
        }
    }
    EXPECT_EQ(dialog.FindWindow(lodrin::kIdAboutCommand)->GetLabel().utf8_string(),
              lodrin::AboutDlgForm::MenuText());
}

TEST_F(LodrinDialogTest, RefusesAnActionBeforeAFileIsChosen) {
    // Counts engine calls. It must stay 0, which shows that the refusal comes before the engine is
    // reached and is not one of its results.
    int runs = 0;
    CLodrinDlg dialog(nullptr, "/opt/lodrin/Lodrin", [&](const std::string&) {
        ++runs;
        return 0;
    });
    // One answer serves all three message boxes that follow.
    Answer("message box", kResultOk);
    for (int id : {lodrin::kIdInstall, lodrin::kIdForceInstall, lodrin::kIdUninstall})
        Press(dialog, id);
    EXPECT_EQ(runs, 0);
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 3u);
    for (const auto& [text, icon] : shown) {
        EXPECT_EQ(text, lodrin::LodrinString(lodrin::kStrNoFileSelected));
        EXPECT_EQ(icon, "exclamation");
    }
}

TEST_F(LodrinDialogTest, TheChooserStartsBesideTheProgramAndTheGroupNamesTheFile) {
    CLodrinDlg dialog(nullptr, "/opt/lodrin/Lodrin", [](const std::string&) { return 0; });
    Choose(dialog, "/media/drivers/orvanetrx.inf");
    ASSERT_FALSE(Questions().empty());
    EXPECT_EQ(Questions()[0].name, "file");
    EXPECT_EQ(Questions()[0].caption, lodrin::LodrinDlgForm::OpenTitle());
    // For a chooser, the question's text is the folder it starts in.
    EXPECT_EQ(Questions()[0].text, dialog.DlgForm().ProgramFolder());
    EXPECT_EQ(dialog.DlgForm().InfPath(), "/media/drivers/orvanetrx.inf");
    EXPECT_EQ(dialog.FindWindow(lodrin::kIdFileGroup)->GetLabel().utf8_string(),
              dialog.DlgForm().FileGroupCaption());

    // A cancelled chooser keeps the file chosen before.
    Answer("file", kvo::view::kResultCancel);
    // Cancelling gives OnOpen an empty path, so it returns before ChooseFile and the earlier path
    // is still there.
    Press(dialog, lodrin::kIdOpen);
    EXPECT_EQ(dialog.DlgForm().InfPath(), "/media/drivers/orvanetrx.inf");
}

TEST_F(LodrinDialogTest, EachActionShowsItsCaptionWhileItRunsAndThenItsResult) {
    struct Row {
        int button;
        int action;
        lodrin::InstallResult result;
        const char* icon;
    };
    // Code 0 is tried with each action, as the expected text depends on the action as well as on
    // the code. Codes 1 and 4 must warn, while 3, 15 and 40 must show the error icon.
    const Row rows[] = {
        {lodrin::kIdInstall, 0, 0, "information"},   {lodrin::kIdForceInstall, 1, 0, "information"},
        {lodrin::kIdUninstall, 2, 0, "information"}, {lodrin::kIdInstall, 0, 1, "exclamation"},
        {lodrin::kIdInstall, 0, 3, "error"},         {lodrin::kIdUninstall, 2, 4, "exclamation"},
        {lodrin::kIdForceInstall, 1, 15, "error"},   {lodrin::kIdInstall, 0, 40, "error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        std::string caption_while_running, command;
        // The engine lambda is made before the dialog it has to look at, so it reaches it through
        // this pointer, which is set before the first press.
        CLodrinDlg* shown = nullptr;
        CLodrinDlg dialog(nullptr, "/opt/lodrin/Lodrin", [&](const std::string& text) {
            // Read from inside the engine call, the one moment when the action's caption should be
            // showing; after the press the title is already back.
            caption_while_running = shown->GetTitle().utf8_string();
            command = text;
            return row.result;
        });
        shown = &dialog;
        Choose(dialog, "/media/a b/orvanetrx.inf");
        Answer("message box", kResultOk);
        Press(dialog, row.button);
        EXPECT_EQ(caption_while_running, lodrin::LodrinDlgForm::ActionCaption(row.action));
        // The path has a space to show that it is quoted: uninstalling gives "/media/a
        // b/orvanetrx.inf" in double quotes, then a space and 2.
        EXPECT_EQ(command, "\"/media/a b/orvanetrx.inf\" " + std::to_string(row.action));
        EXPECT_EQ(dialog.GetTitle().utf8_string(), lodrin::LodrinDlgForm::ProgramCaption());
        const auto messages = Messages();
        ASSERT_FALSE(messages.empty());
        const auto expected = lodrin::GetResultMessage(row.result, row.action);
        // The last message is the one this row's press brought up.
        EXPECT_EQ(messages.back().first, expected.text);
        EXPECT_EQ(messages.back().second, row.icon);
        // Every wait cursor begun has been ended, after failing results too.
        EXPECT_FALSE(wxIsBusy());
    }
}

TEST_F(LodrinDialogTest, TheAboutBoxReadsTheVersion) {
    CLodrinDlg dialog(nullptr, "/opt/lodrin/Lodrin", [](const std::string&) { return 0; });
    // The answer is keyed by the box's title, which its form returns as its name.
    Answer("About Lodrin", kResultOk);
    Press(dialog, lodrin::kIdAboutCommand);
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Questions()[0].caption, "About Lodrin");

    lodrin::CAboutDlg about(nullptr);
    // The About constructor creates no controls itself, so the box is run before its labels are
    // looked up. The answer given above serves this second box as well.
    about.RunModal();
    EXPECT_EQ(about.FindWindow(lodrin::kIdAboutVersion)->GetLabel().utf8_string(),
              "Lodrin v. 2.2.0.6");
    EXPECT_EQ(about.FindWindow(lodrin::kIdAboutSecondLine)->GetLabel().utf8_string(),
              lodrin::AboutDlgForm::SecondLine());
}

TEST_F(LodrinDialogTest, AnInstallThroughTheEngineLandsInTheStore) {
    // The store below the test's folder: the program-wide store is made on
    // first use, which is here.
    const std::filesystem::path store = Dir() / "store";
    // Has to be set before anything asks for the store; the dialog and its engine come later. The
    // final 1 replaces a value already in the environment.
    setenv("KVO_DRIVER_STORE", store.c_str(), 1);
    const std::filesystem::path inf = Dir() / "orvanetrx.inf";
    std::filesystem::copy_file(kvo::testing::SourceDir() / "drivers/usbreader/inf/orvanetrx.inf",
                               inf);
    // With no engine argument the dialog takes the default one, so this press goes through the
    // real command text and install.
    CLodrinDlg dialog(nullptr, "/opt/lodrin/Lodrin");
    Choose(dialog, inf.string());
    Answer("message box", kResultOk);
    Press(dialog, lodrin::kIdInstall);
    // The press has already finished, so the install no longer needs the variable, and later tests
    // do not inherit it.
    unsetenv("KVO_DRIVER_STORE");
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, lodrin::GetResultMessage(0, 0).text);
    EXPECT_EQ(messages[0].second, "information");
    // The install copies the INF into the store under a new name; the first copy in this fresh
    // store is oem0.inf.
    EXPECT_TRUE(std::filesystem::exists(store / "INF" / "oem0.inf"));
}

}  // namespace
