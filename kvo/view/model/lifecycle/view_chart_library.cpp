// The chart library as the view starts, tunes and closes it: the
// library's folders and screen resolution at start-up, the display
// settings and units handed to it, the coverage borders, the chart's
// rotation, and the closing.

#include <cstring>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/drawing_helpers.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/panels/view_navigation.h"
#include "kvo/view/navigation/nav_lines.h"
#include "kvo/view/scale/chart_scale_ctl.h"
#include "platform/profile/profile_store.h"
#include "platform/raster/dc.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kChartLibraryInitFailed = 37062,
    kErrorText = 36061,
};

}  // namespace

std::string g_PickwellPath;
std::string g_ChartDestPath;

namespace {

// The limit of the two program-wide paths.
constexpr size_t kPathDuz = 511;

std::string Capped(std::string path) {
    if (path.size() > kPathDuz) path.resize(kPathDuz);
    return path;
}

}  // namespace

bool ChartViewModel::StartChartDisplay(void* window, const std::string& data_root) {
    ovgInit();
    // The texts of the first picture (the targets' labels, the navigation
    // line's box) find their glyphs made.
    kvo::raster::PrepareFonts(
        {TextLabelBoxFont(false), TextLabelBoxFont(true), NavigationLineBoxFont()});
    m_GraphicsOpen = true;
    ovgiWinInit(window);
    if (!StartChartLibrary(data_root)) return false;
    ovInitMagvar();
    ovInitSwapLibState();
    ApplyChartDisplaySettings();
    return true;
}

bool ChartViewModel::StartChartLibrary(const std::string& data_root) {
    ovReleaseInfo info{};
    ovGetLibraryReleaseInfo(&info);

    // The chart-selection program is the user's setting (none by default);
    // the library's destination folder is the data root's chart folder.
    g_PickwellPath = Capped(kvo::profile::AppProfile().GetString("Settings", "Pickwell", ""));
    g_ChartDestPath = Capped(data_root + "Charts/");
    ovcCustomFunction(OV_CF_DEST_FOLDER, g_ChartDestPath.c_str());
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, (data_root + "DemoCharts").c_str());
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, (data_root + "Charts").c_str());
    ovcCustomFunction(OV_CF_CHART_AUTOLOAD, intptr_t{1});

    // The document's two switches are copied for the chart scale
    // controller (tessel_view.cpp), which reads no member of its own.

    // Pixels per inch of the real screen, times 39.37: pixels per metre.
    double screen_width = m_ScreenWidth > 0 ? m_ScreenWidth : 30.48;
    double resolution =
        m_FullScreenWidth / (screen_width * 0.39370078740157477) * 39.370079215952515;
    ovgSetScreenRes(resolution);

    int r = ovInit();
    ovSetChangeLevelMode(2);
    if (r != OV_INIT_OK && r != OV_INIT_NO_CHARTS) {
        KvoTrace("CTesselView::StartChartLibrary: ovInit gave %d", r);
        if (m_ReportFailure)
            m_ReportFailure(ResString(kChartLibraryInitFailed), ResString(kErrorText));
        ovClose();
        return false;
    }
    m_LibraryOpen = true;
    // A chart file the library could not read, a line it skipped, stations
    // without tide constants: the sailor is told, in red.
    for (const std::string& message : kvo::chartlib::LoadMessages())
        PostMessagesPanel("Charts: " + message + "\n", 10, 0x0000C0, false);
    ovTurnValueAddedData(1);
    ovSetHumanDataDictionaryState(1);
    ovSetSimplifiedInfoState(1);
    return true;
}

int ChartViewModel::ApplyChartDisplaySettings() {
    ovSetCartridgePriority(0);
    ovgiSetFillMethod(1);
    ovSetAeroGrayMode(0);
    ovSetNaturalFeatures(1);
    ovSetCulturalFeatures(1);
    ovSetNaturalFeatRIVERS(1);
    ovSetExist(132, 1);
    ovSetAttributeExpansionLevel(3);
    ovSetTextoFont(0);
    ovSetTextoFont(2);
    ovSetMeasuringUnitConversion(9, 268);
    ovGetNamesRotationMode();
    ovSetNamesRotationMode(0);
    ovEnableDrawAreas(1);
    ovEnableDrawAreaContours(1);
    ovSetAutoCSMode(0);
    ovSetComplexObjDrawMode(1);
    ovSetObjOverlap(0);

    // The library takes the low byte of each switch.
    auto low = [](int v) { return v & 0xFF; };
    ovSetBoundings(low(m_ShowBoundingBoxes));
    ovSetGrid(low(m_ShowGraticule));
    ovSetTidesCurrents(low(m_ShowTidesCurrents));
    ovSetNatureOfSeabed(low(m_ShowSeaBed));
    ovSetExist(147, low(m_ShowDepthSoundings));
    ovSetExist(1, low(m_Airports));
    ovSetDepthLabels(low(m_ShowDepthContourLabels));
    for (int code = 412; code <= 420; ++code) ovSetExist(code, low(m_RestrictedZones));
    ovSetExist(411, low(m_MultiMediaIcons));
    ovSetChartLock(low(m_ChartLock));
    ovSetSkipEmptyLevels(low(m_SkipEmptyLevels));
    ovSetVirtualCartography(low(m_SetVirtualCartography));
    ovSetMixingLevels(low(m_MixingLevels));
    ovSetOverZoom(low(m_SetOverZoom));

    ovSetChangeLevelMode(2);
    ovSetUseTrueScale(3);

    SetLightAnimation(low(m_LightAnimate));
    ovGetBlinkingImageSize(2);
    if (!m_LightAnimationBuffer) {
        m_LightAnimationBuffer = std::make_unique<uint8_t[]>(kLightAnimationBytes);
        std::memset(m_LightAnimationBuffer.get(), 0, kLightAnimationBytes);
    }
    ovInitLightAnimation(m_LightAnimationBuffer.get(), kLightAnimationBytes, 100);

    ovSetBuoys(1);
    ovSetBuoyName(low(m_BuoyNames));

    int limit = 200;
    if (m_SubmergedObjectsDepths) limit = 2 * static_cast<int>(g_NavTools.ShipStaticData.Draught);
    ovSetUnderwaterRange(-32000, limit);
    ovSetUnderWaterObj(low(m_SubmergedObjectsDepths));

    // The perspective toggle applies the stored perspective to the library.
    ovSetPerspectiveAngle(m_PerspectiveAngle);
    ovSetPerspectiveDistance(m_PerspectiveDistance);
    ovSetPerspectiveView(m_Perspective ? 1 : 0);

    ovSetMarinePresentationMode(g_NavTools.NavAids == 0 ? 1 : 0);
    SetChartLibraryUnits();
    if (m_RestrictedAreas) {
        static uint8_t work[4000];
        ovDrawResAreasIcon(work, 100);
    }
    ovSetLightSectorsDrawLevel(5);
    ovSetDynamicColoring(low(m_DynamicShading));
    ovSetDepareColoringRange(m_DepthShadeOn, m_DepthShadeMin, m_DepthShadeDuz);
    ovSetRefDepth(static_cast<short>(m_DepthShadeDuz));
    return 1;
}

