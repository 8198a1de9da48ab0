#pragma once
// Whole files as bytes, for the store's readers and copies.

#include <filesystem>
#include <optional>
#include <string>

namespace kvo::driverstore {

// Nothing when the path is no regular file or cannot be read to its end.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);
// Replaces the file's content; false when it cannot be written whole.
bool WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);
// Makes the file new with the bytes: false when the name is taken (by a
// file or a link), so nothing is ever written through a planted link.
bool WriteNewFileBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace kvo::driverstore
