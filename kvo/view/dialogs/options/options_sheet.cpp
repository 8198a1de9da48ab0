#include "kvo/view/dialogs/options/options_sheet.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/options/options_view_link.h"
#include "kvo/weather/pasttrack/track_settings.h"

namespace {

// The repairs of the copy-in: the value kept when it lies in [low, high],
// else the default; written back into its field at once.
int Repaired(int& field, int low, int high, int def) {
    field = CUtils::ValidIntOr(low, high, field, def);
    return field;
}
float Repaired(float& field, float low, float high, float def) {
    field = CUtils::ValidFloatOr(low, high, field, def);
    return field;
}
// A flag is 1 when it is exactly 1, else 0.
int Flag(int& field) {
    field = CUtils::IsFlagOne(field) ? 1 : 0;
    return field;
}

// The first `count` characters of a UTF-8 text (a character is never cut).
std::string FirstCharacters(const std::string& text, size_t count) {
    size_t at = 0;
    for (size_t n = 0; at < text.size() && n < count; ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return text.substr(0, at);
}

// A number text as an int: 0 for text that is no number or no int.
int TextToInt(const std::string& text) {
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return v < INT_MIN || v > INT_MAX ? 0 : static_cast<int>(v);
}

// The monitor width typed, in centimetres: a number above 0 and at most
// 100, else false.
bool ScreenWidthOf(const std::string& text, double* width) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    if (end == start) return false;
    while (*end == ' ') ++end;
    if (*end || !(v > 0.0 && v <= 100.0)) return false;
    *width = v;
    return true;
}

// The auto-centre limits, percent of the half view, within the range the
// settings loader keeps: an edge limit of 0 leaves no inner box (a pan at
// every tick), one of 100 or more a box the ship leaves only off the view.
constexpr unsigned kAutoCentreLowest = CNavTools::kAutoCentreLowest;
constexpr unsigned kAutoCentreHighest = CNavTools::kAutoCentreHighest;
constexpr const char* kAutoCentreCaption = "Auto Centre";
struct AutoCentreRow {
    const char* name;
    unsigned CFrmShipForm::*member;
    int CNavTools::*setting;
};
constexpr AutoCentreRow kAutoCentreLimits[] = {
    {"Edge Limit", &CFrmShipForm::m_EdgeLimit, &CNavTools::AC_Ready},
    {"Centre Position", &CFrmShipForm::m_CentrePosition, &CNavTools::AC_Return},
};

int Low(int flag) {
    return flag ? 1 : 0;
}

// The sheet's chart toggles: the view's setting and the page's member.
struct ToggleRow {
    int ChartViewStoredValues::*setting;
    int CDlgOptions_DisplayForm::*member;
};
constexpr ToggleRow kChartToggles[] = {
    {&ChartViewStoredValues::m_ShowBoundingBoxes, &CDlgOptions_DisplayForm::m_ShowBoundingBoxes},
    {&ChartViewStoredValues::m_ShowDepthContourLabels,
     &CDlgOptions_DisplayForm::m_ShowDepthContourLabels},
    {&ChartViewStoredValues::m_ShowDepthSoundings, &CDlgOptions_DisplayForm::m_ShowDepthSoundings},
    {&ChartViewStoredValues::m_ShowGraticule, &CDlgOptions_DisplayForm::m_ShowGraticule},
    {&ChartViewStoredValues::m_RestrictedAreas, &CDlgOptions_DisplayForm::m_RestrictedAreas},
    {&ChartViewStoredValues::m_ShowSeaBed, &CDlgOptions_DisplayForm::m_ShowSeaBed},
    {&ChartViewStoredValues::m_ShowTidesCurrents, &CDlgOptions_DisplayForm::m_ShowTidesCurrents},
    {&ChartViewStoredValues::m_Text, &CDlgOptions_DisplayForm::m_Text},
    {&ChartViewStoredValues::m_Roads, &CDlgOptions_DisplayForm::m_Roads},
    {&ChartViewStoredValues::m_Airports, &CDlgOptions_DisplayForm::m_Airports},
    {&ChartViewStoredValues::m_RestrictedZones, &CDlgOptions_DisplayForm::m_RestrictedZones},
    {&ChartViewStoredValues::m_MultiMediaIcons, &CDlgOptions_DisplayForm::m_MultiMediaIcons},
};

// Copied both ways without a check.
constexpr ToggleRow kViewSwitches[] = {
    {&ChartViewStoredValues::m_BuoyNames, &CDlgOptions_DisplayForm::m_BuoyNames},
    {&ChartViewStoredValues::m_LightAnimate, &CDlgOptions_DisplayForm::m_LightAnimate},
    {&ChartViewStoredValues::m_SubmergedObjectsDepths,
     &CDlgOptions_DisplayForm::m_SubmergedObjectsDepths},
    {&ChartViewStoredValues::m_3DView, &CDlgOptions_DisplayForm::m_3DView},
};

// The unit settings: field, range and default, and the page's member.
struct UnitRow {
    int CNavTools::*setting;
    int low, high, def;
    int CDlgOptions_DisplayForm::*member;
};
constexpr UnitRow kUnits[] = {
    {&CNavTools::CompassDecimal, 0, 1, 0, &CDlgOptions_DisplayForm::m_CompassDecimal},
    {&CNavTools::Coordinates, 0, 2, 1, &CDlgOptions_DisplayForm::m_Coordinates},
    {&CNavTools::Depths, 0, 1, 0, &CDlgOptions_DisplayForm::m_Depths},
    {&CNavTools::Distances, 0, 2, 1, &CDlgOptions_DisplayForm::m_Distances},
    {&CNavTools::NavAids, 0, 1, 1, &CDlgOptions_DisplayForm::m_NavAids},
    {&CNavTools::Speeds, 0, 3, 1, &CDlgOptions_DisplayForm::m_Speeds},
};

// The own-ship position and chart centre of a profile that holds none.
constexpr double kFallbackLat = -33.0;
constexpr double kFallbackLon = 155.0;

}  // namespace

