#pragma once
// Reading big-endian bit fields out of a message's bytes, never past the end
// of the span given.

#include <cstddef>
#include <cstdint>

// The unsigned value of `n` bits (1 to 32), most significant bit first, at
// `bitPosition` of bytes[0 .. size); the position advances by n. Returns
// false, leaving value 0 and the position unchanged, when n is outside 1..32
// or the field runs past the end.
bool GribGetBits(const uint8_t* bytes, size_t size, uint32_t& value, uint64_t& bitPosition, int n);

// A 24-bit (or 16-bit) sign-and-magnitude number: top bit the sign.
int32_t GribSignMagnitude(uint32_t raw, int bits);

// IBM single-precision float (sign, 7-bit exponent biased by 64, 24-bit
// fraction) as GRIB edition 1 stores its reference value.
double GribIbmFloat(uint32_t raw);

// Unpacks `count` values of `bits` bits (1 to 32) starting at `bitPosition`
// of bytes[0 .. size) into out[i] = (X * f2 + r) * f10inverse. False when the
// values would run past the end (nothing is written then).
bool GribUnpackPacked(const uint8_t* bytes, size_t size, uint64_t bitPosition, int bits,
                      size_t count, double f2, double r, double f10inverse, float* out);
