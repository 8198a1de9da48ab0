/*
 * Runs a text log on one std::fstream that stays open between calls for both reading and writing.
 * Open has to succeed first: it starts a section and, in a short file, adds the column line, while
 * Append and ReadAll return false on a closed stream. Both clear old error bits and seek before
 * they touch the file, so they can alternate. LocalCtimeText formats a time with the line feed
 * that Open's section line needs.
 */
#include "kvo/targets/ais_data_log.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kRestartAISLog = 35719,
};

}  // namespace

const char* const kAisLogColumnLine =
    "#MMSI\tNAME\tCALLSIGN\tUTC ACQUIRED\tLAT ACQUIRED\tLNG ACQUIRED\tUTC LOST\tLAT LOST\tLNG "
    "LOST\tAVG SOG\tAVG COG\tDESTINATION\tSHIPTYPE\n";

namespace {
// A file shorter than this has no column line yet.
constexpr std::streamoff kHeaderedFileBytes = 100;
constexpr size_t kReadPiece = 1000;
}  // namespace

AisDataLog::OpenResult AisDataLog::Open(const std::string& path, const std::string& localTimeLine) {
    Close();
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) return OpenResult::kFolderMissing;
    // Created when missing, its contents kept.
    { std::ofstream create(path, std::ios::binary | std::ios::app); }
    m_File.open(path, std::ios::binary | std::ios::in | std::ios::out | std::ios::ate);
    if (!m_File.is_open()) return OpenResult::kFailed;
    m_File.seekp(0, std::ios::end);
    m_File << "\n#---- " << ResString(kRestartAISLog) << " ---- " << localTimeLine;
    m_File.flush();
    // The position includes the section line just written, about 53 bytes in a new file, so that
    // file gets the column line; at the next start it is past 100.
    if (m_File.tellp() < kHeaderedFileBytes) m_File << "\n" << kAisLogColumnLine;
    m_File.flush();
    if (!m_File) {
        Close();
        return OpenResult::kFailed;
    }
    return OpenResult::kOpened;
}

void AisDataLog::Close() {
    if (m_File.is_open()) m_File.close();
    m_File.clear();
}

bool AisDataLog::Append(const std::string& line) {
    if (!m_File.is_open()) return false;
    m_File.clear();
    m_File.seekp(0, std::ios::end);
    m_File << line;
    m_File.flush();
    return static_cast<bool>(m_File);
}

bool AisDataLog::ReadAll(std::string& text) {
    text.clear();
    if (!m_File.is_open()) return false;
    m_File.flush();
    m_File.clear();
    m_File.seekg(0, std::ios::beg);
    char piece[kReadPiece];
    // A short last piece sets the fail bit, so gcount decides: 2500 bytes come as 1000, 1000 and
    // 500, then 0 ends the loop.
    while (m_File.read(piece, sizeof piece) || m_File.gcount() > 0) {
        text.append(piece, static_cast<size_t>(m_File.gcount()));
    }
    m_File.clear();
    m_File.seekp(0, std::ios::end);
    return true;
}

std::string LocalCtimeText(int64_t time) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "\n";
    char text[64];
    if (std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local) == 0) return "\n";
    return text;
}
