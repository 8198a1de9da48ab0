#pragma once
// The plain half of the options sheet's "Fuel/Engine" page
// (CDlgOptions_Fuel): the three tanks as level bars, the totals, the burn
// rate, the price, the range and the engine data of g_NMEA's fuel record,
// refreshed twice a second. UI thread only.

#include <cstdint>
#include <string>
#include <vector>

class CDlgOptions_FuelForm {
  public:
    // The page's timer, milliseconds.
    static constexpr int kRefreshMs = 500;
    static const std::vector<std::string>& VolumeList();  // "Litres (Ltr)", "Gallons (Gal)"
    static const std::vector<std::string>& CurrencyList();

    // The colours and fonts of the page's coloured labels.
    enum Styled { kRpmDisplay, kTemperature, kOilPressure, kRangeLine };
    struct Style {
        Styled control;
        uint32_t text;  // colour values, red in the low byte
        uint32_t background;
        const char* face;
        int height;  // the font's height (negative: character height) and width
        int width;
        bool bold;
    };
    static const std::vector<Style>& Styles();

    // What every control shows (UpdateDisplay).
    struct Display {
        int currency = 0;
        int volume_units = 0;
        int bars[4] = {};         // tanks 1-3 and the total, 0-100
        std::string percents[4];  // the same ratios, unclamped, with "%"
        std::string tank_names[3];
        std::string capacities[4];  // tanks 1-3 and their sum
        std::string levels[4];      // remaining volumes and their sum
        std::string unit;           // "Ltr" or "Gal"
        std::string rate_unit;      // unit + "/hr"
        std::string total_capacity;
        std::string remaining;
        std::string burn_rate;
        std::string cost;
        std::string range;
        std::string rpm;
        std::string temperature;
        std::string oil_pressure;
        std::string engine_hours;
    };
    // On activation, on every timer tick and after the settings form.
    Display UpdateDisplay() const;

    // The burn rate the page shows: measured, else at the typed RPM, else
    // at the speed over ground.
    static float BurnRateShown();

    // "Manual entry RPM" changed: 1 to 5999 becomes the engine's RPM and
    // switches the RPM look-up on; anything else switches it off.
    void OnChangeManualRpm(const std::string& text);
    void OnVolumeUnits(int selection);
    void OnCurrency(int selection);
};
