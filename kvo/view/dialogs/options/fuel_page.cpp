#include "kvo/view/dialogs/options/fuel_page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "platform/raster/raster.h"

using F = CDlgOptions_FuelForm;
using kvo::raster::Rgb;

const std::vector<std::string>& F::VolumeList() {
    static const std::vector<std::string> list = {"Litres (Ltr)", "Gallons (Gal)"};
    return list;
}

const std::vector<std::string>& F::CurrencyList() {
    static const std::vector<std::string> list(std::begin(CFuelEngine::kCurrencies),
                                               std::end(CFuelEngine::kCurrencies));
    return list;
}

const std::vector<F::Style>& F::Styles() {
    static const std::vector<Style> styles = {
        {kRpmDisplay, Rgb(255, 255, 255), Rgb(0, 0, 0), "Tahoma", -75, 28, true},
        {kTemperature, Rgb(255, 255, 255), Rgb(0, 0, 255), "Tahoma", -25, 10, true},
        {kOilPressure, Rgb(255, 255, 255), Rgb(0, 0, 255), "Tahoma", -25, 10, true},
        {kRangeLine, Rgb(0, 0, 0), Rgb(200, 255, 200), "Tahoma", -12, 0, true},
    };
    return styles;
}

float F::BurnRateShown() {
    const CFuelEngine& fuel = g_NMEA.m_Fuel;
    if (fuel.m_FuelRateReceived) return fuel.m_BurnRate;
    if (fuel.m_ManualRpmSet) return fuel.RateAtRpm(g_NMEA.m_EngineRPM);
    return fuel.RateAtSpeed(g_NMEA.m_Sog);
}

namespace {

// remaining / capacity, a capacity of 0 counting as 1.
float Ratio(float remaining, float capacity) {
    return remaining / (capacity == 0.0f ? 1.0f : capacity);
}

int Bar(float ratio) {
    const double percent = std::trunc(double(ratio) * 100.0);
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

std::string Whole(float value) {
    return CUtils::FloatToText(value, 0);
}

}  // namespace

F::Display F::UpdateDisplay() const {
    const CFuelEngine& fuel = g_NMEA.m_Fuel;
    Display d;
    d.currency = fuel.m_Currency;
    d.volume_units = fuel.m_VolumeUnits;
    const float capacity = fuel.TotalCapacity();
    const float remaining = fuel.TotalRemaining();
    for (int i = 0; i < 4; ++i) {
        const bool total = i == 3;
        const float rem = total ? remaining : fuel.m_Tanks[i].remaining;
        const float cap = total ? capacity : fuel.m_Tanks[i].capacity;
        const float ratio = Ratio(rem, cap);
        d.bars[i] = Bar(ratio);
        d.percents[i] = Whole(ratio * 100.0f) + "%";
        d.capacities[i] = Whole(cap);
        d.levels[i] = Whole(rem);
        if (!total) d.tank_names[i] = fuel.m_Tanks[i].name;
    }
    d.unit = fuel.UnitLabel();
    d.rate_unit = d.unit + "/hr";
    d.total_capacity = Whole(capacity);
    d.remaining = Whole(remaining);
    const float rate = BurnRateShown();
    d.burn_rate = CUtils::FloatToText(rate, 1);
    d.cost = CUtils::FloatToText(fuel.m_CostPerUnit, 2);

    // The range at the burn rate shown beside it; no rate, no range.
    const float sog = g_NMEA.m_Sog;
    const bool manual = fuel.m_ManualRpmSet != 0;
    std::string result = " N/A";
    if (sog >= (manual ? 0.1f : 0.5f) && rate > 0.0f)
        result = CUtils::FormatDistance(double(remaining / rate) * sog, g_NavTools.Distances, 1);
    d.range = manual ? StrPrintf("%s @ %i RPM is%s", "Range", g_NMEA.m_EngineRPM, result.c_str())
                     : StrPrintf("%s @ %s is%s", "Range",
                                 CUtils::FormatSpeed(sog, g_NavTools.Speeds, 1, 1).c_str(),
                                 result.c_str());

    d.rpm = CUtils::IntToText(g_NMEA.m_EngineRPM);
    d.temperature = CUtils::FloatToText(g_NMEA.m_EngineTemp, 1) + " " + g_NMEA.m_EngineTempUnit;
    d.oil_pressure = CUtils::FloatToText(g_NMEA.m_OilPressure, 0) + " " + g_NMEA.m_OilPressureUnit;
    d.engine_hours = CUtils::FloatToText(g_NMEA.m_EngineHours, 2);
    return d;
}

void F::OnChangeManualRpm(const std::string& text) {
    CFuelEngine& fuel = g_NMEA.m_Fuel;
    const int n = std::atoi(text.c_str());
    fuel.m_ManualRpmSet = 0;
    if (n >= 1 && n < 6000) {
        g_NMEA.m_EngineRPM = n;
        fuel.m_ManualRpm = n;
        fuel.m_ManualRpmSet = 1;
    }
}

void F::OnVolumeUnits(int selection) {
    if (selection >= 0 && selection < static_cast<int>(VolumeList().size()))
        g_NMEA.m_Fuel.m_VolumeUnits = selection;
}

void F::OnCurrency(int selection) {
    if (selection >= 0 && selection < CFuelEngine::kCurrencyCount)
        g_NMEA.m_Fuel.m_Currency = selection;
}
