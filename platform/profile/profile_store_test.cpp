#include "platform/profile/profile_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <map>
#include <random>
#include <set>

#include "testing/test_support.h"

using kvo::profile::ProfileBatch;
using kvo::profile::ProfileStore;
using kvo::testing::TempDir;

TEST(ProfileStore, ValuesSurviveASaveAndReloadWithTheirSpelling) {
    TempDir dir;
    {
        ProfileStore p(dir / "kvo.ini");
        p.WriteString("", "RootDataPath", "/data/kvo/");
        p.WriteInt("Settings\\Windows", "pos_minmax", 1);
        p.WriteInt("Settings", "Negative", -42);
        p.WriteString("Settings\\NMEA", "Odd = name[", "line1\nline2\t\\end=");
        p.WriteString("Settings", "Spaces", "  padded  ");
        p.WriteBinary("Settings\\Windows", "Placement", {0x00, 0x7f, 0xff});
    }
    ProfileStore q(dir / "kvo.ini");
    EXPECT_EQ(q.GetString("", "rootdatapath", "x"), "/data/kvo/");
    EXPECT_EQ(q.GetInt("SETTINGS\\windows", "POS_MINMAX", 0), 1);
    EXPECT_EQ(q.GetInt("Settings", "Negative", 0), -42);
    EXPECT_EQ(q.GetString("Settings\\NMEA", "Odd = name[", ""), "line1\nline2\t\\end=");
    EXPECT_EQ(q.GetString("Settings", "Spaces", ""), "  padded  ");
    EXPECT_EQ(q.GetBinary("Settings\\Windows", "Placement"),
              (std::vector<uint8_t>{0x00, 0x7f, 0xff}));
    EXPECT_EQ(q.ValueNames("settings\\windows"),
              (std::vector<std::string>{"pos_minmax", "Placement"}));
    // The application key's own values come before any section header.
    EXPECT_EQ(q.Serialise().rfind("RootDataPath=/data/kvo/\n", 0), 0u);
}

