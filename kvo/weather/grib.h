#pragma once
// GRIB edition 1 weather files: the one data object `g_Grib`, the record of
// one indexed message, its decoded grid points, and the free operations that
// read files and decode messages.
//
// Units: latitudes and longitudes in decimal degrees (north and east
// positive), times as seconds since 1970 UTC, values after conversion in the
// display units of the kind table (hPa, degrees Celsius, knots, ...).
//
// Everything here runs on the user-interface thread: the decoder state of
// `g_Grib` is one working area shared by reading, decoding and formatting.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvo/weather/grib_bits.h"

// One message held in memory: its bytes and where its sections lie.
struct GribHeader {
    // Marks an absent section in the offsets below.
    static constexpr size_t kNoSection = static_cast<size_t>(-1);

    uint32_t m_MessageLength = 0;
    uint32_t m_IndicatorLength = 8;
    uint32_t m_ProductLength = 0;
    uint32_t m_GridLength = 0;
    uint32_t m_BitmapLength = 0;
    uint32_t m_DataLength = 0;
    uint32_t m_EndLength = 4;
    // The message bytes; its size is the buffer size. Sections are kept as
    // offsets into it, so growing the buffer cannot leave them dangling.
    std::vector<uint8_t> m_Buffer;
    size_t m_Indicator = kNoSection;
    size_t m_Product = kNoSection;
    size_t m_Grid = kNoSection;
    size_t m_Bitmap = kNoSection;
    size_t m_Data = kNoSection;
    size_t m_End = kNoSection;
};

// Size of a fresh header's buffer; it grows to the message length when needed.
inline constexpr size_t kGribInitialBuffer = 50000;

// Creates a header with a zero-filled buffer of kGribInitialBuffer bytes.
std::shared_ptr<GribHeader> GribNewHeader();
// 0, or 1 when the header is missing or the memory cannot be had. A size not
// above the buffer size changes nothing; a larger one keeps the bytes read.
int GribGrowBuffer(GribHeader* header, size_t size);

// One decoded grid point.
struct GribCell {
    double m_Lat = 0;
    double m_Lon = 0;
    double m_Value = 0;      // converted (display units); 0 when missing
    double m_Direction = 0;  // degrees true the wind or current comes from; else 0
    double m_West = 0;       // edges of the point's area, degrees
    double m_East = 0;
    double m_North = 0;
    double m_South = 0;
    int32_t m_ScreenLeft = 0;  // screen rectangle of the last drawing; all 0 when not drawn
    int32_t m_ScreenTop = 0;
    int32_t m_ScreenRight = 0;
    int32_t m_ScreenBottom = 0;
    // The file holds no value here (bitmap bit clear, or a missing-value
    // marker): the point must not be drawn or read out as a measurement.
    bool m_Missing = false;
};

// A tree item of the GRIB File Management tree; 0 is no item.
using GribTreeItem = uintptr_t;

// Shared value array: a wind or current pair shares its two arrays.
// A missing point (bitmap bit clear) holds NaN.
using GribValues = std::shared_ptr<std::vector<float>>;

// One indexed message.
struct GribMessage {
    std::shared_ptr<GribHeader> m_Header;  // the message bytes

    // Copies of the section fields (product and grid sections).
    uint16_t m_Edition = 0;
    uint16_t m_Centre = 0;
    uint16_t m_Process = 0;
    uint16_t m_GridId = 0;
    uint16_t m_Parameter16 = 0;
    uint16_t m_LevelType = 0;
    uint16_t m_Level1 = 0;
    uint16_t m_Level2 = 0;
    uint16_t m_DataRepType = 0;

    std::string m_FilePath;
    int64_t m_FileOffset = 0;     // of the message's "GRIB"
    size_t m_DataSection = 0;     // offset of the data section in the header's buffer
    GribTreeItem m_TreeItem = 0;  // set by the File Management tree

