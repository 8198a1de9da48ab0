// The card-reader objects over card images and medium folders.

#include "chartlib/ov_readers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace kvo::chartlib {

namespace {

constexpr uint32_t kSectorBytes = 65536;
constexpr uint16_t kNoChip = 0xFFFF;  // what an empty slot or another chip kind reads as

bool WholeRead(int fd, uint32_t offset, uint8_t* buffer, uint32_t count) {
    return ::pread(fd, buffer, count, offset) == static_cast<ssize_t>(count);
}

bool WholeWrite(int fd, uint32_t offset, const uint8_t* buffer, uint32_t count) {
    return ::pwrite(fd, buffer, count, offset) == static_cast<ssize_t>(count);
}

}  // namespace

// One slot: its card (an image of the raw chip contents) or its medium folder.
class CardSlot {
  public:
    ~CardSlot() { Close(); }

    void Configure(const kvo::cards::SlotSetup& s) {
        m_Setup = s;
        m_Loaded = false;
    }
    const std::filesystem::path& Path() const { return m_Setup.path; }

    // Opens the card as the set-up describes it now.
    void Load() {
        Close();
        m_Loaded = true;
        if (m_Setup.path.empty() || m_Setup.chips.empty()) return;
        uint32_t bytes = 0;
        for (uint16_t id : m_Setup.chips) bytes += kvo::cards::ChipBytes(id);
        const int fd = ::open(m_Setup.path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return;  // no card in the slot
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
            static_cast<uint64_t>(st.st_size) < bytes) {
            std::fprintf(stderr, "chartlib: card image %s is not the %u bytes of its chips\n",
                         m_Setup.path.c_str(), bytes);
            ::close(fd);
            return;
        }
        m_Fd = fd;
        m_Bytes = bytes;
    }

    // The first identifier asked at a card's init: the card is opened
    // afresh, so one changed in its slot is seen.
    uint16_t PeromId(bool reload) {
        if (reload || !m_Loaded) Load();
        return m_Fd >= 0 && kvo::cards::IsPeromChip(m_Setup.chips[0]) ? m_Setup.chips[0] : kNoChip;
    }

    uint16_t FlashId(uint32_t offset) {
        if (!m_Loaded) Load();
        if (m_Fd < 0 || kvo::cards::IsPeromChip(m_Setup.chips[0])) return kNoChip;
        uint32_t start = 0;
        for (uint16_t id : m_Setup.chips) {
            if (start == offset) return id;
            start += kvo::cards::ChipBytes(id);
        }
        return kNoChip;
    }

    bool Read(uint32_t address, uint8_t* buffer, uint32_t count) {
        if (!m_Loaded) Load();
        return Inside(address, count) && WholeRead(m_Fd, address, buffer, count);
    }

    int WritePerom(uint32_t address, const uint8_t* data, uint32_t count) {
        if (!IsPerom() || !Inside(address, count)) return 1;
        return WholeWrite(m_Fd, address, data, count) ? 0 : 1;
    }

    int WriteFlash(uint32_t address, const uint8_t* data, uint32_t count) {
        if (IsPerom() || !Inside(address, count)) return 1;
        std::vector<uint8_t> old(count);
        if (!WholeRead(m_Fd, address, old.data(), count)) return 1;
        // Programming only clears bits: setting one needs an erase first.
        for (uint32_t i = 0; i < count; ++i)
            if (data[i] & ~old[i]) return 1;
        return WholeWrite(m_Fd, address, data, count) ? 0 : 1;
    }

    int Erase(uint32_t address) {
        if (IsPerom() || address % kSectorBytes != 0 || !Inside(address, kSectorBytes)) return 1;
        const std::vector<uint8_t> blank(kSectorBytes, 0xFF);
        return WholeWrite(m_Fd, address, blank.data(), kSectorBytes) ? 0 : 1;
    }

  private:
    bool IsPerom() const { return m_Fd >= 0 && kvo::cards::IsPeromChip(m_Setup.chips[0]); }
    bool Inside(uint32_t address, uint32_t count) const {
        return m_Fd >= 0 && count <= m_Bytes && address <= m_Bytes - count;
    }
    void Close() {
        if (m_Fd >= 0) ::close(m_Fd);
        m_Fd = -1;
        m_Bytes = 0;
    }

    kvo::cards::SlotSetup m_Setup;
    bool m_Loaded = false;
    int m_Fd = -1;
    uint32_t m_Bytes = 0;
};

