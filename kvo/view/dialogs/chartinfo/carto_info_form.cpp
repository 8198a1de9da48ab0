// The Cartographic Info dialog's object tree, selection and table files.

#include "kvo/view/dialogs/chartinfo/carto_info_form.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/text_as_utf8.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/scale/chart_scale_ctl.h"
#include "platform/shell/shell_open.h"

// The form copies this point when it is constructed, so it has to be set before then. Latitude and
// longitude both 0 count as no point given, and a tide station's own position is then used.
double g_InfoPointLat = 0;
double g_InfoPointLon = 0;

namespace {

constexpr int kObjectNameAttribute = 80;
constexpr int kZoneAttribute = 195;
constexpr int kTextSize = 2000;

// The record's text field, terminated within it or not.
template <size_t N>
std::string Field(const char (&field)[N]) {
    return TextAsUtf8(std::string(field, strnlen(field, N)));
}

std::string Description(const ovAttribute& a) {
    char text[kTextSize];
    // The attribute's own name goes in first, so it remains as the text if the call below leaves
    // the buffer untouched.
    std::snprintf(text, sizeof text, "%s", Field(a.name).c_str());
    ovReadAttrDescString(&a, text, kTextSize, 1);
    return TextAsUtf8(std::string(text, strnlen(text, sizeof text)));
}

std::string Value(const ovAttribute& a) {
    char text[kTextSize] = "";
    CUtils::FormatAttributeValue(&a, text, kTextSize);
    return TextAsUtf8(std::string(text, strnlen(text, sizeof text)));
}

}  // namespace

// The sample count has one more than the steps in 24 hours, so that both ends of the day are
// included: a step of 0.5 would give 49. Members are initialised in declaration order, so
// m_SampleCount must be declared before m_Heights, and m_StreamCount before m_Streams.
CDlgCartoInfoForm::CDlgCartoInfoForm()
    : m_Title("Cartographic Objects at Cursor"),
      m_InfoLat(g_InfoPointLat),
      m_InfoLon(g_InfoPointLon),
      m_Now([] { return CUtcClock::Now(); }),
      m_SampleCount(static_cast<uint16_t>(24 / kStep + 1)),
      m_Heights(m_SampleCount, 0.0f),
      m_Streams(static_cast<size_t>(m_StreamCount)) {
    for (ovAstroTime& t : m_AstroTimes) t = {-1, 0};
}

int64_t CDlgCartoInfoForm::Now() const {
    return m_Now();
}