    // Corners as the file gives them (degrees).
    double m_FirstLat = 0;
    double m_FirstLon = 0;
    double m_LastLat = 0;
    double m_LastLon = 0;
    // Extent of the grid: the longitude span is the arc covered eastward from
    // the western column (may exceed 180 for a wide grid), the latitude span
    // first latitude - last latitude.
    float m_LonSpan = 0;
    float m_LatSpan = 0;
    // The decoded cells lie north to south, each row west to east from m_West;
    // the row's longitudes run on continuously (m_West + m_LonSpan may pass 180).
    double m_North = 0;
    double m_West = 0;
    uint8_t m_ScanningMode = 0;

    int32_t m_Ni = 0;  // points along a parallel
    int32_t m_Nj = 0;  // points along a meridian
    int32_t m_NumberOfPoints = 0;
    float m_Di = 1.0f;  // increments in degrees (latitude/longitude family), else 1
    float m_Dj = 1.0f;

    int32_t m_ForecastHours = 0;  // P1 in hours (its time unit honoured)
    int32_t m_ScreenLeft = 0, m_ScreenTop = 0, m_ScreenRight = 0, m_ScreenBottom = 0;
    int32_t m_Parameter = 0;
    int64_t m_RefTime = 0;    // reference time, seconds since 1970 UTC
    int64_t m_ValidTime = 0;  // reference time + P1 in its unit

    GribValues m_FirstValues;
    GribValues m_SecondValues;  // the V component of wind and current
    std::vector<GribCell> m_Cells;
    int32_t m_CellCount = 0;
    float m_Min = 0;
    float m_Max = 0;

    // Packing.
    int32_t m_BinaryScale = 0;   // E
    int16_t m_DecimalScale = 0;  // D
    uint16_t m_BitsPerValue = 0;
    float m_Reference = 0;     // R
    int32_t m_GridPoints = 0;  // points of the grid section; after unpacking: values
    int32_t m_DataLength = 0;
    int32_t m_BitmapLength = 0;
    int32_t m_BitmapSetBits = 0;
    int32_t m_UnusedBits = 0;
    int32_t m_FirstValueBit = 88;
};

// A new record with every field of `record` copied; header and value arrays
// are shared, not duplicated.
std::unique_ptr<GribMessage> CopyGribMessage(const GribMessage& record);

// The GRIB File Management tree as the decoder sees it. The dialog owns the
// tree and its records; the decoder looks up a message's partner component
// among its siblings and checks it.
class GribMessageTree {
  public:
    virtual ~GribMessageTree() = default;
    virtual GribTreeItem Parent(GribTreeItem item) const = 0;
    // Children in tree order.
    virtual std::vector<GribTreeItem> Children(GribTreeItem parent) const = 0;
    virtual GribMessage* Record(GribTreeItem item) const = 0;
    virtual bool IsChecked(GribTreeItem item) const = 0;
    virtual void SetChecked(GribTreeItem item, bool checked) = 0;
};

// The three selection lists of the GRIB Viewer as the decoder fills them.
// Entries are kept in the order added; the viewer shows them sorted.
struct GribListEntry {
    std::string m_Text;
    int64_t m_Data = 0;
    bool m_Selected = false;
};
struct GribViewerLists {
    std::vector<GribListEntry> m_DataTypes;   // kind name, parameter
    std::vector<GribListEntry> m_IssueDates;  // issue text, reference time
    std::vector<GribListEntry> m_Forecasts;   // "%03i hrs", mark 0
};
// Adds the entry when no entry's text begins with `text`; true when added.
bool AddGribListEntryOnce(std::vector<GribListEntry>& list, const std::string& text, int64_t data);

