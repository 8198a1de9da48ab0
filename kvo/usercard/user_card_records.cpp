// Records to and from the program's waypoints, routes and past-track points,
// and their text lines. Conventions of the card values, one each for writing
// and reading: "WaterTemp" in tenths of a degree Celsius, "Course" in whole
// degrees true (a signed 16-bit number), "Speed" in tenths of a knot.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "chartlib/ovlib.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/route.h"
#include "kvo/routes/waypoint.h"
#include "kvo/usercard/user_card_io.h"
#include "kvo/weather/pasttrack/poo.h"

namespace {

// Longest text, in bytes, that a 40-byte card field takes; the last byte is kept for the
// terminator.
constexpr size_t kTextDuz = 39;
// All bits set means no time on the card. CardTime never lets a real time take this value, and
// ProgramTime turns it back into 0.
constexpr uint32_t kNoTime = 0xFFFFFFFF;
// The same mark for 16-bit fields; the functions that fill program objects from Speed and
// WaterTemp read it as 0.
constexpr uint16_t kNoValue16 = 0xFFFF;

// A field filled to its last byte has no terminator, so the search for one is bounded by the
// field's 40 bytes.
std::string Text(const char (&field)[40]) {
    return std::string(field, strnlen(field, sizeof field));
}

void SetText(char (&field)[40], const std::string& text) {
    // Longer text is cut: of 50 bytes the first 39 are stored. As n never exceeds 39, the
    // terminator always falls inside the field.
    const size_t n = std::min(text.size(), kTextDuz);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// Zero, negative times and times too large for 32 bits become kNoTime; 1 to 4294967294 pass
// unchanged.
uint32_t CardTime(int64_t time) {
    return time > 0 && time < kNoTime ? static_cast<uint32_t>(time) : kNoTime;
}

// Undoes CardTime: an unset time of 0 goes out as 0xFFFFFFFF and comes back as 0.
int64_t ProgramTime(uint32_t time) {
    return time == kNoTime ? 0 : time;
}

void ToMerc(double lat, double lon, int32_t* x, int32_t* y) {
    int north = 0, east = 0;
    // The library takes north before east, while a card position has x for east and y for north.
    // The pair is crossed over here and crossed back in ToDegrees, which passes y first; changing
    // only one of them would swap the axes.
    ovDegree2Merc(lat, lon, &north, &east);
    *x = east;
    *y = north;
}

void ToDegrees(int32_t x, int32_t y, double* lat, double* lon) {
    ovMerc2Degree(y, x, lat, lon);
}

// 185 gives 18.5. A missing value gives 0.0, so callers can't tell it from a true zero.
double WaterTemp(uint16_t value) {
    return value == kNoValue16 ? 0.0 : value / 10.0;
}

std::string DateText(uint32_t time) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm u{};
    // Broken down in UTC, so the text doesn't depend on the computer's time zone. Time 0 gives
    // "Thu Jan  1 00:00:00 1970".
    gmtime_r(&t, &u);
    char text[40];
    std::snprintf(text, sizeof text, "%s %s%3d %02d:%02d:%02d %d", kDays[u.tm_wday],
                  kMonths[u.tm_mon], u.tm_mday, u.tm_hour, u.tm_min, u.tm_sec, u.tm_year + 1900);
    return text;
}

std::string PositionText(int32_t x, int32_t y) {
    double lat = 0, lon = 0;
    ToDegrees(x, y, &lat, &lon);
    // The tab makes two columns of this, matching Latitude and Longitude in both header lines.
    return CUtils::FormatLatLong(lat, 4, "lat") + "\t" + CUtils::FormatLatLong(lon, 4, "long");
}

std::string Num(long value) {
    return std::to_string(value);
}

std::string SpeedText(uint16_t speed) {
    char text[24];
    std::snprintf(text, sizeof text, "%4.1f kn", speed / 10.0);
    return text;
}

std::string TempText(uint16_t temp) {
    char text[24];
    // The escape takes exactly four hex digits, so the C after it stays a letter.
    std::snprintf(text, sizeof text, "%4.1f\u00B0C", WaterTemp(temp));
    return text;
}

}  // namespace

// Unlike RouteToCard, this neither opens nor closes a file itself: it adds a single mark, shows
// the error if that fails and reports the outcome.
bool CUserCardIO::WaypointToCard(const CWaypoint& waypoint) {
    MERStructure m;
    P2C_InitMERStructure(&m);
    m.Type = 2;
    m.DateTime = CardTime(waypoint.created);
    SetText(m.Name, waypoint.name);
    SetText(m.Description, waypoint.note);
    ToMerc(waypoint.lat, waypoint.lon, &m.x, &m.y);
    // The waypoint dialog sets the fill colour and the reader restores it.
    m.PtClr = ColourToCard(waypoint.clr_back);
    const FsResult r = AddMark(m);
    if (r != FS_OK) ShowCardError(r);
    return r == FS_OK;
}

