#include "kvo/core/settings/settings_keys.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <sstream>
#include <vector>

#include "kvo/core/settings/settings_test_support.h"

namespace kvo::settings::test {
namespace {

// Keys whose saved value another key decides; each has a test of its own.
bool HasRuleOfItsOwn(const std::string& key) {
    return key == "ShipShape";  // forced to 0 while A + B + C + D is 0
}

// One line of testdata/plain_keys.txt.
struct PlainKey {
    std::string section, key, stored, saved;
};

std::vector<PlainKey> ExpectedPlainKeys() {
    std::istringstream in(kvo::testing::ReadFileText(kvo::testing::SourceDir() /
                                                     "kvo/core/settings/testdata/plain_keys.txt"));
    std::vector<PlainKey> keys;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        for (size_t at = 0;;) {
            const size_t tab = line.find('\t', at);
            f.push_back(line.substr(at, tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        EXPECT_EQ(f.size(), 4u) << line;
        if (f.size() != 4) continue;
        keys.push_back({f[0] == "-" ? "" : f[0], f[1], f[2], f[3]});
    }
    return keys;
}

TEST_F(SettingsStoreTest, EveryPlainKeyLoadsAndSavesItsOwnValue) {
    const std::vector<PlainKey> expected = ExpectedPlainKeys();
    std::set<std::pair<std::string, std::string>> listed;
    for (const PlainKey& k : expected) {
        SCOPED_TRACE(k.section + " " + k.key);
        listed.insert({k.section, k.key});
        auto in = Profile("");
        in->WriteString(k.section, k.key, k.stored);
        Objects o;
        LoadSettings(*in, o.t);
        std::filesystem::remove(File("out.ini"));
        kvo::profile::ProfileStore out(File("out.ini"));
        ASSERT_TRUE(SaveSettings(out, o.t));
        EXPECT_EQ(out.GetString(k.section, k.key, "(missing)"), k.saved);
    }
    EXPECT_GT(expected.size(), 120u);
    // A plain key added to the store needs its line in the file.
    for (const SectionTable* table : AllSectionTables()) {
        for (const KeyRow& row : table->rows) {
            if (row.kind == KeyKind::Custom || !row.loaded() || !row.saved() ||
                HasRuleOfItsOwn(row.key))
                continue;
            EXPECT_EQ(listed.count({table->section, row.key}), 1u)
                << table->section << " " << row.key << " is not in plain_keys.txt";
        }
    }
}

TEST_F(SettingsStoreTest, SaveOrdersNameOnlyKeysOfTheirTables) {
    for (const SectionTable* table : AllSectionTables()) {
        if (table->save_order.empty()) continue;
        size_t saved_rows = 0;
        for (const KeyRow& row : table->rows) saved_rows += row.saved() ? 1 : 0;
        size_t listed_saved = 0;
        for (const std::string& key : table->save_order) {
            const KeyRow* row = FindRow(*table, key);
            ASSERT_NE(row, nullptr) << table->section << " " << key;
            listed_saved += row->saved() ? 1 : 0;
        }
        EXPECT_EQ(listed_saved, saved_rows) << table->section;
    }
}

}  // namespace
}  // namespace kvo::settings::test
