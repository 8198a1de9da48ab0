#pragma once
// Whole-disk access in place of raw volume I/O: a floppy image file or a
// block device (a floppy drive, a loop device), read and written at byte
// offsets. The program reaches disks only through RawDisk objects made by
// MakeRawDisk; the real one is POSIX, tests install a RecordingDisk.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kvo::rawdisk {

enum class Status {
    Ok,
    NoMedium,        // nothing there: no file, no disk in the drive
    WriteProtected,  // read-only file, medium or loop device
    NotADisk,        // neither a regular file nor a block device
    Failed,          // any other failure
};

class RawDisk {
  public:
    virtual ~RawDisk() = default;
    // Opens for reading and writing; a write-protected medium opens for
    // reading, and its writes then give WriteProtected.
    virtual Status Open(const std::string& path) = 0;
    virtual Status Size(uint64_t* bytes) = 0;
    // Whole transfers only: a short read or write is a failure.
    virtual Status Read(uint64_t offset, void* buffer, size_t count) = 0;
    virtual Status Write(uint64_t offset, const void* buffer, size_t count) = 0;
    // Everything written so far reaches the medium before this returns.
    virtual Status Sync() = 0;
    virtual void Close() = 0;
};

std::unique_ptr<RawDisk> MakePosixDisk();

// The maker of the disks the program opens (POSIX unless a test installs
// another); nullptr restores the POSIX one.
using DiskMaker = std::function<std::unique_ptr<RawDisk>()>;
void SetDiskMaker(DiskMaker maker);
std::unique_ptr<RawDisk> MakeRawDisk();

}  // namespace kvo::rawdisk
