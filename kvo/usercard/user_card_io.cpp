/*
 * Lists, opens, reads and writes card files through cardstore while this object's own device table
 * is installed there. A read goes OpenRead, LoadStart, LoadMark or LoadTrack, CloseRead; a write
 * goes OpenWrite, WriteHeader, AddMark, then CloseWrite or DiscardWrite. One handle serves both
 * directions, with m_Writing telling which it is, so only one file is open at a time. Files are
 * looked up and created on cardstore's current device, so a place must be selected first and kept
 * until the file is closed.
 */
#include "kvo/usercard/user_card_io.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "kvo/core/util/text_as_utf8.h"

DeviceDescr* g_UserCardDevices[5];

namespace {

const char* const kDrives[] = {"A:", "B:", "C:", "D:"};
const char kErrorCaption[] = "Error using ORVANE UserCard";

// Pads the type to three digits, so 4 gives ".004".
std::string TypeExtension(int type) {
    char ext[8];
    std::snprintf(ext, sizeof ext, ".%03i", type);
    return ext;
}

// The name must be longer than the extension: ".004" alone does not count, so dropping the
// extension never leaves an empty name.
bool EndsWithType(const std::string& name, int type) {
    const std::string e = TypeExtension(type);
    return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
}

// The entry's name up to its first zero byte, without the padding blanks.
std::string EntryName(const DirEntry& e) {
    // The length is bounded because a name that fills the whole field has no zero byte after it.
    std::string name(e.name, strnlen(e.name, sizeof e.name));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// The card compares names ignoring the case of A to Z only.
bool SameCardName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Done by hand rather than with toupper, whose result depends on the locale; bytes outside
        // a to z must match exactly.
        const char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 32) : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// A type above 999 is an entry still being written, no file.
bool IsFileEntry(const DirEntry& e) {
    return e.type != 0 && e.type <= 999;
}

}  // namespace

CUserCardIO::CUserCardIO(Tell tell) : m_Tell(std::move(tell)) {
    W32_Set_USER_DeviceType(USER_READER_USB);
    m_Devices[0] = W32_USER_GetDevicePtr(0);
    m_Devices[1] = W32_USER_GetDevicePtr(1);
    m_Devices[2] = W32_TRX_GetDevicePtr(0);
    m_Devices[3] = W32_TRX_GetDevicePtr(1);
    Install();
}

CUserCardIO::CUserCardIO(const std::array<DeviceDescr*, 4>& places, Tell tell)
    : m_Tell(std::move(tell)) {
    for (size_t i = 0; i < places.size(); ++i) m_Devices[i] = places[i];
    Install();
}

CUserCardIO::~CUserCardIO() {
    // An unfinished write is deleted from the card, while a read is only closed. Both must happen
    // before the table is swapped below, as the handle belongs to a device of this object's table.
    if (m_Handle >= 0) {
        if (m_Writing)
            DiscardWrite();
        else
            CloseRead();
    }
    // cardstore would otherwise keep pointing into this object.
    FS_SetDeviceTable(g_UserCardDevices);
}

void CUserCardIO::Install() {
    m_Devices[4] = nullptr;
    FS_SetDeviceTable(m_Devices);
}

// Only resets the fields. The handle must be closed, and m_WritePath used, before this is called.
void CUserCardIO::Clear() {
    m_Handle = -1;
    m_Writing = false;
    m_WritePath.clear();
    m_Family = 0;
    m_Type = 0;
    m_PointClass = 0;
}

// Asking changes cardstore's current device but leaves m_Slot as it was, so select the slot again
// before working on a file.
bool CUserCardIO::CardInDrive(const char* drive) {
    return DoCd(drive) == FS_OK && FS_GetDeviceType() == FS_DEVICE_OCARD;
}

bool CUserCardIO::IsCardInA() {
    return CardInDrive("A:");
}
bool CUserCardIO::IsCardInB() {
    return CardInDrive("B:");
}

bool CUserCardIO::ChangeToTrx(int unit) {
    if (unit != 17 && unit != 18) return false;
    return DoCd(unit == 17 ? "C:" : "D:") == FS_OK;
}

bool CUserCardIO::SelectSlot(int slot) {
    // A slot outside 1 to 4 never reaches kDrives; slot 5 takes the error number straight away and
    // is shown as "Device not defined".
    const FsResult r = slot >= 1 && slot <= 4 ? DoCd(kDrives[slot - 1]) : CS_E_NO_DIR_DEVICE;
    m_Slot = slot;
    // A result of -1 passes as selected; CardErrorText has no words for it either.
    if (r < -1) {
        ShowCardError(r);
        m_Slot = 0;
        return false;
    }
    return true;
}

