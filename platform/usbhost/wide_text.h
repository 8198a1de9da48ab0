#pragma once
// The kernel's 16-bit text beside the host's UTF-8.

#include <string>

#include "platform/usbhost/kernel.h"

namespace kvo::usbhost {

std::u16string Wide(const std::string& utf8);
std::string Narrow(const std::u16string& text);
std::u16string FromCounted(PCUNICODE_STRING text);
// A counted string whose buffer comes from pool, as kernel-made strings do.
bool CountedFromPool(const std::u16string& text, PUNICODE_STRING out);

}  // namespace kvo::usbhost
