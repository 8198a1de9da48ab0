#pragma once
// The boat's fuel record: three tanks, the burn rate, the volume unit, the
// price and its currency, and a consumption table by engine speed. The
// ship-state hub embeds one as `m_Fuel`; the fuel dialogs and the engine
// sentences change it in place.
//
// Persistent form: section "Settings\\FuelEngine". The settings store reads
// it at start (LoadFuelSettings); it is written once, when the hub is
// destroyed at the end of the program (SaveFuelSettings, which the hub's
// destruction calls), never by the settings store's save. The consumption
// table has a file of its own, "LogFiles\\!FuelRate.txt" (LoadRateFile).
//
// Units: volumes in the record's volume unit, rates in that unit per hour,
// speeds in knots.

#include <string>

#include "platform/profile/profile_store.h"

inline constexpr char kFuelEngineSection[] = "Settings\\FuelEngine";
// The consumption table's file below the data root.
inline constexpr char kFuelRateFile[] = "LogFiles\\!FuelRate.txt";

struct FuelTank {
    std::string name;        // "Tank %i", or the gauge's name; not stored
    float remaining = 0.0f;  // volumes in the record's volume unit
    float capacity = 0.0f;
    float reserve = 0.0f;
};

// One row of the consumption table, in ascending order; a row with rpm 0
// ends the table for the RPM look-up, a row with speed 0 for the speed one.
struct FuelRateRow {
    int rpm = 0;
    float speed = 0.0f;      // boat speed, knots
    float burn_rate = 0.0f;  // volume unit per hour
};

// What a read of the consumption file found.
struct FuelRateFileReport {
    int rows = 0;          // data lines taken into the table
    int extra_lines = 0;   // data lines beyond the table's rows, not read
    int unreadable = 0;    // lines with two tabs whose fields are no numbers
    int out_of_range = 0;  // negative values, speeds above 200 knots, rates above 10000
};

class CFuelEngine {
  public:
    static constexpr int kTanks = 3;
    static constexpr int kRateRows = 50;
    // Texts of the currency list, by `m_Currency` index.
    static constexpr const char* kCurrencies[] = {"AUD $", "EUR €", "GBP £",
                                                  "USD $", "YEN ¥", "other"};
    static constexpr int kCurrencyCount = 6;

    CFuelEngine() { InitFuelRecord(); }

    // Label "testing", burn rate and the two working values 0, tanks named
    // "Tank 1" to "Tank 3" with nothing remaining.
    void InitFuelRecord();

    // Reads the consumption table from `path` (empty: the data root's
    // "LogFiles\\!FuelRate.txt"). The first line is a header; lines that
    // begin with "#", empty lines and lines without two tabs are skipped;
    // every other line is "RPM<tab>speed<tab>rate". A missing file is told
    // to the user ("File Not Found") and leaves the table as it was;
    // otherwise the table is cleared and filled. Data lines beyond its 50
    // rows, lines whose fields are no numbers and lines with values no
    // engine has (negative, a speed above 200 knots, a rate above 10000 an
    // hour) are not read: the Messages panel says how many. 1 when the file
    // was read, else 0.
    int LoadRateFile(const std::string& path, FuelRateFileReport* report = nullptr);
    // The burn rate at an engine speed, interpolated between the rows that
    // bracket it and cut to tenths; the first row's rate below the table,
    // the last row's above it, 0 for an empty table.
    float RateAtRpm(int rpm) const;
    // The same along the speed column.
    float RateAtSpeed(float speed) const;
    // Sum of the three tanks' remaining volumes.
    float TotalRemaining() const;
    // Sum of the three capacities.
    float TotalCapacity() const;
    // "Gal" for gallons, "Ltr" for litres.
    std::string UnitLabel() const;

    std::string m_Label;  // not shown, not stored
    // A burn rate came from the instruments (the fuel-gauge sentence sets
    // it); m_BurnRate holds it.
    int m_FuelRateReceived = 0;
    int m_ManualRpmSet = 0;   // an RPM was typed on the Fuel/Engine page
    int m_ManualRpm = 0;      // that RPM
    float m_BurnRate = 0.0f;  // measured or entered; also the fuel gauge's first reading
    float m_WorkingValues[2] = {0.0f, 0.0f};  // the fuel gauge's second and third readings
    int m_Currency = 0;                       // index into kCurrencies
    int m_VolumeUnits = 0;                    // 0 litres, 1 gallons
    float m_CostPerUnit = 1.2f;               // price per volume unit
    FuelRateRow m_FuelRates[kRateRows];
    FuelTank m_Tanks[kTanks];
};

// Reads "Settings\\FuelEngine" into the record (defaults: capacity 200.0,
// reserve 10.0, burn rate 10.0, remaining 0, litres, price 1.2, currency 0).
void LoadFuelSettings(const kvo::profile::ProfileStore& store, CFuelEngine& fuel);

// Writes the record's values to "Settings\\FuelEngine" in one save. False
// when the profile could not be saved (the caller is ending the program and
// can only report it).
bool SaveFuelSettings(kvo::profile::ProfileStore& store, const CFuelEngine& fuel);
