#pragma once
// Which files and devices stand for the card drives: the floppy drives A:
// and B:, the slots of the user-card readers (parallel and USB) and of the
// TRX reader, and the TRX reader's medium folders. One small text file of
// "key = value" lines, named by $KVO_CARD_SETUP or kept as
// $XDG_CONFIG_HOME/tidewisp/cards.ini (~/.config when unset). Relative
// paths are taken from the file's own folder.
//
//   floppy.A = floppy-a.img         image file or block device
//   usb = yes                       the USB user-card reader is present
//   usb.slot0 = card0.img           raw chip contents of the card in slot 0
//   usb.slot0.chip = 89AA 89AA      chip identifiers (hex): a PEROM id, or
//                                   the flash chips from byte 0 on
//   parallel = yes
//   parallel.identity = 15642       the parallel reader's identity word
//   trx = yes
//   trx.slot0 = trxcard.img         the card in the TRX reader
//   trx.slot0.chip = 89A6
//   trx.slot1 = trx-medium          a medium folder holding "USERIMG.BIN"
//   trx.slot3 = trx-medium2
//
// A slot without an image file (or whose file is missing) holds no card.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kvo::cards {

inline constexpr const char* kCardSetupVariable = "KVO_CARD_SETUP";
inline constexpr int kReaderSlots = 4;

struct SlotSetup {
    std::filesystem::path path;   // card image, or medium folder (TRX slots 1 and 3)
    std::vector<uint16_t> chips;  // chip identifiers of a card image
};

struct ReaderSetup {
    bool present = false;
    uint16_t identity = 15642;
    SlotSetup slots[kReaderSlots];
};

struct CardSetup {
    std::filesystem::path floppy[2] = {"/dev/fd0", "/dev/fd1"};
    ReaderSetup parallel;
    ReaderSetup usb;
    ReaderSetup trx;
    std::filesystem::path file;         // where it was read from; empty: defaults
    std::vector<std::string> problems;  // lines that were not understood
};

// The set-up file in use: $KVO_CARD_SETUP, else the one in the config
// folder when it exists; empty when there is none.
std::filesystem::path CardSetupFile();
// The set-up in use, read afresh (a card image swapped in the file is seen
// at the next read); the defaults when there is no file. Problems are
// printed once per file and line on standard error.
CardSetup LoadCardSetup();
// Parses set-up text; relative paths are taken from `base`.
CardSetup ParseCardSetup(const std::string& text, const std::filesystem::path& base);

// Chip identifiers and their sizes in bytes (0: not a known chip).
uint32_t ChipBytes(uint16_t id);
bool IsPeromChip(uint16_t id);

}  // namespace kvo::cards
