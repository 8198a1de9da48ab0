#pragma once
// The AIS data log "logfiles\\!AIS_DATA.txt": a tab-separated text log,
// kept open from the chart view's start-up to the end, into which the
// summary line of every removed target goes (CTargets::GetAisLogLine).
// Every run starts a section of its own; a new file gets the column line.
// UI thread only.

#include <cstdint>
#include <fstream>
#include <string>

// "#MMSI\tNAME\t...\tSHIPTYPE\n": the column line of the log.
extern const char* const kAisLogColumnLine;

class AisDataLog {
  public:
    enum class OpenResult { kOpened, kFolderMissing, kFailed };

    // Opens `path` for reading and appending, creating it when missing and
    // keeping what it holds; writes "\n#---- Restart AIS Log ---- " and
    // `localTimeLine` (a ctime text, ending with its line feed), and, while
    // the file is shorter than 100 bytes, "\n" and the column line.
    OpenResult Open(const std::string& path, const std::string& localTimeLine);
    bool IsOpen() const { return m_File.is_open(); }
    void Close();

    // Appends `line` at the end and flushes it to the file; false when the
    // log is closed or the write failed.
    bool Append(const std::string& line);
    // The whole file from its start, read in pieces of 1000 bytes; the
    // write position stays at its end. False when the log is closed.
    bool ReadAll(std::string& text);

  private:
    std::fstream m_File;
};

// The ctime text ("Wed Jun 30 21:49:08 1993\n") of `time` in local time.
std::string LocalCtimeText(int64_t time);
