#pragma once
// The plain halves of the "Fuel Settings" form (CDlgFuelSettings) and of
// "Manual Calibrate Consumption Rates" (CDlgFuelCalibrate), which edit and
// load g_NMEA's fuel record. The settings form's capacity and price edits
// bind the record's fields directly; each change reads the controls, so a
// Cancel keeps what was typed. UI thread only.

#include <optional>
#include <string>
#include <vector>

class CDlgFuelSettingsForm {
  public:
    // The edits that are not the record's own fields, as the form shows them.
    void LoadControls();
    // ... and into the record: the consumption rate into the burn rate once
    // the user has typed one, the remaining volumes read as numbers; one that
    // is no volume is not taken.
    void SaveControls();
    // A remaining volume typed: a number, 0 or more, else nothing.
    static std::optional<double> RemainingVolume(const std::string& text);
    // Why OK cannot take the remaining volumes as typed, or empty.
    std::string Check() const;

    // The labels that follow the unit and the totals.
    struct Labels {
        std::string total_capacity;  // "Tot Cap"
        std::string unit;            // after it
        std::string price;           // "Price per " + unit
        std::string unit_in_brackets;
        std::string rate_unit;  // unit + "/hr @" + the speed over ground
    };
    Labels UpdateLabels() const;

    // A capacity, the price or a remaining volume changed (after the window
    // read its controls).
    void OnVolumeChanged() { SaveControls(); }
    // The consumption rate changed: typed, so no longer the measured one.
    // The same rate as shown (the window filling its edit) is no change.
    void OnRateChanged();

    float m_Rate = 0.0f;         // "Consumption Rate"
    std::string m_Remaining[3];  // "Volume Remaining" 1-3, whole numbers

  private:
    float m_RateShown = 0.0f;  // what LoadControls put in the edit
    bool m_RateTyped = false;
};

class CDlgFuelCalibrateForm {
  public:
    struct Column {
        const char* title;
        int width;
        int align;  // 0 left, 1 centre, 2 right
    };
    static const std::vector<Column>& Columns();
    // The open-file dialog of "Load File ...".
    static constexpr const char* kLoadTitle = "Select a Fuel Rate Calibration File";
    static constexpr const char* kLoadFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
    static constexpr const char* kLoadExtension = "*.txt";
    // The folder it starts in.
    static std::string LoadFolder();

    // On opening: the default file's path, and the table shown (read
    // afresh) when it holds rows.
    void OnInitDialog();
    // Reads `path` (unless empty) and lists the rows until the first RPM 0.
    void ShowRateTable(const std::string& path);
    // "Load File ..." with the chosen file.
    void OnLoadFile(const std::string& chosen);
    // "Quick Help", "Open in Excel..." (the spreadsheet of the same name in
    // the data root), "Open in Notepad..." (the file itself).
    void OnQuickHelp() const;
    void OnOpenSpreadsheet() const;
    void OnOpenInEditor() const;
    // The spreadsheet's path: the file's name with ".XLS" in the data root.
    std::string SpreadsheetPath() const;

    std::string m_FilePath;
    // The list's lines: "%i" RPM, "%0.1f" speed, "%0.1f" rate.
    std::vector<std::vector<std::string>> m_RateList;
};
