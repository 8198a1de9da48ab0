// The installed-charts tree, the version lines and the attribute texts.

#include "kvo/view/dialogs/chartinfo/chart_info_tree.h"

#include <cstdio>
#include <cstring>

#include "chartlib/ovlib.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/text_as_utf8.h"
#include "kvo/core/util/text_edit.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {

enum : int {
    kBackgroundString = 35691,
    kDemoString = 35692,
    kCartridgeString = 35693,
    kLicensedString = 35694,
    kCartridgeErrorString = 35695,
    kChartsInstalledString = 35699,
    kIncludesString = 35700,
    kAnnualChangeString = 36012,
    kSubmergedString = 36211,
    kUnknownString = 36234,
};

// The roots in their order; 0 and 6 keep their plain labels.
enum Root {
    // The values index labels, roots and counted in FillInstalledChartsTree, so a change of order
    // here needs the same change in the label list there.
    kBackground,
    kVelaDemo,
    kCrestDemo,
    kCartridges,
    kVelaLicensed,
    kCrestLicensed,
    kSeparator,
    kUnknown,
    kRootCount
};

// Within the cartridge record of ovGetCdgInfo.
constexpr size_t kSizeAt = 4, kTypeAt = 8, kReleaseAt = 10, kDateAt = 12, kDescriptionAt = 14,
                 kLevelsAt = 72, kNameAt = 73, kSerialAt = 84;

// Copies the bytes, because a place inside a byte array promises no alignment for T. The caller
// keeps at + sizeof(T) within the record.
template <typename T>
T Get(const uint8_t* record, size_t at) {
    T v;
    std::memcpy(&v, record + at, sizeof v);
    return v;
}

// A text field that ends at the next field, terminated or not.
std::string Text(const uint8_t* record, size_t at, size_t end) {
    const char* p = reinterpret_cast<const char*>(record + at);
    // The name field runs from 73 to 84, so at most 11 bytes are read when no terminator stands in
    // it.
    return TextAsUtf8(std::string(p, strnlen(p, end - at)));
}

// The whole byte is compared, not its single bits: type 3 matches no case and gives "{unknown}".
const char* ChartTypeWord(uint8_t type) {
    switch (type) {
        case 1:
            return "Marine";
        case 2:
            return "Terrestrial";
        case 4:
            return "Aeronautical";
        case 8:
            return "Submarine";
        case 16:
            return "Inland Waters";
        case 32:
            return "Road";
        default:
            return "{unknown}";
    }
}

// The order of the tests decides. A WW or DM prefix wins over the serial, so WWAB with serial 77
// is background. Without such a prefix a serial other than 0 makes a cartridge, and only with
// serial 0 does the fourth character choose between the licensed roots.
Root Classify(const std::string& name, int32_t serial) {
    // A name of three characters or fewer gives '\0' here, which matches neither letter: DMX ends
    // under the unknown root.
    const char fourth = name.size() > 3 ? name[3] : '\0';
    if (name.rfind("WW", 0) == 0) return kBackground;
    if (name.rfind("DM", 0) == 0)
        return fourth == 'C' ? kVelaDemo : fourth == 'M' ? kCrestDemo : kUnknown;
    if (serial != 0) return kCartridges;
    return fourth == 'C' ? kVelaLicensed : fourth == 'M' ? kCrestLicensed : kUnknown;
}

}  // namespace

