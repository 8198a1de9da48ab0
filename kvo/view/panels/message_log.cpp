#include "kvo/view/panels/message_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "kvo/core/util/atomic_file.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kFileNotFoundText = 35504,
    kLogFileRestarted = 37145,
    kLogFileSizeIs = 35526,
    kSavedToFile = 37144,
};

}  // namespace

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogName = "!messages.txt";
// The spelling of a log folder made afresh: the data root's own test looks
// for "LogFiles".
constexpr const char* kNewFolder = "LogFiles";

std::string ReadAll(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    *ok = static_cast<bool>(in);
    if (*ok) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    *ok = *ok && !in.bad();
    return text;
}

}  // namespace

std::string MessageLog::Root() const {
    std::string root = m_DataRoot.empty() ? CUtils::GetDataRootPath() : m_DataRoot;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

std::string MessageLog::Folder() const {
    const std::string root = Root();
    if (root.empty()) return {};
    const std::string found = CUtils::ResolveNoCase(root + "/", "logfiles");
    std::error_code ec;
    if (fs::is_directory(found, ec)) return found;
    return root + "/" + kNewFolder;
}

std::string MessageLog::Path() const {
    const std::string folder = Folder();
    if (folder.empty()) return {};
    return CUtils::ResolveNoCase(folder + "/", kLogName);
}

bool MessageLog::Exists() const {
    const std::string path = Path();
    return !path.empty() && CUtils::FileExists(path);
}

bool MessageLog::Append(const std::string& text, std::string* reason) {
    const std::string folder = Folder();
    if (folder.empty()) {
        if (reason) *reason = "there is no data folder";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        if (reason) *reason = "the folder " + folder + " cannot be made: " + ec.message();
        return false;
    }
    const std::string path = Path();
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        if (reason) *reason = path + " cannot be opened: " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const int write_error = errno;
    const bool closed = std::fclose(f) == 0;
    if (written && closed) return true;
    if (reason)
        *reason = path + " cannot be written: " + std::strerror(written ? errno : write_error);
    return false;
}

std::string MessageLog::SizeText() const {
    std::error_code ec;
    const std::string path = Path();
    const auto size = path.empty() ? 0 : fs::file_size(path, ec);
    if (path.empty() || ec) return ResString(kFileNotFoundText);
    return StrPrintf("%s %.2f Kb", ResString(kLogFileSizeIs).c_str(),
                     static_cast<double>(size) / 1024.0);
}

MessageLog::Restart MessageLog::RestartLogFile() {
    Restart r;
    const std::string folder = Folder();
    const std::string name =
        folder.empty() ? "" : CUtils::MakeNextFileName(folder, "MsgLogs ", ".txt", 0);
    if (!name.empty()) r.target = folder + "/" + name + ".txt";
    std::string why;
    bool read_ok = false;
    const std::string text = Exists() ? ReadAll(Path(), &read_ok) : std::string();
    if (r.target.empty()) {
        why = "no free archive name is left in " + folder;
    } else if (!Exists()) {
        why = "there is no log file to save";
    } else if (!read_ok) {
        why = Path() + " cannot be read";
    } else {
        bool exists = false;
        r.ok = WriteFileAtomically(r.target, text, &why, false, &exists);
        if (!r.ok && exists) why = r.target + " already exists";
    }
    if (r.ok) {
        std::error_code ec;
        fs::remove(Path(), ec);
        r.text = ResString(kSavedToFile) + "\n" + r.target;
        r.caption = ResString(kLogFileRestarted);
    } else {
        r.text = "The log file was not restarted: " + why + ".\nIt stays as it was.";
        r.caption = "Log File Not Restarted";
    }
    return r;
}
