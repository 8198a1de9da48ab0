// Damaged profiles: hand-edited, half-written by other programs, or random.
// Every one loads, with the defaults in place of what cannot be used.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/settings_keys.h"
#include "kvo/core/settings/settings_test_support.h"

namespace kvo::settings::test {
namespace {

using kvo::profile::ProfileStore;

TEST_F(SettingsStoreTest, UnreadableValuesOfEveryKeyLoadTheDefault) {
    Objects fresh;
    auto empty = Profile("", "empty.ini");
    LoadSettings(*empty, fresh.t);
    ProfileStore defaults(File("defaults.ini"));
    ASSERT_TRUE(SaveSettings(defaults, fresh.t));

    int checked = 0;
    for (const SectionTable* table : AllSectionTables()) {
        for (const KeyRow& row : table->rows) {
            if (row.kind == KeyKind::Text || row.kind == KeyKind::Custom || !row.loaded() ||
                !row.saved())
                continue;
            for (const char* bad : {"", "x1", "1e3", "4.5", "99999999999"}) {
                auto in = Profile("");
                in->WriteString(table->section, row.key, bad);
                Objects o;
                ::testing::internal::CaptureStderr();
                LoadSettings(*in, o.t);
                std::string trace = ::testing::internal::GetCapturedStderr();
                EXPECT_NE(trace.find(std::string("\"") + row.key + "\" = \"" + bad + "\""),
                          std::string::npos)
                    << row.key << " " << bad << "\n"
                    << trace;
                std::filesystem::remove(File("out.ini"));
                ProfileStore out(File("out.ini"));
                ASSERT_TRUE(SaveSettings(out, o.t));
                EXPECT_EQ(out.GetString(table->section, row.key, "?"),
                          defaults.GetString(table->section, row.key, "!"))
                    << table->section << " " << row.key << " " << bad;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST_F(SettingsStoreTest, NegativeFractionsReadAsUnsignedLoadTheDefault) {
    Objects o;
    auto in = Profile("");
    in->WriteInt("Settings", "Speed", -5);
    in->WriteInt("Settings\\ChartDefaults", "ScreenWidth", -1);
    ::testing::internal::CaptureStderr();
    LoadSettings(*in, o.t);
    std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_FLOAT_EQ(o.hub.m_Sog, 6.4f);
    EXPECT_DOUBLE_EQ(o.view.m_ScreenWidth, 30.48);
    EXPECT_NE(trace.find("\"Speed\" = \"-5\" is negative; using 640"), std::string::npos) << trace;
}

// Random bytes, random lines of the profile's own form, huge texts: the load
// never fails and the save afterwards writes a profile that loads again.
TEST_F(SettingsStoreTest, RandomProfilesLoadWithoutHarm) {
    std::mt19937 rng(20261219);
    std::vector<std::string> keys;
    for (const SectionTable* table : AllSectionTables())
        for (const KeyRow& row : table->rows)
            keys.push_back(std::string("[") + table->section + "]\n" + row.key + "=");
    const char* values[] = {"",           "-",           "+1",         "0",         "-1",
                            "2147483647", "-2147483648", "4294967295", "NaN",       "1,5",
                            "\xff\xfe",   "=",           "\\",         "001001110x"};
    for (int round = 0; round < 40; ++round) {
        std::string text;
        for (int i = 0; i < 200; ++i) {
            switch (rng() % 3) {
                case 0:
                    text += static_cast<char>(rng() % 256);
                    break;
                case 1:
                    text += keys[rng() % keys.size()] + values[rng() % std::size(values)] + "\n";
                    break;
                default:
                    text += std::string(rng() % 50, 'A' + static_cast<char>(rng() % 26));
            }
        }
        Objects o;
        ::testing::internal::CaptureStderr();
        std::string saved = LoadThenSave(text, o);
        Objects again;
        std::string resaved = LoadThenSave(saved, again);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(resaved, saved) << round;
    }
}

// The save goes through a temporary file and a rename, so a process killed
// at any moment of it leaves the old profile or the new one, whole.
TEST_F(SettingsStoreTest, KilledMidSaveLeavesTheOldOrTheNewProfile) {
    Objects a;
    Objects b;
    b.nav.Voyage = std::string(20000, 'v');  // a larger file: more time inside the write
    b.hub.m_Sog = 12.5f;
    b.nav.Speeds = 3;
    std::string text_a;
    std::string text_b;
    {
        ProfileStore sa(File("a.ini"));
        ASSERT_TRUE(SaveSettings(sa, a.t));
        ASSERT_TRUE(SaveSettings(sa, b.t));  // same key order as the child's profile
        ASSERT_TRUE(SaveSettings(sa, a.t));
        text_a = kvo::testing::ReadFileText(File("a.ini"));
        ASSERT_TRUE(SaveSettings(sa, b.t));
        text_b = kvo::testing::ReadFileText(File("a.ini"));
    }
    ASSERT_NE(text_a, text_b);
    kvo::testing::WriteFileText(File(), text_a);

    std::mt19937 rng(7);
    int saw_a = 0;
    int saw_b = 0;
    for (int round = 0; round < 40; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two records in turn until it is killed; says when the
            // first save is done, so the kill falls among the later ones.
            close(ready[0]);
            ProfileStore store(File());
            for (int i = 0;; ++i) {
                SaveSettings(store, (i % 2) ? a.t : b.t);
                if (i == 0 && write(ready[1], "r", 1) != 1) _exit(1);
            }
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 5000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::string now = kvo::testing::ReadFileText(File());
        ASSERT_TRUE(now == text_a || now == text_b)
            << "round " << round << ": a profile of " << now.size() << " bytes";
        (now == text_a ? saw_a : saw_b)++;
    }
    // The kills landed at different moments of the saving, some inside a
    // save: those leave the save's temporary file behind.
    EXPECT_GT(saw_a, 0);
    EXPECT_GT(saw_b, 0);
    int torn = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Dir.path()))
        if (entry.path().filename().string().rfind("kvo.ini.tmp-", 0) == 0) ++torn;
    EXPECT_GT(torn, 0);
    ProfileStore reread(File());
    Objects loaded;
    LoadSettings(reread, loaded.t);
    EXPECT_TRUE(loaded.nav.Speeds == 0 || loaded.nav.Speeds == 3);
}

}  // namespace
}  // namespace kvo::settings::test