namespace {

const kvo::cards::ReaderSetup& SectionOf(const kvo::cards::CardSetup& s, uint16_t kind) {
    if (kind == OV_READER_PARALLEL) return s.parallel;
    if (kind == OV_READER_USB) return s.usb;
    return s.trx;
}

std::unique_ptr<COvcReader>& Made(uint16_t kind) {
    static std::unique_ptr<COvcReader> parallel, usb, trx;
    if (kind == OV_READER_PARALLEL) return parallel;
    if (kind == OV_READER_USB) return usb;
    return trx;
}

}  // namespace

COvcReader* ReaderObject(uint16_t kind) {
    if (kind != OV_READER_PARALLEL && kind != OV_READER_USB && kind != OV_READER_TRX)
        return nullptr;
    std::unique_ptr<COvcReader>& made = Made(kind);
    if (!made && SectionOf(kvo::cards::LoadCardSetup(), kind).present) {
        if (kind == OV_READER_PARALLEL) made = std::make_unique<COvcPPI>();
        if (kind == OV_READER_USB) made = std::make_unique<COvcUSB>();
        if (kind == OV_READER_TRX) made = std::make_unique<COvcUSBTRX>();
    }
    return made.get();
}

std::vector<uint16_t> PresentReaderKinds() {
    const kvo::cards::CardSetup setup = kvo::cards::LoadCardSetup();
    std::vector<uint16_t> kinds;
    for (uint16_t kind : {OV_READER_PARALLEL, OV_READER_USB, OV_READER_TRX})
        if (SectionOf(setup, kind).present) kinds.push_back(kind);
    return kinds;
}

void ResetReadersForTests() {
    for (uint16_t kind : {OV_READER_PARALLEL, OV_READER_USB, OV_READER_TRX}) Made(kind).reset();
}

}  // namespace kvo::chartlib

using kvo::chartlib::CardSlot;

COvcReader::COvcReader(uint16_t kind) : m_Kind(kind) {
    for (auto& s : m_Slots) s = std::make_unique<CardSlot>();
}

COvcReader::~COvcReader() = default;

int COvcReader::ovciSelectSlot(int slot) {
    // The set-up is read again when its file changed, so the slots follow it.
    const std::filesystem::path file = kvo::cards::CardSetupFile();
    struct stat st {};
    int64_t modified = -1, size = -1;
    if (!file.empty() && ::stat(file.c_str(), &st) == 0) {
        modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        size = st.st_size;
    }
    if (file.string() != m_SetupFile || modified != m_SetupModified || size != m_SetupSize) {
        m_SetupFile = file.string();
        m_SetupModified = modified;
        m_SetupSize = size;
        m_Setup = kvo::chartlib::SectionOf(kvo::cards::LoadCardSetup(), m_Kind);
        for (int i = 0; i < kvo::cards::kReaderSlots; ++i) m_Slots[i]->Configure(m_Setup.slots[i]);
    }
    if (slot < 0 || slot >= kvo::cards::kReaderSlots) return 0;
    m_Selected = slot;
    return 1;
}

CardSlot& COvcReader::Slot() {
    return *m_Slots[m_Selected];
}

// ---------------------------------------------------------------------------
// User-card readers.

int COvcUserReader::ovciSetCartridge(int slot) {
    return ovciSelectSlot(slot);
}

int COvcUserReader::ovciSetPointer(uint32_t address) {
    m_Pointer = address;
    return 1;
}

int COvcUserReader::ovciGetBuf(uint8_t* buffer, uint32_t count) {
    if (!buffer || !Slot().Read(m_Pointer, buffer, count)) return 0;
    m_Pointer += count;
    return 1;
}

int COvcUserReader::ovciWriteBlkPEROM(uint32_t address, const uint8_t* data, uint32_t length,
                                      bool wait) {
    (void)wait;
    return data ? Slot().WritePerom(address, data, length) : 1;
}

int COvcUserReader::ovciEraseSectorFLASH(uint32_t address) {
    return Slot().Erase(address);
}

uint16_t COvcUserReader::PeromId() {
    return Slot().PeromId(true);
}

uint16_t COvcUserReader::FlashId(uint32_t offset) {
    return Slot().FlashId(offset);
}

int COvcUserReader::FlashWrite(uint32_t address, const uint8_t* data, uint32_t length) {
    return data ? Slot().WriteFlash(address, data, length) : 1;
}

COvcPPI::COvcPPI() : COvcUserReader(OV_READER_PARALLEL) {}

uint16_t COvcPPI::ovciReadID() {
    ovciSelectSlot(m_Selected);  // the identity comes from the set-up as it stands
    return Setup().identity;
}

COvcUSB::COvcUSB() : COvcUserReader(OV_READER_USB) {}

// ---------------------------------------------------------------------------
// The TRX reader.

COvcUSBTRX::COvcUSBTRX() : COvcReader(OV_READER_TRX) {}

COvcUSBTRX::~COvcUSBTRX() {
    ovciMediaCloseFile();
}

