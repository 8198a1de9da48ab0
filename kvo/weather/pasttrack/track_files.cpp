#include "kvo/weather/pasttrack/track_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "kvo/core/util/atomic_file.h"
#include "kvo/weather/pasttrack/poo.h"

namespace kvo::pasttrack {

namespace {

constexpr size_t kBlockBytes = 1 << 20;

bool WriteAll(int fd, const char* p, size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// "\n" to CR LF, appended to the buffer.
void AppendCrLf(std::string& buffer, std::string_view text) {
    size_t from = 0;
    for (size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', from)) {
        buffer.append(text.data() + from, nl - from);
        if (nl == 0 || text[nl - 1] != '\r') buffer += '\r';
        buffer += '\n';
        from = nl + 1;
    }
    buffer.append(text.data() + from, text.size() - from);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace

bool IsTrackCommentOrBlank(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line.empty() || line[0] == '#' || line.substr(0, 2) == " -";
}

bool IsCompleteTrackLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::count(line.begin(), line.end(), '\t') != 18) return false;
    return line.back() != '\t';
}

// ---- TrackLogFile ----------------------------------------------------------

TrackLogFile::~TrackLogFile() {
    Close();
}

void TrackLogFile::Fail(const char* what) {
    if (!m_Failed) m_Error = std::string(what) + ": " + std::strerror(errno);
    m_Failed = true;
}

TrackLogFile::Opened TrackLogFile::Open(const std::string& path) {
    Close();
    m_Failed = false;
    m_Error.clear();
    m_Fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (m_Fd < 0) {
        const int err = errno;
        m_Error = std::strerror(err);
        return err == ENOENT || err == ENOTDIR ? Opened::kFolderMissing : Opened::kFailed;
    }
    struct stat st;
    if (::fstat(m_Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_Error = "not a file";
        ::close(m_Fd);
        m_Fd = -1;
        return Opened::kFailed;
    }
    m_Length = st.st_size;
    const off_t whole = RepairTail() ? ::lseek(m_Fd, 0, SEEK_END) : -1;
    if (whole < 0) {
        if (m_Error.empty()) m_Error = std::strerror(errno);
        ::close(m_Fd);
        m_Fd = -1;
        return Opened::kFailed;
    }
    m_WholeLength = whole;
    if (m_Length == 0) Append(PastTrackColumnHeader());
    return Opened::kOk;
}

bool TrackLogFile::RepairTail() {
    if (m_Length == 0) return true;
    const int64_t window = std::min<int64_t>(m_Length, int64_t(TrackFileReader::kMaxLineBytes));
    std::string tail(size_t(window), '\0');
    if (::pread(m_Fd, tail.data(), tail.size(), m_Length - window) != ssize_t(tail.size())) {
        m_Error = std::strerror(errno);
        return false;
    }
    if (tail.back() == '\n') return true;
    if (tail.back() == '\r') return WriteAll(m_Fd, "\n", 1);
    const size_t nl = tail.rfind('\n');
    // No line end anywhere near: not a file of ours to cut; end its line.
    if (nl == std::string::npos && window < m_Length) return WriteAll(m_Fd, "\r\n", 2);
    const std::string_view last =
        std::string_view(tail).substr(nl == std::string::npos ? 0 : nl + 1);
    if (IsCompleteTrackLine(last)) return WriteAll(m_Fd, "\r\n", 2);
    // A line the last run was writing when it ended: it never got saved whole.
    if (::ftruncate(m_Fd, m_Length - int64_t(last.size())) != 0) {
        m_Error = std::strerror(errno);
        return false;
    }
    m_Length -= int64_t(last.size());
    return true;
}

void TrackLogFile::CutBack() {
    // A block written in part would leave a torn line, and points logged
    // twice once the caller logs them again.
    if (::ftruncate(m_Fd, m_WholeLength) != 0)
        m_Error += " (a torn line stays until the log is next opened)";
}

void TrackLogFile::Append(std::string_view text) {
    if (m_Failed) return;
    AppendCrLf(m_Buffer, text);
    if (m_Buffer.size() < kBlockBytes || m_Fd < 0) return;
    if (!WriteAll(m_Fd, m_Buffer.data(), m_Buffer.size())) {
        Fail("write");
        CutBack();
    }
    m_Buffer.clear();
}

bool TrackLogFile::Flush() {
    if (m_Fd < 0 || m_Failed) return false;
    if (!WriteAll(m_Fd, m_Buffer.data(), m_Buffer.size())) {
        Fail("write");
    } else if (::fdatasync(m_Fd) != 0) {
        Fail("flush");
    }
    if (m_Failed) CutBack();
    m_Buffer.clear();
    return !m_Failed;
}

bool TrackLogFile::Close() {
    if (m_Fd < 0) return !m_Failed;
    Flush();
    if (::close(m_Fd) != 0) Fail("close");
    m_Fd = -1;
    return !m_Failed;
}

// ---- AtomicTrackFile -------------------------------------------------------

AtomicTrackFile::~AtomicTrackFile() {
    Abandon();
}

void AtomicTrackFile::Abandon() {
    if (m_Fd >= 0) {
        ::close(m_Fd);
        ::unlink(m_Temp.c_str());
    }
    m_Fd = -1;
    m_Buffer.clear();
}

bool AtomicTrackFile::Open(const std::string& path) {
    Abandon();
    m_Error.clear();
    m_Path = path;
    m_Temp = FolderOf(path) + kSavingTempName;
    // One program writes the folder at a time, so the name is fixed. What
    // stands under it is a crash's leftover, or a link planted where others
    // may write to the folder: it goes, and the file is made new, never
    // opened through a link.
    ::unlink(m_Temp.c_str());
    m_Fd = ::open(m_Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (m_Fd < 0) {
        m_Error = std::strerror(errno);
        return false;
    }
    return true;
}

bool AtomicTrackFile::WriteBuffer() {
    if (m_Fd < 0) return false;
    if (!m_Error.empty()) return false;
    const bool written = WriteAll(m_Fd, m_Buffer.data(), m_Buffer.size());
    if (!written) m_Error = std::strerror(errno);
    // After a failure the file is abandoned: what follows need not be kept.
    m_Buffer.clear();
    return written;
}

bool AtomicTrackFile::Append(std::string_view text) {
    if (!m_Error.empty()) return false;
    AppendCrLf(m_Buffer, text);
    return m_Buffer.size() < kBlockBytes || WriteBuffer();
}

bool AtomicTrackFile::AppendBytes(std::string_view bytes) {
    if (!m_Error.empty()) return false;
    m_Buffer.append(bytes);
    return m_Buffer.size() < kBlockBytes || WriteBuffer();
}

bool AtomicTrackFile::Commit(bool noReplace) {
    if (m_Fd < 0) {
        if (m_Error.empty()) m_Error = "not open";
        return false;
    }
    bool ok = WriteBuffer();
    if (ok && ::fsync(m_Fd) != 0) {
        m_Error = std::strerror(errno);
        ok = false;
    }
    if (::close(m_Fd) != 0 && ok) {
        m_Error = std::strerror(errno);
        ok = false;
    }
    m_Fd = -1;
    int err = 0;
    if (ok && !PutFileInPlace(m_Temp, m_Path, !noReplace, &err)) {
        m_Error = err == EEXIST ? "the file exists" : std::strerror(err);
        ok = false;
    }
    if (!ok) {
        ::unlink(m_Temp.c_str());
        return false;
    }
    SyncFolderOf(m_Path);
    return true;
}

bool CopyTrackFile(const std::string& source, const std::string& target, std::string* error) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) {
        ::close(in);
        if (error) *error = "the file exists";
        return false;
    }
    AtomicTrackFile out;
    bool ok = out.Open(target);
    std::string block(kBlockBytes, '\0');
    while (ok) {
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (error) *error = std::strerror(errno);
            ::close(in);
            return false;
        }
        if (n == 0) break;
        // A full disk ends the copy at its first failed write.
        if (!out.AppendBytes(std::string_view(block.data(), size_t(n)))) break;
    }
    ::close(in);
    if (ok) ok = out.Commit(true);
    if (!ok && error) *error = out.Error();
    return ok;
}

// ---- TrackFileReader -------------------------------------------------------

TrackFileReader::~TrackFileReader() {
    if (m_Fd >= 0) ::close(m_Fd);
}

bool TrackFileReader::Open(const std::string& path) {
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_Fd < 0) return false;
    struct stat st;
    if (::fstat(m_Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_Fd);
        m_Fd = -1;
        return false;
    }
    m_Length = st.st_size;
    m_Position = 0;
    m_Block.clear();
    m_At = 0;
    m_Eof = false;
    return true;
}

