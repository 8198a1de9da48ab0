/*
 * Reads a card file whole into memory and writes it out again, to disk or to the other user-card
 * slot. Both routes open the source with OpenRead, drain it with ReadWhole and release the handle
 * with CloseRead before the target is touched, so no read handle is open during the write. The
 * backup reads whichever device is current, while the copy selects m_Slot again first.
 */
#include <cstdio>
#include <string>

#include "kvo/routes/data_files.h"
#include "kvo/usercard/user_card_io.h"

namespace {

// The whole card file from its first byte, header included, zero bytes
// kept; the error number when it could not be read to its end.
FsResult ReadWhole(int16_t handle, std::string* bytes) {
    // Drops an error number left by an earlier call, so that the one fetched after the loop
    // belongs to this read.
    GetErrno();
    for (uint16_t c = FS_Getc(handle); c != 0xFFFF; c = FS_Getc(handle))
        *bytes += static_cast<char>(c);
    // 0xFFFF ends the loop at the end of the file and on a failure alike; only the error number
    // tells the two apart.
    const int32_t end = GetErrno();
    return end == CS_E_END ? FS_OK : static_cast<FsResult>(end);
}

}  // namespace

long CUserCardIO::BackupToDisk(const std::string& cardName, const std::string& target, int type) {
    const int16_t h = OpenRead(cardName, type);
    if (h < 0) {
        ShowCardError(h);
        return -1;
    }
    std::string bytes;
    const FsResult end = ReadWhole(h, &bytes);
    CloseRead();
    if (end != FS_OK) {
        ShowCardError(end);
        return -1;
    }
    if (!kvo::routes::AtomicWriteFile(target, bytes)) {
        ShowCardError(CS_E_DEVICE);
        return -1;
    }
    char text[512];
    std::snprintf(text, sizeof text, "\nFrom:\t\"USBOC\\\\%s\"\n\nto:\t\"%s\"\n\n",
                  ListedName(cardName, type).c_str(), target.c_str());
    char caption[64];
    std::snprintf(caption, sizeof caption, "%zu %s", bytes.size(), "characters written to HDD");
    if (m_Tell) m_Tell(text, caption);
    return static_cast<long>(bytes.size());
}

int CUserCardIO::CopyToOtherSlot(const std::string& cardName, int type) {
    if (m_Slot != 1 && m_Slot != 2) {
        ShowCardError(CS_E_NO_DIR_DEVICE);
        return CS_E_NO_DIR_DEVICE;
    }
    // The file is found on the selected slot by its entry, whatever its name holds.
    if (!SelectSlot(m_Slot)) return CS_E_NO_DIR_DEVICE;
    const int16_t h = OpenRead(cardName, type);
    if (h < 0) {
        ShowCardError(h);
        return h;
    }
    std::string bytes;
    FsResult r = ReadWhole(h, &bytes);
    CloseRead();
    const std::string name = CardFileName(cardName, type);
    if (r == FS_OK) {
        // Only slots 1 and 2 get this far: "MARKS" of type 3 on slot 1 goes to "B:MARKS.003".
        const std::string target = std::string(m_Slot == 1 ? "B:" : "A:") + name;
        const int16_t w = FS_OpenW(target.c_str());
        if (w < 0) {
            // Nothing is deleted when the open fails, since the entry of that name may be a
            // complete file already there.
            r = w;
        } else {
            for (const char c : bytes)
                if ((r = FS_Putc(static_cast<uint8_t>(c), w)) != FS_OK) break;
            // Closed after a failed byte too; the close result counts only if every byte went
            // through, so the first error is the one shown.
            const FsResult closed = FS_CloseW(w);
            if (r == FS_OK) r = closed;
            if (r != FS_OK) FS_Delete(target.c_str());
        }
    }
    GetErrno();
    if (r != FS_OK) ShowCardError(r);
    return r;
}