// Rebuilds the tree from m_Objects. m_Items and m_ItemEntry grow together: one holds the tree
// item, the other the index of its object. They are needed because objects that cannot be expanded
// are left out: if the second of three fails, m_ItemEntry is {0, 2}.
void CDlgCartoInfoForm::OnInitDialog() {
    if (!m_Title.empty()) m_Caption = m_Title;
    ovSetSimplifiedInfoState(0);
    m_Tree = TextTree{};
    m_Items.clear();
    m_ItemEntry.clear();
    m_InitialSelection = -1;
    const int count = std::min<int>(m_ObjectCount, kObjectLimit);
    // The item most recently inserted for each nesting level of a complex object.
    std::vector<int> parentOfLevel;
    for (int i = 0; i < count && m_Objects; ++i) {
        const ovNearObject& e = m_Objects[i];
        ovExpandedObject x{};
        if (!ovExpandObject(&e, &x)) continue;
        char name[1000];
        std::snprintf(name, sizeof name, "%s", Field(x.name).c_str());
        ovReadObjString(&x, name, sizeof name, 1);
        std::string text = TextAsUtf8(std::string(name, strnlen(name, sizeof name)));
        // The level field also carries OV_SELECT_FLAG, so it is masked before levels are compared
        // or used as an index.
        const int level = e.level & OV_LEVEL_MASK;
        // A part is a head when the very next object is a deeper part. For levels 1, 2, 2, 1 only
        // the first gets the "[complex]" mark.
        const bool complexHead = e.kind == OV_KIND_COMPLEX_PART && i + 1 < count &&
                                 m_Objects[i + 1].kind == OV_KIND_COMPLEX_PART &&
                                 (m_Objects[i + 1].level & OV_LEVEL_MASK) > level;
        text += complexHead ? " [complex]" : " ";
        // The three codes are tested first and so win over the kind.
        int image = 0;
        if (e.code == 185 || e.code == 187 || e.code == 188)
            image = 1;
        else if (e.kind == 0 || e.kind == 5 || e.kind == OV_KIND_COMPLEX_PART)
            image = -1;
        // A part hangs under the latest part one level up, or at the root when there is none.
        // Parts A, B, C, D, E with levels 1, 2, 2, 1, 2 put B and C under A, leave D at the root
        // and put E under D.
        int parent = -1;
        if (e.kind == OV_KIND_COMPLEX_PART && level > 1 &&
            static_cast<size_t>(level - 1) < parentOfLevel.size() &&
            parentOfLevel[size_t(level - 1)] >= 0)
            parent = parentOfLevel[size_t(level - 1)];
        const int item = m_Tree.Append(parent, text, image);
        if (e.kind == OV_KIND_COMPLEX_PART && level >= 1) {
            // Levels that were jumped over are filled with -1, which the parent test above reads
            // as no parent.
            if (parentOfLevel.size() <= static_cast<size_t>(level))
                parentOfLevel.resize(size_t(level) + 1, -1);
            parentOfLevel[size_t(level)] = item;
            // Deeper levels belonged to the part before.
            parentOfLevel.resize(size_t(level) + 1);
        }
        // If several objects carry the flag, the last one is selected.
        if (e.level & OV_SELECT_FLAG) m_InitialSelection = item;
        m_Items.push_back(item);
        m_ItemEntry.push_back(i);
    }
    SetDateToday();
    m_StationKey = -1;
    m_StationId = -1;
    s_LevelHeight = 0;
    s_LastLevelRow = -1;
    m_ShowDetailText = true;
    m_ShowGraphFrame = m_ShowPictureFrame = false;
    m_FullForm = false;
    // Selection comes last because it sets the mode, the station and the visible parts. Run any
    // earlier, its results would be wiped by the resets above.
    if (m_InitialSelection >= 0) OnSelChangedTree(m_InitialSelection);
}

// With false this leaves the picture frame and the detail text as they were, and it always clears
// the enlarge button. Callers therefore call it first and set their own flags afterwards.
void CDlgCartoInfoForm::ShowTideControls(bool show) {
    m_ShowTideControls = show;
    m_ShowGraphFrame = show;
    m_ShowArrows = show;
    m_ShowEnlarge = false;
    if (show) {
        m_ShowPictureFrame = false;
        m_ShowDetailText = false;
    }
}