// The display settings record of the GRIB Viewer (only what this module reads
// and keeps; the dialogs edit it).
struct GribDisplaySettings {
    // The Show / Hide GRIBS check: the overlay and the viewer on or off.
    int m_ShowGribs = 1;
    std::string m_HoursForCurrent = "03";  // 0 = automatic
    int m_Wind = 0, m_Pressure = 0, m_Temperature = 0, m_WavesHeight = 0, m_WavesDirection = 0,
        m_WavesPeriod = 0, m_RainRate = 0, m_RainTotal = 0, m_Height500 = 0, m_IceSnow = 0,
        m_CurrentSeaLevel = 0;
    int m_ShowBoxes = 1;
    int m_ShowLegend = 0;
    int m_PressureSolid = 0;  // 0 isobars, 1 solid colours
    int m_SpareFlag = 0;
    int m_SpareValue = 0;
    std::string m_SpareText = "05";
    int m_Animate = 0;
    std::string m_AnimateSeconds = "01";
    int m_Large = 0;
    int m_DitherShade = 0;
    int m_ShowFlags = 0;
    int m_ColouredFlags = 0;
    int m_ColouredPoles = 1;
    int m_PoleLength = 24;  // pixels
    int m_FlagLength = 5;   // pixels
    int m_FlagAngle = 70;   // degrees from the pole
    int m_Fahrenheit = 0;   // 0 Celsius, 1 Fahrenheit
};

// The program's one display settings record: the GRIB Viewer (g_DlgGribViewer)
// keeps it, the drawing and the chart view's timer read it.
extern GribDisplaySettings g_GribDisplay;

// The profile string "Set_Display" of "Settings\\GRIBS" and its default.
inline constexpr const char* kGribDisplayDefault = "1000000-03005010-1000-110000ll00";
std::string FormatGribDisplayString(const GribDisplaySettings& s, int showGribs);
// Reads the string back by position (a short string is padded with "111").
void ParseGribDisplayString(const std::string& text, GribDisplaySettings& s, int& showGribs);
// Writes "Set_Display", "Set_polelen", "Set_flaglen", "Set_flagangle",
// "Files_SplitHgt" and "Files_Airmail" to "Settings\\GRIBS" in one save.
void SaveGribSettings(const GribDisplaySettings& s, int showGribs, int splitHeight,
                      const std::string& airmailFolder);

// What a parameter number shows as.
struct GribKind {
    int m_Parameter;
    const char* m_Name;                // the Data Types list's text
    int GribDisplaySettings::*m_Flag;  // set when decoded; null for none
};
// The kind of a parameter; unknown parameters give {p, "unknown data", nullptr}.
GribKind GribKindOf(int parameter);

// 150 colours 0x00BBGGRR, index 0 blue (low) to 149 red (high).
inline constexpr int kGribColours = 150;
std::vector<uint32_t> BuildGribColourTable();

// Decoder state of the message decoded last.
struct GribProductSection {
    uint32_t m_Length = 0;
    uint32_t m_Edition = 0;
    uint32_t m_TableVersion = 0, m_Centre = 0, m_Process = 0, m_GridId = 0, m_Flags = 0;
    uint32_t m_Parameter = 0, m_LevelType = 0, m_Level1 = 0, m_Level2 = 0;
    uint32_t m_YearOfCentury = 0, m_Month = 0, m_Day = 0, m_Hour = 0, m_Minute = 0;
    uint32_t m_TimeUnit = 0, m_P1 = 0, m_P2 = 0, m_TimeRange = 0;
    uint32_t m_NumberAveraged = 0, m_NumberMissing = 0, m_Century = 0, m_SubCentre = 0;
    int32_t m_DecimalScale = 0;
    uint32_t m_LocalFlag = 0;
    uint32_t m_Local[4] = {0, 0, 0, 0};
};

