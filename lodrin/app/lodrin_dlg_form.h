#pragma once
// Lodrin's dialog without its window: the captions it shows, the INF file
// chosen, and what a button does. The window (on the dialog base) shows
// what the form says and forwards its buttons; it answers to LodrinDlgView.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lodrin/engine/result_codes.h"

namespace lodrin {

// Resource numbers of the dialog and the About box.
enum LodrinDlgId : int {
    kIdAboutBox = 100,      // template "About Lodrin"
    kIdLodrinDialog = 102,  // template of the dialog
    kIdProgramIcon = 128,
    kIdInstall = 1000,
    kIdUninstall = 1001,
    kIdForceInstall = 1002,
    kIdOpen = 1003,
    kIdFileGroup = 1004,  // group box "Select Driver File", later the chosen path
    kIdAboutVersion = 1005,
    kIdAboutSecondLine = 1006,
    kIdAboutCommand = 16,  // the system menu's About item; 16 to 31 open the About box
};

// What the form asks of its window while an action runs.
class LodrinDlgView {
  public:
    virtual ~LodrinDlgView() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // A message box with this caption and the icon of the severity.
    virtual void ShowMessage(const std::string& text, const std::string& caption,
                             ResultSeverity icon) = 0;
};

class LodrinDlgForm {
  public:
    // `programFile`: the full path of the program, whose folder the file
    // chooser opens first.
    explicit LodrinDlgForm(const std::string& programFile);

    // "Lodrin 2.2.0.6 - Driver Installer for Orvane USB devices"
    static std::string ProgramCaption();
    // The caption while `action` runs; empty for no known action.
    static std::string ActionCaption(int action);

    const std::string& ProgramFolder() const { return m_programFolder; }
    const std::string& InfPath() const { return m_infPath; }
    // The file chooser's answer.
    void ChooseFile(const std::string& path) { m_infPath = path; }
    std::string FileGroupCaption() const;

    // The file chooser: wildcard of the Windows filter, title.
    static constexpr const char* kOpenFilter = "Setup Information(*.inf)|*.inf||";
    static std::string OpenTitle();

    // "\"<path>\" <action>"
    std::string CommandTextFor(int action) const;

    using Engine = std::function<InstallResult(const std::string& commandText)>;
    // What a button does: refuses without a chosen file, or with one whose
    // path holds a double quote (a warning, nothing run); else shows the
    // action's caption and the wait cursor while `engine` runs the command
    // text, gives the program caption back and shows the result's message.
    // The result, or nothing when refused.
    std::optional<InstallResult> RunAction(int action, LodrinDlgView& view,
                                           const Engine& engine = RunCommandLineEngine()) const;
    static Engine RunCommandLineEngine();

    // The dialog's controls in template order, with their labels and
    // tooltip strings (0: none).
    struct Control {
        int id;  // -1: the "Action" group box, which has none
        const char* label;
        int tooltip;
    };
    static const std::vector<Control>& Controls();

  private:
    std::string m_programFolder;
    std::string m_infPath;
};

// The About box without its window.
struct AboutDlgForm {
    static constexpr const char* kTitle = "About Lodrin";
    // "Lodrin v. 2.2.0.6"
    static std::string VersionLine();
    static std::string SecondLine();
    // The system-menu commands that open it; others take the default way.
    static bool IsAboutCommand(int commandId);
    // The system menu's item, after a separator; empty: no item.
    static std::string MenuText();
};

}  // namespace lodrin
