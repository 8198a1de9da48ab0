/*
 * Drives the form with a recording view and small lambdas as engines, so neither a window nor a
 * real installation is involved. The view turns each request into one line of text, and a test
 * compares the whole list, which checks order and wording together. Where the engine's place in
 * that order matters, its lambda writes into the same list. The other tests compare fixed texts,
 * the program folder and the range of About commands.
 */
#include "lodrin/app/lodrin_dlg_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lodrin/app/lodrin_strings.h"
#include "lodrin/engine/install_engine.h"

namespace {

using lodrin::AboutDlgForm;
using lodrin::LodrinDlgForm;
using lodrin::ResultSeverity;

// Writes down what the form asks of its window, in order.
class RecordingView : public lodrin::LodrinDlgView {
  public:
    void SetCaption(const std::string& caption) override { steps.push_back("caption " + caption); }
    void BeginWaitCursor() override { steps.push_back("wait"); }
    void EndWaitCursor() override { steps.push_back("normal cursor"); }
    void ShowMessage(const std::string& text, const std::string& caption,
                     ResultSeverity icon) override {
        // The severity is written as its number, so the expected strings depend on the values of
        // ResultSeverity: 0 goes with success, 1 with the warnings, 2 with the errors.
        steps.push_back("message " + caption + " " + std::to_string(static_cast<int>(icon)) + " " +
                        text);
    }
    // Public so that a fake engine can add its own step between those of the view.
    std::vector<std::string> steps;
};

// Spelled out instead of built from kVersionText, so that the conversion from "2, 2, 0, 6" is
// checked too. A new version number has to be entered here and in the About test.
const char* const kProgramCaption = "Lodrin 2.2.0.6 - Driver Installer for Orvane USB devices";

TEST(LodrinDlgForm, RefusesAnActionBeforeAFileIsChosen) {
    LodrinDlgForm form("/opt/tidewisp/bin/Lodrin");
    RecordingView view;
    bool ran = false;
    const auto result = form.RunAction(0, view, [&](const std::string&) {
        ran = true;
        return 0;
    });
    // This asks whether the optional is empty. An engine result of 0 would still fill it and fail
    // here, so a refusal cannot be mistaken for success.
    EXPECT_FALSE(result);
    EXPECT_FALSE(ran);
    // A single step also proves that neither the caption nor the cursor was touched before the
    // refusal.
    EXPECT_EQ(view.steps,
              std::vector<std::string>{
                  "message Lodrin 1 No file has been selected. Click on the \"Open...\" button and "
                  "browse to the Setup Information file (*.inf)"});
}

// A double quote would end the path inside the command text and let the
// rest of the file name choose the action.
TEST(LodrinDlgForm, RefusesAFileNameHoldingADoubleQuote) {
    LodrinDlgForm form("/opt/tidewisp/bin/Lodrin");
    // Quoted by CommandTextFor, this name would give "/media/cd/drivers/reader.inf" 2 ".inf" 0,
    // where the number right after the first closing quote is 2, the uninstall, although the
    // install was asked for.
    form.ChooseFile("/media/cd/drivers/reader.inf\" 2 \".inf");
    RecordingView view;
    std::optional<int> ranAction;
    const auto result = form.RunAction(lodrin::kActionInstall, view, [&](const std::string& text) {
        // The -1 keeps an engine that ran on a text without a readable action apart from one that
        // never ran, which leaves ranAction empty.
        ranAction = lodrin::ParseCommandText(text).action.value_or(-1);
        return 0;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(ranAction, std::nullopt);
    EXPECT_EQ(view.steps, std::vector<std::string>{
                              "message Lodrin 1 The file name \"/media/cd/drivers/reader.inf\" 2 "
                              "\".inf\" holds a double quote, which the installer cannot take. "
                              "Rename the file without it and try again."});
}

TEST(LodrinDlgForm, ShowsTheActionCaptionWhileTheEngineRunsThenTheResult) {
    struct Case {
        int action;
        int result;
        const char* caption;
        const char* message;
    };
    // Result 0 appears with actions 0 and 2 because the success text depends on the action. The 40
    // stands for a code without a text of its own, which must show its number.
    const Case cases[] = {
        {0, 0, "Installing driver, please wait...",
         "message Lodrin 0 Driver successfully installed! Now connect the device or "
         "disconnect/reconnect it."},
        {1, 15, "Forcing driver installation, please wait...",
         "message Lodrin 2 Sorry, this program cannot run on 64-bit platforms."},
        {2, 0, "Uninstalling driver, please wait...",
         "message Lodrin 0 Driver successfully removed!"},
        {2, 4, "Uninstalling driver, please wait...",
         "message Lodrin 1 This program requires you to be an administrator of this PC. Log-in "
         "with an administrator account, then retry."},
        {0, 40, "Installing driver, please wait...", "message Lodrin 2 Unknown error 40."},
    };
    for (const Case& c : cases) {
        LodrinDlgForm form("/opt/tidewisp/bin/Lodrin");
        form.ChooseFile("/media/cd/drivers/ovtrxx64.inf");
        // A new form and view for each case, since the steps pile up in the view.
        RecordingView view;
        std::string command;
        const auto result = form.RunAction(c.action, view, [&](const std::string& text) {
            command = text;
            // Puts the engine call into the recorded order, which must fall between "wait" and
            // "normal cursor".
            view.steps.push_back("engine");
            return c.result;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(command, "\"/media/cd/drivers/ovtrxx64.inf\" " + std::to_string(c.action));
        EXPECT_EQ(view.steps,
                  (std::vector<std::string>{std::string("caption ") + c.caption, "wait", "engine",
                                            "normal cursor",
                                            std::string("caption ") + kProgramCaption, c.message}))
            << c.action << " " << c.result;
    }
}

TEST(LodrinDlgForm, KeepsTheProgramFolderTheChosenFileAndTheTexts) {
    LodrinDlgForm form("/opt/tidewisp/bin/Lodrin");
    EXPECT_EQ(form.ProgramFolder(), "/opt/tidewisp/bin");
    // A program name without a slash has no folder to offer.
    EXPECT_EQ(LodrinDlgForm("Lodrin").ProgramFolder(), "");
    EXPECT_EQ(LodrinDlgForm::ProgramCaption(), kProgramCaption);
    EXPECT_EQ(form.FileGroupCaption(), "Select Driver File");
    form.ChooseFile("/media/cd/orvanetrx.inf");
    EXPECT_EQ(form.FileGroupCaption(), "/media/cd/orvanetrx.inf");
    EXPECT_EQ(LodrinDlgForm::OpenTitle(), "Open the Setup Information (*.inf) file");
    // 3 is the first number past the known actions.
    EXPECT_EQ(LodrinDlgForm::ActionCaption(3), "");

    // Every button has its tooltip from the string table.
    std::vector<std::string> tips;
    // The two group boxes have tooltip 0 and are skipped. The rest keep the order of the controls,
    // not of their numbers, so 1002 comes before 1001.
    for (const auto& c : LodrinDlgForm::Controls())
        if (c.tooltip) tips.push_back(std::to_string(c.id) + " " + lodrin::LodrinString(c.tooltip));
    EXPECT_EQ(tips,
              (std::vector<std::string>{
                  "1003 Browse to the .inf file to install. The .sys file must be present in "
                  "the same folder",
                  "1000 Install the driver. If the driver is already installed, it is updated "
                  "only if the new driver has a higher version",
                  "1002 Force installation of the driver. If the driver is already installed, "
                  "it is always updated no matter which is its version",
                  "1001 Uninstall the driver. Cleanup the system registry from any driver "
                  "instance"}));
}

TEST(AboutDlgForm, ShowsTheVersionAndOpensForTheAboutCommands) {
    EXPECT_EQ(AboutDlgForm::VersionLine(), "Lodrin v. 2.2.0.6");
    EXPECT_EQ(AboutDlgForm::MenuText(), "&About Lodrin...");
    EXPECT_FALSE(AboutDlgForm::SecondLine().empty());
    // 16 and 31 are the two ends of the accepted range, and 32 is the first number beyond it.
    EXPECT_TRUE(AboutDlgForm::IsAboutCommand(16));
    EXPECT_TRUE(AboutDlgForm::IsAboutCommand(31));
    EXPECT_FALSE(AboutDlgForm::IsAboutCommand(32));
    EXPECT_FALSE(AboutDlgForm::IsAboutCommand(0xF060));  // close
    EXPECT_EQ(lodrin::ShownVersion("1, 0, 0, 1"), "1.0.0.1");
}

}  // namespace
