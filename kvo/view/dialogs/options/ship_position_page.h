#pragma once
// The plain half of the options sheet's "Ship's Position" page (CFrmShip):
// the typed position and its Set and Reset, dead reckoning, the past track,
// the chart orientation, auto-centre limits, range rings, and the position
// label, quick navigation line and race start line, which bind g_NavTools
// directly. The sheet fills the members before it runs and takes them back
// after OK (options_sheet.h); Set and Reset move the own ship at once.
// UI thread only.

#include <string>
#include <vector>

class CFrmShipForm {
  public:
    // The sheet's result when "Manage PastTracks ..." ended it.
    static constexpr int kManagePastTracks = 12345;

    enum Control : int {
        kLatitude = 2101,
        kLongitude,
        kLatitudeLabel,
        kLongitudeLabel,
        kPositionLine,
        kSet,
        kReset,
        kDeadReckoning,
        kDrHeading,
        kDrSpeed,
        kShowPastTrack,
        kManagePastTracksButton,
        kTrueNorthUp,  // orientation radios 0-3
        kMagNorthUp,
        kHeadingUp,
        kDestinationUp,
        kAutoCentre,
        kCentrePosition,
        kEdgeLimit,
        kRingsOff,  // range-ring radios 0-2
        kRingsDistance,
        kRingsTime,
        kRingSettingLabel,
        kRingSetting,
        kRingUnit,
        kNavLine,
        kStartLine,
        kLabelOff,  // position-label radios 0-3
        kLabelSimple,
        kLabelComplex,
        kLabelTransparent,
    };

    // A control's label as the page shows it.
    struct Label {
        int id;
        const char* text;
    };
    static const std::vector<Label>& Labels();
    // The tool tips added on the first activation.
    static const std::vector<Label>& ToolTips();
    // Fixed texts: the position group's note and those beside the two lines.
    static constexpr const char* kPositionNote =
        "Enter decimal degrees (-33.5), degrees and decimal minutes (-33 30.0) or\n"
        "degrees, minutes and seconds (-33 30 0), each with an optional sign";
    static constexpr const char* kNavLineNote =
        "This draws a line from the ship to the pale-blue Quick Info box";
    static constexpr const char* kStartLineNote =
        "Shows or hides the race start line of the Race Start form (key S)";

    // A check box or radio group bound to a field of g_NavTools.
    struct SettingBinding {
        int first_id;  // the check box, or the group's first radio
        int* (*field)();
    };
    // "&Range Rings" (RRings), "&Quick Navigation Line" (NavLine), "&Start
    // Line (for Race Start Form)" (the race-start word) and "Ship's
    // &Position Label" (Label): they change when the page's data exchange
    // saves, not in the sheet's take-back.
    static const std::vector<SettingBinding>& Settings();

    // The range-ring "Setting" label, edit and unit label for a choice:
    // enabled for distance ("nm") and time ("min"), else disabled.
    struct RangeRingControls {
        bool enabled;
        std::string unit;
    };
    static RangeRingControls RangeRings(int choice);

    // On each activation: the range-ring controls (of g_NavTools.RRings)
    // and the position line from the own ship's position. True the first
    // time, when the window adds the tool tips.
    bool OnSetActive();
    RangeRingControls RangeRingState() const;

    // The position line of a position, in the coordinate style of g_NavTools.
    void UpdatePositionText(double latitude, double longitude);

    // Set, after the window has read the controls: a usable typed position
    // becomes the own ship's (true); anything else changes nothing (false).
    bool OnSet();
    // Reset: the own ship and the edits return to the position the sheet
    // opened with.
    void OnReset();

    // The heading and speed edits follow the dead-reckoning check box.
    bool DrEditsEnabled() const { return m_DRMode != 0; }

    // A latitude or longitude edit left: the typed text read as a
    // position, shown again as "%.6f", and the label beside it naming what
    // was typed; a short beep acknowledges it.
    struct EditLeft {
        std::string edit;
        std::string label;
    };
    EditLeft OnKillFocusLatitude(const std::string& typed);
    EditLeft OnKillFocusLongitude(const std::string& typed);

    // "Manage PastTracks ...": the result the sheet ends with.
    int OnManagePastTracks() const { return kManagePastTracks; }

    double m_SavedLat = 0.0;  // the own ship when the sheet opened, degrees
    double m_SavedLon = 0.0;
    int m_DRMode = 0;
    float m_DRHeading = 0.0f;  // degrees magnetic
    double m_EntryLat = 0.0;   // the edits, degrees
    double m_EntryLon = 0.0;
    float m_DRSpeed = 0.0f;  // knots
    std::string m_PositionText;
    int m_Orientation = 0;  // 0 true north, 1 magnetic north, 2 heading, 3 destination up
    int m_ShowPastTrack = 0;
    int m_AutoCentre = 0;
    unsigned m_CentrePosition = 0;  // percent
    unsigned m_EdgeLimit = 0;       // percent
    float m_RingValue = 0.0f;       // nautical miles or minutes

  private:
    bool m_ToolTipsMade = false;
};
