#pragma once
// Helpers shared by every test program.

#include <filesystem>
#include <string>

namespace kvo::testing {

// A fresh folder below the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_Path; }
    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }

  private:
    std::filesystem::path m_Path;
};

// The reference data folder (AIS logs, GPX schema, WMM coefficients, land polygons).
std::filesystem::path SharedDataDir();
// The checkout's root folder, for fixtures committed beside the tests.
std::filesystem::path SourceDir();

std::string ReadFileText(const std::filesystem::path& file);
void WriteFileText(const std::filesystem::path& file, const std::string& text);

}  // namespace kvo::testing