void ChartViewModel::SetChartLibraryUnits() {
    if (g_NavTools.Depths == 0) {
        ovSetSoundgDecimalMode(1);
        ovSetMeasuringUnitConversion(2, 1);
    } else {
        ovSetSoundgDecimalMode(0);
        ovSetMeasuringUnitConversion(2, 258);
    }
    switch (g_NavTools.Distances) {
        case 0:
            ovSetMeasuringUnitConversion(8, 1);
            ovSetMeasuringUnitConversion(1, 1);
            ovSetMeasuringUnitConversion(7, 257);
            ovSetMeasuringUnitConversion(13, 257);
            break;
        case 1:
            ovSetMeasuringUnitConversion(8, 1);
            ovSetMeasuringUnitConversion(1, 1);
            ovSetMeasuringUnitConversion(7, 7);
            ovSetMeasuringUnitConversion(13, 7);
            break;
        default:
            ovSetMeasuringUnitConversion(8, 258);
            ovSetMeasuringUnitConversion(1, 258);
            ovSetMeasuringUnitConversion(7, 7);
            ovSetMeasuringUnitConversion(13, 7);
            break;
    }
    switch (g_NavTools.Speeds) {
        case 0:
        case 2:
            ovSetMeasuringUnitConversion(10, 11);
            break;
        case 1:
            ovSetMeasuringUnitConversion(10, 266);
            break;
        case 3:
            ovSetMeasuringUnitConversion(10, 265);
            break;
        default:
            break;
    }
}

void ChartViewModel::ApplyCoverageBorders() {
    if (!m_ShowBoundingBoxes) return;
    if (m_CoverageFlags[0] == 1) {
        ovSetCoverage(4, 0);
        ovSetCoverage(5, 0);
        for (int k = 6; k <= 10; ++k) ovSetCoverage(k, m_CoverageFlags[k - 3]);
        return;
    }
    int level = ovGetLevel();
    int n = m_CoverageFlags[8];
    for (int k = 4; k <= 10; ++k) ovSetCoverage(k, level < k && k <= level + n ? 1 : 0);
    if (level < 4) ovSetCoverage(4, 1);
}

void ChartViewModel::ApplyChartRotation() {
    if (m_Perspective) return;
    switch (m_Orientation) {
        case 1:  // magnetic north up
            ovSetRotAngle(
                static_cast<int>(CUtils::TrueToMagnetic(0.0, g_NMEA.m_Lat, g_NMEA.m_Lng, 0)));
            break;
        case 2: {  // heading up; without a heading (0 or 511) the course over ground is up
            float hdg = g_NMEA.m_Hdg;
            bool have_heading = hdg != 0.0f && hdg != 511.0f;
            ovSetRotAngle(static_cast<int>(360.0f - (have_heading ? hdg : g_NMEA.m_Cog)));
            break;
        }
        case 3: {  // destination up; without a destination the chart stays as it is
            double lat = 0, lon = 0, bearing = 0;
            if (!GetDestinationPosition(*this, &lat, &lon)) break;
            // From the position itself: the point's pixel, read back, could
            // turn the chart by a whole degree more.
            CUtils::DistanceBearing(g_NMEA.m_Lat, g_NMEA.m_Lng, lat, lon, nullptr, &bearing);
            const int angle = ((-static_cast<int>(bearing)) % 360 + 360) % 360;
            // The ship moves, the destination's bearing with it: a turned
            // chart under overlays drawn to the new angle would be false.
            if (angle != ovGetRotAngle()) m_RedrawChart = true;
            ovSetRotAngle(angle);
            break;
        }
        default:
            ovSetRotAngle(0);
            break;
    }
}

void ChartViewModel::CloseChartLibrary() {
    // The library may still touch what it was handed until it is closed:
    // close it first, free the buffers after.
    if (m_LibraryOpen) {
        ovClose();
        m_LibraryOpen = false;
    }
    if (m_GraphicsOpen) {
        ovgClose();
        m_GraphicsOpen = false;
    }
    m_LightAnimationBuffer.reset();
}
