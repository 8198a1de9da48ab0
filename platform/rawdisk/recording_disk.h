#pragma once
// A disk in memory for tests: the medium's bytes, what it answers, and a
// log of every call ("open <path>", "read <offset> <count>", "write ...",
// "sync", "close").

#include <memory>
#include <string>
#include <vector>

#include "platform/rawdisk/raw_disk.h"

namespace kvo::rawdisk {

struct RecordingMedium {
    std::vector<uint8_t> bytes;
    Status open = Status::Ok;   // answer of Open
    Status write = Status::Ok;  // answer of every Write (the bytes stay as they are unless Ok)
    Status read = Status::Ok;
    std::vector<std::string> calls;
};

class RecordingDisk : public RawDisk {
  public:
    explicit RecordingDisk(std::shared_ptr<RecordingMedium> medium) : m_M(std::move(medium)) {}
    Status Open(const std::string& path) override;
    Status Size(uint64_t* bytes) override;
    Status Read(uint64_t offset, void* buffer, size_t count) override;
    Status Write(uint64_t offset, const void* buffer, size_t count) override;
    Status Sync() override;
    void Close() override;

  private:
    std::shared_ptr<RecordingMedium> m_M;
    bool m_Open = false;
};

// Installs a maker whose disks all work on `medium`.
void UseRecordingMedium(std::shared_ptr<RecordingMedium> medium);

}  // namespace kvo::rawdisk
