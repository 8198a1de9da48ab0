#pragma once
// Helpers shared by every test program.

#include <filesystem>
#include <functional>
#include <string>

namespace kvo::testing {

// Sets TZ (and the run-time library's zone rules) for the life of the
// object, and restores the zone before.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::string m_Old;
    bool m_Had = false;
};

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

// The checkout's root folder, for fixtures committed beside the tests.
std::filesystem::path SourceDir();
// A file of the checkout's reference data (testdata/: AIS logs, GPX schema,
// WMM coefficients, land polygons), e.g. TestDataFile("ais/sample.aivdm").
// Throws, naming the path, when the file is missing: a test never passes or
// skips for want of its fixture.
std::filesystem::path TestDataFile(const std::string& relative);

std::string ReadFileText(const std::filesystem::path& file);
void WriteFileText(const std::filesystem::path& file, const std::string& text);

// Gives `file` the group of the machine's serial devices, "dialout" (20),
// where this user may (root, or a member of it), else the user's own group,
// and returns the group's name: the tests of a device's group hold as root
// and as a user.
std::string GiveDeviceGroup(const std::filesystem::path& file);

// Runs `check` where `file` cannot be read and returns its answer. The
// permission bits stop an ordinary user, but root reads everything, so under
// root the process runs `check` as the user "nobody" (the folders on the way
// must let others through).
bool CheckWhereUnreadable(const std::filesystem::path& file, const std::function<bool()>& check);

}  // namespace kvo::testing
