#pragma once
#include <string>

// The version the document puts into the window title.
inline constexpr const char* kKvoVersion = "9.0.4";

// "Tidewisp - v" followed by the version, as the document titles itself.
std::string KvoWindowTitle();
