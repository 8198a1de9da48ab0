#pragma once
// Texts from outside the program (chart files, file names from an old card)
// as the windows show them. They are meant to be UTF-8, but one written in
// Latin-1 comes through as bytes, and a window shows nothing at all of a
// text that is not UTF-8: a byte that begins no valid UTF-8 character is
// taken as a Latin-1 character, and valid UTF-8 is kept as it is.

#include <string>

std::string TextAsUtf8(const std::string& bytes);
