// The TRX reader: the card in its slot, and the card image file on its
// medium (a flash card kept in "\USERIMG.BIN").

#include <algorithm>
#include <cstring>
#include <ctime>

#include "cardstore/backends/backends.h"
#include "cardstore/backends/card_reader.h"
#include "cardstore/cardstore.h"
#include "chartlib/ov_readers.h"

using namespace cardstore::backends;

namespace {

// Serves three devices through one TRX reader: the card in its slot and two flash cards that exist
// as an image file on a medium. The operations reach the reader by way of FirstUse, which fetches
// it once and keeps it in static state. Card operations go on to the shared card helpers through
// the TrxCalls adapter. Image operations select their medium slot, open the file for the length of
// one call and imitate flash on it. Callers hold pointers to the static descriptors, so a reset
// rewrites those in place.
constexpr char kImageFile[] = "\\USERIMG.BIN";
constexpr int kCardUnit = 17;
constexpr int kCardSlot = 0;
constexpr int kImageSlots[] = {1, 3};  // units 18 and 19
constexpr int kImages = 2;
constexpr int16_t kImageBlockSize = 512;
constexpr int16_t kImageBlocks = 2048;

// The ready flag is set last in FirstUse, so a failed attempt leaves it false and the next
// operation tries again.
struct TrxState {
    bool ready = false;
    COvcUSBTRX* trx = nullptr;
    CardSlotState card;
};

// A static inside a function is built at the first call, so the exported functions do not depend
// on the order in which static objects are initialised.
TrxState& S() {
    static TrxState state;
    return state;
}

FsResult FirstUse() {
    TrxState& s = S();
    if (s.ready) return FS_OK;
    // The second cast is not checked at run time. It is right only because the reader asked for is
    // the TRX kind.
    s.trx = static_cast<COvcUSBTRX*>(static_cast<COvcReader*>(RequestReader(OV_READER_TRX)));
    if (!s.trx) return CS_E_DEVICE;
    ReaderSettles();
    s.ready = true;
    return FS_OK;
}

// Puts the TRX reader behind the interface the shared card helpers work with. S().trx is used
// without a check, so FirstUse must have succeeded before any of these calls.
class TrxCalls : public CardReader {
  public:
    void Select(int slot, bool) override { S().trx->ovciSelectSlot(slot); }
    uint16_t PeromId() override { return S().trx->GetID_PEROM(); }
    uint16_t FlashId(uint32_t offset) override { return S().trx->GetID_Flash(offset); }
    bool Read(uint32_t address, uint8_t* buffer, uint32_t count) override {
        // The reader takes the count before the buffer, the interface the other way round.
        return S().trx->ovciRead(address, count, buffer) != 0;
    }
    int WritePerom(uint32_t address, const uint8_t* data, uint32_t count) override {
        return S().trx->ovciWriteBlkPEROM(address, data, count, true);
    }
    int WriteFlash(uint32_t address, const uint8_t* data, uint32_t count) override {
        return S().trx->WriteOnFlash(address, data, count, true);
    }
    int Erase(uint32_t address) override { return S().trx->ovciEraseSectorFLASH(address); }
};

TrxCalls& Calls() {
    static TrxCalls calls;
    return calls;
}

// ---- the card ----

FsResult CardReadBytes(DeviceDescr* d, uint32_t address, uint16_t count, uint8_t* buffer) {
    FsResult r = FirstUse();
    // The inner call has six arguments and goes to the shared helper that takes a CardReader, not
    // back to this function. CardErase below works the same way.
    return r != FS_OK ? r : CardReadBytes(d, Calls(), kCardSlot, address, count, buffer);
}

FsResult CardErase(DeviceDescr* d, int16_t sector) {
    FsResult r = FirstUse();
    return r != FS_OK ? r : CardErase(d, Calls(), kCardSlot, sector);
}

FsResult CardRead(DeviceDescr* d, uint16_t block, uint8_t* buffer) {
    FsResult r = FirstUse();
    return r != FS_OK ? r : CardReadBlock(d, Calls(), kCardSlot, block, buffer);
}

// The flag passed on is the sole difference between this writer and CardWriteFlash: false writes
// as PEROM, true as flash.
FsResult CardWritePerom(DeviceDescr* d, uint16_t block, uint8_t* buffer) {
    FsResult r = FirstUse();
    return r != FS_OK ? r : CardWriteBlock(d, Calls(), kCardSlot, false, block, buffer);
}

FsResult CardWriteFlash(DeviceDescr* d, uint16_t block, uint8_t* buffer) {
    FsResult r = FirstUse();
    return r != FS_OK ? r : CardWriteBlock(d, Calls(), kCardSlot, true, block, buffer);
}

FsResult CardInit(DeviceDescr* d) {
    FsResult r = FirstUse();
    if (r != FS_OK) return r;
    // FindCardGeometry is given no slot number, so the slot must be selected before it asks for
    // the chip identities.
    Calls().Select(kCardSlot, false);
    return FindCardGeometry(d, Calls(), S().card,
                            CardOps{CardWritePerom, CardWriteFlash, CardReadBytes, CardErase});
}

FsResult CardPrepare(DeviceDescr* d) {
    // Identifies the card first, so the erase goes by the geometry of the card now in the slot and
    // not of an earlier one.
    FsResult r = CardInit(d);
    return r != FS_OK ? r : EraseCard(d, Calls(), kCardSlot);
}

// ---- the card image on the medium ----

int ImageSlot(const DeviceDescr* d) {
    // Unit 19 gives slot 3 and unit 18 gives slot 1.
    return kImageSlots[d->unit == kCardUnit + 2 ? 1 : 0];
}

// The reader, its medium slot selected and the medium there.
FsResult Medium(const DeviceDescr* d) {
    FsResult r = FirstUse();
    if (r != FS_OK) return r;
    // Selected on each call, because the card and both image units share one reader and another of
    // them may have been used last.
    S().trx->ovciSelectSlot(ImageSlot(d));
    return S().trx->ovciMediaPresent() ? FS_OK : CS_E_NO_DEVICE;
}

// Opens the image for one operation; the file is closed when it ends.
class OpenImage {
  public:
    OpenImage(const DeviceDescr* d, int mode) {
        m_Result = Medium(d);
        // A medium that is present but whose file does not open gives CS_E_NOT_FOUND. If Medium
        // failed, its own error is kept and no open is tried.
        if (m_Result == FS_OK && !S().trx->ovciMediaOpenFile(kImageFile, mode))
            m_Result = CS_E_NOT_FOUND;
        m_Open = m_Result == FS_OK;
    }
    ~OpenImage() {
        // Closes just what was opened, so a failed constructor leaves nothing to undo and each
        // early return in the callers still closes the file.
        if (m_Open) S().trx->ovciMediaCloseFile();
    }
    // A copy would close the same file a second time.
    OpenImage(const OpenImage&) = delete;
    OpenImage& operator=(const OpenImage&) = delete;
    FsResult Result() const { return m_Result; }

