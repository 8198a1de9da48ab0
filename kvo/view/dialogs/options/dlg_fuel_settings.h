#pragma once
// The "Fuel Settings" form's window (CDlgFuelSettings) and "Manual
// Calibrate Consumption Rates" (CDlgFuelCalibrate), on the dialog base. The
// settings window's capacities and price bind g_NMEA's fuel record
// directly and each change reads them, so a Cancel keeps what was typed.

#include <string>

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/options/fuel_settings_form.h"

class FuelSettingsDialogForm : public DialogForm {
  public:
    static constexpr const char* kName = "Fuel Settings";
    std::string Name() const override { return kName; }
    std::string Check() const override { return m_Settings.Check(); }
    CDlgFuelSettingsForm m_Settings;
};

class FuelCalibrateDialogForm : public DialogForm {
  public:
    static constexpr const char* kName = "Manual Calibrate Consumption Rates";
    std::string Name() const override { return kName; }
    CDlgFuelCalibrateForm m_Calibrate;
};

class CDlgFuelSettings : public CDlgBase {
  public:
    enum ControlId : int {
        kFirstCapacity = 3101,  // tanks 1-3
        kPrice = 3104,
        kRate,
        kFirstRemaining,  // tanks 1-3
        kVolumeList = 3109,
        kCurrencyList,
        kTotalCapacity,
        kUnit,
        kPriceLabel,
        kUnitInBrackets,
        kRateUnit,
        kCalibrate,
    };
    explicit CDlgFuelSettings(wxWindow* parent);
    CDlgFuelSettingsForm& Settings() { return m_Form.m_Settings; }

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    // The controls read into the record, then the labels that follow it.
    void Changed(bool rate);
    void ShowLabels();

    FuelSettingsDialogForm m_Form;
};

class CDlgFuelCalibrate : public CDlgBase {
  public:
    enum ControlId : int { kList = 3201, kLoad, kQuickHelp, kSpreadsheet, kEditor };
    explicit CDlgFuelCalibrate(wxWindow* parent);
    CDlgFuelCalibrateForm& Calibrate() { return m_Form.m_Calibrate; }

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    void ShowList();

    FuelCalibrateDialogForm m_Form;
};