struct GribGridSection {
    uint32_t m_Length = 0, m_NV = 0, m_PVPL = 0;
    uint32_t m_DataRepType = 0xFF;  // 0xFF until a grid section is read
    // Latitude/longitude and Gaussian, Mercator; Nx, Ny of the projections.
    uint32_t m_Ni = 0, m_Nj = 0;
    int32_t m_La1 = 0, m_Lo1 = 0, m_La2 = 0, m_Lo2 = 0;  // millidegrees
    uint32_t m_ResolutionFlags = 0;
    uint32_t m_Di = 0,
             m_Dj = 0;  // millidegrees; Gaussian: Dj holds N; Mercator/projections: metres
    uint32_t m_ScanningMode = 0;
    uint32_t m_Reserved = 0;
    int32_t m_SouthPoleLat = 0, m_SouthPoleLon = 0;  // millidegrees
    uint32_t m_RotationAngle = 0;                    // raw IBM float
    int32_t m_StretchPoleLat = 0, m_StretchPoleLon = 0;
    uint32_t m_StretchFactor = 0;  // raw IBM float
    int32_t m_Latin = 0;           // Mercator: latitude where the increments hold
    int32_t m_LoV = 0;             // projections: orientation
    uint32_t m_ProjectionCentre = 0;
    uint32_t m_Latin1 = 0, m_Latin2 = 0;
    uint32_t m_Extra16 = 0;
};

struct GribBitmapSection {
    uint32_t m_Length = 0;
    uint32_t m_UnusedBits = 0;
    uint32_t m_TableReference = 0;
    uint32_t m_SetBits = 0;
    uint32_t m_BitCount = 0;
    size_t m_Bitmap = GribHeader::kNoSection;  // offset of the first bitmap octet
};

struct GribDataSection {
    uint32_t m_Length = 0;
    uint32_t m_Flag = 0;
    uint32_t m_UnusedBits = 0;
    int32_t m_BinaryScale = 0;
    float m_Reference = 0;
    uint32_t m_BitsPerValue = 0;
    uint32_t m_NumberOfPoints = 0;
};

// The chart view window (kvo/view); only its address is kept here.
class CTesselView;
class GribCanvas;
class GribLookupTables;
struct GribCellStyle;

// The one GRIB data object.
class CGrib {
  public:
    CGrib();
    virtual ~CGrib();

    int m_CurrentYear = 0;  // local calendar year at start
    // Set by the chart view at its first update; its client rectangle bounds
    // all drawing. Null until then, and nothing is drawn or read out before.
    CTesselView* m_View = nullptr;
    GribMessageTree* m_Tree = nullptr;   // the File Management tree
    GribViewerLists* m_Lists = nullptr;  // the GRIB Viewer's lists
    // The GRIB Viewer's record: nothing is drawn or read out while it is not
    // yet set or its Show / Hide GRIBS check is clear.
    GribDisplaySettings* m_Settings = nullptr;
    // Message items of the tree, entries 1 to m_ItemCount (at most 9 999).
    const GribTreeItem* m_Items = nullptr;
    const int* m_ItemCount = nullptr;

    std::vector<uint32_t> m_Colours;

    // Decoder state.
    GribProductSection m_Product;
    GribGridSection m_Grid;
    GribBitmapSection m_Bitmap;
    GribDataSection m_Data;
    size_t m_Cursor = 0;  // byte offset into the message being decoded
    const GribHeader* m_Message = nullptr;

    // Why the last operation failed, naming the file and message; empty after
    // a clean end of file.
    std::string m_LastError;

    // Shows a message box text to the user; the window layer installs the
    // real one, until then the text goes to the Messages panel.
    std::function<void(const std::string&)> m_ShowMessage;
    void ShowMessage(const std::string& text);

    void ClearDecoderState();

    // --- The overlay (grib_draw.cpp, grib_readout.cpp, grib_magvar.cpp) ---
    // The File Management dialog's look-up tables (the issuer's name).
    const GribLookupTables* m_Tables = nullptr;

