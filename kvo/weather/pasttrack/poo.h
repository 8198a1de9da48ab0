#pragma once
// CPoo: one recorded point of the own ship's past track: when and where the
// ship was, how the point was recorded and the instrument values of that
// moment. Every past-track file is a text file of CPoo lines (the running
// log, the quick-save file and the voyage files); this class writes and
// reads one such line, draws the point and gives its hover text.
//
// Units: degrees (north and east positive, bearings true), knots, metres,
// nautical miles. -99999 marks a value that is not known, in every float.
// m_Time is true UTC, seconds since 1970: the column-1 text, the SEC1970
// column and the hub's fix time all hold that one instant.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/raster/raster.h"

namespace kvo::raster {
class DC;
}

// Marks a value that is not known.
inline constexpr float kPooUnknown = -99999.0f;
// The colour argument of CPoo::Draw that asks for the mode colour.
inline constexpr int32_t kPooModeColour = -99999;

// The computer's time-zone settings as a new point takes them: the standard
// offset in seconds west of UTC (UTC minus standard local time) and whether
// the zone has daylight-saving rules at all.
struct PcZoneSettings {
    int32_t seconds_west = 0;
    int32_t has_daylight_rules = 0;
};
// Reads the zone settings afresh (the sampler does this before each point)
// and keeps them for the points made after it.
PcZoneSettings RefreshPcZoneSettings();
// The settings as last read (read once on first use).
PcZoneSettings CurrentPcZoneSettings();

// What the drawing of a point needs of the chart view beyond the device
// context: the chart's rotation in whole degrees and the view's pick
// tolerance in pixels.
struct PooViewFacts {
    int rotation = 0;
    int pick_tolerance = 25;
};

class CPoo {
  public:
    // A fresh point of mode 0, not logged, stamped `now` (UTC seconds), with
    // the zone settings as last read and every value 0.
    explicit CPoo(int64_t now);
    // The same, stamped with the current time.
    CPoo();
    virtual ~CPoo() = default;
    // Copies every field but the screen rectangle, which only drawing sets.
    CPoo(const CPoo& other);
    CPoo& operator=(const CPoo& other);

    // The point as one track line: nineteen TAB-separated columns and "\n",
    // in the files' Windows-1252 bytes ("\xB0" for the degree sign, "\xB1"
    // for "±"). Writers turn "\n" into CR LF.
    std::string FormatTextLine() const;
    // Appends the same text to `out` (the writers of large files use this).
    void AppendTextLine(std::string& out) const;
    // Fills the point from a track line (without its line end; a CR before
    // it is ignored, and the degree signs may also come as UTF-8). Returns
    // this point when the line was accepted, null when it was rejected.
    CPoo* ParseTextLine(std::string_view line);

    // The archive form: 60 bytes, little-endian and packed. Storing appends
    // to `bytes`; loading reads from `bytes` at `*offset`, advances it and
    // returns false (point unchanged) when fewer than 60 bytes are left.
    void Serialize(std::string& bytes) const;
    bool Serialize(std::string_view bytes, size_t* offset);

    // The recording time: UTC with "z" (local false), or the local time of
    // the recording with " (LT)" (local true), the suffix only with `suffix`.
    std::string FormatTime(bool local, bool suffix) const;
    // Lines for the chart's hover pop-up, in the user's units and styles.
    std::string GetHoverText() const;

    // Draws the point at (x, y) of the device context: a round or square
    // mark in `colour` (kPooModeColour: the colour of the recording mode)
    // and, unless decluttered, the true-wind tail. Leaves m_ScreenRect set.
    void Draw(kvo::raster::DC& dc, int x, int y, bool round, bool windTails, bool declutter,
              int size, int32_t colour, const PooViewFacts& facts);
    // True when the device point lies in the rectangle of the last drawing.
    bool HitTest(int x, int y) const;

    int32_t m_Mode = 0;    // 0 live fix, 1 dead reckoning, 2 voyage replay
    int32_t m_Logged = 0;  // 1 when the point already stands in a track file
    int64_t m_Time = 0;    // UTC seconds since 1970
    int32_t m_Zone = 0;    // standard offset when recorded, seconds west of UTC
    int32_t m_Dst = 0;     // 1 when that zone has daylight-saving rules
    double m_Lat = 0;
    double m_Lon = 0;
    float m_Sog = 0;                 // knots
    float m_Cog = 0;                 // degrees
    float m_Spd = 0;                 // boat speed through the water, knots
    float m_Hdg = 0;                 // degrees
    float m_Aws = 0;                 // apparent wind speed, knots
    float m_Awd = 0;                 // apparent wind angle from the bow, degrees
    float m_Tws = 0;                 // true wind speed, knots
    float m_Twd = 0;                 // true wind direction, degrees
    float m_Depth = 0;               // metres; 0 no depth
    float m_Trip = 0;                // nautical miles from the first point of the track
    float m_Temp = 0;                // water temperature
    float m_Alt = 0;                 // antenna altitude
    kvo::raster::Rect m_ScreenRect;  // device pixels of the last drawing

  private:
    void CopyFields(const CPoo& other);
};

// The column header line that heads a new running log ("\n" at its end).
const std::string& PastTrackColumnHeader();
