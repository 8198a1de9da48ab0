#pragma once
// The chart library's card-reader objects, as ovcCustomFunction(21, ...)
// hands them out: COvcPPI (user-card reader on the parallel port), COvcUSB
// (user-card reader on USB) and COvcUSBTRX (the TRX reader: a card slot and
// a medium with files). Here a reader is as the card set-up describes it
// (platform/cardsetup): each card slot is an image file of the card's raw
// chip contents, with the chip identifiers the set-up names, and each TRX
// medium is a folder.
//
// The cards behave as their chips do: a PEROM write overwrites; a flash
// write that would turn a 0 bit into 1 fails; an erase fills the 64 KB
// sector with 0xFF. Reads and writes outside the card fail.
//
// Results: 0 is success for writes and erases, non-zero for the reads,
// finds and media calls (as the library gives them).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/cardsetup/card_setup.h"

namespace kvo::chartlib {
class CardSlot;
}

// The request record of ovcCustomFunction(OV_CF_READER_OBJECT, &request):
// the reader kind in, the object out (null when no such reader is present).
// The object field holds a pointer, so it is pointer-sized here.
struct ovReaderRequest {
    uint16_t kind;  // OV_READER_PARALLEL, OV_READER_USB or OV_READER_TRX
    uint16_t one;   // 1
    uint32_t unset;
    void* result;
};
inline constexpr int OV_CF_READER_OBJECT = 21;
inline constexpr uint16_t OV_READER_PARALLEL = 2;
inline constexpr uint16_t OV_READER_USB = 5;
inline constexpr uint16_t OV_READER_TRX = 11;

// The query of ovcCustomFunction(OV_CF_READER_SELECT, &query): reader
// `index` (0 up to the count of OV_CF_READER_COUNT) in, its kind out.
struct ovReaderKindQuery {
    uint16_t index;
    uint16_t unset;
    uint32_t* kind;
};

// What the three reader classes share: their slots and the slot selection.
class COvcReader {
  public:
    explicit COvcReader(uint16_t kind);
    virtual ~COvcReader();
    COvcReader(const COvcReader&) = delete;
    COvcReader& operator=(const COvcReader&) = delete;

    // The reader's slot-selection operation; the slot's card is looked up
    // afresh in the set-up, so a card changed in its slot is seen here.
    virtual int ovciSelectSlot(int slot);

  protected:
    kvo::chartlib::CardSlot& Slot();
    const kvo::cards::ReaderSetup& Setup() const { return m_Setup; }
    int m_Selected = 0;

  private:
    uint16_t m_Kind;
    kvo::cards::ReaderSetup m_Setup;
    // The set-up file as last read: its name, modification time and size.
    std::string m_SetupFile;
    int64_t m_SetupModified = -2;
    int64_t m_SetupSize = -2;
    std::unique_ptr<kvo::chartlib::CardSlot> m_Slots[kvo::cards::kReaderSlots];
};

// The user-card readers: the card under a pointer, read into a buffer.
class COvcUserReader : public COvcReader {
  public:
    using COvcReader::COvcReader;
    int ovciSetCartridge(int slot);
    int ovciSetPointer(uint32_t address);
    // Reads `count` bytes from the pointer on; non-zero when all were read.
    int ovciGetBuf(uint8_t* buffer, uint32_t count);
    int ovciWriteBlkPEROM(uint32_t address, const uint8_t* data, uint32_t length, bool wait);
    int ovciEraseSectorFLASH(uint32_t address);

  protected:
    uint16_t PeromId();
    uint16_t FlashId(uint32_t offset);
    int FlashWrite(uint32_t address, const uint8_t* data, uint32_t length);

  private:
    uint32_t m_Pointer = 0;
};

class COvcPPI : public COvcUserReader {
  public:
    COvcPPI();
    uint16_t ovciReadID();
    uint16_t ovciGetPEROMID() { return PeromId(); }
    uint16_t ovciGetFLASHID(uint32_t offset) { return FlashId(offset); }
    int ovciWriteBlkFLASH(uint32_t address, const uint8_t* data, uint32_t length, bool flags) {
        (void)flags;
        return FlashWrite(address, data, length);
    }
};

class COvcUSB : public COvcUserReader {
  public:
    COvcUSB();
    uint16_t GetID_PEROM() { return PeromId(); }
    uint16_t GetID_Flash(uint32_t offset) { return FlashId(offset); }
    int WriteOnFlash(uint32_t address, const uint8_t* data, uint32_t length, bool flags) {
        (void)flags;
        return FlashWrite(address, data, length);
    }
};

class COvcUSBTRX : public COvcReader {
  public:
    COvcUSBTRX();
    ~COvcUSBTRX() override;

    uint16_t GetID_PEROM();
    uint16_t GetID_Flash(uint32_t offset);
    // The reader's read operation: `count` bytes of the card from `address`.
    virtual int ovciRead(uint32_t address, uint32_t count, uint8_t* buffer);
    // The reader's medium test: non-zero when the selected slot's medium is there.
    virtual int ovciMediaPresent();
    int ovciWriteBlkPEROM(uint32_t address, const uint8_t* data, uint32_t length, bool wait);
    int WriteOnFlash(uint32_t address, const uint8_t* data, uint32_t length, bool flags);
    int ovciEraseSectorFLASH(uint32_t address);

    // Files of the selected slot's medium. Names are plain file names
    // ("\USERIMG.BIN" names USERIMG.BIN); one file is open at a time.
    enum { MEDIA_READ = 1, MEDIA_CREATE = 2, MEDIA_READ_WRITE = 3 };
    int ovciMediaFindFirstFile(const char* name);
    int ovciMediaFindClose();
    int ovciMediaOpenFile(const char* name, int mode);
    int ovciMediaReadFileBlock(uint32_t offset, uint32_t count, uint8_t* buffer);
    int ovciMediaWriteFileBlock(uint32_t offset, uint32_t count, const uint8_t* buffer);
    // Time and date in the FAT form (2-second units; years from 1980), size in bytes.
    int ovciMediaGetAttributes(const char* name, uint16_t* time, uint16_t* date, uint32_t* size);
    // Sets the time, date and size, creating the file when it is missing.
    int ovciMediaSetAttributes(const char* name, uint16_t time, uint16_t date, uint32_t size);
    int ovciMediaDeleteFile(const char* name);
    int ovciMediaCloseFile();

  private:
    std::string MediumFile(const char* name);
    int m_File = -1;
};

namespace kvo::chartlib {

// The reader object of a kind, made the first time it is asked for when
// the set-up says the reader is there; null otherwise. Kept for the process.
COvcReader* ReaderObject(uint16_t kind);
// The kinds of the readers the card set-up names, in kind order: what
// OV_CF_READER_COUNT counts and OV_CF_READER_SELECT answers.
std::vector<uint16_t> PresentReaderKinds();
// Forgets the reader objects (tests).
void ResetReadersForTests();

}  // namespace kvo::chartlib
