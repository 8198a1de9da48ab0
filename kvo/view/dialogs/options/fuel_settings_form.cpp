#include "kvo/view/dialogs/options/fuel_settings_form.h"

#include <cfloat>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/form_numbers.h"
#include "kvo/view/dialogs/options/fuel_page.h"

void CDlgFuelSettingsForm::LoadControls() {
    const CFuelEngine& fuel = g_NMEA.m_Fuel;
    m_Rate = CDlgOptions_FuelForm::BurnRateShown();
    m_RateShown = m_Rate;
    m_RateTyped = false;
    for (int i = 0; i < CFuelEngine::kTanks; ++i)
        m_Remaining[i] = CUtils::FloatToText(fuel.m_Tanks[i].remaining, 0);
}

void CDlgFuelSettingsForm::SaveControls() {
    CFuelEngine& fuel = g_NMEA.m_Fuel;
    // The rate shown is often a look-up, not the stored rate: only a rate
    // the user typed replaces it.
    if (m_RateTyped) fuel.m_BurnRate = m_Rate;
    // A text that is no volume (yet) leaves the tank as it was: OK refuses it.
    for (int i = 0; i < CFuelEngine::kTanks; ++i)
        if (const auto v = RemainingVolume(m_Remaining[i]))
            fuel.m_Tanks[i].remaining = static_cast<float>(*v);
}

std::optional<double> CDlgFuelSettingsForm::RemainingVolume(const std::string& text) {
    const auto v = kvo::forms::ParseNumber(text);
    // The tank keeps a float: a volume beyond one is no volume.
    if (!v || *v < 0.0 || *v > FLT_MAX) return {};
    return v;
}

std::string CDlgFuelSettingsForm::Check() const {
    for (int i = 0; i < CFuelEngine::kTanks; ++i)
        if (!RemainingVolume(m_Remaining[i]))
            return StrPrintf("Tank %i Volume Remaining: please enter a number, 0 or more.", i + 1);
    return {};
}

void CDlgFuelSettingsForm::OnRateChanged() {
    // The window fills the edit too; that is no typing.
    if (!m_RateTyped && m_Rate == m_RateShown) return;
    m_RateTyped = true;
    SaveControls();
    g_NMEA.m_Fuel.m_FuelRateReceived = 0;
}

CDlgFuelSettingsForm::Labels CDlgFuelSettingsForm::UpdateLabels() const {
    const CFuelEngine& fuel = g_NMEA.m_Fuel;
    const std::string unit = fuel.UnitLabel();
    return {StrPrintf("%0.1f", double(fuel.TotalCapacity())), unit, "Price per " + unit,
            "(" + unit + ")",
            unit + "/hr @" + CUtils::FormatSpeed(g_NMEA.m_Sog, g_NavTools.Speeds, 1, 1)};
}

const std::vector<CDlgFuelCalibrateForm::Column>& CDlgFuelCalibrateForm::Columns() {
    static const std::vector<Column> columns = {
        {"RPM", 60, 1}, {"Speed", 70, 2}, {"Burn Rate", 100, 2}};
    return columns;
}

std::string CDlgFuelCalibrateForm::LoadFolder() {
    return CUtils::DataRootFile("Logfiles");
}

void CDlgFuelCalibrateForm::OnInitDialog() {
    m_FilePath = CUtils::DataRootFile(kFuelRateFile);
    if (g_NMEA.m_Fuel.m_FuelRates[0].rpm != 0) ShowRateTable(m_FilePath);
}

void CDlgFuelCalibrateForm::ShowRateTable(const std::string& path) {
    CFuelEngine& fuel = g_NMEA.m_Fuel;
    if (!path.empty()) fuel.LoadRateFile(path);
    m_RateList.clear();
    for (const FuelRateRow& row : fuel.m_FuelRates) {
        if (row.rpm == 0) break;
        m_RateList.push_back({StrPrintf("%i", row.rpm), StrPrintf("%0.1f", double(row.speed)),
                              StrPrintf("%0.1f", double(row.burn_rate))});
    }
}

void CDlgFuelCalibrateForm::OnLoadFile(const std::string& chosen) {
    m_FilePath = chosen;
    ShowRateTable(m_FilePath);
}

void CDlgFuelCalibrateForm::OnQuickHelp() const {
    CUtils::ShellOpenFile(CUtils::DataRootFile("!FuelRate_help.txt"));
}

std::string CDlgFuelCalibrateForm::SpreadsheetPath() const {
    return CUtils::DataRootFile(CUtils::GetFileNamePart(m_FilePath, 1) + ".XLS");
}

void CDlgFuelCalibrateForm::OnOpenSpreadsheet() const {
    const std::string path = SpreadsheetPath();
    if (CUtils::FileExists(path)) CUtils::ShellOpenFile(path);
}

void CDlgFuelCalibrateForm::OnOpenInEditor() const {
    CUtils::ShellOpenFile(m_FilePath);
}