bool CChartInfoTree::FillInstalledChartsTree(TextTree& tree) {
    // Cut to 16 bits as in GetChartCountText, so the tree and the count line agree.
    const uint16_t count = static_cast<uint16_t>(ovGetNumOfCartridges());
    const std::string labels[kRootCount] = {ResString(kBackgroundString),
                                            "VELA " + ResString(kDemoString),
                                            "CREST " + ResString(kDemoString),
                                            ResString(kCartridgeString),
                                            "VELA " + ResString(kLicensedString),
                                            "CREST " + ResString(kLicensedString),
                                            std::string(24, '-'),
                                            "{" + ResString(kUnknownString) + "}"};
    int roots[kRootCount];
    int counted[kRootCount] = {};
    // All roots go in before the first cartridge, so they keep their order and their indexes are
    // known to the loop below. They carry plain labels until the counts are complete.
    for (int r = 0; r < kRootCount; ++r) roots[r] = tree.Append(-1, labels[r]);
    for (int i = 0; i < count; ++i) {
        char date[16] = "";
        ovGetReleaseDate(i, date);
        date[sizeof date - 1] = '\0';
        uint8_t record[OV_CARTRIDGE_INFO_SIZE] = {};
        // A result other than 0 is a failure. Its line goes to the top level after the eight
        // roots, is counted nowhere, and the loop goes on with the next cartridge.
        if (ovGetCdgInfo(i, record) != 0) {
            tree.Append(-1, " ***  " + ResString(kCartridgeErrorString) + "  ***");
            continue;
        }
        const std::string name = Text(record, kNameAt, kSerialAt);
        const int32_t serial = Get<int32_t>(record, kSerialAt);
        const Root root = Classify(name, serial);
        // Background charts are shown but not counted, so that root keeps its plain label.
        // Classify does not return kSeparator.
        if (root != kBackground && root != kSeparator) ++counted[root];
        const int item =
            tree.Append(roots[root], StrPrintf("%02i: %s  [%s] %s", i, name.c_str(), date,
                                               Text(record, kDescriptionAt, kLevelsAt).c_str()));
        // Demo and background charts get no serial line. Others get one even when the serial is 0,
        // as for a licensed file.
        if (name.rfind("DM", 0) != 0 && name.rfind("WW", 0) != 0)
            tree.Append(item, StrPrintf("SerialNumber:    %i", serial));
        tree.Append(item, StrPrintf("Release v%i [Date: %i]", Get<uint16_t>(record, kReleaseAt),
                                    Get<uint16_t>(record, kDateAt)));
        tree.Append(
            item, StrPrintf("Levels: x%i - ", record[kLevelsAt]) + ChartTypeWord(record[kTypeAt]));
    }
    (void)kSizeAt;  // the size is the library's; the tree does not show it
    // A root with nothing counted keeps its label; one demo chart turns "VELA Demo Charts" into
    // "[01] VELA Demo Charts".
    for (int r = 0; r < kRootCount; ++r)
        if (counted[r])
            tree.SetText(roots[r], StrPrintf("[%02i] %s", counted[r], labels[r].c_str()));
    return true;
}

std::string CChartInfoTree::GetChartLibraryVersionLine() {
    ovReleaseInfo info{};
    ovGetLibraryReleaseInfo(&info);
    std::string line = StrPrintf("ORVANE Library Ver:\t%d.%d.%d.%d ", info.version[0],
                                 info.version[1], info.version[2], info.version[3]);
    switch (info.state) {
        case 1:
            line += "Alpha";
            break;
        case 2:
            line += "Beta";
            break;
        case 4:
            line += "R";
            break;
        case 8:
            line += "Blocked";
            break;
        // Another state adds no word, but the date still follows.
        default:
            break;
    }
    return line + StrPrintf("  (%2d-%02d-%02d)\n", info.date[0], info.date[1], info.date[2]);
}

std::string CChartInfoTree::GetCardFsVersionLine() {
    // The card file system's own version, fixed: the library is not asked.
    return StrPrintf("CARDSTORE Library Ver:\t%i.%i.%i %c  (%02i-%02i-%i)\n", 3, 3, 0, 'R', 20, 12,
                     2005);
}

std::string CChartInfoTree::GetChartCountText() {
    return StrPrintf("ORVANE %s = %d\n", ResString(kChartsInstalledString).c_str(),
                     static_cast<uint16_t>(ovGetNumOfCartridges())) +
           "(" + ResString(kIncludesString) + ")\n" + "---------\n";
}

