// The floppy drives A: and B:, each an image file or a block device of
// exactly a 720 KB or 1.44 MB floppy, named by the card set-up. A drive of
// any other size is never written.

#include <memory>

#include "cardstore/backends/backends.h"
#include "cardstore/cardstore.h"
#include "platform/cardsetup/card_setup.h"
#include "platform/rawdisk/raw_disk.h"

using kvo::rawdisk::RawDisk;
using kvo::rawdisk::Status;

namespace {

constexpr int kDrives = 2;
constexpr int16_t kSectorBytes = 512;

enum Kind { kUnknown = 0, k720 = 1, k144 = 2 };

struct Floppy {
    uint64_t bytes;
    int16_t blocks;
};
constexpr Floppy kFloppies[] = {{}, {737280, 1440}, {1474560, 2880}};

Kind& KindOf(int unit) {
    static Kind kinds[kDrives] = {kUnknown, kUnknown};
    return kinds[unit];
}

FsResult FromStatus(Status s) {
    switch (s) {
        case Status::Ok:
            return FS_OK;
        case Status::NoMedium:
            return CS_E_NO_DEVICE;
        case Status::WriteProtected:
            return CS_E_PROTECTED;
        default:
            return CS_E_DEVICE;
    }
}

// The drive opened for one operation, as the set-up names it now.
std::unique_ptr<RawDisk> OpenDrive(int unit, FsResult* r) {
    const std::filesystem::path path = kvo::cards::LoadCardSetup().floppy[unit];
    if (path.empty()) {
        *r = CS_E_NO_DEVICE;
        return nullptr;
    }
    std::unique_ptr<RawDisk> disk = kvo::rawdisk::MakeRawDisk();
    const Status s = disk->Open(path.string());
    // Something that is not a disk has no floppy geometry.
    *r = s == Status::NotADisk ? CS_E_NO_VOLUME : FromStatus(s);
    if (*r != FS_OK) return nullptr;
    return disk;
}

void SetGeometry(DeviceDescr* d, Kind kind) {
    d->blockSize = kSectorBytes;
    d->totalBlocks = kFloppies[kind].blocks;
    d->headerBlock = 0;
    d->dirBlocks = 2;
    d->firstDataBlock = 3;
}

// Measures the drive: only the two floppy sizes have a geometry.
FsResult Measure(DeviceDescr* d) {
    const int unit = d->unit;
    KindOf(unit) = kUnknown;
    FsResult r;
    std::unique_ptr<RawDisk> disk = OpenDrive(unit, &r);
    if (!disk) return r;
    uint64_t bytes = 0;
    const Status s = disk->Size(&bytes);
    disk->Close();
    if (s == Status::NoMedium) return CS_E_NO_DEVICE;
    if (s != Status::Ok) return CS_E_NO_VOLUME;
    for (Kind kind : {k720, k144})
        if (bytes == kFloppies[kind].bytes) KindOf(unit) = kind;
    if (KindOf(unit) == kUnknown) return CS_E_NO_VOLUME;
    SetGeometry(d, KindOf(unit));
    return FS_OK;
}

// One sector in or out, after the checks every transfer makes.
FsResult Transfer(DeviceDescr* d, uint16_t block, uint8_t* buffer, bool write) {
    if (!d || !buffer) return CS_E_NULL;
    Kind& kind = KindOf(d->unit);
    if (kind == kUnknown) return CS_E_GEOMETRY;
    if (block >= kFloppies[kind].blocks) {
        kind = kUnknown;
        return CS_E_NULL;
    }
    FsResult r;
    std::unique_ptr<RawDisk> disk = OpenDrive(d->unit, &r);
    if (!disk) return r == CS_E_NO_VOLUME ? CS_E_NO_DEVICE : r;
    const uint64_t offset = static_cast<uint64_t>(block) * kSectorBytes;
    if (!write) {
        const Status s = disk->Read(offset, buffer, kSectorBytes);
        return s == Status::NoMedium ? CS_E_NO_DEVICE : s == Status::Ok ? FS_OK : CS_E_DEVICE;
    }
    r = FromStatus(disk->Write(offset, buffer, kSectorBytes));
    // The directory and the map are written last in every commit: once they
    // are on the medium, so is everything before them.
    if (r == FS_OK && block < d->firstDataBlock) r = FromStatus(disk->Sync());
    return r;
}

FsResult Read(DeviceDescr* d, uint16_t block, uint8_t* buffer) {
    return Transfer(d, block, buffer, false);
}

FsResult Write(DeviceDescr* d, uint16_t block, uint8_t* buffer) {
    return Transfer(d, block, buffer, true);
}

FsResult Init(DeviceDescr* d) {
    FsResult r = Measure(d);
    if (r != FS_OK) return r;
    uint8_t block[kSectorBytes];
    if ((r = Read(d, 0, block)) != FS_OK) return r;
    if (block[1] != 'D' || block[2] != 'O' || block[3] != 'S') return CS_E_NO_VOLUME;
    if (block[14] > 1) return CS_E_VERSION;
    return FS_OK;
}

FsResult Prepare(DeviceDescr* d) {
    return Measure(d);
}

DeviceDescr Blank(int unit) {
    return DeviceDescr{0, 0, 0, 0, 0, Write, Read, Prepare, Init, nullptr, unit};
}

DeviceDescr& Device(int index) {
    static DeviceDescr devices[kDrives] = {Blank(0), Blank(1)};
    return devices[index];
}

}  // namespace

namespace cardstore::backends {

void ResetDiskBackend() {
    for (int i = 0; i < kDrives; ++i) {
        Device(i) = Blank(i);
        KindOf(i) = kUnknown;
    }
}

}  // namespace cardstore::backends

extern "C" {

DeviceDescr* W32_DISK_GetDevicePtr(int16_t index) {
    return index >= 0 && index < kDrives ? &Device(index) : nullptr;
}

}  // extern "C"
