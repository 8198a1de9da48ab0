#pragma once
// The past track's settings, as the PastTrack Settings window shows them and
// the recorder and the track drawing read them, with their profile section
// "Settings\\Tracks"; and the colour-scale range the recorded values span.

#include <string>

namespace kvo::profile {
class ProfileStore;
}
class CPoo;

// The lowest and highest speed over ground, true wind speed and depth of
// the points recorded or loaded since the last reset (maxima start at 0,
// minima at 100, so the first point sets both).
struct ColourScaleRange {
    float m_DuzSog = 0, m_MinSog = 100;
    float m_DuzTws = 0, m_MinTws = 100;
    float m_DuzDepth = 0, m_MinDepth = 100;

    // ResetColourScale.
    void Reset() { *this = ColourScaleRange(); }
    void Widen(const CPoo& point);
};

// The past track is drawn on the chart and its points give hover texts
// (the options sheet's "Show Past Track"); not stored.
extern int g_ShowPastTrack;

struct PastTrackSettings {
    int m_Autosave = 1;
    int m_RestartMidnight = 1;
    int m_Visible = 1;
    int m_Colour = 0;  // 0 mode colours, 1 water depth, 2 boat speed, 3 wind speed
    int m_Size = 0;    // 0 default, 1 thin line, 2 large
    int m_WindTails = 0;
    std::string m_AutosaveMinutes = "30";
    std::string m_RestartHours = "24.0";  // hours, one decimal
    int m_ShowScale = 0;
    int m_FilterSpeed = 0;     // "Ignore if SOG >", knots; 0 off
    int m_FilterInterval = 0;  // "Load every" n-th point; 0 off
    int m_RecreateTrip = 1;
    int m_IgnoreDuplicates = 0;
    int m_TimeStamps = 0;
    int m_DepthStamp = 0;

    // The numbers the texts hold (a text without a number is 0).
    int AutosaveMinutes() const;
    double RestartHours() const;

    // Section "Settings\\Tracks". "RestartHours" is kept in tenths of an
    // hour; "FilterInterval" is written but never read, so the filter
    // starts off in every run.
    void Load(const kvo::profile::ProfileStore& profile);
    void Save(kvo::profile::ProfileStore& profile) const;

    bool operator==(const PastTrackSettings&) const = default;
};

// The program's one record of them: the PastTrack Settings form
// (g_DlgPastTrack) keeps it, the recorder, the drawing and the chart view's
// ticks read it.
extern PastTrackSettings g_PastTrackSettings;

inline constexpr const char* kTracksSection = "Settings\\Tracks";
// A fresh profile restarts the track every 24 hours.
inline constexpr int kDefaultRestartTenths = 240;
