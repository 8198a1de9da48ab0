#include "platform/shell/shell_open.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using kvo::testing::ReadFileText;
using kvo::testing::TempDir;
using kvo::testing::WriteFileText;

// Puts a stand-in "xdg-open" first on PATH: it writes its working folder and
// arguments, one a line, to `log` and exits with `exitCode`.
class FakeXdgOpen {
  public:
    FakeXdgOpen(const TempDir& dir, int exitCode) : m_Log(dir / "args.txt") {
        const fs::path bin = dir / "bin";
        fs::create_directories(bin);
        const fs::path script = bin / "xdg-open";
        WriteFileText(script, "#!/bin/sh\npwd > '" + m_Log.string() +
                                  "'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                  m_Log.string() + "'; done\nexit " + std::to_string(exitCode) +
                                  "\n");
        fs::permissions(script, fs::perms::owner_all);
        const char* old = getenv("PATH");
        m_OldPath = old ? old : "";
        setenv("PATH", (bin.string() + ":" + m_OldPath).c_str(), 1);
    }
    ~FakeXdgOpen() { setenv("PATH", m_OldPath.c_str(), 1); }
    std::string Log() const { return fs::exists(m_Log) ? ReadFileText(m_Log) : ""; }

  private:
    fs::path m_Log;
    std::string m_OldPath;
};

TEST(XdgOpener, PassesThePathAsOneArgumentAndReportsTheVerdict) {
    TempDir dir;
    const std::string doc = (dir / "a b; $(touch x).pdf").string();
    {
        FakeXdgOpen fake(dir, 0);
        EXPECT_TRUE(kvo::shell::XdgOpener().Open(doc, dir.path().string()));
        EXPECT_EQ(fake.Log(), dir.path().string() + "\n" + doc + "\n");
        EXPECT_FALSE(fs::exists(dir / "x"));
    }
    {
        FakeXdgOpen fake(dir, 3);  // xdg-open: no program for the file
        EXPECT_FALSE(kvo::shell::XdgOpener().Open(doc, ""));
    }
}

TEST(XdgOpener, APathBeginningWithADashIsNeverAnOption) {
    TempDir dir;
    FakeXdgOpen fake(dir, 0);
    EXPECT_TRUE(kvo::shell::XdgOpener().Open("--version", dir.path().string()));
    EXPECT_EQ(fake.Log(), dir.path().string() + "\n./--version\n");
}

}  // namespace
