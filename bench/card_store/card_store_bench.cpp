// The card library on a 4 MB flash card (two 2 MB chips) in the USB
// reader, its card image in a temporary folder:
//  1. one file filling the whole card, written and read back byte for byte;
//  2. a churn of files of 20 to 400 KB written and the oldest deleted when
//     the card is full, so that freed blocks are reclaimed through the spare.
// Each prints its MB/s and the sector erases it took. The goal: the full
// card written and read back in under one second.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cardstore/cardstore.h"

namespace fs = std::filesystem;

namespace {

int g_erases = 0;
FsEraseOp g_erase = nullptr;

FsResult CountingErase(DeviceDescr* d, int16_t sector) {
    ++g_erases;
    return g_erase(d, sector);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Megabytes(size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

bool Check(FsResult r, const char* what) {
    if (r != FS_OK) std::fprintf(stderr, "card_store_bench: %s gives %d\n", what, r);
    return r == FS_OK;
}

bool Write(const char* name, const std::vector<uint8_t>& data) {
    const int16_t h = FS_OpenW(name);
    if (h < 0) return Check(h, name);
    const FsResult w = FS_WriteFileEx(h, data.data(), static_cast<uint32_t>(data.size()));
    const FsResult c = FS_CloseW(h);
    return Check(w, name) && Check(c, name);
}

bool ReadBack(const char* name, const std::vector<uint8_t>& data) {
    const int16_t h = FS_OpenR(name);
    if (h < 0) return Check(h, name);
    std::vector<uint8_t> back(data.size());
    const FsResult r = FS_ReadFileEx(h, back.data(), static_cast<uint32_t>(back.size()));
    FS_CloseR(h);
    if (!Check(r, name)) return false;
    if (back != data) std::fprintf(stderr, "card_store_bench: %s reads back different\n", name);
    return back == data;
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / "kvo-card-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream(dir / "cards.ini")
            << "usb = yes\nusb.slot0 = card.img\nusb.slot0.chip = 89AA 89AA\n";
        std::ofstream card(dir / "card.img", std::ios::binary);
        const std::string erased(4 << 20, '\xFF');
        card.write(erased.data(), static_cast<std::streamsize>(erased.size()));
    }
    setenv("KVO_CARD_SETUP", (dir / "cards.ini").c_str(), 1);
    DeviceDescr* card = W32_USER_GetDevicePtr(0);
    DeviceDescr* table[] = {card, nullptr};
    FS_SetDeviceTable(table);
    FS_Init("A:");
    if (!Check(FS_Format("A:BENCH"), "format") || !Check(DoCd("A:"), "mount")) return 1;
    // Erases are counted from here: the card's own flash operations, wrapped.
    g_erase = card->flash->eraseSector;
    card->flash->eraseSector = CountingErase;

    const size_t full =
        static_cast<size_t>(FS_TotalBlocks()) * static_cast<size_t>(FS_BlockSize() - 2);
    std::vector<uint8_t> data(full);
    std::mt19937 random(1);
    for (uint8_t& b : data) b = static_cast<uint8_t>(random());
    auto t0 = std::chrono::steady_clock::now();
    if (!Write("FULL.1", data)) return 1;
    const double written = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    if (!ReadBack("FULL.1", data)) return 1;
    const double read = Seconds(t0);
    std::printf(
        "full 4 MB card: %.2f MB written in %.3f s (%.1f MB/s), read back in %.3f s "
        "(%.1f MB/s), %.3f s in all (goal: under 1 s), %d sector erases\n",
        Megabytes(full), written, Megabytes(full) / written, read, Megabytes(full) / read,
        written + read, g_erases);
    if (!Check(FS_Delete("FULL.1"), "delete")) return 1;

    g_erases = 0;
    std::deque<std::string> files;
    size_t churned = 0;
    int number = 0;
    t0 = std::chrono::steady_clock::now();
    while (churned < 40u << 20) {
        std::vector<uint8_t> file(20 * 1024 + random() % (380 * 1024),
                                  static_cast<uint8_t>(number));
        const size_t blocks = file.size() / static_cast<size_t>(FS_BlockSize() - 2) + 1;
        while (static_cast<size_t>(FS_BlocksFree()) < blocks && !files.empty()) {
            if (!Check(FS_Delete(files.front().c_str()), "churn delete")) return 1;
            files.pop_front();
        }
        const std::string name = "C" + std::to_string(number++) + ".2";
        if (!Write(name.c_str(), file)) return 1;
        files.push_back(name);
        churned += file.size();
    }
    const double churn = Seconds(t0);
    std::printf(
        "churn: %.1f MB in %d files written, the oldest deleted when full, in %.3f s "
        "(%.1f MB/s), %d sector erases\n",
        Megabytes(churned), number, churn, Megabytes(churned) / churn, g_erases);
    fs::remove_all(dir);
    return 0;
}
