#include "kvo/core/settings/settings_keys.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "chartlib/ovlib.h"
#include "kvo/core/util/panel_messages.h"

namespace kvo::settings {
namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

#define NAV(f) [](SettingsStoreTargets& t) -> FieldRef { return &t.nav.f; }
#define SSD(f) [](SettingsStoreTargets& t) -> FieldRef { return &t.nav.ShipStaticData.f; }
#define HUB(f) [](SettingsStoreTargets& t) -> FieldRef { return &t.hub.f; }
#define VIEW(f) [](SettingsStoreTargets& t) -> FieldRef { return &t.view.f; }
#define WAN(f) [](SettingsStoreTargets& t) -> FieldRef { return &t.wan.f; }
#define TGT(f) [](SettingsStoreTargets& t) -> FieldRef { return &t.targets.f; }

KeyRow Raw(const char* key, int def, FieldFn f) {
    KeyRow r;
    r.key = key;
    r.kind = KeyKind::Raw;
    r.def = def;
    r.field = f;
    return r;
}

KeyRow Switch(const char* key, int def, FieldFn f) {
    KeyRow r = Raw(key, def, f);
    r.kind = KeyKind::Switch;
    return r;
}

KeyRow Scaled(const char* key, int factor, int def, FieldFn f) {
    KeyRow r = Raw(key, def, f);
    r.kind = KeyKind::Scaled;
    r.factor = factor;
    return r;
}
KeyRow Tenths(const char* key, int def, FieldFn f) {
    return Scaled(key, 10, def, f);
}
KeyRow Hundredths(const char* key, int def, FieldFn f) {
    return Scaled(key, 100, def, f);
}
KeyRow Thousandths(const char* key, int def, FieldFn f) {
    return Scaled(key, 1000, def, f);
}

KeyRow Text(const char* key, const char* def, FieldFn f) {
    KeyRow r = Raw(key, 0, f);
    r.kind = KeyKind::Text;
    r.text_def = def;
    return r;
}

KeyRow Custom(const char* key, CustomFn load, CustomFn save) {
    KeyRow r;
    r.key = key;
    r.kind = KeyKind::Custom;
    r.load = load;
    r.save = save;
    if (!load) r.flags &= ~static_cast<unsigned>(kLoaded);
    if (!save) r.flags &= ~static_cast<unsigned>(kSaved);
    return r;
}

// --- Field access -----------------------------------------------------------

void AssignInt(const ProfileReader& r, const char* section, const KeyRow& row, FieldRef f, int v) {
    std::visit(Overloaded{
                   [&](int* p) { *p = v; },
                   [&](uint16_t* p) {
                       // Held in 16 bits: 65536 + 60 loads as 60.
                       if (v < 0 || v > 0xFFFF)
                           r.Report(section, row.key, std::to_string(v), "does not fit 16 bits",
                                    std::to_string(static_cast<uint16_t>(v)));
                       *p = static_cast<uint16_t>(v);
                   },
                   [&](uint8_t* p) { *p = static_cast<uint8_t>(v != 0 ? 1 : 0); },
                   [&](float* p) { *p = static_cast<float>(v); },
                   [&](double* p) { *p = v; },
                   [&](std::string* p) { *p = std::to_string(v); },
               },
               f);
}

void AssignNumber(FieldRef f, double v) {
    std::visit(Overloaded{
                   [&](int* p) { *p = static_cast<int>(v); },
                   [&](uint16_t* p) { *p = static_cast<uint16_t>(v); },
                   [&](uint8_t* p) { *p = static_cast<uint8_t>(v); },
                   [&](float* p) { *p = static_cast<float>(v); },
                   [&](double* p) { *p = v; },
                   [&](std::string* p) { *p = std::to_string(v); },
               },
               f);
}

double NumberOf(FieldRef f) {
    return std::visit(Overloaded{
                          [](int* p) { return static_cast<double>(*p); },
                          [](uint16_t* p) { return static_cast<double>(*p); },
                          [](uint8_t* p) { return static_cast<double>(*p); },
                          [](float* p) { return static_cast<double>(*p); },
                          [](double* p) { return *p; },
                          [](std::string* p) { return std::strtod(p->c_str(), nullptr); },
                      },
                      f);
}

int IntOf(FieldRef f) {
    return std::visit(Overloaded{
                          [](int* p) { return *p; },
                          [](uint16_t* p) { return static_cast<int>(*p); },
                          [](uint8_t* p) { return static_cast<int>(*p); },
                          [](float* p) { return WholePartForSave(*p); },
                          [](double* p) { return WholePartForSave(*p); },
                          [](std::string* p) { return std::atoi(p->c_str()); },
                      },
                      f);
}

int Clamp(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// --- Rules of their own -----------------------------------------------------

// The own position survives a restart as the chart library's Mercator pair,
// northing first ("HomeLat") and easting second ("HomeLon").
void LoadHome(KeyContext& c) {
    int north = c.reader.Int(c.section, "HomeLat", -4015502);
    int east = c.reader.Int(c.section, "HomeLon", 16843510);
    ovMerc2Degree(north, east, &c.t.hub.m_Lat, &c.t.hub.m_Lng);
}
// Without a valid own position (no fix yet, the -99999 "no data" mark) the
// home position last stored is written back unchanged: the projection would
// otherwise clamp the mark to the edge of the chart and the next start would
// begin there.
void SaveHome(KeyContext& c) {
    int north = 0;
    int east = 0;
    double lat = c.t.hub.m_Lat;
    double lng = c.t.hub.m_Lng;
    if (!(lat >= -90.0 && lat <= 90.0 && lng >= -180.0 && lng <= 180.0)) {
        north = c.reader.Int(c.section, "HomeLat", -4015502);
        east = c.reader.Int(c.section, "HomeLon", 16843510);
        KvoTrace("SaveSettings: own position %g, %g is not valid; home position kept", lat, lng);
    } else {
        ovDegree2Merc(lat, lng, &north, &east);
    }
    c.store.WriteInt(c.section, "HomeLat", north);
    c.store.WriteInt(c.section, "HomeLon", east);
}

void SaveLevel(KeyContext& c) {
    c.store.WriteInt(c.section, "Level", ovGetLevel());
}
void SaveZds(KeyContext& c) {
    long long zds = ovGetZoomedDisplayScale();
    c.store.WriteInt(c.section, "ZDS", Clamp(zds < 0 ? -zds : zds));
}

// "Speed" is written as 0 rather than as a "no data" mark.
void SettingsBeforeSave(KeyContext& c) {
    if (c.t.hub.m_Sog == -99999.0f || c.t.hub.m_Sog == -999.0f) c.t.hub.m_Sog = 0.0f;
}

// A set "AISCorrection_lat" switches on the keeping of AIS ship names once
// and is removed, so it acts on one start only.
void LoadAisCorrection(KeyContext& c) {
    if (c.reader.Int(c.section, "AISCorrection_lat", 0) == 0) return;
    c.t.nav.AutoSaveAllAISNames = 1;
    c.ais_names_forced = true;
    c.store.DeleteValue(c.section, "AISCorrection_lat");
}
void LoadAutoSaveAisNames(KeyContext& c) {
    if (c.ais_names_forced) return;
    c.t.nav.AutoSaveAllAISNames = c.reader.Switch(c.section, "AutoSaveAllAISNames", 0);
}
void SaveAutoSaveAisNames(KeyContext& c) {
    c.store.WriteInt(c.section, "AutoSaveAllAISNames", c.t.nav.AutoSaveAllAISNames ? 1 : 0);
}

void WindowsAfterLoad(KeyContext& c) {
    c.t.view.m_TbRoutes = 0;
}
void SaveTbRoutes(KeyContext& c) {
    c.store.WriteInt(c.section, "TBRoutes", 0);
}

// A ship without dimensions has no outline to draw.
void ShipStaticDataAfterLoad(KeyContext& c) {
    const ShipStaticDataRecord& s = c.t.nav.ShipStaticData;
    long long sum = static_cast<long long>(s.A) + s.B + s.C + s.D;
    if (sum == 0) c.t.nav.ShipShape = 0;
}

void ChartDefaultsAfterLoad(KeyContext& c) {
    ChartViewStoredValues& v = c.t.view;
    v.m_Palette = 0;  // day
    v.m_NightLevel = 120;
    v.m_VirtualScreen = 1;
    // Anti-grounding needs the soundings and contour labels on the chart.
    if (c.t.nav.AntiGrounding) {
        v.m_ShowDepthSoundings = 1;
        v.m_ShowDepthContourLabels = 1;
    }
}
void ChartDefaultsBeforeSave(KeyContext& c) {
    if (c.t.view.m_ShowBoundingBoxes > 1) c.t.view.m_ShowBoundingBoxes = 1;
}

// Nine digits: characters 1 to 8 are coverage-border flags 1 to 8, the ninth
// is flag 0. A missing or non-digit character is 0.
void LoadBoundingBoxes(KeyContext& c) {
    std::string text = c.reader.Text(c.section, "BoundingBoxes", "001001110");
    bool bad = false;
    for (int i = 0; i < 9; ++i) {
        int digit = 0;
        if (i < static_cast<int>(text.size())) {
            char ch = text[static_cast<size_t>(i)];
            if (ch >= '0' && ch <= '9') {
                digit = ch - '0';
            } else {
                bad = true;
            }
        }
        c.t.view.m_CoverageFlags[(i + 1) % 9] = digit;
    }
    if (bad) c.reader.Report(c.section, "BoundingBoxes", text, "holds a non-digit", "0 there");
}
void SaveBoundingBoxes(KeyContext& c) {
    const int* f = c.t.view.m_CoverageFlags;
    char text[128];
    std::snprintf(text, sizeof text, "%i%i%i%i%i%i%i%i%i", f[1], f[2], f[3], f[4], f[5], f[6], f[7],
                  f[8], f[0]);
    c.store.WriteString(c.section, "BoundingBoxes", text);
}

// --- Tables -----------------------------------------------------------------

SectionTable MakeAppKey() {
    return {"",
            {
                Text("Voyage", "", NAV(Voyage)),
                Raw("Voyage Start", 0, NAV(VoyageStart)),
                Raw("KVH MODE", 0, NAV(BaseStationMode)),
                Text("WAN Server IP", "", WAN(m_ServerIp)),
                // A TCP port number.
                Raw("WAN Server Port", 1001, WAN(m_ServerPort)).Range(1, 65535, 1001),
                Text("WAN Proxy", "", WAN(m_Proxy)),
                Text("WAN Home Page", "https://www.tidewisp.example/", WAN(m_HomePage)),
                Text("GpsGate Host", "online.gpsgate.com", WAN(m_GpsGateHost)),
            },
            {}};
}

SectionTable MakeSettings() {
    return {"Settings",
            {
                Hundredths("Speed", 640, HUB(m_Sog)),
                Hundredths("Heading", 11000, HUB(m_Cog)),
                Hundredths("DRSpeed", 4500, HUB(m_SimSpeed)),
                Hundredths("DRHeading", 4500, HUB(m_SimCourse)),
                Hundredths("WASpeed", 640, HUB(m_WindAppSpeed)),
                // The apparent wind angle comes back in whole degrees.
                Hundredths("WAHeading", 11000, HUB(m_WindAppAngle)).Signed().WholeOnLoad(),
                Custom("HomeLat", LoadHome, SaveHome),
                Custom("HomeLon", nullptr, nullptr),  // with "HomeLat"
                Switch("AutoCentre", 0, VIEW(m_AutoCentre)),
                Raw("AC_Ready", 40, NAV(AC_Ready))
                    .Range(CNavTools::kAutoCentreLowest, CNavTools::kAutoCentreHighest, 66),
                Raw("AC_Return", 80, NAV(AC_Return))
                    .Range(CNavTools::kAutoCentreLowest, CNavTools::kAutoCentreHighest, 50),
                Custom("Level", nullptr, SaveLevel),
                Custom("ZDS", nullptr, SaveZds),
            },
            {"HomeLat", "HomeLon", "Speed", "Heading", "DRSpeed", "DRHeading", "WASpeed",
             "WAHeading", "AutoCentre", "AC_Ready", "AC_Return", "Level", "ZDS"},
            nullptr,
            SettingsBeforeSave};
}

SectionTable MakeNmea() {
    return {"Settings\\NMEA",
            {
                Switch("Log2File", 0, HUB(m_bLogRaw)),
                Switch("Log2File_UTC", 0, HUB(m_bInsertZda)),
                Switch("TxAPA", 0, HUB(m_bOutAPA)),
                Switch("TxAPB", 0, HUB(m_bOutAPB)),
                Switch("TxRMC", 0, HUB(m_bOutRMCRMB)),
                Switch("TxBWR", 0, HUB(m_bOutBWRBWC)),
                Switch("TxBOD", 0, HUB(m_bOutBODXTE)),
                Switch("DepthCorrection", 0, HUB(m_bFeetToMetres)),
                Custom("AISCorrection_lat", LoadAisCorrection, nullptr),
                Custom("AutoSaveAllAISNames", LoadAutoSaveAisNames, SaveAutoSaveAisNames),
            },
            {}};
}

SectionTable MakeAis() {
    return {"Settings\\AIS",
            {
                Switch("ShowSettings", 0, TGT(ShowSettings)),
                Switch("RADARrangerings", 0, TGT(RADARrangerings)),
                Switch("RADARCursor", 1, TGT(RADARCursor)),
                Switch("TRGTSlog2file", 0, TGT(TRGTSlog2file)),
                Switch("TRGTSshowall", 1, TGT(TRGTSshowall)),
                Switch("TRGTSdangerous", 0, TGT(TRGTSdangerous)),
                Switch("TRGTSlarge", 0, TGT(TRGTSlarge)),
                Switch("TRGTStracks", 1, TGT(TRGTStracks)),
                Switch("TRGTStracksJoin", 0, TGT(TRGTStracksJoin)),
                Switch("TRGTSpointer", 1, NAV(TRGTSpointer)),
                Switch("TRGTSusecog", 1, NAV(TRGTSusecog)),
                Switch("TRGTSshowmmsi", 1, NAV(TRGTSshowmmsi)),
                Switch("TRGTSshowname", 1, NAV(TRGTSshowname)),
                Switch("TRGTSshowcallsign", 1, NAV(TRGTSshowcallsign)),
                Switch("TRGTSdrawlabel", 1, NAV(TRGTSdrawlabel)),
                Switch("TRGTSautohide", 0, TGT(TRGTSautohide)),
                Switch("TRGTSautopurge", 0, TGT(TRGTSautopurge)),
                Raw("TRGTS_Tracklength", 9, TGT(TRGTS_Tracklength)),
                Raw("TRGTS_Inactive", 9, TGT(TRGTS_Inactive)),
                Raw("TRGTS_CPA_time", 2, TGT(TRGTS_CPA_time)),
                Raw("TRGTS_CPA_dist", 2, TGT(TRGTS_CPA_dist)),
                Raw("TRGTS_Stationary", 15, TGT(TRGTS_Stationary)),
            },
            {"ShowSettings",      "RADARrangerings",   "RADARCursor",     "TRGTSlog2file",
             "TRGTSshowall",      "TRGTSdangerous",    "TRGTSlarge",      "TRGTSpointer",
             "TRGTSusecog",       "TRGTSdrawlabel",    "TRGTSshowmmsi",   "TRGTSshowname",
             "TRGTSshowcallsign", "TRGTStracks",       "TRGTStracksJoin", "TRGTSautohide",
             "TRGTSautopurge",    "TRGTS_Tracklength", "TRGTS_Inactive",  "TRGTS_CPA_time",
             "TRGTS_CPA_dist",    "TRGTS_Stationary"}};
}

SectionTable MakeWindows() {
    return {"Settings\\Windows",
            {
                Switch("TBChartToggles", 0, VIEW(m_TbChartToggles)),
                Switch("TBChartLevels", 0, VIEW(m_TbChartLevels)),
                Switch("TBPerspective", 0, VIEW(m_TbPerspective)),
                Custom("TBRoutes", nullptr, SaveTbRoutes),
                // Written here, read by the view's start-up (LoadPanelSwitches).
                Switch("VP_SHIP", 1, VIEW(m_PanelShown[0])).SaveOnly(),
                Switch("VP_MSG", 1, VIEW(m_PanelShown[1])).SaveOnly(),
                Switch("VP_N2D", 0, VIEW(m_PanelShown[2])).SaveOnly(),
                Switch("VP_AG", 0, VIEW(m_PanelShown[3])).SaveOnly(),
                Switch("VP_AIS", 0, VIEW(m_PanelShown[4])).SaveOnly(),
                Switch("VP_WND", 1, VIEW(m_PanelShown[5])).SaveOnly(),
                Switch("VP_NAV", 1, VIEW(m_PanelShown[6])).SaveOnly(),
                Switch("VP_NAV Time", 1, VIEW(m_NavSections[0])).SaveOnly(),
                Switch("VP_NAV Wind", 0, VIEW(m_NavSections[1])).SaveOnly(),
                Switch("VP_NAV Routes", 0, VIEW(m_NavSections[2])).SaveOnly(),
                Switch("VP_NAV DR", 1, VIEW(m_NavSections[3])).SaveOnly(),
            },
            {},
            WindowsAfterLoad};
}

SectionTable MakeShipsForm() {
    return {"Settings\\ShipsForm",
            {
                Switch("TrackMarks", 1, NAV(TrackMarks)),
                Switch("Wind", 0, NAV(Wind)),
                Switch("Target", 1, NAV(Target)),
                Switch("ShipShape", 1, NAV(ShipShape)),
                Raw("ShipShapeScale", 1, NAV(ShipShapeScale)),
                Switch("ShipShape_uses_COG", 0, NAV(ShipShape_uses_COG)),
                Switch("SpdHdgPointer", 1, NAV(SpdHdgPointer)),
                // Compared signed: -1 stays -1.
                Raw("RRings", 0, NAV(RRings)).Range(INT_MIN, 2, 0),
                Thousandths("RRingsValue", 5000, NAV(RRingsValue)).Signed(),
                Raw("Label", 2, NAV(Label)),
                Raw("Vector", 2, NAV(Vector)),
                Switch("LubberLineCOG", 0, NAV(LubberLineCOG)),
                Switch("LubberLineHDG", 0, NAV(LubberLineHDG)),
                Switch("CourseLine", 0, NAV(CourseLine)),
                Switch("NavLine", 0, NAV(NavLine)),
                Switch("Hollow", 0, NAV(Hollow)),
                Switch("AntiGrounding", 0, NAV(AntiGrounding)),
                Raw("WAvector", 0, NAV(WAvector)),
                Raw("WTvector", 0, NAV(WTvector)),
                Switch("WindLaylines", 0, NAV(WindLaylines)),
                Switch("WindShadow", 0, NAV(WindShadow)),
                Tenths("WindAlpha", 450, NAV(WindAlpha)).WholePartOnSave(),
                Raw("Orientation", 0, VIEW(m_Orientation)),
                Raw("AGlookahead", 1, NAV(AGlookahead)),
                Raw("AGlookaside", 1, NAV(AGlookaside)),
                Switch("AGdepthAIS", 1, NAV(AGdepthAIS)),
                Tenths("AGdepth", 10, NAV(AGdepth)).WholePartOnSave(),
            },
            {}};
}

SectionTable MakeShipStaticData() {
    return {"Settings\\ShipStaticData\\AIS",
            {
                Raw("A", 0, SSD(A)),
                Raw("B", 0, SSD(B)),
                Raw("C", 0, SSD(C)),
                Raw("D", 0, SSD(D)),
                Text("Name", "", SSD(Name)),
                Tenths("Draught", 0, SSD(Draught)),
                Raw("ETA Day", 0, SSD(EtaDay)),
                Raw("ETA Month", 0, SSD(EtaMonth)),
                Raw("ETA Hour", 0, SSD(EtaHour)),
                Raw("ETA Minute", 0, SSD(EtaMinute)),
                Text("Callsign", "", SSD(Callsign)),
                Text("Destination", "", SSD(Destination)),
                Raw("IMO", 0, SSD(IMO)),
                Raw("MMSI", 0, SSD(MMSI)),
                Raw("NavStatus", 0, SSD(NavStatus)),
                Raw("PosDev", 0, SSD(PosDev)),
                Raw("ShipType", 0, SSD(ShipType)),
                Raw("PosAccuracy", 0, SSD(PosAccuracy)),
            },
            {"A", "B", "C", "D", "Draught", "ETA Day", "ETA Month", "ETA Hour", "ETA Minute",
             "Name", "Callsign", "Destination", "IMO", "MMSI", "NavStatus", "PosDev", "ShipType",
             "PosAccuracy"},
            ShipStaticDataAfterLoad};
}

SectionTable MakeCustomise() {
    return {"Settings\\Customise",
            {
                Raw("CompassDecimal", 0, NAV(CompassDecimal)),
                Raw("Coordinates", 2, NAV(Coordinates)),
                Raw("Depths", 0, NAV(Depths)),
                Raw("Distances", 1, NAV(Distances)),
                Raw("NavAids", 1, NAV(NavAids)),
                Raw("Speeds", 1, NAV(Speeds)),
            },
            {}};
}

SectionTable MakeChartDefaults() {
    return {"Settings\\ChartDefaults",
            {
                Hundredths("ScreenWidth", 3048, VIEW(m_ScreenWidth)),
                Switch("ChartLock", 0, VIEW(m_ChartLock)),
                Switch("SetOverZoom", 1, VIEW(m_SetOverZoom)),
                Switch("SkipEmptyLevels", 1, VIEW(m_SkipEmptyLevels)),
                Switch("SetVirtualCartography", 0, VIEW(m_SetVirtualCartography)),
                Switch("MixingLevels", 1, VIEW(m_MixingLevels)),
                Switch("ShowBoundingBoxes", 1, VIEW(m_ShowBoundingBoxes)),
                Switch("ShowGraticule", 1, VIEW(m_ShowGraticule)),
                Switch("RestrictedAreas", 1, VIEW(m_RestrictedAreas)),
                Switch("ShowTidesCurrents", 1, VIEW(m_ShowTidesCurrents)),
                Switch("ShowSeaBed", 1, VIEW(m_ShowSeaBed)),
                Switch("ShowDepthSoundings", 1, VIEW(m_ShowDepthSoundings)),
                Switch("ShowDepthContourLabels", 1, VIEW(m_ShowDepthContourLabels)),
                Switch("Text", 1, VIEW(m_Text)),
                Switch("Roads", 1, VIEW(m_Roads)),
                Switch("Airports", 1, VIEW(m_Airports)),
                Switch("RestrictedZones", 1, VIEW(m_RestrictedZones)),
                Switch("MultiMediaIcons", 1, VIEW(m_MultiMediaIcons)),
                Switch("DynamicShading", 0, VIEW(m_DynamicShading)),
                Switch("BuoyNames", 1, VIEW(m_BuoyNames)),
                Switch("LightAnimate", 0, VIEW(m_LightAnimate)),
                Raw("LightAnimate_BlinkTime", 100, VIEW(m_LightAnimateBlinkTime)),
                Switch("SubmergedObjectsDepths", 0, VIEW(m_SubmergedObjectsDepths)),
                Switch("Perspective", 0, VIEW(m_Perspective)),
                Raw("PerspectiveAngle", 60, VIEW(m_PerspectiveAngle)),
                Raw("PerspectiveDistance", 5, VIEW(m_PerspectiveDistance)),
                Switch("3DView", 0, VIEW(m_3DView)),
                Raw("DepthShade_ONOFF", 0, VIEW(m_DepthShadeOn)),
                Raw("DepthShade_Min", 0, VIEW(m_DepthShadeMin)),
                Raw("DepthShade_Duz", 10, VIEW(m_DepthShadeDuz)),
                Custom("BoundingBoxes", LoadBoundingBoxes, SaveBoundingBoxes),
            },
            {"ScreenWidth",
             "ChartLock",
             "SetOverZoom",
             "SkipEmptyLevels",
             "SetVirtualCartography",
             "MixingLevels",
             "ShowTidesCurrents",
             "ShowSeaBed",
             "ShowDepthSoundings",
             "ShowDepthContourLabels",
             "ShowBoundingBoxes",
             "ShowGraticule",
             "RestrictedAreas",
             "Text",
             "Roads",
             "Airports",
             "RestrictedZones",
             "MultiMediaIcons",
             "DynamicShading",
             "BuoyNames",
             "LightAnimate",
             "LightAnimate_BlinkTime",
             "SubmergedObjectsDepths",
             "Perspective",
             "PerspectiveAngle",
             "PerspectiveDistance",
             "3DView",
             "DepthShade_ONOFF",
             "DepthShade_Min",
             "DepthShade_Duz",
             "BoundingBoxes"},
            ChartDefaultsAfterLoad,
            ChartDefaultsBeforeSave};
}

#undef NAV
#undef SSD
#undef HUB
#undef VIEW
#undef WAN
#undef TGT

// --- One row --------------------------------------------------------------------

void LoadRow(KeyContext& c, const KeyRow& row) {
    const ProfileReader& r = c.reader;
    switch (row.kind) {
        case KeyKind::Custom:
            row.load(c);
            return;
        case KeyKind::Text:
            *std::get<std::string*>(row.field(c.t)) = r.Text(c.section, row.key, row.text_def);
            return;
        case KeyKind::Switch:
            AssignInt(r, c.section, row, row.field(c.t), r.Switch(c.section, row.key, row.def));
            return;
        case KeyKind::Raw: {
            int v = (row.flags & kRanged)
                        ? r.InRange(c.section, row.key, row.def, row.lo, row.hi, row.replacement)
                        : r.Int(c.section, row.key, row.def);
            AssignInt(r, c.section, row, row.field(c.t), v);
            return;
        }
        case KeyKind::Scaled: {
            // Fractions are read as unsigned numbers unless signed: a negative
            // one would come back as some four thousand million.
            int stored = (row.flags & kSigned) ? r.Int(c.section, row.key, row.def)
                                               : r.NonNegative(c.section, row.key, row.def);
            double value = (row.flags & kWholeOnLoad) ? static_cast<double>(stored / row.factor)
                                                      : stored * (1.0 / row.factor);
            AssignNumber(row.field(c.t), value);
            return;
        }
    }
}

void SaveRow(KeyContext& c, const KeyRow& row) {
    switch (row.kind) {
        case KeyKind::Custom:
            row.save(c);
            return;
        case KeyKind::Text:
            c.store.WriteString(c.section, row.key, *std::get<std::string*>(row.field(c.t)));
            return;
        case KeyKind::Switch:
            c.store.WriteInt(c.section, row.key, IntOf(row.field(c.t)) != 0 ? 1 : 0);
            return;
        case KeyKind::Raw:
            c.store.WriteInt(c.section, row.key, IntOf(row.field(c.t)));
            return;
        case KeyKind::Scaled: {
            double value = NumberOf(row.field(c.t));
            int stored = (row.flags & kWholePartOnSave)
                             ? Clamp(static_cast<long long>(WholePartForSave(value)) * row.factor)
                             : ScaledForSave(value, row.factor);
            c.store.WriteInt(c.section, row.key, stored);
            return;
        }
    }
}

}  // namespace

const SectionTable& AppKeyTable() {
    static const SectionTable t = MakeAppKey();
    return t;
}
const SectionTable& SettingsTable() {
    static const SectionTable t = MakeSettings();
    return t;
}
const SectionTable& NmeaTable() {
    static const SectionTable t = MakeNmea();
    return t;
}
const SectionTable& AisTable() {
    static const SectionTable t = MakeAis();
    return t;
}
const SectionTable& WindowsTable() {
    static const SectionTable t = MakeWindows();
    return t;
}
const SectionTable& ShipsFormTable() {
    static const SectionTable t = MakeShipsForm();
    return t;
}
const SectionTable& ShipStaticDataTable() {
    static const SectionTable t = MakeShipStaticData();
    return t;
}
const SectionTable& CustomiseTable() {
    static const SectionTable t = MakeCustomise();
    return t;
}
const SectionTable& ChartDefaultsTable() {
    static const SectionTable t = MakeChartDefaults();
    return t;
}

std::vector<const SectionTable*> AllSectionTables() {
    return {&AppKeyTable(),       &SettingsTable(),  &NmeaTable(),           &AisTable(),
            &WindowsTable(),      &ShipsFormTable(), &ShipStaticDataTable(), &CustomiseTable(),
            &ChartDefaultsTable()};
}

const KeyRow* FindRow(const SectionTable& table, const std::string& key) {
    for (const KeyRow& row : table.rows)
        if (key == row.key) return &row;
    return nullptr;
}

void LoadSection(KeyContext& ctx, const SectionTable& table) {
    ctx.section = table.section;
    for (const KeyRow& row : table.rows)
        if (row.loaded()) LoadRow(ctx, row);
    if (table.after_load) table.after_load(ctx);
}

void SaveSection(KeyContext& ctx, const SectionTable& table) {
    ctx.section = table.section;
    if (table.before_save) table.before_save(ctx);
    if (table.save_order.empty()) {
        for (const KeyRow& row : table.rows)
            if (row.saved()) SaveRow(ctx, row);
        return;
    }
    for (const std::string& key : table.save_order) {
        const KeyRow* row = FindRow(table, key);
        if (row && row->saved()) SaveRow(ctx, *row);
    }
}

}  // namespace kvo::settings