// Finds the object behind the tree item and picks one of four modes: stream station, tide station,
// pictures or text. The station codes are tested before the picture flag, so a station that also
// has a picture is still shown as a station.
void CDlgCartoInfoForm::OnSelChangedTree(int treeItem) {
    m_DetailCaption = "Detailed information:";
    size_t pos = 0;
    while (pos < m_Items.size() && m_Items[pos] != treeItem) ++pos;
    // An item that is not in the list changes only the caption and the text; the mode and the
    // station stay as they were.
    if (pos == m_Items.size()) {
        m_DetailText = "Cannot find item";
        return;
    }
    const ovNearObject& entry = m_Objects[m_ItemEntry[pos]];
    if (entry.code == OV_CODE_STREAM_STATION) {
        ShowTideControls(false);
        m_ShowArrows = m_ShowEnlarge = m_ShowPictureFrame = true;
        m_ShowDetailText = false;
        m_Selected = entry;
        m_Mode = kModeStream;
        m_FullForm = true;
        return;
    }
    if (entry.code == OV_CODE_TIDE_STATION) {
        ShowTideControls(true);
        m_Mode = kModeTide;
        SelectTideStation(entry);
        return;
    }
    if (CChartScaleCtl().GetObjectMediaFlags(&entry) & kMediaPicture) {
        m_FullForm = true;
        m_Mode = kModePictures;
        ShowTideControls(false);
        m_ShowPictureFrame = true;
        m_ShowDetailText = false;
        LoadPictures(entry);
        if (m_PictureCount > 0) {
            // The caption becomes the value of the object's first attribute. If any of these steps
            // fails, the general caption set at the top stays.
            ovExpandedObject x{};
            ovAttribute first{};
            if (ovExpandObject(&entry, &x) && ovInitAttributeExpansion(&x) &&
                ovExpandAttribute(&x, &first))
                m_DetailCaption = Value(first);
        } else {
            m_DetailCaption = "Bitmap Error";
        }
        m_ShowArrows = m_PictureIndex > 0;
        m_ShowEnlarge = false;
        m_StationKey = -1;
        m_StationId = -1;
        return;
    }
    m_StationKey = -1;
    m_StationId = -1;
    m_Mode = kModeText;
    ShowTideControls(false);
    m_ShowPictureFrame = false;
    m_ShowDetailText = true;
    std::string text = m_Tree.At(treeItem).text + ":\r\n\r\n";
    // The length of the heading is kept so that an object that adds no attribute lines can be
    // recognised below and given "No Attributes".
    const size_t header = text.size();
    char work[50], ready[1000];
    // Only codes in this range are asked for ready-made text, which replaces the heading as well.
    // If the call fails, the attributes are listed one by one instead.
    if (entry.code >= OV_CODE_READY_TEXT_FIRST && entry.code <= OV_CODE_READY_TEXT_LAST &&
        ovFastObjInfo(&entry, sizeof work, work, ready, sizeof ready)) {
        text = CUtils::LfToCrLf(TextAsUtf8(std::string(ready, strnlen(ready, sizeof ready))));
    } else {
        ovExpandedObject x{};
        if (ovExpandObject(&entry, &x)) ExpandObjectDetails(entry, &x, &text);
    }
    if (text.size() == header) text += "No Attributes";
    m_DetailText = text;
}

// Reads the name and zone from the station's attributes and records the station by key and id. If
// the object cannot be expanded, the previous station's fields remain.
void CDlgCartoInfoForm::SelectTideStation(const ovNearObject& entry) {
    ovExpandedObject x{};
    // Nothing is read from an object that cannot be expanded.
    if (!ovExpandObject(&entry, &x)) return;
    ovInitAttributeExpansion(&x);
    ovAttribute a{};
    std::string name;
    while (ovExpandAttribute(&x, &a)) {
        Description(a);
        const std::string value = Value(a);
        if (a.code == kObjectNameAttribute) name = value;
        if (a.code == kZoneAttribute) m_ZoneText = value;
    }
    m_FullForm = true;
    m_StationKey = entry.key;
    m_StationId = entry.id;
    m_StationName = name;
    m_GroupCaption = name;
    m_DetailCaption = "Tide Predictions (using Standard Time)";
    // The zone attribute's sign is turned round and the daylight value added: "-1" with a daylight
    // value of 1 shows "+2", and "5" with 0 shows "-5". Text that is not a number counts as 0.
    m_Zone = StrPrintf("%+d", DaylightShown() - std::atoi(m_ZoneText.c_str()));
    // A station's place is the better one for the sun when the dialog was
    // opened without a right click on the chart.
    if (m_InfoLat == 0 && m_InfoLon == 0) {
        double lat, lon;
        ovMerc2Degree(entry.north, entry.east, &lat, &lon);
        m_InfoLat = lat;
        m_InfoLon = lon;
    }
}

