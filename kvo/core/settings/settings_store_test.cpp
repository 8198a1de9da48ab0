#include "kvo/core/settings/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/settings_test_support.h"

namespace kvo::settings::test {
namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// What a save after loading an empty profile writes: every key the store
// saves, in the save order, with the defaults of a fresh profile. Level and
// ZDS come from the chart library.
std::string DefaultsFile() {
    std::string text = R"(Voyage=
Voyage Start=0
KVH MODE=0
WAN Server IP=
WAN Server Port=1001
WAN Proxy=
WAN Home Page=https://www.tidewisp.example/
GpsGate Host=online.gpsgate.com
COMM Port=0
COMM Port2=-1
COMM Port3=0
COMM Port4=0
COMM Baud=4800
COMM Baud2=38400
COMM Baud3=4800
COMM Baud4=4800
COMM Flow=0
COMM Flow2=0
COMM Flow3=0
COMM Flow4=0
COMM Alive=1
COMM Alive2=1
COMM Alive3=0
COMM Alive4=0
COMM Checksums=0
COMM Checksums2=0
COMM Checksums3=0
COMM Checksums4=0
[Settings\\NMEA]
COMM MUX_mode=0
COMM AP_mode=0
COMM GPS_mode=0
COMM NASA_mode=0
COMM MUX_Port=0
COMM AP_Port=0
COMM GPS_Port=0
COMM NASA_Port=1
COMM KAM_Port=3
NASA_Channel=0
NASA_Threshold=6
Log2File=0
Log2File_UTC=0
TxAPA=0
TxAPB=0
TxRMC=0
TxBWR=0
TxBOD=0
DepthCorrection=0
AutoSaveAllAISNames=0
[Settings]
HomeLat=-4015502
HomeLon=16843510
Speed=640
Heading=11000
DRSpeed=4500
DRHeading=4500
WASpeed=640
WAHeading=11000
AutoCentre=0
AC_Ready=40
AC_Return=80
Level=@LEVEL@
ZDS=@ZDS@
[Settings\\AIS]
ShowSettings=0
RADARrangerings=0
RADARCursor=1
TRGTSlog2file=0
TRGTSshowall=1
TRGTSdangerous=0
TRGTSlarge=0
TRGTSpointer=1
TRGTSusecog=1
TRGTSdrawlabel=1
TRGTSshowmmsi=1
TRGTSshowname=1
TRGTSshowcallsign=1
TRGTStracks=1
TRGTStracksJoin=0
TRGTSautohide=0
TRGTSautopurge=0
TRGTS_Tracklength=9
TRGTS_Inactive=9
TRGTS_CPA_time=2
TRGTS_CPA_dist=2
TRGTS_Stationary=15
[Settings\\Windows]
TBChartToggles=0
TBChartLevels=0
TBPerspective=0
TBRoutes=0
VP_SHIP=1
VP_MSG=1
VP_N2D=0
VP_AG=0
VP_AIS=0
VP_WND=1
VP_NAV=1
VP_NAV Time=1
VP_NAV Wind=0
VP_NAV Routes=0
VP_NAV DR=1
[Settings\\ChartDefaults]
ScreenWidth=3048
ChartLock=0
SetOverZoom=1
SkipEmptyLevels=1
SetVirtualCartography=0
MixingLevels=1
ShowTidesCurrents=1
ShowSeaBed=1
ShowDepthSoundings=1
ShowDepthContourLabels=1
ShowBoundingBoxes=1
ShowGraticule=1
RestrictedAreas=1
Text=1
Roads=1
Airports=1
RestrictedZones=1
MultiMediaIcons=1
DynamicShading=0
BuoyNames=1
LightAnimate=0
LightAnimate_BlinkTime=100
SubmergedObjectsDepths=0
Perspective=0
PerspectiveAngle=60
PerspectiveDistance=5
3DView=0
DepthShade_ONOFF=0
DepthShade_Min=0
DepthShade_Duz=10
BoundingBoxes=001001110
[Settings\\ShipsForm]
TrackMarks=1
Wind=0
Target=1
ShipShape=0
ShipShapeScale=1
ShipShape_uses_COG=0
SpdHdgPointer=1
RRings=0
RRingsValue=5000
Label=2
Vector=2
LubberLineCOG=0
LubberLineHDG=0
CourseLine=0
NavLine=0
Hollow=0
AntiGrounding=0
WAvector=0
WTvector=0
WindLaylines=0
WindShadow=0
WindAlpha=450
Orientation=0
AGlookahead=1
AGlookaside=1
AGdepthAIS=1
AGdepth=10
[Settings\\ShipStaticData\\AIS]
A=0
B=0
C=0
D=0
Draught=0
ETA Day=0
ETA Month=0
ETA Hour=0
ETA Minute=0
Name=
Callsign=
Destination=
IMO=0
MMSI=0
NavStatus=0
PosDev=0
ShipType=0
PosAccuracy=0
[Settings\\Customise]
CompassDecimal=0
Coordinates=2
Depths=0
Distances=1
NavAids=1
Speeds=1
)";
    text = Replace(text, "@LEVEL@", std::to_string(ovGetLevel()));
    return Replace(text, "@ZDS@", std::to_string(std::abs(ovGetZoomedDisplayScale())));
}