bool TrackFileReader::Fill() {
    if (m_Eof || m_Fd < 0) return false;
    m_Block.resize(kBlockBytes);
    for (;;) {
        const ssize_t n = ::read(m_Fd, m_Block.data(), m_Block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A read error ends the file where it is, as its end would.
            m_Eof = true;
            m_Block.clear();
            m_At = 0;
            return false;
        }
        m_Block.resize(size_t(n));
        m_At = 0;
        return true;
    }
}

bool TrackFileReader::Next(std::string_view* line, bool* unterminated, bool* overlong) {
    *unterminated = false;
    *overlong = false;
    m_Line.clear();
    bool pending = false;
    for (;;) {
        if (m_At >= m_Block.size() && !Fill()) {
            if (!pending) return false;
            *unterminated = true;
            *line = m_Line;
            if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
            return true;
        }
        const size_t nl = m_Block.find('\n', m_At);
        const size_t end = nl == std::string::npos ? m_Block.size() : nl;
        const std::string_view piece(m_Block.data() + m_At, end - m_At);
        m_Position += int64_t(end - m_At) + (nl == std::string::npos ? 0 : 1);
        m_At = nl == std::string::npos ? m_Block.size() : nl + 1;
        if (!pending && nl != std::string::npos && piece.size() <= kMaxLineBytes) {
            // The whole line lies in the block: no copy.
            *line = piece;
        } else {
            const size_t room = kMaxLineBytes - std::min(kMaxLineBytes, m_Line.size());
            if (piece.size() > room) *overlong = true;
            m_Line.append(piece.substr(0, room));
            pending = true;
            if (nl == std::string::npos) continue;
            *line = m_Line;
        }
        if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
        return true;
    }
}

}  // namespace kvo::pasttrack
