// The raw NMEA log, "logfiles\\!KVO_NMEA_DATA.log" below the data root: the
// hub writes every received line into it (while "Log received data" is
// on); the view opens it at start-up and begins it again at the timed
// restart, keeping the old lines in the next "NMEA_LOG" file.

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/weather/pasttrack/track_files.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kLogFileNotAvailable = 37027,
    kNewLog = 36119,
    kNmeaLogPathNotFound = 37026,
};

constexpr char kLogFolder[] = "logfiles";
constexpr char kLogName[] = "!KVO_NMEA_DATA.log";
constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;

// Appending, created when missing, never truncated.
void OpenForAppending(const std::string& path) {
    g_NMEA.m_RawLog.clear();
    g_NMEA.m_RawLog.open(path, std::ios::binary | std::ios::app);
}

}  // namespace

std::string ChartViewModel::RawNmeaLogPath() const {
    if (m_DataRoot.empty()) return {};
    return CUtils::ResolveNoCase(m_DataRoot, std::string(kLogFolder) + "/" + kLogName);
}

void ChartViewModel::OpenRawNmeaLog() {
    const std::string path = RawNmeaLogPath();
    if (path.empty()) return;
    if (g_NMEA.m_RawLog.is_open()) g_NMEA.m_RawLog.close();
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::path(path).parent_path(), error)) {
        AskUser(ResString(kNmeaLogPathNotFound) + ":\n" + path, ResString(kLogFileNotAvailable),
                UserPrompt::kOk);
        return;
    }
    OpenForAppending(path);
    if (!g_NMEA.m_RawLog.is_open()) return;
    const std::time_t now = std::time(nullptr);
    char when[32] = "";
    ctime_r(&now, when);  // ends with its own line break
    const std::string version = m_pDoc ? m_pDoc->m_Version : std::string();
    g_NMEA.m_RawLog << "\n"
                    << StrPrintf("# [v%s] %s", version.c_str(), ResString(kNewLog).c_str())
                    << " ---- " << when;
    g_NMEA.m_RawLog.flush();
}

void ChartViewModel::RestartRawNmeaLog() {
    const std::string path = RawNmeaLogPath();
    if (path.empty()) return;
    if (g_NMEA.m_RawLog.is_open()) g_NMEA.m_RawLog.close();
    const std::string folder = CUtils::GetFolder(path);
    const std::string name = CUtils::MakeNextFileName(folder, "NMEA_LOG", ".txt", 1);
    std::string why;
    const std::string target =
        folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name + ".txt";
    if (!name.empty() && kvo::pasttrack::CopyTrackFile(path, target, &why)) {
        std::remove(path.c_str());
        PostMessagesPanel("NMEA LOG File re-started\n", 8, kBlue, false);
    } else {
        PostMessagesPanel("Error restarting NMEA LOG File\n", 8, kRed, false);
    }
    OpenForAppending(path);
}
