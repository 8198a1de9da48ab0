#pragma once
// Key numbers as the key tables give them: the platform's virtual keys the
// program was written for (a digit or a letter is its upper-case
// character). The window turns the toolkit's key codes into these.

enum VirtualKey : int {
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkReturn = 0x0D,
    kVkEscape = 0x1B,
    kVkSpace = 0x20,
    kVkPageUp = 0x21,
    kVkPageDown = 0x22,
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkInsert = 0x2D,
    kVkDelete = 0x2E,
    kVkMultiply = 0x6A,  // numeric pad
    kVkAdd = 0x6B,
    kVkSubtract = 0x6D,
    kVkF1 = 0x70,
    kVkF2,
    kVkF3,
    kVkF4,
    kVkF5,
    kVkF6,
    kVkF7,
    kVkF8,
    kVkF9,
    kVkF10,
    kVkF11,
    kVkF12,
    kVkSlash = 0xBF,  // slash and question mark
};

// Modifier bits of an accelerator.
enum KeyModifier : int { kModNone = 0, kModCtrl = 1, kModShift = 2, kModAlt = 4 };
