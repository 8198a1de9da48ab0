#pragma once
// What the user-card and TRX-card back-ends share: the reader calls a card
// slot is reached through, the geometry found from the chip identifiers,
// and the block, byte and erase operations on PEROM and flash cards.
// Internal to the library.

#include <cstdint>

#include "cardstore/cardstore.h"

namespace cardstore::backends {

// One reader's calls for the card in a slot.
class CardReader {
  public:
    virtual ~CardReader() = default;
    // Selects the slot before an access; `writing` before a write.
    virtual void Select(int slot, bool writing) = 0;
    virtual uint16_t PeromId() = 0;
    virtual uint16_t FlashId(uint32_t offset) = 0;
    virtual bool Read(uint32_t address, uint8_t* buffer, uint32_t count) = 0;
    virtual int WritePerom(uint32_t address, const uint8_t* data, uint32_t count) = 0;
    virtual int WriteFlash(uint32_t address, const uint8_t* data, uint32_t count) = 0;
    virtual int Erase(uint32_t address) = 0;
};

// What a back-end keeps per card slot.
struct CardSlotState {
    int16_t pageSize = 0;
    bool flash = false;
    uint32_t chipBytes = 0;
    FlashGeometry geometry{};
};

// The descriptor operations of a card back-end, for the geometry to install.
struct CardOps {
    FsBlockOp peromWrite;
    FsBlockOp flashWrite;
    FsReadBytesOp readBytes;
    FsEraseOp erase;
};

// Sets the descriptor's geometry from the chip identifiers: -18 for no
// known chip.
FsResult FindCardGeometry(DeviceDescr* d, CardReader& r, CardSlotState& s, const CardOps& ops);
// Erases every sector of a flash card, stopping at the first failure.
FsResult EraseCard(DeviceDescr* d, CardReader& r, int slot);

// The block operations; the reader's failures: -100 for a read, -10 for a write.
FsResult CardReadBlock(DeviceDescr* d, CardReader& r, int slot, uint16_t block, uint8_t* buffer);
FsResult CardWriteBlock(DeviceDescr* d, CardReader& r, int slot, bool flash, uint16_t block,
                        uint8_t* buffer);
FsResult CardReadBytes(DeviceDescr* d, CardReader& r, int slot, uint32_t address, uint16_t count,
                       uint8_t* buffer);
FsResult CardErase(DeviceDescr* d, CardReader& r, int slot, int16_t sector);

// The chart library's reader object of a kind (null when there is none).
void* RequestReader(uint16_t kind);
// The pause a reader needs after it was first reached.
void ReaderSettles();

}  // namespace cardstore::backends
