#include "linkscout/app/diagnostics_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace linkscout {

namespace fs = std::filesystem;

namespace {

std::string CrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

fs::path UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "tidewisp";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "tidewisp";
    return {};
}

bool WriteText(const fs::path& file, const std::string& text, std::string* error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    if (out && out.flush()) return true;
    if (error) *error = file.string() + ": " + std::strerror(errno);
    return false;
}

}  // namespace

std::string DiagnosticsText(const std::vector<PortRow>& rows, const std::string& log,
                            std::time_t utc) {
    std::tm tm{};
    gmtime_r(&utc, &tm);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y\n", &tm);
    std::string text = "Linkscout Diagnostic Output\nUTC: ";
    text += stamp;
    text += "====================================================\n\n";
    for (const PortRow& r : rows)
        text += "\t" + r.com + "\t" + r.description + "\t" + r.status + "\t" + r.nmea + "\t" +
                r.baud + "\t" + r.identified + "\n";
    text += "\r\n--------------------------\n";
    text += log;
    text += "\n\n======= End of Test ======\n\n\n";
    return CrLf(text);
}

fs::path WriteDiagnostics(const fs::path& program_folder, const std::string& text,
                          std::string* error) {
    std::string first_error;
    const fs::path beside = program_folder / kDiagnosticsName;
    if (WriteText(beside, text, &first_error)) return beside;
    const fs::path data = UserDataFolder();
    std::error_code ec;
    if (!data.empty() && (fs::create_directories(data, ec), !ec || fs::is_directory(data))) {
        if (WriteText(data / kDiagnosticsName, text, error)) return data / kDiagnosticsName;
        if (error) *error = first_error + "; " + *error;
        return {};
    }
    if (error) *error = first_error;
    return {};
}

std::string DiagnosticsSavedMessage(const fs::path& path) {
    return path.string() +
           "\n\nYou should attach this file to any \nemail sent to Kestrane Support (" +
           kSupportAddress + ")\n\n";
}

}  // namespace linkscout
