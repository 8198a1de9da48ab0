#include <cstdio>
#include <string>

#include "kvo/routes/data_files.h"
#include "kvo/usercard/user_card_io.h"

long CUserCardIO::BackupToDisk(const std::string& cardName, const std::string& target, int type) {
    const int16_t h = OpenRead(cardName, type);
    if (h < 0) {
        ShowCardError(h);
        return -1;
    }
    // The whole file from its first byte, header included, zero bytes kept.
    std::string bytes;
    GetErrno();
    for (uint16_t c = FS_Getc(h); c != 0xFFFF; c = FS_Getc(h)) bytes += static_cast<char>(c);
    const int32_t end = GetErrno();
    CloseRead();
    if (end != CS_E_END) {
        ShowCardError(end);
        return -1;
    }
    if (!kvo::routes::AtomicWriteFile(target, bytes)) {
        ShowCardError(CS_E_DEVICE);
        return -1;
    }
    char text[512];
    std::snprintf(text, sizeof text, "\nFrom:\t\"USBOC\\\\%s\"\n\nto:\t\"%s\"\n\n",
                  CardFileName(cardName, type).c_str(), target.c_str());
    char caption[64];
    std::snprintf(caption, sizeof caption, "%zu %s", bytes.size(), "characters written to HDD");
    if (m_Tell) m_Tell(text, caption);
    return static_cast<long>(bytes.size());
}