// Appends one "description: value" line for each attribute to the caller's text, which already
// holds the heading.
void CDlgCartoInfoForm::ExpandObjectDetails(const ovNearObject& entry, ovExpandedObject* expanded,
                                            std::string* text) {
    (void)entry;
    m_FullForm = false;
    ovInitAttributeExpansion(expanded);
    ovAttribute a{};
    while (ovExpandAttribute(expanded, &a)) {
        const std::string value = Value(a);
        if (a.code == kZoneAttribute) m_ZoneText = value;
        std::string line = Description(a) + ": " + value;
        std::string crlf;
        for (char c : line) {
            // Each line feed gets a carriage return before it, so "a\nb" becomes "a\r\nb",
            // matching the line ends used in the rest of the text.
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        *text += crlf + "\r\n";
    }
    m_StationKey = -1;
    m_StationId = -1;
    m_DetailCaption = "Detailed information:";
}

// The tide and stream modes write their table to a file and open it; the picture mode only raises
// a flag. The stream case takes the first stream's name, so m_Streams must not be empty.
void CDlgCartoInfoForm::OnEnlarge() {
    if (m_Mode == kModeStream) WriteTableFile(m_Streams.front().name);
    if (m_Mode == kModeTide) WriteTableFile("Tide Station: " + m_StationName);
    if (m_Mode == kModePictures) m_Enlarge = true;
}

void CDlgCartoInfoForm::OnNext() {
    if (m_Mode == kModeTide) {
        // One day and one second past the shown midnight falls just inside the next date. The date
        // is split with gmtime_r, in UTC, where no summer-time change can make a day shorter or
        // longer.
        const int64_t t = DateMidnight() + 86401;
        std::tm d{};
        const time_t tt = static_cast<time_t>(t);
        gmtime_r(&tt, &d);
        SetDate(d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
        m_Today = IsToday(d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
        DateChanged();
    } else if (m_Mode == kModeStream) {
        // The offset counts days and may go below zero through OnPrevious. The redraw callback is
        // optional, so it is tested before the call.
        ++m_StreamDayOffset;
        if (m_Redraw) m_Redraw();
    } else if (m_Mode == kModePictures && m_PictureCount > 0) {
        // Wraps from the last picture to the first. The count test in the condition also keeps the
        // remainder from dividing by zero.
        m_PictureIndex = (m_PictureIndex + 1) % m_PictureCount;
    }
}

void CDlgCartoInfoForm::OnPrevious() {
    if (m_Mode == kModeTide) {
        const int64_t t = DateMidnight() - 86400;
        std::tm d{};
        const time_t tt = static_cast<time_t>(t);
        gmtime_r(&tt, &d);
        SetDate(d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
        m_Today = IsToday(d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
        DateChanged();
    } else if (m_Mode == kModeStream) {
        --m_StreamDayOffset;
        if (m_Redraw) m_Redraw();
    } else if (m_Mode == kModePictures && m_PictureCount > 0) {
        // The count is added before the 1 is taken off so that the sum never goes negative: from
        // picture 0 of 3, (0 + 3 - 1) % 3 gives 2.
        m_PictureIndex = (m_PictureIndex + m_PictureCount - 1) % m_PictureCount;
    }
}

// Each mode has one fixed file name, so a new table replaces the one written before. Modes without
// a table return before any file is touched.
void CDlgCartoInfoForm::WriteTableFile(const std::string& name) {
    std::string text, file;
    if (m_Mode == kModeTide) {
        text = BuildTideTable(name);
        file = "Tide Table.txt";
    } else if (m_Mode == kModeStream) {
        text = BuildStreamTable(name);
        file = "TidalStream Table.txt";
    } else {
        return;
    }
    // The name is joined on directly, so the root path has to end with its separator.
    const std::string path = CUtils::GetDataRootPath() + file;
    {
        // Binary mode keeps the line ends as the table was built. The enclosing block closes the
        // file before the opener is started on it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) {
            AskUser("Couldn't create a temporary file", "Error Opening File");
            return;
        }
        out << text;
        // Output is buffered, so a failed write, such as on a full disk, may show only at the
        // flush. The file is not opened in that case.
        if (!out.flush()) {
            AskUser("Couldn't create a temporary file", "Error Opening File");
            return;
        }
    }
    if (!kvo::shell::Opener().Open(path, "")) AskUser("Error Opening File", "KVO Message");
}
