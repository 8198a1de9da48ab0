#pragma once
// The plain half of the options sheet's "AIS Static Data" page
// (CDlgOptions_AIS): the own ship's identification, voyage and static data
// for the AIS transponder, their checks, and the upload request. The sheet
// fills the members before it runs and takes them back after OK; the
// upload itself runs from the chart view's timer once the sheet closed
// (kvoNMEA::RunOutputSchedule). UI thread only.

#include <cstdint>
#include <string>
#include <vector>

class OptionsViewLink;

class CDlgOptions_AISForm {
  public:
    // Titles of the message boxes.
    static constexpr const char* kErrorsCaption = "Errors with AIS Static Data";
    static constexpr const char* kIncompleteCaption = "Static Data Incomplete";
    static constexpr const char* kUploadCaption = "Upload Ship's AIS Static Data";
    static constexpr const char* kUploadButton =
        "Upload Static Data to VHF       (NMEA SSD && VSD)";

    // The lists' entries; a member holds its list's position.
    static const std::vector<std::string>& StatusList();
    static const std::vector<std::string>& AccuracyList();
    static const std::vector<std::string>& PositionDeviceList();
    static const std::vector<std::string>& TypeCategoryList();
    // The second type list for a first-list position.
    static const std::vector<std::string>& FillShipTypeDetails(int category);

    // What the date and time pickers show: the current year with the ETA.
    struct EtaPickers {
        int year, month, day, hour, minute;
    };

    // On activation (`now` seconds since 1970): a month or day of 0 becomes
    // today's (local time); the labels are updated. The pickers hold a real
    // date, so a day its month does not have shows as the month's last
    // day; an hour of 24 or a minute of 60 (the AIS "not available")
    // shows as 00:00 and stays "not available" unless the time is changed.
    EtaPickers OnSetActive(int64_t now);
    // The window's read of the pickers when the page is applied.
    void ReadPickers(const EtaPickers& pickers);
    // Whether the ETA's time of day is "not available".
    bool EtaTimeNotAvailable() const { return m_ETAHour == 24 || m_ETAMinute == 60; }

    // "Length = A + B" and "Beam = C + D", after each change of A-D.
    void UpdateDimensionLabels();

    // One line per failed check, each ending in "\n"; empty when complete.
    std::string ValidateStaticData() const;

    // OK applied the page (only when it was opened in this run of the
    // sheet): the data is kept whatever it holds; incomplete data gets a
    // warning.
    void OnApply();

    // The upload button: incomplete data is refused with the list;
    // otherwise the user is asked, naming the COM port of the AIS port,
    // and Yes requests the upload. True when it was requested.
    bool OnUploadStaticDataToVHF(const OptionsViewLink& view);

    int m_PosAccuracy = 0;
    int m_TypeDetail = 0;
    int m_TypeCategory = 0;
    int m_PosDev = 0;
    int m_NavStatus = 0;
    int m_UploadRequested = 0;
    int m_ETADay = 0, m_ETAMonth = 0, m_ETAHour = 0, m_ETAMinute = 0;
    int m_DimA = 0, m_DimB = 0;  // antenna to bow, to stern, metres
    std::string m_BeamText;
    int m_DimC = 0;  // antenna to port
    std::string m_Callsign;
    int m_DimD = 0;  // antenna to starboard
    std::string m_Destination;
    float m_Draught = 0.0f;  // metres
    std::string m_IMOText;
    std::string m_LengthText;
    std::string m_MMSIText;
    std::string m_ShipName;
    std::string m_NavStatusText;

  private:
    // The time the pickers were given while the ETA's time was "not available".
    int m_ShownHour = -1, m_ShownMinute = -1;
};
