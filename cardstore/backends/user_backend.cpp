// The user-card reader's two slots, on the parallel port or on USB.

#include <cstdio>

#include "cardstore/backends/backends.h"
#include "cardstore/backends/card_reader.h"
#include "cardstore/cardstore.h"
#include "chartlib/ov_readers.h"

using namespace cardstore::backends;

namespace {

// Serves the two slots of the user-card reader over whichever connection is in use. The kind
// chosen by the caller is kept in static state, and the first operation settles it: it looks for
// both readers, falls back if needed and checks a parallel reader's identity. From then on Calls
// returns the adapter for that kind, and the shared card helpers do the card work through it, with
// the slot taken from the descriptor's unit. Calls goes by the current kind, so FirstUse must run
// before it.
constexpr uint16_t kIdentities[] = {15642, 16154};  // parallel readers that are ours
constexpr int kSlots = 2;
constexpr int kFirstUnit = 10;

struct UserState {
    int16_t kind = USER_READER_USB;
    bool ready = false;  // reader objects asked for and accepted
    COvcPPI* ppi = nullptr;
    COvcUSB* usb = nullptr;
    CardSlotState slots[kSlots];
};

UserState& S() {
    static UserState state;
    return state;
}

class ParallelCalls : public CardReader {
  public:
    // For reading, ovciSetCartridge is enough; ovciSelectSlot is added when the slot is selected
    // for writing. The USB adapter makes both calls in either case.
    void Select(int slot, bool writing) override {
        S().ppi->ovciSetCartridge(slot);
        if (writing) S().ppi->ovciSelectSlot(slot);
    }
    uint16_t PeromId() override { return S().ppi->ovciGetPEROMID(); }
    uint16_t FlashId(uint32_t offset) override { return S().ppi->ovciGetFLASHID(offset); }
    bool Read(uint32_t address, uint8_t* buffer, uint32_t count) override {
        // ovciGetBuf takes no address, so the pointer has to be set right before each read.
        S().ppi->ovciSetPointer(address);
        return S().ppi->ovciGetBuf(buffer, count) != 0;
    }
    int WritePerom(uint32_t address, const uint8_t* data, uint32_t count) override {
        return S().ppi->ovciWriteBlkPEROM(address, data, count, true);
    }
    int WriteFlash(uint32_t address, const uint8_t* data, uint32_t count) override {
        return S().ppi->ovciWriteBlkFLASH(address, data, count, true);
    }
    int Erase(uint32_t address) override { return S().ppi->ovciEraseSectorFLASH(address); }
};

class UsbCalls : public CardReader {
  public:
    void Select(int slot, bool) override {
        S().usb->ovciSetCartridge(slot);
        S().usb->ovciSelectSlot(slot);
    }
    uint16_t PeromId() override { return S().usb->GetID_PEROM(); }
    uint16_t FlashId(uint32_t offset) override { return S().usb->GetID_Flash(offset); }
    bool Read(uint32_t address, uint8_t* buffer, uint32_t count) override {
        S().usb->ovciSetPointer(address);
        return S().usb->ovciGetBuf(buffer, count) != 0;
    }
    int WritePerom(uint32_t address, const uint8_t* data, uint32_t count) override {
        return S().usb->ovciWriteBlkPEROM(address, data, count, true);
    }
    int WriteFlash(uint32_t address, const uint8_t* data, uint32_t count) override {
        return S().usb->WriteOnFlash(address, data, count, true);
    }
    int Erase(uint32_t address) override { return S().usb->ovciEraseSectorFLASH(address); }
};

// Picks the adapter anew at each call, so a change of kind takes effect without further steps.
// Kinds other than the two known ones never get this far, as FirstUse turns them away.
CardReader& Calls() {
    static ParallelCalls parallel;
    static UsbCalls usb;
    if (S().kind == USER_READER_PARALLEL) return parallel;
    return usb;
}

// Needs s.ppi to be set. FirstUse ensures that, because it leaves the kind at parallel only when
// that reader exists.
FsResult AcceptParallel() {
    UserState& s = S();
    const uint16_t id = s.ppi->ovciReadID();
    for (uint16_t ok : kIdentities)
        if (id == ok) return FS_OK;
    std::fputs("Device not found\n", stderr);
    return CS_E_DEVICE;
}

// Asks for the reader objects once; the chosen kind falls back to the
// other reader when only that one is there.
FsResult FirstUse() {
    UserState& s = S();
    if (s.ready) return FS_OK;
    if (s.kind != USER_READER_PARALLEL && s.kind != USER_READER_USB) return CS_E_DEVICE;
    // Both readers are asked for whichever kind is chosen, since the fallback has to know if the
    // other one is there.
    s.ppi = static_cast<COvcPPI*>(static_cast<COvcReader*>(RequestReader(OV_READER_PARALLEL)));
    s.usb = static_cast<COvcUSB*>(static_cast<COvcReader*>(RequestReader(OV_READER_USB)));
    if (!s.ppi && !s.usb) return CS_E_DEVICE;
    // At least one reader exists at this point, so the two tests cannot undo each other: if the
    // first switches to USB because s.ppi is null, s.usb is set and the second does nothing.
    if (s.kind == USER_READER_PARALLEL && !s.ppi) s.kind = USER_READER_USB;
    if (s.kind == USER_READER_USB && !s.usb) s.kind = USER_READER_PARALLEL;
    if (s.kind == USER_READER_PARALLEL) {
        FsResult r = AcceptParallel();
        // Returns before ready is set, so a refused reader is asked for and checked again at the
        // next operation.
        if (r != FS_OK) return r;
    }
    ReaderSettles();
    s.ready = true;
    return FS_OK;
}

int SlotOf(const DeviceDescr* d) {
    // Unit 10 is slot 0 and unit 11 is slot 1.
    return d->unit - kFirstUnit;
}

// Declared ahead because Init hands the writers, ReadBytes and EraseSector to FindCardGeometry
// before they are defined.
FsResult ReadBlock(DeviceDescr* d, uint16_t block, uint8_t* buffer);
FsResult WritePerom(DeviceDescr* d, uint16_t block, uint8_t* buffer);
FsResult WriteFlash(DeviceDescr* d, uint16_t block, uint8_t* buffer);
FsResult ReadBytes(DeviceDescr* d, uint32_t address, uint16_t count, uint8_t* buffer);
FsResult EraseSector(DeviceDescr* d, int16_t sector);

FsResult Init(DeviceDescr* d) {
    FsResult r = FirstUse();
    if (r != FS_OK) return r;
    // The slot is selected here because FindCardGeometry gets no slot number. Each slot has its
    // own CardSlotState, so the card found in one does not disturb what is kept for the other.
    Calls().Select(SlotOf(d), false);
    return FindCardGeometry(d, Calls(), S().slots[SlotOf(d)],
                            CardOps{WritePerom, WriteFlash, ReadBytes, EraseSector});
}

FsResult Prepare(DeviceDescr* d) {
    // Runs the init again, so that a card changed since the last one is erased by its own
    // geometry.
    FsResult r = Init(d);
    if (r != FS_OK) return r;
    return EraseCard(d, Calls(), SlotOf(d));
}

FsResult ReadBlock(DeviceDescr* d, uint16_t block, uint8_t* buffer) {
    FsResult r = FirstUse();
    return r != FS_OK ? r : CardReadBlock(d, Calls(), SlotOf(d), block, buffer);
}

// Passes false for PEROM where WriteFlash passes true. A descriptor starts with this writer, and
// both are offered to FindCardGeometry once a card is identified.
FsResult WritePerom(DeviceDescr* d, uint16_t block, uint8_t* buffer) {
    FsResult r = FirstUse();
    return r != FS_OK ? r : CardWriteBlock(d, Calls(), SlotOf(d), false, block, buffer);
}

FsResult WriteFlash(DeviceDescr* d, uint16_t block, uint8_t* buffer) {
    FsResult r = FirstUse();
    return r != FS_OK ? r : CardWriteBlock(d, Calls(), SlotOf(d), true, block, buffer);
}

FsResult ReadBytes(DeviceDescr* d, uint32_t address, uint16_t count, uint8_t* buffer) {
    FsResult r = FirstUse();
    return r != FS_OK ? r : CardReadBytes(d, Calls(), SlotOf(d), address, count, buffer);
}

FsResult EraseSector(DeviceDescr* d, int16_t sector) {
    FsResult r = FirstUse();
    return r != FS_OK ? r : CardErase(d, Calls(), SlotOf(d), sector);
}

// The units must follow on from kFirstUnit in index order, because SlotOf turns them back into
// slots. The index is not checked here, so callers keep it below kSlots.
DeviceDescr& Device(int index) {
    static DeviceDescr devices[kSlots] = {
        {0, 0, 0, 0, 0, WritePerom, ReadBlock, Prepare, Init, nullptr, kFirstUnit},
        {0, 0, 0, 0, 0, WritePerom, ReadBlock, Prepare, Init, nullptr, kFirstUnit + 1},
    };
    return devices[index];
}

}  // namespace

