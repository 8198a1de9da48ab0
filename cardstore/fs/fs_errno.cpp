// The last error number and the card's byte order.

#include <cstring>

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"

using namespace cardstore;

extern "C" {

// Reading the error also resets it to -1, so a second call in a row returns -1.
int32_t GetErrno(void) {
    const int32_t e = State().lastError;
    State().lastError = -1;
    return e;
}

// Puts the value together from its bytes in memory, low byte first: bytes 34 12 give 0x1234
// whatever the host's order. On a little-endian host the value is unchanged.
uint16_t EncDecINT(uint16_t value) {
    uint8_t b[2];
    std::memcpy(b, &value, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t EncDecDWORD(uint32_t value) {
    uint8_t b[4];
    std::memcpy(b, &value, 4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void DecodeFileBuffer(uint16_t* word) {
    if (word) *word = EncDecINT(*word);
}

void EncodeFileBuffer(uint16_t* word) {
    if (word) *word = EncDecINT(*word);
}

}  // extern "C"
