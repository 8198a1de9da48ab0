#pragma once
// Texts of the chart library as the windows show them. A chart file is
// meant to hold UTF-8, but one written in Latin-1 is read through as bytes;
// a window shows nothing at all of a text that is not UTF-8, so a byte that
// begins no valid UTF-8 character is taken as a Latin-1 character.

#include <string>

std::string ChartText(const std::string& bytes);