const std::vector<const char*>& CDlgOptionsForm::Tabs() {
    static const std::vector<const char*> tabs = {
        "Ship's Position", "Ship Display", "Custom Settings", "AIS Static Data",
        "Calculators",     "Conversions",  "Fuel/Engine"};
    return tabs;
}

CDlgOptionsForm::CDlgOptionsForm(OptionsViewLink& view) : m_View(view) {}

void CDlgOptionsForm::OnPageActivated(int page) {
    if (page >= 0 && page < kPageCount) m_Opened[page] = true;
}

bool CDlgOptionsForm::PageOpened(int page) const {
    return page >= 0 && page < kPageCount && m_Opened[page];
}

void CDlgOptionsForm::CopyIn() {
    CNavTools& nav = g_NavTools;
    ShipStaticDataRecord& ship = nav.ShipStaticData;
    ChartViewStoredValues& view = m_View.DisplaySettings();

    // AIS static and voyage data.
    CDlgOptions_AISForm& ais = m_AisPage;
    ais.m_DimA = Repaired(ship.A, 0, 1000, 0);
    ais.m_DimB = Repaired(ship.B, 0, 1000, 0);
    ais.m_DimC = Repaired(ship.C, 0, 1000, 0);
    ais.m_DimD = Repaired(ship.D, 0, 1000, 0);
    ais.m_Draught = Repaired(ship.Draught, 0.0f, 50.0f, 0.0f);
    ais.m_PosAccuracy = Repaired(ship.PosAccuracy, 0, 1, 0);
    // The type's two digits are the two lists' positions; the field itself stays.
    ais.m_TypeCategory = CUtils::ValidIntOr(0, 8, ship.ShipType / 10, 0);
    ais.m_TypeDetail = CUtils::ValidIntOr(0, 8, ship.ShipType % 10, 0);
    ais.m_PosDev = Repaired(ship.PosDev, 0, 8, 0);
    ais.m_NavStatus = Repaired(ship.NavStatus, 0, 12, 0);
    ais.m_ETAMinute = Repaired(ship.EtaMinute, 0, 60, 1);
    ais.m_ETAHour = Repaired(ship.EtaHour, 0, 24, 1);
    ais.m_ETAMonth = Repaired(ship.EtaMonth, 1, 12, 1);
    ais.m_ETADay = Repaired(ship.EtaDay, 1, 31, 1);
    ship.Callsign = FirstCharacters(ship.Callsign, 7);
    ship.Name = FirstCharacters(ship.Name, 20);
    ship.Destination = FirstCharacters(ship.Destination, 20);
    ais.m_Callsign = ship.Callsign;
    ais.m_ShipName = ship.Name;
    ais.m_Destination = ship.Destination;
    ais.m_IMOText = StrPrintf("%i", Repaired(ship.IMO, 1, 999999999, 999999999));
    ais.m_MMSIText = StrPrintf("%i", Repaired(ship.MMSI, 1, 999999999, 999999999));

    // Units, chart toggles, the monitor's width.
    for (const UnitRow& u : kUnits)
        m_DisplayPage.*u.member = Repaired(nav.*u.setting, u.low, u.high, u.def);
    for (const ToggleRow& t : kChartToggles) m_DisplayPage.*t.member = Flag(view.*t.setting);
    m_OldWidthText = StrPrintf("%.2f", view.m_ScreenWidth);
    m_DisplayPage.m_MonitorWidth = m_OldWidthText;
    for (const ToggleRow& t : kViewSwitches) m_DisplayPage.*t.member = view.*t.setting;
    m_DisplayPage.m_Perspective = view.m_Perspective;

    // The own-ship drawing, bound directly by the Ship Display page.
    for (int* f : {&nav.LubberLineCOG, &nav.LubberLineHDG, &nav.CourseLine, &nav.Hollow,
                   &nav.NavLine, &nav.AntiGrounding})
        Flag(*f);
    Repaired(nav.SpdHdgPointer, 0, 1, 0);
    Repaired(nav.ShipShape, 0, 1, 0);
    Repaired(nav.AGlookahead, 0, 10, 2);
    Repaired(nav.AGlookaside, 0, 2, 0);
    Repaired(nav.AGdepth, 0.0f, 50.0f, 5.0f);

    // Ship's Position.
    CFrmShipForm& page = m_ShipPage;
    page.m_AutoCentre = view.m_AutoCentre;
    page.m_EdgeLimit = static_cast<unsigned>(nav.AC_Ready);
    page.m_CentrePosition = static_cast<unsigned>(nav.AC_Return);
    if (!CUtils::IsValidLatLong(g_NMEA.m_Lat, g_NMEA.m_Lng)) {
        g_NMEA.m_Lat = kFallbackLat;
        g_NMEA.m_Lng = kFallbackLon;
    }
    page.m_SavedLat = g_NMEA.m_Lat;
    page.m_SavedLon = g_NMEA.m_Lng;
    int north = 0, east = 0;
    double lat = 0.0, lon = 0.0;
    ovGetHome(&north, &east);
    ovMerc2Degree(north, east, &lat, &lon);
    if (!CUtils::IsValidLatLong(lat, lon)) {
        lat = kFallbackLat;
        lon = kFallbackLon;
    }
    page.m_EntryLat = lat;
    page.m_EntryLon = lon;
    page.m_DRMode = g_NMEA.m_bSimulate == 1 ? 1 : 0;
    // NaN fails the tests as well as any value out of range.
    if (!(g_NMEA.m_SimSpeed > 0.0f)) g_NMEA.m_SimSpeed = 5.0f;
    page.m_DRSpeed = g_NMEA.m_SimSpeed;
    if (!(g_NMEA.m_SimCourse >= 0.0f && g_NMEA.m_SimCourse <= 360.0f)) g_NMEA.m_SimCourse = 45.0f;
    page.m_DRHeading = g_NMEA.m_SimCourse;
    Repaired(nav.Label, 0, 3, 2);
    Repaired(nav.Vector, 0, 3, 3);
    page.m_ShowPastTrack = Flag(g_ShowPastTrack);
    Repaired(nav.WAvector, 0, 2, 0);
    Repaired(nav.WTvector, 0, 2, 0);
    for (int* f : {&nav.Wind, &nav.WindLaylines, &nav.WindShadow}) Flag(*f);
    if (!(nav.WindAlpha >= 0.0 && nav.WindAlpha <= 100.0)) nav.WindAlpha = 45.0;
    page.m_Orientation = Repaired(view.m_Orientation, 0, 3, 0);
    Repaired(nav.RRings, 0, 2, 0);
    page.m_RingValue = nav.RRingsValue;

    // A Ship Display page never opened gives its scale back unchanged.
    m_ToolsPage.OnLoadControls();
}

