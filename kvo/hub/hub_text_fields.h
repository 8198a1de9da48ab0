#pragma once
// Text fields as the GPS, distress and instrument handlers keep them. The
// last field of a line that came without a checksum still carries the line
// end; a name or identifier taken from it must not.

#include <string>

#include "kvo/hub/hub_sentence.h"

// The field's text without trailing control characters (CR, LF).
inline std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) < 32) text.pop_back();
    return text;
}

inline std::string NameField(const NmeaSentence& s, size_t i) {
    return WithoutLineEnd(s.Text(i));
}

// The field's first character, or 0 when it is empty or a control character.
inline char LetterField(const NmeaSentence& s, size_t i) {
    const char c = s.First(i);
    return static_cast<unsigned char>(c) < 32 ? '\0' : c;
}

// The text without trailing blanks.
inline std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}
