#pragma once
// "!Linkscout.txt": the port list and the test log, for a support request.

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "linkscout/app/linkscout_dlg_form.h"

namespace linkscout {

inline constexpr char kDiagnosticsName[] = "!Linkscout.txt";
inline constexpr char kSupportAddress[] = "support@kestrane.example";

// The file's text as written (every line feed already a CR LF, as a text
// file of the original program has it).
std::string DiagnosticsText(const std::vector<PortRow>& rows, const std::string& log,
                            std::time_t utc);

// Beside the program when its folder takes the file, else in the user's
// data folder ($XDG_DATA_HOME/tidewisp, ~/.local/share/tidewisp). The path
// written, empty when neither took it (`error` says why).
std::filesystem::path WriteDiagnostics(const std::filesystem::path& program_folder,
                                       const std::string& text, std::string* error);

// The box after a save: the path and where to send it.
std::string DiagnosticsSavedMessage(const std::filesystem::path& path);
inline constexpr char kDiagnosticsSavedCaption[] = "Port Information Saved";

}  // namespace linkscout