void CDlgOptionsForm::Finish(int result) {
    if (result != kResultOk && result != kResultManagePastTracks) return;
    // "Manage PastTracks ..." ends the sheet as OK does: nothing typed on
    // an opened page is dropped.
    ApplyOpenedPages();
    if (result == kResultManagePastTracks) m_View.ShowPastTrackWindow();
    TakeBack();
}

void CDlgOptionsForm::ApplyOpenedPages() {
    for (int page = 0; page < kPageCount; ++page) {
        if (!m_Opened[page]) continue;
        if (m_ReadPageControls) m_ReadPageControls(page);
        if (page == kCustomSettings) m_DisplayPage.OnApply();
        if (page == kAisStaticData) m_AisPage.OnApply();
    }
}

void CDlgOptionsForm::TakeBack() {
    CNavTools& nav = g_NavTools;
    ShipStaticDataRecord& ship = nav.ShipStaticData;
    ChartViewStoredValues& view = m_View.DisplaySettings();
    const CFrmShipForm& page = m_ShipPage;

    // 1. Dead reckoning: switched on, the ship takes its speed and heading at once.
    const bool wasOn = g_NMEA.m_bSimulate == 1;
    g_NMEA.m_SimCourse = page.m_DRHeading;
    g_NMEA.m_SimSpeed = page.m_DRSpeed;
    g_NMEA.m_bSimulate = page.m_DRMode ? 1 : 0;
    if (!wasOn && g_NMEA.m_bSimulate) {
        g_NMEA.m_SimClock = 0;
        g_NMEA.m_Sog = page.m_DRSpeed;
        g_NMEA.m_Hdg = page.m_DRHeading;
        g_NMEA.m_Cog = page.m_DRHeading;
    }
    // 2., 3.
    g_ShowPastTrack = page.m_ShowPastTrack != 0 ? 1 : 0;
    if (page.m_Orientation != view.m_Orientation) m_View.SetRedrawChart();
    view.m_Orientation = page.m_Orientation;

    // 4. AIS.
    const CDlgOptions_AISForm& ais = m_AisPage;
    ship.A = ais.m_DimA;
    ship.B = ais.m_DimB;
    ship.C = ais.m_DimC;
    ship.D = ais.m_DimD;
    ship.PosDev = ais.m_PosDev;
    ship.NavStatus = ais.m_NavStatus;
    ship.Draught = ais.m_Draught;
    ship.PosAccuracy = ais.m_PosAccuracy;
    ship.ShipType = ais.m_TypeCategory * 10 + ais.m_TypeDetail;
    ship.EtaMinute = ais.m_ETAMinute;
    ship.EtaHour = ais.m_ETAHour;
    ship.EtaMonth = ais.m_ETAMonth;
    ship.EtaDay = ais.m_ETADay;
    ship.EtaText =
        StrPrintf("%02i-%02i, %02i:%02i", ship.EtaDay, ship.EtaMonth, ship.EtaHour, ship.EtaMinute);
    ship.Callsign = ais.m_Callsign;
    ship.Name = ais.m_ShipName;
    ship.Destination = ais.m_Destination;
    ship.IMO = TextToInt(ais.m_IMOText);
    ship.MMSI = TextToInt(ais.m_MMSIText);
    // A new request starts its twelve sends afresh; no request leaves one
    // that is still under way (or waiting for its port) alone.
    if (ais.m_UploadRequested) {
        g_NMEA.m_bAisUploadPending = 1;
        g_NMEA.m_AisUploadTicks = 0;
    }

    // 5.-8.
    nav.RRingsValue = page.m_RingValue;
    nav.ShipShapeScale = CDlgOptions_ToolsForm::ScaleOfIndex(m_ToolsPage.m_ScaleIndex);
    if (ship.A + ship.B == 0 || ship.C + ship.D == 0) nav.ShipShape = 0;
    view.m_AutoCentre = page.m_AutoCentre;
    TakeBackAutoCentreLimits();

    // 9., 10.
    for (const UnitRow& u : kUnits) nav.*u.setting = m_DisplayPage.*u.member;
    m_View.ApplyChartUnits();
    for (const ToggleRow& t : kChartToggles) view.*t.setting = m_DisplayPage.*t.member;

    // 11., 12.
    TakeBackMonitorWidth();
    for (const ToggleRow& t : kViewSwitches) view.*t.setting = m_DisplayPage.*t.member;
    m_View.SetPerspectiveThroughToggle(m_DisplayPage.m_Perspective != 0);

    // 13.
    PassDisplayChoicesToLibrary();
}