// Writes the whole route as one file and returns the number of marks. Failure gives 0, but so does
// a route without turn marks, which still gets its header and break.
int CUserCardIO::RouteToCard(CRoute& route) {
    if (!OpenWrite(route.m_Name, kRouteType) || !WriteHeader()) return 0;
    // One record serves all marks: the start time, route number and type set before the loop stay,
    // and the loop replaces only what differs from mark to mark.
    MERStructure m;
    P2C_InitMERStructure(&m);
    m.DateTime = CardTime(route.m_ActualStart);
    m.RouteNumber = 1;
    m.Type = 1;
    int n = 0;
    FsResult r = FS_OK;
    for (const auto& mark : route.TurnMarks()) {
        ++n;
        m.Number = static_cast<uint16_t>(n);
        m.RouteLeg = static_cast<uint8_t>(n);
        SetText(m.Name, mark->m_Name);
        ToMerc(mark->m_Lat, mark->m_Lon, &m.x, &m.y);
        // A leg speed of 6.5 is stored as 65. The upper limit stops at 65534 because 65535 is
        // kNoValue16 and would be read back as no speed.
        m.Speed = static_cast<uint16_t>(std::clamp(mark->m_LegSpeed * 10.0, 0.0, 65534.0));
        m.PtClr = ColourToCard(route.m_Colour);
        m.RteClr = m.PtClr;
        r = AddMark(m);
        if (r != FS_OK) break;
    }
    // The break ends the route's run of marks, so it goes in only after the last of them has been
    // added without error.
    if (r == FS_OK) r = P2C_Create_File_Add_Break(m_Handle);
    if (r != FS_OK) {
        ShowCardError(r);
        DiscardWrite();
        return 0;
    }
    // Closing can fail too, so the count is given only once the file is complete.
    return CloseWrite() ? n : 0;
}

void CUserCardIO::MarkToWaypoint(const MERStructure& mark, CWaypoint& waypoint) {
    waypoint.name = Text(mark.Name);
    // The card type has no field of its own in the waypoint and survives only in the name: "Buoy"
    // becomes "Buoy [MOB]". The suffix adds 6 bytes, so SetText may cut such a name when it is
    // written again.
    if (mark.Type == 4) waypoint.name += " [MOB]";
    waypoint.note = Text(mark.Description);
    ToDegrees(mark.x, mark.y, &waypoint.lat, &waypoint.lon);
    waypoint.arr_utc = 0;
    waypoint.created = ProgramTime(mark.DateTime);
    waypoint.clr_back = CardToColour(mark.PtClr);
    waypoint.clr_fore = 0;
    waypoint.size = 0;
    waypoint.scale = 0;
    waypoint.crossed = 0;
    waypoint.label = 7;
}

// Called once for each mark, appending one turn mark and setting the route's own fields anew.
// Marks written by RouteToCard all carry the same start time and colour, so repeated calls agree
// on these.
void CUserCardIO::MarkToTurnMark(const MERStructure& mark, CRoute& route) {
    route.m_Name = Text(mark.Name);
    double lat = 0, lon = 0;
    ToDegrees(mark.x, mark.y, &lat, &lon);
    CTurnMark* t = route.AddTurnMark(lat, lon, route.m_Name);
    route.m_ActualStart = ProgramTime(mark.DateTime);
    route.m_Colour = CardToColour(mark.RteClr);
    route.m_LabelMode = 1;
    // The route's fields are set by now even if no turn mark could be added.
    if (!t) return;
    t->m_Colour = CardToColour(mark.PtClr);
    t->m_Flag = 1;
    t->m_Flag2 = 1;
    t->m_State = 0;
    t->m_PassedTime = route.m_ActualStart;
    t->m_Name = route.m_Name;
    t->m_LegSpeed = mark.Speed == kNoValue16 ? 0.0 : mark.Speed * 0.1;
}

void CUserCardIO::TrackToTurnMark(const TrackStructure& point, CRoute& route) {
    double lat = 0, lon = 0;
    ToDegrees(point.x, point.y, &lat, &lon);
    // "PT" is only a first name; TrackPointsToRoute replaces it with a running number.
    CTurnMark* t = route.AddTurnMark(lat, lon, "PT");
    route.m_ActualStart = ProgramTime(point.DateTime);
    route.m_Colour = CardToColour(point.Type);
    route.m_LabelMode = 1;
    if (!t) return;
    t->m_PassedTime = route.m_ActualStart;
    t->m_Colour = route.m_Colour;
    t->m_LegSpeed = point.Speed == kNoValue16 ? 0.0 : point.Speed * 0.1;
}