// A first start takes the starter's values;
// a profile that has its file, or a starter that is missing, changes nothing.
TEST(ProfileStore, AProfileWithoutAFileIsSeededFromTheStarter) {
    TempDir dir;
    kvo::testing::WriteFileText(dir / "starter.ini", "[Settings]\nLevel=9\nHomeLat=3862829\n");
    ProfileStore fresh(dir / "kvo.ini");
    EXPECT_FALSE(fresh.SeedFrom(dir / "missing.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "kvo.ini"));
    EXPECT_TRUE(fresh.SeedFrom(dir / "starter.ini"));
    ProfileStore saved(dir / "kvo.ini");
    EXPECT_EQ(saved.GetInt("Settings", "Level", 0), 9);
    EXPECT_EQ(saved.GetInt("Settings", "HomeLat", 0), 3862829);

    saved.WriteInt("Settings", "Level", 5);
    EXPECT_FALSE(saved.SeedFrom(dir / "starter.ini")) << "the profile has its file";
    EXPECT_EQ(ProfileStore(dir / "kvo.ini").GetInt("Settings", "Level", 0), 5);
}

// A section written by hand as an INI file shows it, with one backslash
// between its parts, is the section the program writes with two.
TEST(ProfileStore, ASectionWithOneOrTwoBackslashesIsOneSection) {
    TempDir dir;
    kvo::testing::WriteFileText(dir / "kvo.ini",
                                "[Settings\\SerialPorts]\nCOM1=/dev/ttyUSB0\n"
                                "[Settings\\\\SerialPorts]\nCOM2=/dev/ttyUSB1\n"
                                "[Odd\\]Name]\nKey=1\n");
    ProfileStore p(dir / "kvo.ini");
    EXPECT_EQ(p.GetString("Settings\\SerialPorts", "COM1", ""), "/dev/ttyUSB0");
    EXPECT_EQ(p.GetString("Settings\\SerialPorts", "COM2", ""), "/dev/ttyUSB1");
    EXPECT_EQ(p.GetInt("Odd]Name", "Key", 0), 1);
    p.WriteString("Settings\\SerialPorts", "COM3", "/dev/ttyS0");
    ProfileStore q(dir / "kvo.ini");
    EXPECT_EQ(q.ValueNames("Settings\\SerialPorts"),
              (std::vector<std::string>{"COM1", "COM2", "COM3"}));
    EXPECT_EQ(q.GetInt("Odd]Name", "Key", 0), 1);
}

TEST(ProfileStore, MissingAndMalformedValuesGiveTheDefault) {
    TempDir dir;
    kvo::testing::WriteFileText(dir / "kvo.ini",
                                "[Settings]\nA=12x\nB=\nC= 5\nD=2147483648\ngarbage line\nE=7\n");
    ProfileStore p(dir / "kvo.ini");
    for (const char* name : {"A", "B", "C", "D", "Missing"})
        EXPECT_EQ(p.GetInt("Settings", name, 99), 99) << name;
    EXPECT_EQ(p.GetInt("Settings", "E", 0), 7);
    EXPECT_EQ(p.Find("Settings", "Missing"), std::nullopt);
    EXPECT_EQ(p.Find("Nowhere", "E"), std::nullopt);
}

TEST(ProfileStore, DeleteValueAndSectionTree) {
    TempDir dir;
    ProfileStore p(dir / "kvo.ini");
    p.WriteInt("Settings\\GRIBS", "a", 1);
    p.WriteInt("Settings\\GRIBS\\WindowPos", "x", 2);
    p.WriteInt("Settings\\GRIBSX", "keep", 3);
    EXPECT_TRUE(p.DeleteValue("settings\\gribs", "A"));
    EXPECT_FALSE(p.DeleteValue("settings\\gribs", "A"));
    EXPECT_TRUE(p.DeleteSection("Settings\\GRIBS"));
    ProfileStore q(dir / "kvo.ini");
    EXPECT_EQ(q.Find("Settings\\GRIBS\\WindowPos", "x"), std::nullopt);
    EXPECT_EQ(q.GetInt("Settings\\GRIBSX", "keep", 0), 3);
}

TEST(ProfileStore, BatchSavesOnceAtTheEnd) {
    TempDir dir;
    ProfileStore p(dir / "kvo.ini");
    {
        ProfileBatch batch(p);
        p.WriteInt("S", "a", 1);
        EXPECT_FALSE(std::filesystem::exists(dir / "kvo.ini"));
    }
    EXPECT_EQ(ProfileStore(dir / "kvo.ini").GetInt("S", "a", 0), 1);
}

TEST(ProfileStore, UnwritableFolderReportsTheFailure) {
    TempDir dir;
    std::filesystem::create_directory(dir / "ro");
    std::filesystem::permissions(
        dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (access((dir / "ro").c_str(), W_OK) == 0) GTEST_SKIP() << "running as root";
    ProfileStore p(dir / "ro" / "kvo.ini");
    EXPECT_FALSE(p.WriteInt("S", "a", 1));
    EXPECT_NE(p.LastError().find("cannot create"), std::string::npos);
}

// A profile that exists but cannot be read is never replaced by the few
// values written since: the writes are refused, saying why.
TEST(ProfileStore, AFileThatCannotBeReadIsNeverWrittenOver) {
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const auto file = dir / "kvo.ini";
    {
        ProfileStore p(file);
        p.WriteString("Settings", "Home", "Opua");
        p.WriteInt("Settings", "Zoom", 7);
    }
    const std::string before = kvo::testing::ReadFileText(file);
    EXPECT_TRUE(kvo::testing::CheckWhereUnreadable(file, [&] {
        ProfileStore p(file);
        const bool refused = !p.WriteInt("Settings", "Zoom", 8);
        return refused && p.LastError().find("cannot be read") != std::string::npos;
    }));
    EXPECT_EQ(kvo::testing::ReadFileText(file), before);
    ProfileStore readable(file);
    EXPECT_EQ(readable.GetString("Settings", "Home", ""), "Opua");
    EXPECT_TRUE(readable.WriteInt("Settings", "Zoom", 8)) << "saved again once it reads";
}

// A file far beyond any profile in its place (sparse: no disk space taken)
// is not read into the memory, and is kept as it is.
TEST(ProfileStore, AFileFarBeyondAnyProfileIsNotReadAndKept) {
    TempDir dir;
    const auto file = dir / "kvo.ini";
    kvo::testing::WriteFileText(file, "[Settings]\nHome=Opua\n");
    std::filesystem::resize_file(file, std::uintmax_t(100) << 20);
    ProfileStore p(file);
    EXPECT_FALSE(p.WriteInt("Settings", "Zoom", 8));
    EXPECT_NE(p.LastError().find("cannot be read (File too large)"), std::string::npos)
        << p.LastError();
    EXPECT_EQ(std::filesystem::file_size(file), std::uintmax_t(100) << 20);
}

// A save interrupted by a kill leaves the old file or the new one, whole.
TEST(ProfileStore, KilledWhileSavingLeavesAWholeFile) {
    TempDir dir;
    const auto file = dir / "kvo.ini";
    auto fill = [](ProfileStore& p, int generation) {
        ProfileBatch batch(p);
        for (int i = 0; i < 400; ++i)
            p.WriteString("Settings", "Key" + std::to_string(i),
                          std::string(64, 'a' + generation % 26));
        p.WriteInt("Settings", "Generation", generation);
    };
    {
        ProfileStore p(file);
        fill(p, 0);
    }
    for (int round = 0; round < 20; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ProfileStore p(file);
            for (int g = 1;; ++g) fill(p, g);
        }
        usleep(2000 + round * 500);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        ProfileStore check(file);
        const int generation = check.GetInt("Settings", "Generation", -1);
        ASSERT_GE(generation, 0) << "round " << round;
        const std::string expected(64, 'a' + generation % 26);
        for (int i = 0; i < 400; ++i)
            ASSERT_EQ(check.GetString("Settings", "Key" + std::to_string(i), ""), expected);
    }
}

TEST(ProfileStore, TemporariesOfKilledSavesAreRemovedOnceStale) {
    TempDir dir;
    const auto stale = dir / "kvo.ini.tmp-AAAAAA";
    const auto fresh = dir / "kvo.ini.tmp-BBBBBB";
    const auto other = dir / "other.ini.tmp-CCCCCC";
    for (const auto& f : {stale, fresh, other}) kvo::testing::WriteFileText(f, "half a profile");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(stale, old);
    std::filesystem::last_write_time(other, old);
    ProfileStore p(dir / "kvo.ini");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh));  // may be another program's save under way
    EXPECT_TRUE(std::filesystem::exists(other));
}

