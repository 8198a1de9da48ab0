#include "platform/rawdisk/recording_disk.h"

#include <cstring>

namespace kvo::rawdisk {

Status RecordingDisk::Open(const std::string& path) {
    m_M->calls.push_back("open " + path);
    m_Open = m_M->open == Status::Ok;
    return m_M->open;
}

Status RecordingDisk::Size(uint64_t* bytes) {
    if (!m_Open) return Status::Failed;
    *bytes = m_M->bytes.size();
    return Status::Ok;
}

Status RecordingDisk::Read(uint64_t offset, void* buffer, size_t count) {
    m_M->calls.push_back("read " + std::to_string(offset) + " " + std::to_string(count));
    if (!m_Open) return Status::Failed;
    if (m_M->read != Status::Ok) return m_M->read;
    if (offset + count > m_M->bytes.size()) return Status::Failed;
    std::memcpy(buffer, m_M->bytes.data() + offset, count);
    return Status::Ok;
}

Status RecordingDisk::Write(uint64_t offset, const void* buffer, size_t count) {
    m_M->calls.push_back("write " + std::to_string(offset) + " " + std::to_string(count));
    if (!m_Open) return Status::Failed;
    if (m_M->write != Status::Ok) return m_M->write;
    if (offset + count > m_M->bytes.size()) return Status::Failed;
    std::memcpy(m_M->bytes.data() + offset, buffer, count);
    return Status::Ok;
}

Status RecordingDisk::Sync() {
    m_M->calls.push_back("sync");
    return m_Open ? Status::Ok : Status::Failed;
}

void RecordingDisk::Close() {
    if (m_Open) m_M->calls.push_back("close");
    m_Open = false;
}

void UseRecordingMedium(std::shared_ptr<RecordingMedium> medium) {
    SetDiskMaker([medium] { return std::make_unique<RecordingDisk>(medium); });
}

}  // namespace kvo::rawdisk