    // Bytes past the file's end read as erased flash.
    bool Read(uint32_t address, uint32_t count, uint8_t* buffer) {
        uint16_t time, date;
        uint32_t size;
        if (!S().trx->ovciMediaGetAttributes(kImageFile, &time, &date, &size)) return false;
        // With 1000 bytes in the file, a read of 512 at address 512 finds 488 there and gets 24
        // bytes of 0xFF. The comparison comes first because the unsigned subtraction would wrap
        // for an address past the end.
        const uint32_t there = size > address ? std::min(count, size - address) : 0;
        if (there && !S().trx->ovciMediaReadFileBlock(address, there, buffer)) return false;
        std::memset(buffer + there, 0xFF, count - there);
        return true;
    }

  private:
    FsResult m_Result;
    bool m_Open = false;
};

FsResult ImageReadBytes(DeviceDescr* d, uint32_t address, uint16_t count, uint8_t* buffer) {
    if (!buffer) return CS_E_NULL;
    OpenImage image(d, COvcUSBTRX::MEDIA_READ);
    if (image.Result() != FS_OK) return image.Result();
    return image.Read(address, count, buffer) ? FS_OK : CS_E_DEVICE;
}

FsResult ImageRead(DeviceDescr* d, uint16_t block, uint8_t* buffer) {
    // Block numbers run from 0 to totalBlocks - 1. One outside is refused before the medium is
    // touched.
    if (block >= d->totalBlocks) return CS_E_NULL;
    return ImageReadBytes(d, static_cast<uint32_t>(block) * kImageBlockSize, kImageBlockSize,
                          buffer);
}

FsResult ImageWrite(DeviceDescr* d, uint16_t block, uint8_t* buffer) {
    // Reads the old block and compares all of it before writing, so a refused write leaves the
    // file as it was. For an old byte 0xF0, 0x30 passes since it just clears bits, but 0x0F is
    // refused because its low bits would have to be set.
    if (!buffer || block >= d->totalBlocks) return CS_E_NULL;
    OpenImage image(d, COvcUSBTRX::MEDIA_READ_WRITE);
    if (image.Result() != FS_OK) return image.Result();
    const uint32_t address = static_cast<uint32_t>(block) * kImageBlockSize;
    uint8_t old[kImageBlockSize];
    if (!image.Read(address, kImageBlockSize, old)) return CS_E_IMAGE;
    // The image is flash: a write may only clear bits.
    for (int i = 0; i < kImageBlockSize; ++i)
        if ((buffer[i] & old[i]) != buffer[i]) return CS_E_IMAGE;
    // Goes straight to the reader but relies on image holding the file open, and image is
    // destroyed only after this returns.
    return S().trx->ovciMediaWriteFileBlock(address, kImageBlockSize, buffer) ? FS_OK : CS_E_IMAGE;
}

FsResult ImageErase(DeviceDescr* d, int16_t sector) {
    if (sector < 0 || sector >= d->flash->sectors) return CS_E_NULL;
    OpenImage image(d, COvcUSBTRX::MEDIA_READ_WRITE);
    if (image.Result() != FS_OK) return image.Result();
    uint8_t blank[kImageBlockSize];
    std::memset(blank, 0xFF, sizeof blank);
    // A sector is 65536 bytes, so the loop writes 128 blank blocks; sector 15 runs from 983040 up
    // to 1048576. If one write fails, the blocks before it are already blank.
    const uint32_t start =
        static_cast<uint32_t>(sector) * static_cast<uint32_t>(d->flash->sectorBytes);
    for (uint32_t a = start; a < start + static_cast<uint32_t>(d->flash->sectorBytes);
         a += kImageBlockSize)
        if (!S().trx->ovciMediaWriteFileBlock(a, kImageBlockSize, blank)) return CS_E_IMAGE;
    return FS_OK;
}

FsResult ImageInit(DeviceDescr* d) {
    FsResult r = Medium(d);
    if (r != FS_OK) return r;
    // The geometry is fixed, so it is enough to see whether the file exists. CS_E_NO_VOLUME for a
    // missing file leaves the way open to format, which creates it.
    const bool found = S().trx->ovciMediaFindFirstFile(kImageFile) != 0;
    S().trx->ovciMediaFindClose();
    return found ? FS_OK : CS_E_NO_VOLUME;
}

FsResult ImagePrepare(DeviceDescr* d) {
    FsResult r = Medium(d);
    if (r != FS_OK) return r;
    COvcUSBTRX* trx = S().trx;
    const bool exists = trx->ovciMediaFindFirstFile(kImageFile) != 0;
    trx->ovciMediaFindClose();
    // The old image goes first, so its length and contents cannot carry over into the new one.
    if (exists && !trx->ovciMediaDeleteFile(kImageFile)) return CS_E_NOT_FOUND;
    const time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // Packed as in FAT directories: five bits of hours, six of minutes, five of two-second steps.
    // 13:45:30 gives 26624 + 1440 + 15 = 28079.
    const uint16_t time =
        static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    // The years count from 1980 while tm_year counts from 1900, hence the 80: tm_year 100 is
    // stored as 20. tm_mon starts at 0, so one is added.
    const uint16_t date =
        static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    const uint32_t bytes = static_cast<uint32_t>(kImageBlocks) * kImageBlockSize;
    if (!trx->ovciMediaSetAttributes(kImageFile, time, date, bytes)) return CS_E_NO_DEVICE;
    OpenImage image(d, COvcUSBTRX::MEDIA_CREATE);
    if (image.Result() != FS_OK) return image.Result();
    uint8_t blank[kImageBlockSize];
    std::memset(blank, 0xFF, sizeof blank);
    // Writes 2048 blocks of 0xFF, so the new file has its full 1048576 bytes and reads as an
    // erased card.
    for (uint32_t block = 0; block < static_cast<uint32_t>(kImageBlocks); ++block)
        if (!trx->ovciMediaWriteFileBlock(block * kImageBlockSize, kImageBlockSize, blank))
            return CS_E_NO_DEVICE;
    return FS_OK;
}

// The image's fixed geometry: a 1 MB flash card.
FlashGeometry ImageFlash() {
    // The 16 sectors of 65536 bytes must come to the same 1048576 bytes as kImageBlocks times
    // kImageBlockSize, or erases and block writes would disagree about where the card ends.
    return FlashGeometry{65536, 16, 2, 17, ImageReadBytes, ImageErase};
}

DeviceDescr CardDevice() {
    // The sizes stay zero until CardInit has identified a card. FindCardGeometry is handed both
    // writers, so the PEROM one here is just the starting value.
    return DeviceDescr{0,        0,           0,        0,       0,        CardWritePerom,
                       CardRead, CardPrepare, CardInit, nullptr, kCardUnit};
}

// Each image descriptor points at the flash geometry beside it in the same object. A copy would
// keep pointing into the original, so copying is ruled out.
struct Devices {
    DeviceDescr card;
    FlashGeometry imageFlash[kImages];
    DeviceDescr images[kImages];
    Devices() { Reset(); }
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;
    void Reset() {
        card = CardDevice();
        for (int i = 0; i < kImages; ++i) imageFlash[i] = ImageFlash();
        for (int i = 0; i < kImages; ++i)
            images[i] = DeviceDescr{kImageBlockSize,
                                    kImageBlocks,
                                    0,
                                    16,
                                    256,
                                    ImageWrite,
                                    ImageRead,
                                    ImagePrepare,
                                    ImageInit,
                                    &imageFlash[i],
                                    kCardUnit + 1 + i};
    }
};

Devices& D() {
    static Devices devices;
    return devices;
}

}  // namespace

namespace cardstore::backends {

void ResetTrxBackend() {
    // Forgets the reader, so the next operation asks for it again. Descriptor pointers already
    // handed out stay valid, but the card's geometry is back to zero until its next init.
    S() = TrxState{};
    D().Reset();
}

}  // namespace cardstore::backends

extern "C" {

// Index 0 is the card, 1 and 2 are the image units; other values, negative ones included, give
// null.
DeviceDescr* W32_TRX_GetDevicePtr(int16_t index) {
    if (index == 0) return &D().card;
    if (index == 1 || index == 2) return &D().images[index - 1];
    return nullptr;
}

}  // extern "C"
