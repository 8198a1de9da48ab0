#pragma once
// The warning and disclaimer dialog's plain half: what it shows and how a
// start goes, decided without a window. "warning.txt.skip" in the program
// folder accepts the warning unseen; a missing "warning.txt" stops the
// program with a message and exit code 666; otherwise the file's text is
// shown, each line ended by "\r\n" and one further "\r\n" at the end (so an
// empty file shows one line break).

#include <filesystem>
#include <string>

#include "kvo/view/dialogs/dialog_form.h"

inline constexpr int kWarningMissingExitCode = 666;

struct WarningStart {
    enum class Outcome { kAcceptUnseen, kShow, kQuit };
    Outcome outcome = Outcome::kShow;
    std::string text;     // kShow: the text for the edit control
    std::string message;  // kQuit: the message box text
    int exit_code = 0;    // kQuit: the program's exit code
};

WarningStart LoadWarningStart(const std::filesystem::path& program_folder);

class WarningForm : public DialogForm {
  public:
    static constexpr const char* kCaption = "kVo - Warning and Disclaimer";
    // The leading spaces centre the short first line over the second in the
    // button's left-justified two-line label.
    static constexpr const char* kAcceptLabel =
        "        I have read the Warning \n and I ACCEPT these conditions";
    static constexpr const char* kDeclineLabel =
        "             I have read the Warning \n and I DON'T ACCEPT these conditions";

    explicit WarningForm(std::filesystem::path program_folder)
        : m_ProgramFolder(std::move(program_folder)) {}
    std::string Name() const override { return "warning"; }

    // How this start goes; kShow also sets m_WarningText.
    WarningStart Start();
    // The text as the edit control shows it: "\n" line breaks (the
    // toolkit's text view would show "\r\n" as a stray glyph).
    std::string DisplayText() const;

    // The text of the edit control, lines ended by "\r\n" as loaded.
    std::string m_WarningText;

  private:
    std::filesystem::path m_ProgramFolder;
};
