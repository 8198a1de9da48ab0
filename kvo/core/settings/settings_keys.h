#pragma once
// The key tables of the settings store: one table per profile section, each
// row one key with its kind, default and the field it fills. LoadSettings
// and SaveSettings walk them in the section orders of the store; the tests
// walk the same tables.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "kvo/core/settings/profile_codec.h"
#include "kvo/core/settings/settings_store.h"

namespace kvo::settings {

using FieldRef = std::variant<int*, uint16_t*, uint8_t*, float*, double*, std::string*>;
using FieldFn = FieldRef (*)(SettingsStoreTargets&);

// What a custom row's load and save work on.
struct KeyContext {
    kvo::profile::ProfileStore& store;
    const ProfileReader& reader;
    SettingsStoreTargets& t;
    const char* section;
    // Set when the one-shot "AISCorrection_lat" fired during this load.
    bool ais_names_forced = false;
};
using CustomFn = void (*)(KeyContext&);

enum class KeyKind {
    Raw,     // integer stored unchanged
    Switch,  // 0 or 1; any non-zero number loads as 1
    Scaled,  // fraction stored as whole 1/factor units
    Text,
    Custom,  // a rule of its own (load and save functions)
};

enum KeyFlags : unsigned {
    kLoaded = 1,
    kSaved = 2,
    kSigned = 4,            // Scaled: read signed (else a negative value is refused)
    kWholeOnLoad = 8,       // Scaled: integer division by the factor on load
    kWholePartOnSave = 16,  // Scaled: saved as (whole part of the value) x factor
    kRanged = 32,           // Raw: outside [lo, hi] loads as `replacement`
};

struct KeyRow {
    const char* key = "";
    KeyKind kind = KeyKind::Raw;
    unsigned flags = kLoaded | kSaved;
    int def = 0;  // in the stored form
    const char* text_def = "";
    int factor = 1;
    FieldFn field = nullptr;
    int lo = 0;
    int hi = 0;
    int replacement = 0;
    CustomFn load = nullptr;
    CustomFn save = nullptr;

    KeyRow Signed() const { return With(kSigned); }
    KeyRow WholeOnLoad() const { return With(kWholeOnLoad); }
    KeyRow WholePartOnSave() const { return With(kWholePartOnSave); }
    KeyRow SaveOnly() const {
        KeyRow r = *this;
        r.flags &= ~static_cast<unsigned>(kLoaded);
        return r;
    }
    KeyRow LoadOnly() const {
        KeyRow r = *this;
        r.flags &= ~static_cast<unsigned>(kSaved);
        return r;
    }
    KeyRow Range(int low, int high, int replace) const {
        KeyRow r = With(kRanged);
        r.lo = low;
        r.hi = high;
        r.replacement = replace;
        return r;
    }
    bool loaded() const { return (flags & kLoaded) != 0; }
    bool saved() const { return (flags & kSaved) != 0; }

  private:
    KeyRow With(unsigned f) const {
        KeyRow r = *this;
        r.flags |= f;
        return r;
    }
};

struct SectionTable {
    const char* section;
    std::vector<KeyRow> rows;  // in load order
    // Keys in save order; empty: the order of `rows`.
    std::vector<std::string> save_order;
    // Rules that run after the section is read and before it is written.
    CustomFn after_load = nullptr;
    CustomFn before_save = nullptr;
};

const SectionTable& AppKeyTable();
const SectionTable& SettingsTable();
const SectionTable& NmeaTable();
const SectionTable& AisTable();
const SectionTable& WindowsTable();
const SectionTable& ShipsFormTable();
const SectionTable& ShipStaticDataTable();
const SectionTable& CustomiseTable();
const SectionTable& ChartDefaultsTable();

// Every table above, in load order.
std::vector<const SectionTable*> AllSectionTables();

// The row of `key`, or nullptr.
const KeyRow* FindRow(const SectionTable& table, const std::string& key);

void LoadSection(KeyContext& ctx, const SectionTable& table);
void SaveSection(KeyContext& ctx, const SectionTable& table);

}  // namespace kvo::settings