void CDlgOptionsForm::TakeBackMonitorWidth() {
    const std::string& typed = m_DisplayPage.m_MonitorWidth;
    if (typed == m_OldWidthText) return;
    ChartViewStoredValues& view = m_View.DisplaySettings();
    double width = 0.0;
    if (!ScreenWidthOf(typed, &width)) {
        AskUser("\"" + typed +
                    "\" is no width of a screen: enter the width of the monitor's picture in "
                    "centimetres, above 0 and at most 100 (for example 30.48).\n\nThe width "
                    "stays " +
                    m_OldWidthText + " cm.",
                kWidthCaption);
        return;
    }
    // The same width written differently ("30.480") is no change.
    if (StrPrintf("%.2f", width) == m_OldWidthText) return;
    view.m_ScreenWidth = width;
    AskUser(kWidthRestartText, kWidthCaption);
}

void CDlgOptionsForm::TakeBackAutoCentreLimits() {
    CNavTools& nav = g_NavTools;
    for (const AutoCentreRow& r : kAutoCentreLimits) {
        const unsigned typed = m_ShipPage.*r.member;
        int& setting = nav.*r.setting;
        if (typed == static_cast<unsigned>(setting)) continue;
        if (typed >= kAutoCentreLowest && typed <= kAutoCentreHighest) {
            setting = static_cast<int>(typed);
            continue;
        }
        AskUser(StrPrintf("%s %u %% is refused: enter a percentage from %u to %u.\n\nIt stays "
                          "%i %%.",
                          r.name, typed, kAutoCentreLowest, kAutoCentreHighest, setting),
                kAutoCentreCaption);
    }
}

