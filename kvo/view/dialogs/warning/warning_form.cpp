#include "kvo/view/dialogs/warning/warning_form.h"

#include <fstream>

#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kCannotStart = 32807,
    kWarningTxtNotFound = 32892,
};

}  // namespace

WarningStart LoadWarningStart(const std::filesystem::path& program_folder) {
    WarningStart start;
    std::error_code ec;
    if (std::filesystem::exists(program_folder / "warning.txt.skip", ec)) {
        start.outcome = WarningStart::Outcome::kAcceptUnseen;
        return start;
    }
    std::filesystem::path file = program_folder / "warning.txt";
    if (!std::filesystem::exists(file, ec)) {
        start.outcome = WarningStart::Outcome::kQuit;
        std::string folder = program_folder.string();
        if (folder.empty() || folder.back() != '/') folder += '/';
        start.message = ResString(kWarningTxtNotFound) + " \n\n\"" + folder + "\"\n\n" +
                        ResString(kCannotStart);
        start.exit_code = kWarningMissingExitCode;
        return start;
    }
    // A file that exists but cannot be read shows an empty text; the dialog works as usual.
    std::ifstream in(file);
    if (!in) return start;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // a file written on Windows
        start.text += line + "\r\n";
    }
    start.text += "\r\n";
    return start;
}

WarningStart WarningForm::Start() {
    WarningStart start = LoadWarningStart(m_ProgramFolder);
    if (start.outcome == WarningStart::Outcome::kShow) m_WarningText = start.text;
    return start;
}

std::string WarningForm::DisplayText() const {
    std::string out;
    out.reserve(m_WarningText.size());
    for (size_t i = 0; i < m_WarningText.size(); ++i)
        if (!(m_WarningText[i] == '\r' && i + 1 < m_WarningText.size() &&
              m_WarningText[i + 1] == '\n'))
            out += m_WarningText[i];
    return out;
}