void CUserCardIO::MarkToPastTrackPoint(const MERStructure& mark, CPoo* point) {
    if (!point) return;
    point->m_Time = ProgramTime(mark.DateTime);
    ToDegrees(mark.x, mark.y, &point->m_Lat, &point->m_Lon);
    point->m_Sog = mark.Speed == kNoValue16 ? 0.0f : static_cast<float>(mark.Speed * 0.1);
    // Here -1 is the mark for no depth, and other values are taken over unscaled.
    point->m_Depth = mark.Depth == -1 ? 0.0f : static_cast<float>(mark.Depth);
    point->m_Temp = static_cast<float>(WaterTemp(mark.WaterTemp));
    point->m_Aws = point->m_Awd = point->m_Tws = point->m_Twd = 0;
}

void CUserCardIO::TrackToPastTrackPoint(const TrackStructure& point, CPoo* out) {
    if (!out) return;
    out->m_Time = ProgramTime(point.DateTime);
    ToDegrees(point.x, point.y, &out->m_Lat, &out->m_Lon);
    // The card field is unsigned, so the cast brings back the sign: 65446 becomes -90.
    out->m_Cog = static_cast<float>(static_cast<int16_t>(point.Course));
    out->m_Sog = point.Speed == kNoValue16 ? 0.0f : static_cast<float>(point.Speed * 0.1);
    out->m_Mode = point.TrackPattern;
    out->m_Aws = out->m_Awd = out->m_Tws = out->m_Twd = out->m_Depth = 0;
    out->m_Temp = static_cast<float>(WaterTemp(point.WaterTemp));
    // The card value is offset by 500, which lets an unsigned field express heights below zero:
    // 620 gives 120 and 480 gives -20.
    out->m_Alt = static_cast<float>(point.Altitude) - 500.0f;
    out->m_Trip = static_cast<float>(point.TripDeltaDist * 0.001);
}

// With header set, the record is ignored and only the column names are returned. Names and values
// are two separate lists of 20 tab-separated columns, so a column added or moved in one must be
// changed in the other.
std::string CUserCardIO::MarkText(const MERStructure& m, bool header) {
    if (header)
        return "Date/Time\tName\tDescription\tLatitude\tLongitude\tType\tSymbol\tRteClr\tPtClr\t"
               "Speed\tDepth\tWaterTemp\tRouteNumber\tNumber\tRouteLeg\tRecSize\tSource\t"
               "PointYear\tVelaObjectLabel\tDangerFlag\n";
    return DateText(m.DateTime) + "\t" + Text(m.Name) + "\t" + Text(m.Description) + "\t" +
           PositionText(m.x, m.y) + "\t" + Num(m.Type) + "\t" + Num(m.Symbol) + "\t" +
           Num(m.RteClr) + "\t" + Num(m.PtClr) + "\t" + SpeedText(m.Speed) + "\t" + Num(m.Depth) +
           "\t" + TempText(m.WaterTemp) + "\t" + Num(m.RouteNumber) + "\t" + Num(m.Number) + "\t" +
           Num(m.RouteLeg) + "\t" + Num(m.RecSize) + "\t" + Num(m.Source) + "\t" +
           Num(m.PointYear) + "\t" + Num(m.VelaObjectLabel) + "\t" + Num(m.DangerFlag) + "\n";
}

// Works as MarkText does, with 13 columns. Altitude and TripDeltaDist are printed as stored,
// without the conversion of TrackToPastTrackPoint.
std::string CUserCardIO::TrackText(const TrackStructure& p, bool header) {
    if (header)
        return "Date/Time\tLatitude\tLongitude\tSpeed\tCourse\tType\tSize\tTrackPattern\t"
               "TrackFColor\tTrackBColor\tWaterTemp\tAltitude\tTripDeltaDist\n";
    return DateText(p.DateTime) + "\t" + PositionText(p.x, p.y) + "\t" + SpeedText(p.Speed) + "\t" +
           CUtils::FormatBearingTrueMag(static_cast<int16_t>(p.Course), false, 0.0, 0.0, 0) + "\t" +
           Num(p.Type) + "\t" + Num(p.Size) + "\t" + Num(p.TrackPattern) + "\t" +
           Num(p.TrackFColor) + "\t" + Num(p.TrackBColor) + "\t" + TempText(p.WaterTemp) + "\t" +
           Num(p.Altitude) + "\t" + Num(p.TripDeltaDist) + "\n";
}