void CDlgOptionsForm::PassDisplayChoicesToLibrary() {
    const ChartViewStoredValues& v = m_View.DisplaySettings();
    ovSetBuoys(1);
    ovSetBuoyName(Low(v.m_BuoyNames));
    ovSetUnderWaterObj(Low(v.m_SubmergedObjectsDepths));
    ovSetNatureOfSeabed(Low(v.m_ShowSeaBed));
    ovSetGrid(Low(v.m_ShowGraticule));
    ovSetDepthLabels(Low(v.m_ShowDepthContourLabels));
    ovSetExist(147, Low(v.m_ShowDepthSoundings));
    ovSetTidesCurrents(Low(v.m_ShowTidesCurrents));
    ovSetBoundings(Low(v.m_ShowBoundingBoxes));
    ovSetNames(Low(v.m_Text));
    ovSetRoads(Low(v.m_Roads));
    ovSetAirport(Low(v.m_Airports));
    ovSetExist(1, Low(v.m_Airports));
    ovSetExist(411, Low(v.m_MultiMediaIcons));
    for (int code = 412; code <= 420; ++code) ovSetExist(code, Low(v.m_RestrictedZones));
    // The view draws the restricted-area icons itself: that switch is not passed.
    ovSetDynamicColoring(Low(v.m_DynamicShading));
}
