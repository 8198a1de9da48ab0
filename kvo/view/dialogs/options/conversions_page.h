#pragma once
// The plain half of the options sheet's "Conversions" page
// (CDlgConversions): an angle between decimal degrees, degrees with decimal
// minutes and degrees-minutes-seconds; a distance between six units; and a
// bearing between true and magnetic with the variation of the World
// Magnetic Model at the ship's position or the chart centre. The page's own
// writes to the edits never start another conversion. Nothing is saved.
// UI thread only.

#include <functional>
#include <string>

class CDlgConversionsForm {
  public:
    enum DistanceUnit {
        kMetres,
        kFeet,
        kFathoms,
        kKilometres,
        kNauticalMiles,
        kStatuteMiles,
        kDistanceUnits
    };
    static const char* DistanceLabel(DistanceUnit unit);

    // The window's write of the members to its controls.
    std::function<void()> m_WriteControls;

    // An angle typed in parts (texts of the degrees, minutes and seconds
    // edits): its value and three forms, and which part edits stay enabled.
    struct AngleResult {
        std::string decimal;
        std::string decimal_minutes;
        std::string dms;
        bool minutes_enabled;
        bool seconds_enabled;
    };
    AngleResult ConvertAngle(std::string degrees, const std::string& minutes,
                             const std::string& seconds);

    // A distance edit changed (its text in m_Distance): every other edit is
    // written from it; the one being typed is left as it is.
    void OnDistanceChanged(DistanceUnit unit);

    // "True" or "Mag" changed (m_True or m_Mag read from the controls).
    void OnTrueChanged();
    void OnMagChanged();
    // "Use Ship's Position" (0) or "Use Chart Centre" (1): both bearings 0.
    void OnPositionChoice(int choice);
    // The position the variation is taken at, degrees.
    void VariationPosition(double* latitude, double* longitude) const;

    // "&Keyboard": the on-screen keyboard.
    void OnKeyboard();

    int m_Busy = 0;
    double m_Angle = 0.0;
    int m_UseChartCentre = 0;  // 0 the ship's position, 1 the chart centre
    float m_True = 0.0f;       // degrees
    float m_Mag = 0.0f;
    std::string m_Distance[kDistanceUnits];

  private:
    void Write();
};
