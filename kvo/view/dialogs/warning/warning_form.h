#pragma once
// What the warning and disclaimer dialog shows, decided without a window:
// "warning.txt.skip" in the program folder accepts the warning unseen;
// a missing "warning.txt" stops the program with a message and exit code 666;
// otherwise the file's text is shown, each line ended by "\r\n" and one
// further "\r\n" at the end (so an empty file shows one line break).

#include <filesystem>
#include <string>

inline constexpr int kWarningMissingExitCode = 666;

struct WarningStart {
    enum class Outcome { kAcceptUnseen, kShow, kQuit };
    Outcome outcome = Outcome::kShow;
    std::string text;     // kShow: the text for the edit control
    std::string message;  // kQuit: the message box text
    int exit_code = 0;    // kQuit: the program's exit code
};

WarningStart LoadWarningStart(const std::filesystem::path& program_folder);