uint16_t COvcUSBTRX::GetID_PEROM() {
    return Slot().PeromId(true);
}

uint16_t COvcUSBTRX::GetID_Flash(uint32_t offset) {
    return Slot().FlashId(offset);
}

int COvcUSBTRX::ovciRead(uint32_t address, uint32_t count, uint8_t* buffer) {
    return buffer && Slot().Read(address, buffer, count) ? 1 : 0;
}

int COvcUSBTRX::ovciWriteBlkPEROM(uint32_t address, const uint8_t* data, uint32_t length,
                                  bool wait) {
    (void)wait;
    return data ? Slot().WritePerom(address, data, length) : 1;
}

int COvcUSBTRX::WriteOnFlash(uint32_t address, const uint8_t* data, uint32_t length, bool flags) {
    (void)flags;
    return data ? Slot().WriteFlash(address, data, length) : 1;
}

int COvcUSBTRX::ovciEraseSectorFLASH(uint32_t address) {
    return Slot().Erase(address);
}

int COvcUSBTRX::ovciMediaPresent() {
    std::error_code ec;
    return !Slot().Path().empty() && std::filesystem::is_directory(Slot().Path(), ec) ? 1 : 0;
}

std::string COvcUSBTRX::MediumFile(const char* name) {
    if (!name || !ovciMediaPresent()) return "";
    std::string n = name;
    while (!n.empty() && (n[0] == '\\' || n[0] == '/')) n.erase(0, 1);
    // A plain name inside the medium folder: never a path out of it.
    if (n.empty() || n == "." || n == ".." || n.find_first_of("/\\") != std::string::npos)
        return "";
    return (Slot().Path() / n).string();
}

int COvcUSBTRX::ovciMediaFindFirstFile(const char* name) {
    const std::string file = MediumFile(name);
    struct stat st {};
    return !file.empty() && ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

int COvcUSBTRX::ovciMediaFindClose() {
    return 1;
}

int COvcUSBTRX::ovciMediaOpenFile(const char* name, int mode) {
    ovciMediaCloseFile();
    const std::string file = MediumFile(name);
    if (file.empty()) return 0;
    int flags = O_CLOEXEC;
    if (mode == MEDIA_READ)
        flags |= O_RDONLY;
    else if (mode == MEDIA_CREATE)
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    else if (mode == MEDIA_READ_WRITE)
        flags |= O_RDWR;
    else
        return 0;
    m_File = ::open(file.c_str(), flags, 0644);
    return m_File >= 0 ? 1 : 0;
}

int COvcUSBTRX::ovciMediaReadFileBlock(uint32_t offset, uint32_t count, uint8_t* buffer) {
    return m_File >= 0 && buffer && kvo::chartlib::WholeRead(m_File, offset, buffer, count) ? 1 : 0;
}

int COvcUSBTRX::ovciMediaWriteFileBlock(uint32_t offset, uint32_t count, const uint8_t* buffer) {
    return m_File >= 0 && buffer && kvo::chartlib::WholeWrite(m_File, offset, buffer, count) ? 1
                                                                                             : 0;
}

int COvcUSBTRX::ovciMediaGetAttributes(const char* name, uint16_t* time, uint16_t* date,
                                       uint32_t* size) {
    const std::string file = MediumFile(name);
    struct stat st {};
    if (file.empty() || !time || !date || !size || ::stat(file.c_str(), &st) != 0) return 0;
    std::tm tm{};
    localtime_r(&st.st_mtim.tv_sec, &tm);
    *time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    *date = static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    *size = static_cast<uint32_t>(st.st_size);
    return 1;
}

int COvcUSBTRX::ovciMediaSetAttributes(const char* name, uint16_t time, uint16_t date,
                                       uint32_t size) {
    const std::string file = MediumFile(name);
    if (file.empty()) return 0;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    bool ok = ::ftruncate(fd, size) == 0;
    std::tm tm{};
    tm.tm_year = (date >> 9) + 80;
    tm.tm_mon = ((date >> 5) & 15) - 1;
    tm.tm_mday = date & 31;
    tm.tm_hour = time >> 11;
    tm.tm_min = (time >> 5) & 63;
    tm.tm_sec = (time & 31) * 2;
    tm.tm_isdst = -1;
    const timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
    ok = ::futimens(fd, times) == 0 && ok;
    ::close(fd);
    return ok ? 1 : 0;
}

int COvcUSBTRX::ovciMediaDeleteFile(const char* name) {
    const std::string file = MediumFile(name);
    return !file.empty() && ::unlink(file.c_str()) == 0 ? 1 : 0;
}

int COvcUSBTRX::ovciMediaCloseFile() {
    if (m_File >= 0) ::close(m_File);
    m_File = -1;
    return 1;
}
