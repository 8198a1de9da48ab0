// What the GRIB File Management tree tells about its messages: the "GRIB
// Info..." text, the file summary and the colours of its items.

#include <cmath>
#include <cstring>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/grib_files_form.h"
#include "platform/raster/raster.h"

using kvo::raster::Rgb;

namespace {

// Searches the table linearly by grid type. The number is part of the text even when the search
// fails, so type 50 still reads "(50) Unsupported Grid" in the info box.
std::string ProjectionName(int type) {
    static const struct {
        int type;
        const char* name;
    } kNames[] = {{0, "(0) Latitude/Longitude Grid"},
                  {1, "(1) Mercator Grid"},
                  {3, "(3) Lambert Grid"},
                  {4, "(4) Gaussian Grid"},
                  {5, "(5) Polar Grid"},
                  {8, "(8) Albers equal-area Grid"},
                  {10, "(10) Rotated Latitude/Longitude Grid"},
                  {13, "(13) Oblique Lambert Grid"},
                  {14, "(14) Rotated Gaussian Grid"},
                  {20, "(20) Stretched Latlon Grid"},
                  {24, "(24) Stretched Gaussian Grid"},
                  {30, "(30) Stretched Rotated Latlon Grid"},
                  {34, "(34) Stretched Rotated Gaussian Grid"}};
    for (const auto& n : kNames)
        if (n.type == type) return n.name;
    // Also a message without a grid description (type 255).
    return StrPrintf("(%i) Unsupported Grid", type);
}

// Degrees between grid points; a row or column of one point has its
// increment instead of a division by zero.
double Resolution(double span, int points, float increment) {
    // The sign is dropped because a grid may run either way: a span of -10 degrees over 11 points
    // gives 10 / 10 = 1.0.
    return points > 1 ? std::abs(span / (points - 1)) : std::abs(increment);
}

// Gives the letter a parameter has in the file summary. Some parameters share one, such as 59 and
// 61. The second members of the pairs, 34 and 50, have none, so a wind or current pair shows up
// through 33 or 49. An empty text means the summary leaves the parameter out.
const char* KindLetter(int p) {
    switch (p) {
        case 2:
            return "P";
        case 7:
            return "5";
        case 11:
        case 80:
            return "T";
        case 33:
            return "W";
        case 49:
            return "C";
        case 59:
        case 61:
            return "R";
        case 82:
            return "L";
        case 91:
            return "I";
        case 100:
        case 101:
        case 103:
            return "V";
        case 238:
            return "S";
        default:
            return "";
    }
}

}  // namespace

GribFilesForm::InfoBox GribFilesForm::GribInfo(GribTreeItem item) const {
    // A tree item without a record, such as a group, gets a hint in place of the message text.
    const GribMessage* r = m_Tree.Record(item);
    if (!r)
        return {"No data (Header not decoded)\n\nPlease select a GRIB message item.",
                "Can't show GRIB Info"};
    const GribParameterEntry& parameter = m_Tables.Parameter(r->m_Parameter);
    const GribLevelEntry& level = m_Tables.Level(r->m_LevelType);
    const std::string& model = m_Tables.Model(r->m_Process);
    std::string t;
    t += StrPrintf("%s : %s\n\n", "File name", CUtils::GetFileNamePart(r->m_FilePath, 0).c_str());
    t += StrPrintf("%s %i\n\n", "GRIB Edition", r->m_Edition);
    t +=
        StrPrintf("[%03d] Issuer      : %s\r\n", r->m_Centre, m_Tables.Centre(r->m_Centre).c_str());
    // An empty model text means there is no name to show; the process number is printed either
    // way.
    t += model.empty() ? StrPrintf("[%03d] Model      : (not defined)\r\n", r->m_Process)
                       : StrPrintf("[%03d] Model      : %s\r\n", r->m_Process, model.c_str());
    t += StrPrintf("[%03d] Geometry  : %s\r\n", r->m_GridId, m_Tables.Grid(r->m_GridId).c_str());
    t += StrPrintf("[%03d] Projection : %s\r\n", r->m_DataRepType,
                   ProjectionName(r->m_DataRepType).c_str());
    t += "\n";
    t += StrPrintf("[%03d] Parameter : %s (%s)\r\n", r->m_Parameter, parameter.m_Name.c_str(),
                   parameter.m_Units.c_str());
    // Rows come first: the latitude step uses the row count m_Nj, the longitude step the column
    // count m_Ni.
    t += StrPrintf("          Resolution : %.1f° x %.1f°\r\n",
                   Resolution(r->m_LatSpan, r->m_Nj, r->m_Dj),
                   Resolution(r->m_LonSpan, r->m_Ni, r->m_Di));
    t += "\n";
    t += StrPrintf("[%03d] Level   : %s\r\n", r->m_LevelType, level.m_Description.c_str());
    t += StrPrintf("          Name  : %s\r\n", level.m_Value1.c_str());
    t += StrPrintf("          Name2: %s\r\n", level.m_Value2.c_str());
    t += StrPrintf("          Height : bottom=%d  top=%d\r\n", r->m_Level2, r->m_Level1);
    t += "\n";
    t += "Issue Date" + std::string("      : ") + FormatGribIssueText(r->m_RefTime) + "\n";
    t += StrPrintf("Forecast Time : %02i hr forecast\r\n", r->m_ForecastHours);
    t += "\n";
    // The sign moves into the letter, so the number is printed without it: -33.5 becomes "33.5S"
    // and 0 counts as north. The widths pad with zeros to keep the columns even, as in "05.0N"
    // here and "007.5E" for the longitudes below.
    t += StrPrintf("Grid:\t%04.1f%c\t%04.1f%c", std::abs(r->m_FirstLat),
                   r->m_FirstLat < 0 ? 'S' : 'N', std::abs(r->m_LastLat),
                   r->m_LastLat < 0 ? 'S' : 'N');
    t += StrPrintf("\t%05.1f%c\t%05.1f%c\r\n", std::abs(r->m_FirstLon),
                   r->m_FirstLon < 0 ? 'W' : 'E', std::abs(r->m_LastLon),
                   r->m_LastLon < 0 ? 'W' : 'E');
    return {t, "GRIB File Information"};
}