std::string CUserCardIO::CardFileName(const std::string& base, int type) {
    std::string name = base;
    // The 4 is the dot and three digits of a type up to 999.
    if (EndsWithType(name, type)) name.resize(name.size() - 4);
    std::string safe;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The test below 0x80 keeps bytes of UTF-8 letters out whatever the locale, and the
        // unsigned value is what isalnum requires. "Solent: round.rte" of type 4 loses colon,
        // blank and dot and becomes "Solentro.004".
        if (u < 0x80 && (std::isalnum(u) || c == '_' || c == '-')) safe += c;
        // Counted after the filter, so dropped characters do not use up the 8.
        if (safe.size() == 8) break;
    }
    if (safe.empty()) safe = "NONAME";
    char ext[8];
    std::snprintf(ext, sizeof ext, ".%03i", type);
    return safe + ext;
}

std::vector<CUserCardIO::CardEntry> CUserCardIO::ListFiles(FsResult* error) {
    std::vector<CardEntry> files;
    DirContext dir;
    FsResult r = FS_OpenDir(nullptr, &dir);
    // r carries the result of each step out of the loop, so the code after it can tell a finished
    // walk from a broken one.
    while (r == FS_OK && (r = FS_ReadDir(&dir)) == FS_OK) {
        DirEntry e;
        if ((r = FS_GetDirEntry(&dir, &e)) != FS_OK) break;
        if (IsFileEntry(e)) files.push_back({EntryName(e), e.type});
    }
    FS_CloseDir(&dir);
    GetErrno();
    // The walk ends at the last entry with "not found".
    if (error) *error = r == CS_E_NOT_FOUND ? FS_OK : r;
    return files;
}

std::string CUserCardIO::ListedName(const std::string& entryName, int type) {
    std::string shown;
    // One "?" for each control byte, put in before the conversion: "x\x01y" of type 3 is listed as
    // "x?y.003".
    for (const char c : entryName) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return TextAsUtf8(shown) + TypeExtension(type);
}

namespace {

// Opens the entry of the current device named `name` (cut to 8 as the card
// cuts a path's name) of `type`; the handle, or the error number.
int16_t OpenEntry(std::string name, int type) {
    // EntryName gives names without padding blanks, so the wanted name is cut and trimmed the same
    // way before comparing.
    if (name.size() > sizeof DirEntry{}.name) name.resize(sizeof DirEntry{}.name);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    DirContext dir;
    FsResult r = FS_OpenDir(nullptr, &dir);
    // Stays the result when the walk ends without a match.
    int16_t h = CS_E_NOT_FOUND;
    while (r == FS_OK && (r = FS_ReadDir(&dir)) == FS_OK) {
        DirEntry e;
        if ((r = FS_GetDirEntry(&dir, &e)) != FS_OK) break;
        if (!IsFileEntry(e) || e.type != type || !SameCardName(EntryName(e), name)) continue;
        FileDescr fd;
        // Opened from the directory entry itself, so no path is built from a name that may hold
        // ":" or "/".
        h = FD_GetCurrFileDescr(&dir, &fd) == FS_OK ? FD_OpenR(&fd) : CS_E_NOT_FOUND;
        break;
    }
    FS_CloseDir(&dir);
    // After a match r is FS_OK and at the end of the directory it is CS_E_NOT_FOUND; anything else
    // is a failed walk and replaces h.
    if (r != FS_OK && r != CS_E_NOT_FOUND) h = r;
    GetErrno();
    return h;
}

}  // namespace

int16_t CUserCardIO::OpenRead(const std::string& base, int type) {
    // The name as it stands first: an entry may hold a dot of its own.
    int16_t h = OpenEntry(base, type);
    // "MARKS.003" is first looked for as "MARKS.00", its first 8 characters, and only when no
    // entry has that name as "MARKS". Other errors are returned without a second walk.
    if (h == CS_E_NOT_FOUND && EndsWithType(base, type))
        h = OpenEntry(base.substr(0, base.size() - 4), type);
    if (h >= 0) {
        // Overwrites the handle without closing an earlier one, so close that first. No error box
        // is shown here; that is left to the caller.
        m_Handle = h;
        m_Writing = false;
        m_Type = static_cast<uint16_t>(type);
    }
    return h;
}

// Needs a handle from OpenRead and comes before the first record. It fills m_Family, by which the
// caller tells track files from mark files; on failure the file is already closed.
FsResult CUserCardIO::LoadStart() {
    if (m_Handle < 0 || m_Writing) return CS_E_NULL;
    const FsResult r = C2P_Do_Load_Start(m_Handle, m_Type, &m_Family, &m_PointClass);
    if (r != FS_OK) {
        ShowCardError(r);
        CloseRead();
    }
    return r;
}

// Results other than FS_OK come back without a box, because some are no errors: CS_R_NO_MORE ends
// the file and CS_R_NO_POSITION is a break.
FsResult CUserCardIO::LoadMark(MERStructure& mark) {
    return C2P_LoadFileOfMER(m_Handle, &mark);
}

FsResult CUserCardIO::LoadTrack(TrackStructure& point) {
    return C2P_LoadFileOfTrack(m_Handle, &point);
}

void CUserCardIO::CloseRead() {
    if (m_Handle >= 0 && !m_Writing) FS_CloseR(m_Handle);
    Clear();
}

