#pragma once
// The past-track files on disk, written so that neither a crash nor a power
// cut costs a track that was saved:
//
// - The running log "!PastTrack.txt" is only ever appended to, in whole
//   lines, and flushed to the disk after each block. A line torn by a crash
//   is cut off before the next block is appended, and readers skip it.
// - "!LastTrack.trk", the voyage files and copies are written to a temporary
//   file in the same folder, flushed to the disk and renamed over the old
//   one: a crash in the middle leaves the old file whole.
//
// Text is written with CR LF line ends and the Windows-1252 bytes of the
// file format; readers take LF too. UI thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace kvo::pasttrack {

inline constexpr const char* kRunningLogName = "!PastTrack.txt";
inline constexpr const char* kQuickSaveName = "!LastTrack.trk";
// The temporary file of the folder's atomic writes; its name never reads as
// a track file in the settings window's list.
inline constexpr const char* kSavingTempName = ".kvo-saving.tmp";

// Empty lines and lines beginning with "#" or " -" hold no point.
bool IsTrackCommentOrBlank(std::string_view line);
// A line a crash cannot have torn: every one of the nineteen columns is
// there and the last one is not empty (the writers end lines only so).
bool IsCompleteTrackLine(std::string_view line);

// The running log, opened for appending.
class TrackLogFile {
  public:
    enum class Opened { kOk, kFolderMissing, kFailed };
    TrackLogFile() = default;
    ~TrackLogFile();
    TrackLogFile(const TrackLogFile&) = delete;
    TrackLogFile& operator=(const TrackLogFile&) = delete;

    // Creates the file when missing, never truncates it; a torn last line is
    // cut off (or completed when it is whole but for its line end), and an
    // empty file gets the column header.
    Opened Open(const std::string& path);
    bool IsOpen() const { return m_Fd >= 0; }
    // The file's length as found when it was opened, bytes.
    int64_t LengthAtOpen() const { return m_Length; }
    // Text with "\n" line ends, written with CR LF.
    void Append(std::string_view text);
    // Writes what is buffered and flushes it to the disk; false on failure.
    // A failed write cuts the file back to the whole lines it had at Open,
    // and nothing more is written: the caller logs the same points again.
    bool Flush();
    // Flush and close; false when anything failed since Open.
    bool Close();
    const std::string& Error() const { return m_Error; }

  private:
    bool RepairTail();
    void Fail(const char* what);
    void CutBack();
    int m_Fd = -1;
    int64_t m_Length = 0;
    int64_t m_WholeLength = 0;  // after the tail's repair
    std::string m_Buffer;
    std::string m_Error;
    bool m_Failed = false;
};

// A whole file written through the folder's temporary file.
class AtomicTrackFile {
  public:
    AtomicTrackFile() = default;
    // Abandons an uncommitted file: the old one stays as it was.
    ~AtomicTrackFile();
    AtomicTrackFile(const AtomicTrackFile&) = delete;
    AtomicTrackFile& operator=(const AtomicTrackFile&) = delete;

    bool Open(const std::string& path);
    // Text with "\n" line ends, written with CR LF. False once a write has
    // failed: the file can then only be abandoned, and nothing more is kept.
    bool Append(std::string_view text);
    // Bytes written as they are (a copy changes no line end).
    bool AppendBytes(std::string_view bytes);
    // Writes the rest, flushes it to the disk and renames the file into
    // place; with `noReplace` it fails when the target exists.
    bool Commit(bool noReplace = false);
    const std::string& Error() const { return m_Error; }

  private:
    bool WriteBuffer();
    void Abandon();
    int m_Fd = -1;
    std::string m_Path, m_Temp;
    std::string m_Buffer;
    std::string m_Error;
};

// Copies `source` to `target` through the temporary file; fails when the
// target exists or the source cannot be read.
bool CopyTrackFile(const std::string& source, const std::string& target, std::string* error);

// A track file read line by line in large blocks. Lines longer than any
// track line are returned cut to kMaxLineBytes with `overlong` set, so a
// binary file cannot fill the memory.
class TrackFileReader {
  public:
    static constexpr size_t kMaxLineBytes = 64 * 1024;
    TrackFileReader() = default;
    ~TrackFileReader();
    TrackFileReader(const TrackFileReader&) = delete;
    TrackFileReader& operator=(const TrackFileReader&) = delete;

    bool Open(const std::string& path);
    // The next line without its line end (CR LF or LF). `unterminated`: it
    // is the file's last line and has no line end. False at the end.
    bool Next(std::string_view* line, bool* unterminated, bool* overlong);
    int64_t Position() const { return m_Position; }
    int64_t Length() const { return m_Length; }

  private:
    bool Fill();
    int m_Fd = -1;
    int64_t m_Length = 0;
    int64_t m_Position = 0;  // bytes of the lines returned so far
    std::string m_Block;
    size_t m_At = 0;
    bool m_Eof = false;
    std::string m_Line;
};

}  // namespace kvo::pasttrack
