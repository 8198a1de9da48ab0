// Disks through POSIX file descriptors.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rawdisk/raw_disk.h"

namespace kvo::rawdisk {

namespace {

Status FromErrno(int e) {
    switch (e) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return Status::NoMedium;
        case EROFS:
        case EACCES:
        case EPERM:  // a loop device attached read-only refuses writes this way
            return Status::WriteProtected;
        default:
            return Status::Failed;
    }
}

class PosixDisk : public RawDisk {
  public:
    ~PosixDisk() override { Close(); }

    Status Open(const std::string& path) override {
        Close();
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return FromErrno(errno);
        if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) return Status::NotADisk;
        // A block device in use elsewhere (mounted, say) is never opened.
        const int exclusive = S_ISBLK(st.st_mode) ? O_EXCL : 0;
        m_Fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | exclusive);
        if (m_Fd < 0 && FromErrno(errno) == Status::WriteProtected) {
            m_Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | exclusive);
            m_ReadOnly = m_Fd >= 0;
        }
        if (m_Fd < 0) {
            const Status s = FromErrno(errno);
            return s == Status::WriteProtected ? Status::Failed : s;  // not even readable
        }
        return Status::Ok;
    }

    Status Size(uint64_t* bytes) override {
        struct stat st {};
        if (m_Fd < 0 || ::fstat(m_Fd, &st) != 0) return Status::Failed;
        if (S_ISREG(st.st_mode)) {
            *bytes = static_cast<uint64_t>(st.st_size);
            return Status::Ok;
        }
        if (S_ISBLK(st.st_mode) && ::ioctl(m_Fd, BLKGETSIZE64, bytes) == 0) return Status::Ok;
        return S_ISBLK(st.st_mode) ? FromErrno(errno) : Status::NotADisk;
    }

    Status Read(uint64_t offset, void* buffer, size_t count) override {
        if (m_Fd < 0) return Status::Failed;
        const ssize_t n = ::pread(m_Fd, buffer, count, static_cast<off_t>(offset));
        if (n < 0) return FromErrno(errno) == Status::NoMedium ? Status::NoMedium : Status::Failed;
        return static_cast<size_t>(n) == count ? Status::Ok : Status::Failed;
    }

    Status Write(uint64_t offset, const void* buffer, size_t count) override {
        if (m_Fd < 0) return Status::Failed;
        if (m_ReadOnly) return Status::WriteProtected;
        const ssize_t n = ::pwrite(m_Fd, buffer, count, static_cast<off_t>(offset));
        if (n < 0) return FromErrno(errno);
        return static_cast<size_t>(n) == count ? Status::Ok : Status::Failed;
    }

    Status Sync() override {
        if (m_Fd < 0) return Status::Failed;
        return ::fdatasync(m_Fd) == 0 ? Status::Ok : FromErrno(errno);
    }

    void Close() override {
        if (m_Fd >= 0) ::close(m_Fd);
        m_Fd = -1;
        m_ReadOnly = false;
    }

  private:
    int m_Fd = -1;
    bool m_ReadOnly = false;
};

DiskMaker& Maker() {
    static DiskMaker maker;
    return maker;
}

}  // namespace

std::unique_ptr<RawDisk> MakePosixDisk() {
    return std::make_unique<PosixDisk>();
}

void SetDiskMaker(DiskMaker maker) {
    Maker() = std::move(maker);
}

std::unique_ptr<RawDisk> MakeRawDisk() {
    return Maker() ? Maker()() : MakePosixDisk();
}

}  // namespace kvo::rawdisk