namespace cardstore::backends {

int16_t UserReaderKind() {
    // Before the first operation this is the kind asked for; afterwards it is the one in use,
    // which a fallback may have changed.
    return S().kind;
}

void ResetUserBackend() {
    S() = UserState{};
    for (int i = 0; i < kSlots; ++i) {
        DeviceDescr& d = Device(i);
        // Assigned into the existing object, so pointers handed out earlier stay valid while the
        // geometry goes back to zero.
        d = DeviceDescr{
            0, 0, 0, 0, 0, WritePerom, ReadBlock, Prepare, Init, nullptr, kFirstUnit + i};
    }
}

}  // namespace cardstore::backends

extern "C" {

DeviceDescr* W32_USER_GetDevicePtr(int16_t index) {
    // The index is signed, so negative values need their own test.
    return index >= 0 && index < kSlots ? &Device(index) : nullptr;
}

void W32_Set_USER_DeviceType(int16_t kind) {
    UserState& s = S();
    // Asking for the kind already in use keeps the reader as it is. After a fallback the kinds
    // differ: if USB was asked for and parallel took over, asking for USB again starts a new
    // search.
    if (kind == s.kind) return;
    // Another kind is chosen: its reader is looked for at the next init.
    s.kind = kind;
    s.ready = false;
}

}  // extern "C"
