#pragma once
// Bit-level readers of armoured AIS payloads (the six-bit armouring of the
// AIS sentences of NMEA 0183, IEC 61162-1).
//
// The bit array holds one byte (0 or 1) per bit of the characters after the
// first; the first character is the message type. Readers take standard
// ITU-R M.1371 bit positions, counted from 0 at the first bit of the message
// type, so standard bit b is array element b - 6. Bits beyond the expanded
// payload, and positions outside the array, read as 0.

#include <cstdint>
#include <string>
#include <string_view>

#include "kvo/targets/targets.h"

// Six-bit value of one armoured character ("0" -> 0, "W" -> 39, "`" -> 40,
// "w" -> 63). Characters outside the armour are folded the same way; check
// them with AisIsPayloadText first.
int AisSixBit(char c);
// True when every character is an armour character (48-87 or 96-119).
bool AisIsPayloadText(std::string_view payload);
// Writes the six bits of armoured character `c`, most significant first, at
// array element `at` (0-based) and returns the element after them. Bits that
// would fall beyond the array are not written.
int AisAppendSixBits(AisBitArray& bits, int at, char c);
// Zero-fills `bits` and expands the characters after the first, at most
// kAisMaxPayloadChars of the payload.
void AisExpandPayload(std::string_view payload, AisBitArray& bits);
// Unsigned value of `length` (up to 32) bits, most significant first; with
// `invert` each bit is taken inverted.
uint32_t AisReadBits(const AisBitArray& bits, int stdBit, int length, bool invert = false);
// Two's complement value of `length` bits.
int32_t AisReadSigned(const AisBitArray& bits, int stdBit, int length);
// length / 6 characters: values below 32 give v + 64 (the at sign, 0, gives
// a blank), others v itself. Nothing is trimmed.
std::string AisReadText(const AisBitArray& bits, int stdBit, int length);
// Degrees from 1/10000 minute (27 and 28 bits); the "not available" values
// 91 and 181 degrees, and any other value beyond 90 or 180, give 0.0.
double AisReadLatitude(const AisBitArray& bits, int stdBit);
double AisReadLongitude(const AisBitArray& bits, int stdBit);
// 9 bits: 0 to 360, else 511 (not available).
int AisReadHeading(const AisBitArray& bits, int stdBit);
// True for the message types the decoder handles (the others give 0).
bool AisIsDecodedType(int type);
