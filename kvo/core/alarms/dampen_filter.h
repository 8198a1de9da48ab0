#pragma once
// Calibration and dampening of the own-ship values the parser takes from the
// instruments. Every position, course, speed, heading and apparent-wind value
// passes one CDampenFilter before it is stored in the ship state: the filter
// adds the user's calibration offset and smooths the value over a number of
// messages or a number of seconds.
//
// The seven filters live in g_DlgDampen, which also loads and saves their
// settings under "Settings\\Customise" and counts the seconds of their time
// windows. The "Dampening and Calibrating" window only edits these fields.
// UI thread only.

#include <string>

namespace kvo::profile {
class ProfileStore;
}

class CDampenFilter {
  public:
    // Kinds a caller passes to DampenValue.
    static constexpr int kPlain = 0;   // a plain value (first component)
    static constexpr int kSecond = 1;  // the second component: a longitude
    static constexpr int kAngle = 2;   // an angle, wrapped into [m_Min, m_Duz]
    static constexpr int kPassThrough = 999;

    // Modes (m_nMode); any other value acts as off.
    static constexpr int kModeOff = -1;
    static constexpr int kModeCount = 0;
    static constexpr int kModeSeconds = 1;

    // The value to store for the raw value `x`. Values outside the limits
    // (after calibration) are handed back raw and never enter the average.
    double DampenValue(double x, int kind);

    // The six profile values of this filter in "Settings\\Customise", in the
    // order calibrate, mode, seconds, count, offset 1, offset 2. The offsets
    // are kept in thousandths. `fallback_cal` names an older key from which
    // both offsets are read when their own keys are missing (empty: none).
    struct Keys {
        std::string calibrate, mode, seconds, count, cal1, cal2, fallback_cal;
    };
    void Load(const kvo::profile::ProfileStore& profile, const Keys& keys);
    void Save(kvo::profile::ProfileStore& profile, const Keys& keys) const;

    // Copies the reset values into the working settings (accumulators stay).
    void ApplyResetValues();

    int m_bCalibrate = 0;
    int m_nMode = 0;
    int m_nSeconds = 0;
    int m_nCount = 0;
    double m_Cal1 = 0;                   // offset of the first component, in its unit
    double m_Cal2 = 0;                   // offset of the second component (longitude of the fix)
    int m_Elapsed1 = 0, m_Elapsed2 = 0;  // seconds counted in the current window
    double m_Sum1 = 0;
    double m_Last1 = 0;  // value handed out between window ends
    int m_Cnt1 = 0;
    double m_Sum2 = 0, m_Last2 = 0;
    int m_Cnt2 = 0;
    // Set once the component has handed out something of its own, so a
    // seconds window never hands out 0.0 before its first window has ended.
    bool m_bPrimed1 = false, m_bPrimed2 = false;
    double m_Duz = 0;  // upper limit of valid values; top of the wrap range for angles
    double m_Min = 0;  // lower limit
    int m_DefCalibrate = 0, m_DefMode = 0, m_DefSeconds = 0, m_DefCount = 0;
    double m_DefCal1 = 0, m_DefCal2 = 0;
};

// The seven filters and their settings. The parser calls the filters through
// g_DlgDampen; the dialog edits them in place.
class DampenFilters {
  public:
    // Sets the limits and the reset values (calibration off, dampening off,
    // 1 second, 1 message, offsets 0) and applies them.
    DampenFilters();

    // Reads and writes the 42 profile values, in the order fix, cog, sog,
    // wnds, wnda, hdg, spd.
    void LoadSettings(const kvo::profile::ProfileStore& profile);
    void SaveSettings(kvo::profile::ProfileStore& profile) const;
    void LoadSettings();  // from the program's profile
    void SaveSettings() const;

    // `seconds` whole seconds of the time windows have passed: filters
    // averaging by seconds count them, the others restart at 0. Driven by a
    // one-second timer, which must run whenever the settings loaded may
    // average by seconds: without ticks a seconds window never ends and keeps
    // handing out its first sample.
    void TickSeconds(int seconds = 1);

    // "Reset All": the reset values into every filter's working settings.
    void ResetAll();

    CDampenFilter m_FilterFix;  // latitude (kind 0), longitude (kind 1)
    CDampenFilter m_FilterCog;
    CDampenFilter m_FilterSog;
    CDampenFilter m_FilterWindSpeed;
    CDampenFilter m_FilterWindAngle;
    CDampenFilter m_FilterStw;
    CDampenFilter m_FilterHdg;

    // The profile letters of a filter ("fix", "cog", ...) and its keys.
    static CDampenFilter::Keys KeysFor(const std::string& letters);
};

extern DampenFilters g_DlgDampen;
