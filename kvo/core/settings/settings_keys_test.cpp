#include "kvo/core/settings/settings_keys.h"

#include <gtest/gtest.h>

#include <climits>

#include "kvo/core/settings/settings_test_support.h"

namespace kvo::settings::test {
namespace {

// Keys whose saved value another key decides; each has a test of its own.
bool HasRuleOfItsOwn(const std::string& key) {
    return key == "ShipShape";  // forced to 0 while A + B + C + D is 0
}

// A stored text for `row` that differs from its default and that its rules
// keep, with the text the save must write back for it.
struct Probe {
    std::string stored;
    std::string saved;
};

Probe ProbeFor(const KeyRow& row) {
    switch (row.kind) {
        case KeyKind::Text: {
            std::string t = std::string("text of ") + row.key;
            return {t, t};
        }
        case KeyKind::Switch:
            // A stored 7 loads as 1 and is written back as 1.
            return row.def ? Probe{"0", "0"} : Probe{"7", "1"};
        case KeyKind::Raw: {
            int v = row.def + 3;
            if ((row.flags & kRanged) && (v < row.lo || v > row.hi)) v = row.hi;
            if (v == row.def) v = row.lo;
            return {std::to_string(v), std::to_string(v)};
        }
        case KeyKind::Scaled: {
            // Keys kept in whole units come back in whole units only.
            bool whole = (row.flags & (kWholeOnLoad | kWholePartOnSave)) != 0;
            int v = row.def + (whole ? 3 * row.factor : 37);
            return {std::to_string(v), std::to_string(v)};
        }
        case KeyKind::Custom:
            break;
    }
    return {};
}

TEST_F(SettingsStoreTest, EveryPlainKeyLoadsAndSavesItsOwnValue) {
    int checked = 0;
    for (const SectionTable* table : AllSectionTables()) {
        for (const KeyRow& row : table->rows) {
            if (row.kind == KeyKind::Custom || !row.loaded() || !row.saved() ||
                HasRuleOfItsOwn(row.key))
                continue;
            Probe p = ProbeFor(row);
            auto in = Profile("");
            in->WriteString(table->section, row.key, p.stored);
            Objects o;
            LoadSettings(*in, o.t);
            std::filesystem::remove(File("out.ini"));
            kvo::profile::ProfileStore out(File("out.ini"));
            ASSERT_TRUE(SaveSettings(out, o.t));
            EXPECT_EQ(out.GetString(table->section, row.key, "(missing)"), p.saved)
                << table->section << " " << row.key;
            ++checked;
        }
    }
    EXPECT_GT(checked, 120);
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
