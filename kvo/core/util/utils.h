#pragma once
// CUtils: the shared helpers of the main program, as static functions of a
// holder class that has no data and is never instantiated.
//
// Units: positions in decimal degrees (north and east positive), bearings in
// degrees clockwise from north (true unless a name says magnetic), distances
// in nautical miles, speeds in knots, depths in metres, durations in hours.
// Paths use '/'; folder results end with exactly one '/'.

#include <cstdint>
#include <string>

// A point on the chart view's device context, in pixels.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};

class CUtils {
  public:
    virtual ~CUtils() = default;
    CUtils() = delete;

    // ---- Navigation maths -------------------------------------------------

    // Plane (mid-latitude) sailing. Exact for a flat chart, an approximation
    // of the great circle that grows with the distance and the latitude (see
    // the tests for the measured envelope). Distance capped at 30000 Nm,
    // bearing in [0, 360). Either out pointer may be null.
    static void DistanceBearing(double lat1, double lon1, double lat2, double lon2,
                                double* distance, double* bearing);
    // Spherical law of cosines, Nm (sphere of 3437.7468 Nm per radian).
    static double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2);
    // Destination on the sphere after `distance` Nm on `bearing`; 0, 0 when
    // the start is no valid position.
    static void GreatCircleDestination(double lat, double lon, double distance, double bearing,
                                       double* lat2, double* lon2);
    // Signed distance (Nm) of a position from the leg start -> end, measured
    // against the leg end: positive to port (left of the leg), negative to starboard.
    static double CrossTrackDistance(double lat, double lon, double start_lat, double start_lon,
                                     double end_lat, double end_lon);
    // speed times cos(course - bearing), in the unit of the speed.
    static double VelocityMadeGood(float speed, double course, double bearing);
    // Sum of two compass vectors (direction degrees, length).
    static void AddPolarVectors(double dir1, double len1, double dir2, double len2, double* dir,
                                double* len);
    // Variation from the chart library's model; year 0 means this year.
    // Bearings of magnitude above 1000 (the -99999 mark) and positions that
    // fail IsValidLatLong pass through unchanged.
    static double MagneticToTrue(float bearing, float lat, float lon, float year);
    static double TrueToMagnetic(double bearing, double lat, double lon, int year);
    // False outside the globe and exactly on the equator or the prime
    // meridian: files and callers use 0 as "no position".
    static bool IsValidLatLong(double lat, double lon);
    static double ReciprocalBearing(double bearing);
    // 0 for 0 and below, 1 to 4 for the quadrants (boundaries to the lower one).
    static int CompassQuadrant(double bearing);
    static int CompassQuadrantF(float bearing);
    // Mathematical angle (counter-clockwise from east) in (0, 360].
    static double CompassToScreenAngle(double bearing);
    // A finite angle in degrees reduced into [0, 360) at once, whatever its
    // size (a damaged field of 1e13 must not be stepped down by 360s); NaN
    // and infinities come back as they are.
    static double ReduceAngle(double degrees);
    // Difference in degrees 0 to 180 the shorter way round. When *mid holds
    // exactly -1.0 it is left alone, else it receives the mid longitude.
    static double LongitudeDifference(double lon1, double lon2, double* mid);
    static double MidLongitude(double lon1, double lon2);
    // +1 when lon2 lies east of lon1 the shorter way, -1 when west; NaN for -180 and 180.
    static double EastWestSign(double lon1, double lon2);
    static double MeanOf(double a, double b);
    // x / |x| (NaN for 0).
    static double SignOf(double x);
    static int NearlyEqual(double a, double b);
    static int BeaufortForce(float knots);
    static std::string BeaufortName(float knots, int* force);
    // Line y = slope x - offset through two points; returns their distance (0 for a vertical line).
    static double LineThroughPoints(ScreenPoint p1, ScreenPoint p2, double* slope, double* offset);
    // Perpendicular through p; 1.0, or 0.0 for a horizontal line. `offset` is not used.
    static double PerpendicularThrough(double slope, double offset, ScreenPoint p, double* outSlope,
                                       double* outOffset);
    // The two points `length` pixels either side of p across a line of `slope`.
    static void PerpendicularEndPoints(double length, ScreenPoint p, double slope, double offset,
                                       ScreenPoint* p1, ScreenPoint* p2);

    // Spherical-trigonometry and line helpers (angles in radians unless named).
    static int QuadrantAngle(double* angle, double a, double b);
    static double WindChillF(double temperature, const std::string& unit, double speed,
                             int speedKind);
    static double ScaledSquareRoot(double x, int kind);
    static int AnglesWithin(float a, float b, float tolerance);
    static bool IsEastOf(double lon1, double lon2);
    static bool IsWestOf(double lon1, double lon2);
    static double Hav(double x);
    static double ArcHav(double h);
    static double Sec(double x);
    static double Cosec(double x);
    static double Cot(double x);
    static double ArcSin(double x);
    static double ArcCos(double x);
    static double ArcCot(double x);
    static double SphericalHavSide(double a, double b, double c);
    static double SphericalHavAngle(double a, double b, double c, double d);
    static double NapierArcCos(double a, double b);
    static double NapierArcSin(double a, double b);
    static double NapierArcTan(double a, double b);
    static double NapierArcSinCosec(double a, double b);
    static double AddAngleWrapPi(double a, double b);
    static int NearlyEqualF(float a, float b);
    static int LineValueAt(double a, double b, double c);
    static int LineInverseAt(double a, double b, double c);

    // ---- Position and bearing text ----------------------------------------
    // Kinds: "lat" is a latitude; any other kind a longitude. Styles: 0
    // decimal degrees, 1 degrees and decimal minutes, other values degrees,
    // minutes and seconds. Texts are UTF-8; the parsers take the degree sign
    // as "°" or "º" (UTF-8 or a single Windows-1252 byte) and the minute and
    // second marks as ' " or the typographic ′ ″ ’ ”.

    // Degrees, minutes and seconds (falls back to decimal minutes). Failure
    // values: -99999.0, -54321.0, -55555.0 (and those of the next function).
    static double ParseLatLong(std::string text);
    // Degrees and decimal minutes, or decimal degrees. Failure values:
    // -99999.0 (empty), -12345.0 (malformed), -11111.0 (separator too far in).
    static double ParseLatLongDecimalMinutes(std::string text);
    static std::string FormatLatLong(double value, int decimals, const std::string& kind);
    static std::string FormatLatLongDms(double value, const std::string& kind);
    static std::string FormatCoordinate(double value, const std::string& kind, int style,
                                        int decimals);
    static std::string FormatPosition(double lat, double lon, int style, int decimals);
    // The localised N, S, E, W upper-cased; 1 when any differs from the English letter.
    static int LoadCompassLetters(std::string& n, std::string& s, std::string& e, std::string& w);
    static std::string CompassPointText(double bearing);
    static std::string FormatBearingTrueMag(double bearing, bool withMagnetic, double lat,
                                            double lon, int decimal);
    // "N/A" for 511 (AIS: no heading).
    static std::string FormatHeading(double heading, bool withMagnetic, double lat, double lon,
                                     int decimal);
    static std::string FormatRelativeBearing(double from, double to, double* angle, int longForm);

    // ---- Unit, number and duration text -----------------------------------
    // Unit words as the settings record keeps them: Distances 0 km, 1 Nm
    // (metres below 0.6 Nm), 2 Nm (feet below 0.6 Nm); Depths 0 m, 1 ft,
    // 2 fathoms; Speeds 0 m/s, 1 kn, 2 km/h, 3 mph.

    static std::string FormatDistance(double nm, int unit, int shortForm);
    static std::string FormatDepth(double metres, int unit, int form);
    // A depth or height in metres in the Depths unit: metres, feet or fathoms.
    static double MetresInDepthUnit(double metres, int unit);
    static std::string FormatSpeed(float knots, int unit, int withUnit, int shortForm);
    static std::string FormatDuration(double hours, int longForm);
    // Hours to go; *text gets the duration (or "no data" at no speed). A
    // non-zero *time (seconds since 1970) is advanced to the arrival time.
    static double FormatTimeToGo(float distance, float speed, std::string* text, int64_t* time);
    static std::string IntToText(int value);
    static std::string FormatInt(int value);
    static std::string FloatToText(float value, int decimals);
    static std::string DoubleToText(double value, int decimals);
    // Nearest integer, halves away from zero; clamped to the int range, NaN gives 0.
    static int RoundToInt(double value);
    static int RoundToIntF(float value);

    // ---- Data root folder and file helpers ---------------------------------
    // Paths below the data root match without regard to letter case, and
    // '\\' separators are read as '/'.

    // The data root with a trailing '/': the program's folder when it holds
    // "LogFiles", else the profile's "RootDataPath", else a folder the user
    // picks. Empty (after telling the user and asking the program to quit
    // with code 667) when there is none.
    static std::string GetDataRootPath();
    // The full path of `relative` below the data root, each existing part in
    // the spelling found on disk, missing parts as given.
    static std::string DataRootFile(const std::string& relative);
    // The same below any folder.
    static std::string ResolveNoCase(const std::string& folder, const std::string& relative);
    static std::string GetProgramFolder();
    static std::string BrowseForDataRoot();
    static bool FileExists(const std::string& path);
    static bool PathExists(const std::string& path);
    static std::string GetFileTitlePart(const std::string& path);
    static std::string GetFileExtPart(const std::string& path);
    static std::string GetFolderPart(const std::string& path);
    static std::string GetFolder(const std::string& path);
    // kind 0 or 3: name with extension; 1: name; 2: extension; other: empty.
    static std::string GetFileNamePart(const std::string& path, int kind);
    // A free base + "%03i" name (optionally with today's date), without folder
    // and extension; empty when the counter reaches 3000.
    static std::string MakeNextFileName(const std::string& folder, const std::string& base,
                                        const std::string& ext, int withDate);
    // Copies folder/file_name into folder/archived/ (folder = data root when
    // `path` is empty); 1 when the copy was made.
    static int ArchiveFile(const std::string& path, const std::string& file_name,
                           const std::string& prefix);
    static std::string MakeValidFileName(const std::string& text);
    static int ShellOpenFile(const std::string& path);
    static int ShellOpenIfExists(const std::string& folder, const std::string& file_name);
    // 10 GPS Utility, 11 C-Plot, 9 our own route text, 0 anything else.
    static int SniffRouteFileCreator(const std::string& path);

    // ---- Chart attribute texts and service categories ----------------------

    // The value of a chart object's attribute record (ovAttribute, as the
    // chart library fills it) as text with its unit, in `text` of `size`
    // bytes (always terminated, never written past); further list values
    // stop once the text holds more than 1000 characters. Returns `text`.
    static char* FormatAttributeValue(const void* attribute, char* text, int size);
    // The chart library's search code of a nearest-service category (0 to
    // 42); 0, which finds nothing, for any other index.
    static uint16_t ServiceSearchCode(int index);
    // The category's name: the string table's for 0 to 40, "Ship Wrecks"
    // for 41, "???" for any other.
    static std::string ServiceCategoryName(int index);

    // ---- System colours -----------------------------------------------------
    // The 30 display colours of our windows (colour values, red in the low
    // byte), in the order of SystemColourElements (system_colours.h).

    // Fills colours[0 .. count-1] from the profile's "Control Panel\\Colors"
    // values ("255 0 0"), leaving a position whose value is missing or no
    // colour as it was; without that section, from the window toolkit's
    // colours when the window layer gives them. 1 when either was there, else
    // 0 (the array unchanged).
    static int ReadSystemColours(uint32_t* colours, int count);
    // Makes the 30 colours the colours of every KVO window (never the
    // desktop's). Always 1.
    static int ApplySystemColours(const uint32_t* colours);

    // ---- String, list and system helpers ----------------------------------

    // index 0 (January) to 11; long or short name. Empty outside.
    static std::string MonthName(int index, bool longName);
    // 1 to 12 (0 to 11 zero-based); an unknown name gives January.
    static int MonthFromName(const std::string& name, bool zeroBased);
    // index 0 (Sunday) to 6. Empty outside.
    static std::string WeekdayName(int index, bool longName);
    static std::string DigitWord(int digit);
    static std::string LoadStringLower(int id);
    static std::string LoadStringUpper(int id);
    // CR before every LF.
    static std::string LfToCrLf(const std::string& text);
    static std::string PrefixLines(const std::string& text, const std::string& prefix);
    static std::string LoadPrefixedText(int id, const std::string& prefix);
    // In place; returns `text` (null passes through).
    static char* CapitalizeWord(char* text);
    static std::string CapitalizeText(const std::string& text);
    static std::string AbbreviateMiddle(const std::string& text, int limit);
    static int DuzLineLength(const std::string& text);
    static int CountLines(const std::string& text);
    static double StringToDouble(const std::string& text);
    static std::string GetLanguageSetting(std::string& version);
    // The first processor's clock in MHz from the kernel's processor table
    // ("cpu MHz : 2400.000"); "N/A" when the table gives none.
    static std::string GetCpuMhz(const std::string& cpuinfo = "/proc/cpuinfo");
    static int ValidIntOr(int low, int high, int value, int def);
    static float ValidFloatOr(float low, float high, float value, float def);
    static double ValidDoubleOr(double low, double high, double value, double def);
    static bool IsFlagOne(int value);
};