void GribFilesForm::OnGribInfo() {
    const InfoBox box = GribInfo(m_Selected);
    AskUser(box.m_Text, box.m_Caption);
}

// Builds the letters and forecast hours of the messages that share the record's file, in slot
// order and without repeats. Parameters 2, 33 and 33 at hours 0, 0 and 6 give "PW_00_06_".
std::string GribFilesForm::MakeFileSummary(const GribMessage& record) const {
    std::string letters, hours;
    // Slots count from 1 up to and including m_ItemCount, so m_Items needs at least m_ItemCount +
    // 1 elements.
    for (int slot = 1; slot <= m_ItemCount; ++slot) {
        const GribMessage* r = m_Tree.Record(m_Items[static_cast<size_t>(slot)]);
        if (!r || r->m_FilePath != record.m_FilePath) continue;
        const std::string letter = KindLetter(r->m_Parameter);
        if (!letter.empty() && letters.find(letter) == std::string::npos) letters += letter;
        const std::string two = StrPrintf("%02i", r->m_ForecastHours);
        if (hours.find(two) == std::string::npos) hours += two + "_";
    }
    return letters + "_" + hours;
}

// The first matching case wins, so the order matters: focus comes before the message's state, and
// the special case for parameter 34 must stand before the general one for decoded messages.
GribFilesForm::ItemColours GribFilesForm::DrawTreeItemColours(GribTreeItem item,
                                                              bool focused) const {
    const GribMessage* r = m_Tree.Record(item);
    // Filled cells are the sign of a decoded message. A wind or current partner that was merely
    // unpacked has values but no cells, so it is coloured by its check mark further down.
    const bool decoded = r && !r->m_Cells.empty();
    const uint32_t white = Rgb(255, 255, 255);
    if (focused) return {Rgb(255, 255, 221), decoded ? Rgb(0, 0, 255) : Rgb(0, 0, 0), decoded};
    if (decoded && r->m_Parameter == 34) return {white, Rgb(170, 170, 170), false};
    if (decoded) return {Rgb(153, 204, 255), Rgb(68, 68, 68), true};
    // The test must be for more than zero: GetGroupCheckCount gives -2 for a top-level item, which
    // has to fall through to the plain colours.
    if (!r && GetGroupCheckCount(item) > 0) return {Rgb(187, 255, 255), Rgb(102, 102, 102), true};
    if (r && m_Tree.IsChecked(item)) return {white, Rgb(170, 170, 170), false};
    return {white, Rgb(0, 0, 0), false};
}

// Counts the checked direct children and does not look deeper. An unknown item gives 0, and an
// item directly under the root gives -2, so the result is not a plain count.
int GribFilesForm::GetGroupCheckCount(GribTreeItem item) const {
    if (!m_Tree.Exists(item)) return 0;
    if (m_Tree.Parent(item) == 0) return -2;
    int checked = 0;
    for (GribTreeItem child : m_Tree.Children(item))
        if (m_Tree.IsChecked(child)) ++checked;
    return checked;
}
