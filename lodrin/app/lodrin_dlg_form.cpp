/*
 * Holds what the driver dialog says and does, apart from any window. The path given to ChooseFile
 * is stored in the form, and RunAction quotes it together with an action number into one command
 * text. That text goes to an engine passed in as a function, with view updates before and after
 * the call, and the result comes back as a message. Without a stored path, RunAction ends in a
 * warning.
 */
#include "lodrin/app/lodrin_dlg_form.h"

#include "lodrin/app/lodrin_strings.h"
#include "lodrin/engine/install_engine.h"

namespace lodrin {

// Cuts at the last slash: "/opt/tidewisp/bin/Lodrin" gives "/opt/tidewisp/bin". A bare "Lodrin"
// gives an empty folder, and so does "/Lodrin", whose slash stands at position 0.
LodrinDlgForm::LodrinDlgForm(const std::string& programFile)
    : m_programFolder(programFile.rfind('/') == std::string::npos
                          ? std::string()
                          : programFile.substr(0, programFile.rfind('/'))) {}

std::string LodrinDlgForm::ProgramCaption() {
    // ShownVersion runs over the whole caption, so the words around the version must not hold a
    // comma followed by a space, or it would turn into a dot.
    return ShownVersion("Lodrin " + std::string(kVersionText) +
                        " - Driver Installer for Orvane USB devices");
}

std::string LodrinDlgForm::ActionCaption(int action) {
    switch (action) {
        case kActionInstall:
            return "Installing driver, please wait...";
        case kActionForceInstall:
            return "Forcing driver installation, please wait...";
        case kActionUninstall:
            return "Uninstalling driver, please wait...";
        default:
            return "";
    }
}

std::string LodrinDlgForm::FileGroupCaption() const {
    return m_infPath.empty() ? "Select Driver File" : m_infPath;
}

std::string LodrinDlgForm::OpenTitle() {
    return LodrinString(kStrOpenTitle);
}

std::string LodrinDlgForm::CommandTextFor(int action) const {
    // The quotes keep a path with spaces in one piece. Nothing inside the path is escaped, which
    // is why RunAction turns away a path with a quote before calling this.
    return "\"" + m_infPath + "\" " + std::to_string(action);
}

LodrinDlgForm::Engine LodrinDlgForm::RunCommandLineEngine() {
    return RunCommandLine;
}

std::optional<InstallResult> LodrinDlgForm::RunAction(int action, LodrinDlgView& view,
                                                      const Engine& engine) const {
    if (m_infPath.empty()) {
        view.ShowMessage(LodrinString(kStrNoFileSelected), kProgramName, ResultSeverity::kWarning);
        return std::nullopt;
    }
    if (m_infPath.find('"') != std::string::npos) {
        view.ShowMessage(QuoteInPathMessage(m_infPath), kProgramName, ResultSeverity::kWarning);
        return std::nullopt;
    }
    const std::string command = CommandTextFor(action);
    view.SetCaption(ActionCaption(action));
    view.BeginWaitCursor();
    const InstallResult result = engine(command);
    view.EndWaitCursor();
    view.SetCaption(ProgramCaption());
    // The action is passed along because the same result reads differently for each: 0 is reported
    // as installed for one action and as removed for another.
    const ResultMessage message = GetResultMessage(result, action);
    view.ShowMessage(message.text, kProgramName, message.severity);
    return result;
}

const std::vector<LodrinDlgForm::Control>& LodrinDlgForm::Controls() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Control> controls = {
        {kIdFileGroup, "Select Driver File", 0},
        {kIdOpen, "Open...", kStrTipOpen},
        {-1, "Action", 0},
        {kIdInstall, "Install", kStrTipInstall},
        {kIdForceInstall, "Force Installation", kStrTipForceInstall},
        {kIdUninstall, "Uninstall", kStrTipUninstall},
    };
    return controls;
}

std::string AboutDlgForm::VersionLine() {
    return "Lodrin v. " + ShownVersion();
}

std::string AboutDlgForm::SecondLine() {
    return LodrinString(kStrAboutSecondLine);
}

bool AboutDlgForm::IsAboutCommand(int commandId) {
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing: 31 (0x1F) becomes 16 and matches, 32 (0x20) stays 32 and does not.
    return (commandId & 0xFFF0) == kIdAboutCommand;
}

std::string AboutDlgForm::MenuText() {
    return LodrinString(kStrAboutMenu);
}

}  // namespace lodrin