    void Draw(GribCanvas& canvas);
    void DrawMessage(GribCanvas& canvas, GribMessage& record);
    void DrawCell(GribCanvas& canvas, GribCell& cell, uint32_t colour, int kind,
                  const GribCellStyle& style);
    std::string GetCursorText(int x, int y);
    void DrawTimeLabel(GribCanvas& canvas, int64_t validTime);
    int DrawMagVarContours(GribCanvas& canvas);
    void DrawMagVarLines(GribCanvas& canvas, const std::vector<float>& grid, int iLow, int iHigh,
                         int jLow, int jHigh, const std::vector<float>& longitudes,
                         const std::vector<float>& latitudes, const std::vector<float>& levels);
};

extern CGrib g_Grib;

// --- File reading ---------------------------------------------------------

// Reads the message that must begin at `offset` of the file into `record`;
// 1 with `offset` advanced by the message length, or 0 (offset unchanged; see
// g_Grib.m_LastError: empty at a clean end of file).
int GribReadFile(GribMessage& record, const std::string& path, int64_t& offset);

// Result codes of GribSeekMessage.
enum GribSeekResult {
    kGribSeekFound = 0,
    kGribSeekIoError = 1,
    kGribSeekEnd = 2,  // nothing left at the offset: end of file
    kGribSeekNoBuffer = 3,
    kGribSeekCannotOpen = 4,
    kGribSeekNotMessage = 5,  // bytes at the offset are no whole GRIB 1 message
};
int GribSeekMessage(const std::string& path, int64_t& offset, GribHeader* header,
                    std::string* error);

int GribDecodeHeaders(const GribHeader& header, uint32_t& bitPosition, uint32_t& unusedBits);
int GribDecodeProductSection();
int GribDecodeGridSection();
int GribDecodeBitmapSection(bool gridPresent, uint32_t numberOfPoints);
int GribFillRecord(GribMessage& record);
// Reference time of the current message, seconds since 1970 UTC.
int64_t GribReferenceTime();
// Seconds from the reference time to P1 in the current message's time unit;
// false for a time unit that is not known.
bool GribForecastOffset(int64_t refTime, int64_t& seconds);
// Year of the current message: from the century octet, or (century 0) 2000 +
// year of century below 20, else 1900 + it.
int GribYear();

std::string FormatGribIssueText(int64_t time);
// Valid time of the current message, "%a %d " then "%I:%M%p" in lower case
// ("midnite", "noon   " for 12:00am/pm); the time value to `time` when given.
std::string FormatGribValidText(int64_t* time);
// 1 when the current message's valid time is later than now minus the hours.
int IsGribForecastCurrent(int hoursForCurrent, int64_t nowUtc);
int IsSameGribAreaAndIssue(const GribMessage& a, const GribMessage& b);

// True for the level types whose level is a layer of two one-octet values.
bool IsGribLayerLevel(int level_type);

// --- Grids and values -----------------------------------------------------

// Corners, Ni, Nj, increments, spans and the placement of the decoded
// cells from the current grid section; false (with m_LastError) when the
// grid's numbers do not make a grid.
bool GribFillGeometry(GribMessage& record);
// True when the family's points can be placed as rows along parallels:
// latitude/longitude, Gaussian and Mercator grids.
bool IsGribGridPlaceable(int dataRepType);
// The 2N Gaussian latitudes of a grid of N parallels per hemisphere, north
// to south (degrees).
std::vector<double> GribGaussianLatitudes(int n);

int GribUnpackValues(GribMessage& record, int second);
int GribGridToValues(GribMessage& record);
int GribDecodeMessage(GribTreeItem item, GribMessage& record);
GribTreeItem FindGribPartnerItem(const GribMessage& record, GribTreeItem item);
// 1 when the item's record has the parameter and the same file, forecast
// hour, run, valid time, level and grid as `record`.
int IsGribPartner(const GribMessage& record, GribTreeItem item, int parameter);
void AddGribForecastHours(int hours);

// Wind or current from u, v (m/s): speed in knots, direction (degrees true
// the flow comes from; 0 for a calm point).
void GribWindFromUV(double u, double v, double& knots, double& direction);