TEST_F(SettingsStoreTest, EmptyProfileLoadsTheDefaultsAndSavesEveryKeyInOrder) {
    ovSetLevel(5);
    Objects o;
    EXPECT_EQ(LoadThenSave("", o), DefaultsFile());

    // The loaded values themselves, in the fields' own units.
    EXPECT_FLOAT_EQ(o.hub.m_Sog, 6.4f);
    EXPECT_FLOAT_EQ(o.hub.m_Cog, 110.0f);
    EXPECT_FLOAT_EQ(o.hub.m_SimSpeed, 45.0f);
    EXPECT_FLOAT_EQ(o.hub.m_SimCourse, 45.0f);
    EXPECT_FLOAT_EQ(o.hub.m_WindAppSpeed, 6.4f);
    EXPECT_FLOAT_EQ(o.hub.m_WindAppAngle, 110.0f);
    // The default home off Sydney, as PROJ's cs2cs turns EPSG:3857
    // (16843510, -4015502) into EPSG:4326.
    EXPECT_NEAR(o.hub.m_Lat, -33.900892, 1e-6);
    EXPECT_NEAR(o.hub.m_Lng, 151.307825, 1e-6);
    EXPECT_EQ(o.nav.AC_Ready, 40);
    EXPECT_EQ(o.nav.AC_Return, 80);
    EXPECT_EQ(o.nav.Coordinates, 2);
    EXPECT_EQ(o.nav.Distances, 1);
    EXPECT_EQ(o.nav.NavAids, 1);
    EXPECT_EQ(o.nav.Speeds, 1);
    EXPECT_FLOAT_EQ(o.nav.RRingsValue, 5.0f);
    EXPECT_DOUBLE_EQ(o.nav.WindAlpha, 45.0);
    EXPECT_FLOAT_EQ(o.nav.AGdepth, 1.0f);
    EXPECT_EQ(o.nav.AGlookahead, 1);
    EXPECT_EQ(o.nav.ShipShape, 0);  // no dimensions, no outline
    EXPECT_EQ(o.wan.m_ServerPort, 1001);
    EXPECT_DOUBLE_EQ(o.view.m_ScreenWidth, 30.48);
    EXPECT_EQ(o.view.m_PerspectiveAngle, 60);
    EXPECT_EQ(o.view.m_Palette, 0);
    EXPECT_EQ(o.view.m_NightLevel, 120);
    EXPECT_EQ(o.view.m_VirtualScreen, 1);
    const int boxes[9] = {0, 0, 0, 1, 0, 0, 1, 1, 1};  // "001001110": flags 1..8, then 0
    for (int i = 0; i < 9; ++i) EXPECT_EQ(o.view.m_CoverageFlags[i], boxes[i]) << i;
    EXPECT_EQ(o.targets.TRGTS_Stationary, 15);
    EXPECT_FLOAT_EQ(o.fuel.m_Tanks[2].capacity, 200.0f);
}

TEST_F(SettingsStoreTest, SavedDefaultsLoadBackToTheSameFile) {
    ovSetLevel(5);
    Objects first;
    std::string saved = LoadThenSave("", first);
    Objects second;
    EXPECT_EQ(LoadThenSave(saved, second), saved);
}

}  // namespace
}  // namespace kvo::settings::test
