#include "kvo/view/panels/ship_data_panel.h"

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/view/panels/view_panel.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kDeadReckoningText = 35682,
    kGPSInvalid = 35685,
    kGPSNavigation = 35684,
    kNA = 36115,
    kNoDepthData = 36263,
    kVoyageReplay = 35683,
};

constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>(r | (g << 8) | (b << 16));
}
constexpr Colour kWhite = Rgb(255, 255, 255);
// The course that is none ("N/A" in every heading text).
constexpr float kNoCourse = 511.0f;

std::string ReplaceAll(std::string text, char from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, 1, to);
    return text;
}

// Where the data come from: the first row that holds.
struct Source {
    Colour background, header_colour;
    std::string header;
};

Source DataSource(const kvoNMEA& hub) {
    if (hub.m_DeadReckoning)
        return {Rgb(100, 100, 180), Rgb(136, 136, 221), "MODE:" + ResString(kDeadReckoningText)};
    if (hub.m_ReplayState == 2)
        return {Rgb(100, 100, 180), Rgb(255, 255, 255), "MODE:" + ResString(kVoyageReplay)};
    if (hub.HasActiveWanEntry())
        return {Rgb(192, 192, 192), Rgb(85, 119, 119), "WAN:" + hub.ActiveWanEntryName()};
    if (hub.m_bFixValid) return {Rgb(0, 0, 0), Rgb(85, 85, 85), ResString(kGPSNavigation)};
    return {Rgb(250, 180, 180), Rgb(0, 0, 0), ResString(kGPSInvalid)};
}

Colour TextColour(int scheme, Colour header) {
    switch (scheme) {
        case 0:
            return kWhite;
        case 1:
            return Rgb(100, 100, 100);
        case 2:
            return Rgb(128, 40, 40);
        case 3:
            return Rgb(50, 50, 50);
        default:
            return header;
    }
}

// A depth of -99999 (none) counts as 0 here.
float Known(float depth) {
    return depth == kNoDepth ? 0.0f : depth;
}

void WritePanel(ViewPanelForm& panel, int scheme, const kvoNMEA& hub, const CNavTools& nav,
                const std::string& speed, const std::string& course) {
    const bool compact = panel.m_Mode == 4;
    panel.ClearText();
    const Source source = DataSource(hub);
    panel.m_BackColour = source.background;
    const Colour header = compact ? kWhite : source.header_colour;
    if (!compact) {
        const int size = panel.m_Scale == 3.0f ? 3 : panel.m_Scale == 2.0f ? 4 : 7;
        panel.PostPanelMessage(source.header + "\n", size, header, false);
    }
    const Colour text = TextColour(scheme, header);
    panel.PostPanelMessage(speed, 22, text, true);
    panel.PostPanelMessage("\n ", 14, text, false);

    const bool dead_reckoning = hub.m_DeadReckoning != 0;
    if (dead_reckoning) {
        if (!compact) panel.PostPanelMessage("[" + course + "]\n", 13, Rgb(170, 170, 170), false);
    } else {
        panel.PostPanelMessage(course, 23, text, true);
    }

    // 511 is no course: the variation would make a bearing of it.
    const double magnetic = hub.m_Cog == kNoCourse
                                ? kNoCourse
                                : CUtils::TrueToMagnetic(hub.m_Cog, hub.m_Lat, hub.m_Lng, 0);
    const std::string mag =
        ReplaceAll(CUtils::FormatHeading(magnetic, false, hub.m_Lat, hub.m_Lng, nav.CompassDecimal),
                   'T', compact ? "M" : "Mag");
    if (dead_reckoning) {
        panel.PostPanelMessage(mag, 20, text, true);
    } else if (!compact) {
        const Colour grey = hub.HasActiveWanEntry() ? Rgb(85, 85, 85)
                            : scheme == 0           ? Rgb(170, 170, 170)
                                                    : Rgb(50, 50, 50);
        panel.PostPanelMessage("\n[" + mag + "]", 15, grey, false);
    }
    panel.PostPanelMessage("\n", 16, text, false);

    float depth = hub.m_DepthWater;
    std::string tag;
    if (depth == kNoDepth || depth == 0 || hub.m_bTitleDepthKeel) {
        depth = Known(hub.m_DepthKeel);
        tag = " (BK)";
    }
    if (depth == 0 || hub.m_bTitleDepthTransducer) {
        depth = Known(hub.m_DepthTransducer);
        tag = " (BT)";
    }
    if (depth != 0) {
        panel.PostPanelMessage(CUtils::FormatDepth(depth, nav.Depths, compact ? 1 : 2), 18, text,
                               true);
        if (!tag.empty()) panel.PostPanelMessage(tag, 8, text, true);
    } else {
        const Colour faint = scheme == 0 ? Rgb(100, 100, 100) : text;
        panel.PostPanelMessage("\n", 5, kPreviousColour, false);
        panel.PostPanelMessage("(" + ResString(kNoDepthData) + ")", 8, faint, false);
    }
}

}  // namespace

std::string UpdateWindowTitle(const ShipDataView& view, const kvoNMEA& hub, const CNavTools& nav) {
    const bool compact = view.panel && view.panel->m_Mode == 4;
    const std::string speed = CUtils::FormatSpeed(hub.m_Sog, nav.Speeds, 1, compact ? 1 : 0);
    std::string course =
        CUtils::FormatHeading(hub.m_Cog, false, hub.m_Lat, hub.m_Lng, nav.CompassDecimal);
    if (!compact && course != ResString(kNA)) course += "rue";

    std::string title;
    if (nav.BaseStationMode) {
        // The station is named as the own ship is (the AIS static data).
        title = "KVH Mode - Base Station: " + nav.ShipStaticData.Name;
    } else {
        // Stale values are said to be so beside them.
        const std::string lost = hub.m_bFixLost ? "  (" + ResString(kGPSInvalid) + ")" : "";
        title = StrPrintf(" %s  %s%s   - Tidewisp - (KVOv%s by Kestrane)", speed.c_str(),
                          course.c_str(), lost.c_str(), view.version.c_str());
    }
    if (view.panel && view.shown && view.switched_on)
        WritePanel(*view.panel, view.colour_scheme, hub, nav, speed, course);
    return title;
}
