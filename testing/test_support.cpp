#include "testing/test_support.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Fontconfig keeps its configuration until the process ends (the library's,
// not ours): every test that draws text on our raster would report it.
// Weak, so that a test file's own suppressions take its place.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace kvo::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_Path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

static std::filesystem::path EnvPath(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v)
        throw std::runtime_error(std::string(name) + " is not set (run the tests through ctest)");
    return v;
}

std::filesystem::path SourceDir() {
    return EnvPath("KVO_SOURCE_DIR");
}

std::filesystem::path TestDataFile(const std::string& relative) {
    const std::filesystem::path file = SourceDir() / "testdata" / relative;
    if (!std::filesystem::is_regular_file(file))
        throw std::runtime_error("missing test fixture " + file.string());
    return file;
}

std::string ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

ScopedTimeZone::ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) m_Old = old, m_Had = true;
    setenv("TZ", zone, 1);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    if (m_Had)
        setenv("TZ", m_Old.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

std::string GiveDeviceGroup(const std::filesystem::path& file) {
    constexpr gid_t kDialout = 20;
    gid_t group = kDialout;
    if (::chown(file.c_str(), static_cast<uid_t>(-1), kDialout) != 0) {
        group = ::getegid();
        if (::chown(file.c_str(), static_cast<uid_t>(-1), group) != 0)
            throw std::runtime_error("cannot give " + file.string() + " a group");
    }
    const struct group* named = ::getgrgid(group);
    return named ? named->gr_name : std::to_string(group);
}

bool CheckWhereUnreadable(const std::filesystem::path& file, const std::function<bool()>& check) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) {
        fs::permissions(file, fs::perms::none);
        const bool answer = check();
        fs::permissions(file, fs::perms::owner_all);
        return answer;
    }
    // The whole process takes the user "nobody" while `check` runs, never a
    // forked child: a child of a process with threads (the signal worker,
    // the UI queue) would wait for threads it does not have.
    fs::permissions(file, fs::perms::owner_all);
    if (::setegid(65534) != 0) return false;
    if (::seteuid(65534) != 0) {
        (void)::setegid(0);
        return false;
    }
    struct BackToRoot {
        ~BackToRoot() {
            if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
        }
    } back;
    return check();
}

}  // namespace kvo::testing