// Every name and value survives a save and a reload, whatever its
// characters: a name that starts as a comment line would ("; x", "#x") or
// as a section header would ("[x") must not be read back as one.
TEST(ProfileStore, RandomNamesAndValuesRoundTrip) {
    const std::string alphabet = ";#[]=\\ \t\r\nab Z9\x01\xC3\xA9";
    std::mt19937 rng(20260419);
    auto random = [&](size_t most) {
        std::string s;
        const size_t n = rng() % (most + 1);
        for (size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
        return s;
    };
    TempDir dir;
    std::map<std::pair<std::string, std::string>, std::string> written;
    std::set<std::pair<std::string, std::string>> lowered;  // names match without case
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    {
        ProfileStore p(dir / "kvo.ini");
        ProfileBatch batch(p);
        const std::string fixed[] = {";comment", "#hash", "[bracket", "=equals", "\\", ""};
        for (int i = 0; i < 400; ++i) {
            const std::string section = i % 5 == 0 ? "" : "Settings\\" + random(6);
            const std::string name = i < 6 ? fixed[i] : random(12);
            if (!lowered.insert({lower(section), lower(name)}).second) continue;
            const std::string value = random(20);
            ASSERT_TRUE(p.WriteString(section, name, value));
            written[{section, name}] = value;
        }
    }
    ProfileStore q(dir / "kvo.ini");
    for (const auto& [key, value] : written) {
        const auto read = q.Find(key.first, key.second);
        ASSERT_TRUE(read.has_value()) << "[" << key.first << "] " << key.second;
        EXPECT_EQ(*read, value) << "[" << key.first << "] " << key.second;
    }
}