bool CUserCardIO::OpenWrite(const std::string& base, int type) {
    const std::string path = CardFileName(base, type);
    const int16_t h = FS_OpenW(path.c_str());
    if (h < 0) {
        ShowCardError(h);
        return false;
    }
    m_Handle = h;
    m_Writing = true;
    // Kept because the delete after a failed write goes by path. The path names no drive, so the
    // current device must not change before the file is closed.
    m_WritePath = path;
    m_Type = static_cast<uint16_t>(type);
    return true;
}

// Called once after OpenWrite and before the first record. On failure the file is already
// discarded and the caller must stop.
bool CUserCardIO::WriteHeader() {
    HeaderFileStructure header;
    P2C_InitHeaderFileStructure(&header);
    // Descriptions follow names, positions unscaled.
    header.flags1 = 0xE0;
    header.flags2 = 0xE0;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The card keeps the four-digit year's low byte.
    const FsResult r = P2C_Do_Save_Start_DateTime(
        m_Handle, static_cast<uint16_t>(local.tm_min), static_cast<uint16_t>(local.tm_hour),
        static_cast<uint16_t>((local.tm_year + 1900) & 0xFF),
        static_cast<uint16_t>(local.tm_mon + 1), static_cast<uint16_t>(local.tm_mday), &header);
    if (r != FS_OK) {
        ShowCardError(r);
        DiscardWrite();
        return false;
    }
    return true;
}

FsResult CUserCardIO::AddMark(MERStructure& mark) {
    return P2C_MER_File_Add_Data(m_Handle, &mark);
}

bool CUserCardIO::CloseWrite() {
    // Without an open write the result is CS_E_NOT_OPEN and nothing is deleted.
    const bool open = m_Handle >= 0 && m_Writing;
    const FsResult r = open ? FS_CloseW(m_Handle) : CS_E_NOT_OPEN;
    // A file that could not be completed leaves no entry behind.
    if (open && r != FS_OK) {
        FS_Delete(m_WritePath.c_str());
        GetErrno();
    }
    // After the delete, which needs m_WritePath, and before the box, so the object is idle again
    // when the callback runs.
    Clear();
    if (r != FS_OK) {
        ShowCardError(r);
        return false;
    }
    return true;
}

// Shows no box: whoever gives up the file reports the error that made it do so. Without an open
// write it only resets the fields.
void CUserCardIO::DiscardWrite() {
    if (m_Handle >= 0 && m_Writing) {
        FS_CloseW(m_Handle);
        FS_Delete(m_WritePath.c_str());
        GetErrno();
    }
    Clear();
}

std::string CUserCardIO::CardErrorText(int result) {
    switch (result) {
        case -1:
            return "";
        case -2:
            return "Directory Full";
        case -3:
            return "Disk Full";
        case -4:
            return "File Not Found";
        case -5:
            return "File already exists";
        case -6:
            return "User O-Card not formatted";
        case -17:
            return "Invalid Device";
        case -18:
            return "Device not found";
        case -34:
            return "No UserCard found";
        case -54:
            return "Device overflow";
        case -55:
            return "General Error";
        case -60:
            return "Device not defined";
        case -61:
            return "Map cartridge found, not UserCard";
        case -100:
            return "System Error";
        case -101:
            return "Device not initialised";
        case -102:
            return "User Card changed";
        case -103:
            return "Invalid Argument";
        default:
            return "Unknown Other error";
    }
}

// Without a callback the error is dropped silently, so callers must still look at the returned
// result.
void CUserCardIO::ShowCardError(int result) {
    if (m_Tell) m_Tell(CardErrorText(result), kErrorCaption);
}

namespace {

struct CardColour {
    int index;
    uint32_t colour;
};

// Indexes 16 to 20 are not in the table and read as kUnknownIndexColour.
constexpr CardColour kCardColours[] = {
    {1, 0x0000FF},  {2, 0x000000},  {3, 0xB4B4FA},  {4, 0x802828},  {5, 0x006400},
    {6, 0x323232},  {7, 0x00CCFF},  {8, 0xFF8080},  {9, 0x3399CC},  {10, 0xE48C8C},
    {11, 0x00FF00}, {12, 0xFFFF00}, {13, 0x646464}, {14, 0x00FFFF}, {15, 0xFFFFFF},
    {21, 0x99FF66}, {22, 0xCCCCCC}, {23, 0xFF9933}, {24, 0x0066CC}, {25, 0x006633},
};
constexpr uint8_t kOtherColourIndex = 16;
constexpr uint32_t kUnknownIndexColour = 0xFF0000;

}  // namespace

// Only an exact match counts, there is no nearest colour: 0x123456 is written as 16 and reads back
// as 0xFF0000.
uint8_t CUserCardIO::ColourToCard(uint32_t colour) {
    for (const CardColour& c : kCardColours)
        if (c.colour == colour) return static_cast<uint8_t>(c.index);
    return kOtherColourIndex;
}

uint32_t CUserCardIO::CardToColour(int index) {
    for (const CardColour& c : kCardColours)
        if (c.index == index) return c.colour;
    return kUnknownIndexColour;
}
