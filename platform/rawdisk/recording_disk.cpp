#include "platform/rawdisk/recording_disk.h"

#include <cstring>

namespace kvo::rawdisk {

Status RecordingDisk::Open(const std::string& path) {
    m_->calls.push_back("open " + path);
    open_ = m_->open == Status::Ok;
    return m_->open;
}

Status RecordingDisk::Size(uint64_t* bytes) {
    if (!open_) return Status::Failed;
    *bytes = m_->bytes.size();
    return Status::Ok;
}

Status RecordingDisk::Read(uint64_t offset, void* buffer, size_t count) {
    m_->calls.push_back("read " + std::to_string(offset) + " " + std::to_string(count));
    if (!open_) return Status::Failed;
    if (m_->read != Status::Ok) return m_->read;
    if (offset + count > m_->bytes.size()) return Status::Failed;
    std::memcpy(buffer, m_->bytes.data() + offset, count);
    return Status::Ok;
}

Status RecordingDisk::Write(uint64_t offset, const void* buffer, size_t count) {
    m_->calls.push_back("write " + std::to_string(offset) + " " + std::to_string(count));
    if (!open_) return Status::Failed;
    if (m_->write != Status::Ok) return m_->write;
    if (offset + count > m_->bytes.size()) return Status::Failed;
    std::memcpy(m_->bytes.data() + offset, buffer, count);
    return Status::Ok;
}

Status RecordingDisk::Sync() {
    m_->calls.push_back("sync");
    return open_ ? Status::Ok : Status::Failed;
}

void RecordingDisk::Close() {
    if (open_) m_->calls.push_back("close");
    open_ = false;
}

void UseRecordingMedium(std::shared_ptr<RecordingMedium> medium) {
    SetDiskMaker([medium] { return std::make_unique<RecordingDisk>(medium); });
}

}  // namespace kvo::rawdisk