// Builds one line for each attribute and tidies the whole text after adding it. The limit of 1000
// bytes is tested after a line has gone in, so the result can pass it by that last line. A single
// line or value above the limit ends the work at once and returns the lines before it.
std::string CChartInfoTree::GetAttributeText(void* expanded) {
    constexpr int kTextSize = 2000;
    constexpr size_t kLimit = 1000;
    ovInitAttributeExpansion(expanded);
    std::string result;
    ovAttribute attribute{};
    while (ovExpandAttribute(expanded, &attribute)) {
        std::string line = "\n ";
        char description[kTextSize];
        // The buffer holds the attribute's name when the library call below is given it.
        std::snprintf(
            description, sizeof description, "%s",
            Text(reinterpret_cast<const uint8_t*>(attribute.name), 0, sizeof attribute.name)
                .c_str());
        ovReadAttrDescString(&attribute, description, kTextSize, 1);
        const std::string desc =
            TextAsUtf8(std::string(description, strnlen(description, sizeof description)));
        if (attribute.kind == OV_ATTR_KIND_MULTIMEDIA) {
            ovMediaElement element{};
            ovGetMultimediaElement(&attribute, &element);
            ovReadNextBinListElement(&attribute);
        }
        const int code = attribute.code;
        // Codes 126 and 128 put the description in front of the value, 127 and 195 add no value,
        // and the rest show the value alone.
        if (code == 126 || code == 128) line += desc + "  ";
        if (code == 139) line += " ...";
        if (code != 127 && code != 195) {
            char value[kTextSize] = "";
            if (line.size() > kLimit) return result;
            CUtils::FormatAttributeValue(&attribute, value, kTextSize);
            const std::string v = TextAsUtf8(std::string(value, strnlen(value, sizeof value)));
            if (line.size() > kLimit || v.size() > kLimit) return result;
            // An empty value is replaced by the description, so the line still says something.
            line += (v.empty() ? desc : v) + "  ";
        }
        result += line;
        if (code == 124) ReplaceAll(result, "UNDER WATER/SUBMERGED", ResString(kSubmergedString));
        if (code == 126) ReplaceAll(result, "\nMAGNETIC VARIATION: ", "");
        if (code == 128) ReplaceAll(result, "ANNUAL CHANGE", ResString(kAnnualChangeString));
        ReplaceAll(result, "CATEGORY OF POINT OF INTEREST", "");
        ReplaceAll(result, ": :", ":");
        // CR LF must become LF before doubled newlines are folded, or "\r\n\r\n" would leave an
        // empty line. The folding also joins the newline added after the previous line with the
        // one that begins this line.
        ReplaceAll(result, "\r\n", "\n");
        ReplaceAll(result, "\n\n", "\n");
        result += "\n";
        if (result.size() > kLimit) break;
    }
    return result;
}

// Works in two passes: the first only marks entries as dropped by setting their code to 0, so
// indexes hold while it looks back, and the second packs what is left in its old order. An entry
// that arrives with code 0 is dropped too.
int CChartInfoTree::FilterNearObjects(void* objects, int count) {
    const int n = static_cast<uint16_t>(count);
    auto* e = static_cast<ovNearObject*>(objects);
    for (int i = 0; i < n; ++i) {
        if (e[i].code != OV_CODE_STREAM_STATION) continue;
        if (!(e[i].level & OV_SELECT_FLAG)) {
            e[i].code = 0;
            continue;
        }
        // A chosen station already of level 1 stays and replaces nothing.
        if ((e[i].level & OV_LEVEL_MASK) == 1) continue;
        // Looks back for the nearest entry whose whole level byte is 1. That entry is dropped and
        // the station takes level 0x81 in its place; if there is none, the station stays as it is.
        for (int j = i - 1; j >= 0; --j)
            if (e[j].level == 1) {
                e[j].code = 0;
                e[i].level = 0x81;
                break;
            }
    }
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (e[i].code == 0) continue;
        // The old place of a moved entry is cleared, so after the loop the entries from kept up to
        // n have code 0.
        if (kept != i) {
            e[kept] = e[i];
            e[i].code = 0;
        }
        ++kept;
    }
    return kept;
}

void CDlgInstalledChartsForm::OnInitDialog() {
    // Filling only appends, so an old tree must go first or a second opening would show the roots
    // twice.
    m_Tree = TextTree{};
    CChartInfoTree().FillInstalledChartsTree(m_Tree);
}

void CDlgInstalledChartsForm::OnRunPickwell(const std::string& pickwellPath) {
    if (!pickwellPath.empty()) CUtils::ShellOpenFile(pickwellPath);
}
