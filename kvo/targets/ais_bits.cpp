/*
 * Unpacks armoured AIS payloads into an array of single bits and reads numbers, texts and
 * positions back out of it. AisExpandPayload must run first, as it clears the array and writes six
 * bits per character. The readers then take standard bit positions and fetch each bit through
 * BitAt, which shifts the position and gives 0 outside the array. The signed, text and heading
 * readers build on AisReadBits, and the position readers on AisReadSigned.
 */
#include "kvo/targets/ais_bits.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kFirstArrayBit = 6;  // the type character is not expanded

uint8_t BitAt(const AisBitArray& bits, int stdBit) {
    // Signed arithmetic matters here: positions 0 to 5 give a negative index, which must be seen
    // before the cast to size_t.
    const int at = stdBit - kFirstArrayBit;
    return (at >= 0 && at < kAisBitArraySize) ? bits[static_cast<size_t>(at)] : 0;
}

}  // namespace

int AisSixBit(char c) {
    // "W" is 87: 87 + 40 = 127, plus 40 is 167, and the low six bits are 39. "`" is 96: 136, plus
    // 32 is 168, which gives 40.
    int value = static_cast<unsigned char>(c) + 40;
    value += value < 129 ? 40 : 32;
    return value & 0x3F;
}

bool AisIsPayloadText(std::string_view payload) {
    return std::all_of(payload.begin(), payload.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return (u >= 48 && u <= 87) || (u >= 96 && u <= 119);
    });
}

int AisAppendSixBits(AisBitArray& bits, int at, char c) {
    const int value = AisSixBit(c);
    // The position advances even for bits that are not written, so the result is always the start
    // plus 6.
    for (int b = 5; b >= 0; --b, ++at) {
        if (at >= 0 && at < kAisBitArraySize) {
            bits[static_cast<size_t>(at)] = static_cast<uint8_t>((value >> b) & 1);
        }
    }
    return at;
}

void AisExpandPayload(std::string_view payload, AisBitArray& bits) {
    bits.fill(0);
    const size_t count = std::min(payload.size(), static_cast<size_t>(kAisMaxPayloadChars));
    int at = 0;
    // Begins at 1 because character 0 is the message type; an empty payload gives a count of 0 and
    // leaves only zeros.
    for (size_t i = 1; i < count; ++i) at = AisAppendSixBits(bits, at, payload[i]);
}

uint32_t AisReadBits(const AisBitArray& bits, int stdBit, int length, bool invert) {
    uint32_t value = 0;
    for (int i = 0; i < length && i < 32; ++i) {
        value = (value << 1) | (BitAt(bits, stdBit + i) ^ (invert ? 1u : 0u));
    }
    return value;
}

int32_t AisReadSigned(const AisBitArray& bits, int stdBit, int length) {
    if (BitAt(bits, stdBit) == 0) return static_cast<int32_t>(AisReadBits(bits, stdBit, length));
    // In two's complement the inverted bits of a negative number v are -v - 1. Six ones invert to
    // 0 and give -1, without extending the sign to 32 bits.
    return -static_cast<int32_t>(AisReadBits(bits, stdBit, length, true)) - 1;
}

std::string AisReadText(const AisBitArray& bits, int stdBit, int length) {
    std::string text;
    text.reserve(static_cast<size_t>(length / 6));
    // An incomplete group of fewer than six bits at the end is left out.
    for (int i = 0; i + 6 <= length; i += 6) {
        const uint32_t v = AisReadBits(bits, stdBit + i, 6);
        const char c = static_cast<char>(v < 32 ? v + 64 : v);
        text.push_back(c == '@' ? ' ' : c);
    }
    return text;
}

// 91 and 181 degrees mean "not available"; anything else beyond the poles
// or the date line is no position either (a damaged or garbled message),
// and stored as it is it would put a target off the chart's projection.
double AisReadLatitude(const AisBitArray& bits, int stdBit) {
    const int32_t raw = AisReadSigned(bits, stdBit, 27);
    // The limit is 90 * 600000, so the pole itself passes, while 91 degrees (54600000) gives 0.0.
    if (std::abs(raw) > 54000000) return 0.0;
    return raw / 600000.0;
}

double AisReadLongitude(const AisBitArray& bits, int stdBit) {
    const int32_t raw = AisReadSigned(bits, stdBit, 28);
    // The limit is 180 * 600000; exactly 180 degrees passes on either side.
    if (std::abs(raw) > 108000000) return 0.0;
    return raw / 600000.0;
}

int AisReadHeading(const AisBitArray& bits, int stdBit) {
    const int value = static_cast<int>(AisReadBits(bits, stdBit, 9));
    return value <= 360 ? value : 511;
}
