#pragma once
// One waypoint of the chart: position, name, note, display style, the
// arrival/anchor zone with its alarm, wind laylines and shadow, and the file
// it belongs to. This is the record with its file text (three versions), its
// GPX text and the default style every new waypoint starts from; the edit
// dialog is a window of its own that works on this record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvo::routes {
class TextLines;
// Tests whose data root goes away make the next waypoint read the style anew.
void ForgetDefaultStyleForTests();
}
namespace kvo::raster {
class DC;
}

class CWaypoint {
  public:
    // Builds the record with the values below, then applies the default style
    // (LoadDefaultWpt), then clears the file, position and arrival and stamps
    // the creation time.
    CWaypoint();
    virtual ~CWaypoint() = default;
    CWaypoint(const CWaypoint&) = default;
    CWaypoint& operator=(const CWaypoint&) = default;

    int SetPosition(double latitude, double longitude, const std::string& name);
    // A copy of `source` at a new position; -99999.0 keeps the source's
    // coordinate, an empty name gives the source's name followed by " +".
    void CopyFrom(const CWaypoint& source, double latitude, double longitude,
                  const std::string& name);

    // The record text in the layout of `version` ("x.1", "kvo.2" or "kvo.3",
    // any case); empty for any other tag. Sets `autoload` to `visible` first.
    std::string WriteRecord(const std::string& version);
    // Why ReadRecord refused a record.
    struct RecordProblem {
        std::string what;
        int line = 0;        // line of the file it concerns
        bool ended = false;  // the record's closing "---" was read
    };
    // Reads one record from the reader's next line in the layout of
    // `version`; returns this waypoint when the record ended with a line of
    // exactly "---" and its position was readable, else nullptr (the fields
    // read so far stay set).
    CWaypoint* ReadRecord(const std::string& version, kvo::routes::TextLines& file,
                          RecordProblem* problem = nullptr);

    // Default style ("Waypoints/!default.sav" below the data root).
    void LoadDefaultWpt();
    // Stores this waypoint as the default style after keeping a copy of the
    // old file in "archived"; false (with `error`) when it could not be saved.
    // The question asked before is the dialog's.
    bool SaveDefaultStyle(std::string* error = nullptr);

    // GPX 1.1 (waypoint_gpx.cpp).
    // The metadata's bounds are those of the `exported` points; a file
    // without points has none.
    static std::string GpxHeaderText(const std::vector<const CWaypoint*>& exported = {});
    std::string GpxWaypointText(const std::string& version) const;
    static std::string GpxFooterText(int extensions);
    static std::string XmlEscape(const std::string& text);
    static std::string XmlUnescape(const std::string& text);
    static std::string GpxTimeText(int64_t time);
    // Seconds since 1970 UTC; an empty text gives now, an unreadable one -1.
    static int64_t ParseGpxTime(const std::string& text);
    // Sets the field a GPX element or attribute name stands for. Returns 1
    // when a field was set, 0 when the name is not one of ours, -1 when "lat"
    // or "lon" did not hold a number (the coordinate is then left alone).
    int UpdateXMLWpt(const std::string& name, const std::string& value);

    // Drawing on the chart view (waypoint_draw.cpp): symbol, cross, zone,
    // wind sector and label over the chart; nothing for a deleted or
    // duplicate waypoint. `wind` is the program's wind display switch.
    void Draw(kvo::raster::DC& dc, int wind, int declutter, bool printing = false);
    // True when (x, y) lies in the square of side `pickSize` pixels centred
    // on the waypoint's view pixel.
    bool HitTest(int x, int y, int pickSize) const;

    // Local-time text of a creation time: "Thu Dec  7 13:14:09 2026", or
    // "time not known" for a time of 0 or one that cannot be shown.
    static std::string CreatedText(int64_t time);

    double lat = 0.0;         // degrees, north positive
    double lon = 0.0;         // degrees, east positive
    std::string source_file;  // file name (no folder) in "Waypoints", or the GPX file's name
    // The folder of source_file when it is not "Waypoints" (a file dropped on
    // the chart from elsewhere), ending in '/'; empty: "Waypoints".
    std::string source_folder;
    uint8_t moving = 0;
    uint8_t duplicate = 0;         // set by the file loader for an equal waypoint already listed
    uint8_t deleted = 0;           // kept in the list but skipped by every list operation
    int64_t arr_utc = 0;           // seconds since 1970 UTC; 0 = none
    int64_t created = 0;           // seconds since 1970 UTC
    int shape = 0;                 // symbol 0 to 39
    uint32_t clr_fore = 0;         // 0x00BBGGRR, outline and centre dot
    uint32_t clr_back = 16711680;  // 0x00BBGGRR, fill or ring (blue)
    std::string attachments;
    int label = 3;  // bit 0 show, 1 name, 2 position, 3 range and bearing, 4 time to go
    std::string name;
    std::string note = "<< notes >>";
    int size = 0;  // 0 small, 1 medium, 2 large
    int scale = 1;
    double wind_half_angle = 40.0;  // degrees
    int solid_fill = 1;
    int visible = 1;
    int destination = 0;
    int crossed = 0;
    int wind_laylines = 0;
    int wind_shadow = 0;
    int autoload = 1;
    int save_in_default = 1;
    int alarm = 0;
    double alarm_radius = 300.0;  // metres
    std::string created_text;
};
