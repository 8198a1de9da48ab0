#pragma once
// Settings that the settings store loads and saves for objects above it,
// each record held by its one owner, which hands it to the store: the
// ship-state hub (HubStoredValues, its base, and WanServerSettings, beside
// its connection list), the chart view (ChartViewStoredValues and
// GribRequestArea, its bases; TargetDisplaySettings and the serial port
// records). Each member carries the name its owner gives it.

#include <cstdint>
#include <string>

// Values of the ship-state hub: the base of kvoNMEA, so g_NMEA.m_Sog is
// the stored value itself.
struct HubStoredValues {
    // "Settings": the last known own state, so a restart begins where the
    // program ended.
    float m_Sog = 0.0f;           // knots; -99999 and -999 are "no data"
    float m_Cog = 0.0f;           // degrees true
    float m_SimSpeed = 0.0f;      // knots
    float m_SimCourse = 0.0f;     // degrees
    float m_WindAppSpeed = 0.0f;  // knots
    float m_WindAppAngle = 0.0f;  // degrees off the bow, negative to port
    double m_Lat = 0.0;           // decimal degrees, north positive
    double m_Lng = 0.0;           // decimal degrees, east positive
    // "Settings\\NMEA": 0 or 1.
    int m_bLogRaw = 0;
    int m_bInsertZda = 0;
    int m_bOutAPA = 0;
    int m_bOutAPB = 0;
    int m_bOutRMCRMB = 0;
    int m_bOutBWRBWC = 0;
    int m_bOutBODXTE = 0;
    int m_bFeetToMetres = 0;
};

// Values of the chart view and the main frame.
struct ChartViewStoredValues {
    // "Settings"
    int m_AutoCentre = 0;
    // "Settings\\Windows": the main frame's tool-bar show words (chart
    // toggles, chart levels, perspective, routes).
    uint16_t m_TbChartToggles = 0;
    uint16_t m_TbChartLevels = 0;
    uint16_t m_TbPerspective = 0;
    uint16_t m_TbRoutes = 0;
    // "Settings\\Windows": floating panels shown (ship, messages, destination,
    // anti-grounding, AIS, wind, navigation) and the navigation panel's four
    // sections (time, wind, routes, dead reckoning). Saved here, read by the
    // view's start-up (LoadPanelSwitches).
    int m_PanelShown[7] = {0, 0, 0, 0, 0, 0, 0};
    int m_NavSections[4] = {0, 0, 0, 0};
    // "Settings\\ShipsForm"
    int m_Orientation = 0;
    // "Settings\\ChartDefaults"
    double m_ScreenWidth = 0.0;  // physical screen width, centimetres
    int m_ChartLock = 0;
    int m_SetOverZoom = 0;
    int m_SkipEmptyLevels = 0;
    int m_SetVirtualCartography = 0;
    int m_MixingLevels = 0;
    int m_ShowBoundingBoxes = 0;
    int m_ShowGraticule = 0;
    int m_RestrictedAreas = 0;
    int m_ShowTidesCurrents = 0;
    int m_ShowSeaBed = 0;
    int m_ShowDepthSoundings = 0;
    int m_ShowDepthContourLabels = 0;
    int m_Text = 0;
    int m_Roads = 0;
    int m_Airports = 0;
    int m_RestrictedZones = 0;
    int m_MultiMediaIcons = 0;
    int m_DynamicShading = 0;
    int m_BuoyNames = 0;
    int m_LightAnimate = 0;
    int m_LightAnimateBlinkTime = 0;
    int m_SubmergedObjectsDepths = 0;
    int m_Perspective = 0;
    uint16_t m_PerspectiveAngle = 0;
    uint16_t m_PerspectiveDistance = 0;
    int m_3DView = 0;
    int m_DepthShadeOn = 0;
    int m_DepthShadeMin = 0;
    int m_DepthShadeDuz = 0;
    // Coverage-border flags 0 to 8 ("BoundingBoxes").
    int m_CoverageFlags[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Set by every load, never stored: day palette, undimmed night level,
    // off-screen drawing.
    int m_Palette = 0;
    int m_NightLevel = 0;
    int m_VirtualScreen = 0;
};

// The network link's server settings (application key).
struct WanServerSettings {
    std::string m_ServerIp;  // empty: every address of the machine
    int m_ServerPort = 1001;
    std::string m_Proxy;
    // The first line the server sends each client names this page.
    std::string m_HomePage = "https://www.tidewisp.example/";
    // A connection to this host (in any letter case) logs in to the
    // position-sharing service.
    std::string m_GpsGateHost = "online.gpsgate.com";
};

// Program-wide settings of the targets display ("Settings\\AIS") that the
// chart view and the target code read; the label switches of the Acquired
// Targets dialog live in g_NavTools.
struct TargetDisplaySettings {
    int ShowSettings = 0;  // kept only
    int RADARrangerings = 0;
    int RADARCursor = 0;  // the targets command copies it into g_NavTools.TargetCursor
    int TRGTSlog2file = 0;
    int TRGTSshowall = 0;
    int TRGTSdangerous = 0;
    int TRGTSlarge = 0;
    int TRGTStracks = 0;
    int TRGTStracksJoin = 0;  // kept only
    int TRGTSautohide = 0;
    int TRGTSautopurge = 0;     // kept only
    int TRGTS_Tracklength = 0;  // kept only
    int TRGTS_Inactive = 0;     // time after which a target counts as inactive
    int TRGTS_CPA_time = 0;     // closest-point-of-approach time limit
    int TRGTS_CPA_dist = 0;     // closest-point-of-approach distance limit
    int TRGTS_Stationary = 0;   // below this a target counts as stationary
};

// The weather request area ("Settings\\GRIBS"), read by the chart view's
// constructor just before LoadSettings and written by the weather request
// dialog; the settings store never writes it.
struct GribRequestArea {
    std::string m_GribLat1 = "-20";
    std::string m_GribLat2 = "-60";
    std::string m_GribLng1 = "120";
    std::string m_GribLng2 = "160";
};
