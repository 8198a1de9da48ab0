#pragma once
// The boat's fuel record: three tanks, the manual burn rate, the volume unit,
// the price and its currency, and a consumption table by engine speed. The
// ship-state hub embeds one as `m_Fuel`; the fuel dialogs and the engine
// sentences change it in place.
//
// Persistent form: section "Settings\\FuelEngine". The settings store reads
// it at start (LoadFuelSettings); it is written once, when the hub is
// destroyed at the end of the program (SaveFuelSettings, which the hub's
// destruction calls), never by the settings store's save.

#include <string>

#include "platform/profile/profile_store.h"

inline constexpr char kFuelEngineSection[] = "Settings\\FuelEngine";

struct FuelTank {
    std::string name;        // "Tank %i", not stored
    float remaining = 0.0f;  // volumes in the record's volume unit
    float capacity = 0.0f;
    float reserve = 0.0f;
};

// One row of the consumption table; a row with rpm 0 ends the table.
struct FuelRateRow {
    int rpm = 0;
    float speed = 0.0f;      // boat speed, knots
    float burn_rate = 0.0f;  // volume unit per hour
};

struct FuelEngineRecord {
    static constexpr int kTanks = 3;
    static constexpr int kRateRows = 50;
    // Texts of the currency list, by `currency` index.
    static constexpr const char* kCurrencies[] = {"AUD $", "EUR €", "GBP £",
                                                  "USD $", "YEN ¥", "other"};
    static constexpr int kCurrencyCount = 6;

    FuelEngineRecord() { InitFuelRecord(); }

    // Label "testing", burn rate and the two working values 0, tanks named
    // "Tank 1" to "Tank 3" with nothing remaining.
    void InitFuelRecord();

    std::string label;  // not shown, not stored
    // Manual (0) or measured (1) values for the fuel dialogs; the fuel-gauge
    // sentence sets the first to 1.
    int mode_words[2] = {0, 0};
    int options_word = 0;                    // used by the options page "Fuel/Engine"
    float manual_burn_rate = 0.0f;           // also the fuel gauge's first reading
    float working_values[2] = {0.0f, 0.0f};  // the fuel gauge's second and third readings
    int currency = 0;                        // index into kCurrencies
    int gallons = 0;                         // 0 litres, 1 gallons
    float price = 1.2f;                      // per volume unit
    // Kept in "LogFiles\\!FuelRate.txt" by the fuel calibration, not in the profile.
    FuelRateRow rate_table[kRateRows];
    FuelTank tanks[kTanks];
};

// Reads "Settings\\FuelEngine" into the record (defaults: capacity 200.0,
// reserve 10.0, burn rate 10.0, remaining 0, litres, price 1.2, currency 0).
void LoadFuelSettings(const kvo::profile::ProfileStore& store, FuelEngineRecord& fuel);

// Writes the record's values to "Settings\\FuelEngine" in one save. False
// when the profile could not be saved (the caller is ending the program and
// can only report it).
bool SaveFuelSettings(kvo::profile::ProfileStore& store, const FuelEngineRecord& fuel);
