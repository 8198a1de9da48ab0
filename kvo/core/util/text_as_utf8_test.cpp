#include "kvo/core/util/text_as_utf8.h"

#include <gtest/gtest.h>

namespace {

// Whatever the bytes, the result is UTF-8 that keeps every letter: valid
// characters as they are, every other byte as the Latin-1 letter it names.
TEST(TextAsUtf8, KeepsUtf8AndReadsEveryOtherByteAsLatin1) {
    const struct {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {"Bassin", "Bassin"},
        {"\xC3\xA9toile", "\xC3\xA9toile"},                        // UTF-8 kept
        {"\xE9toile", "\xC3\xA9toile"},                            // Latin-1 read
        {"Gr\xFCn \xC3\xBC", "Gr\xC3\xBCn \xC3\xBC"},              // both in one text
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                          // an overlong form
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},              // a surrogate
        {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},  // above U+10FFFF
        {"end\xE2\x82", "end\xC3\xA2\xC2\x82"},                    // cut short at the end
        {"\xF0\x9F\x8C\x8A", "\xF0\x9F\x8C\x8A"},                  // four bytes kept
    };
    for (const auto& c : cases) EXPECT_EQ(TextAsUtf8(c.bytes), c.utf8) << c.bytes;
}

}  // namespace
