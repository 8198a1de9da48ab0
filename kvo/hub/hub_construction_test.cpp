#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/raw_window_ids.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

TEST(ShipStateHub, DefaultsAfterConstruction) {
    kvoNMEA hub;
    // Depths read 0 until they once aged out.
    EXPECT_EQ(hub.m_DepthWater, 0.0f);
    EXPECT_EQ(hub.m_DepthKeel, 0.0f);
    EXPECT_EQ(hub.m_DepthTransducer, 0.0f);
    EXPECT_EQ(hub.m_AisParts.PendingCount(), 0u);  // no unfinished AIS message
    EXPECT_EQ(hub.m_ReplayState, 4);
    EXPECT_EQ(hub.m_ReplayLines, 5);
    EXPECT_EQ(hub.m_ReplaySpeed, 1);
    EXPECT_FLOAT_EQ(hub.m_CourseMarkAngle, 10.0f);
    EXPECT_EQ(hub.m_OutLeg.m_LegOriginLat, -99999.0);
    EXPECT_EQ(hub.m_CruzPro.m_Device, -1);
    EXPECT_EQ(hub.m_CruzPro.m_TemperatureUnit, "°C");
    EXPECT_EQ(hub.m_CruzPro.m_OilPressureUnit, "psi");
    EXPECT_EQ(hub.m_Fuel.m_Label, "testing");
    EXPECT_EQ(hub.m_Fuel.m_Tanks[2].name, "Tank 3");
    EXPECT_FLOAT_EQ(hub.m_Fuel.m_CostPerUnit, 1.2f);
    EXPECT_EQ(hub.m_GpsTime, 0);
    EXPECT_EQ(hub.m_pView, nullptr);
    EXPECT_EQ(hub.m_pWindow, nullptr);
    EXPECT_TRUE(hub.m_TargetList.empty());
    EXPECT_GE(hub.m_TargetList.capacity(), 50u);
    for (const SatelliteRecord& sat : hub.m_SatelliteTable) EXPECT_EQ(sat.prn, 0);
}

TEST(ShipStateHub, FuelIsSavedAtTheEndOnlyWhenItWasLoaded) {
    kvo::testing::TempDir dir;
    kvo::profile::UseAppProfileFile(dir / "kvo.ini");
    kvo::profile::AppProfile().WriteInt(kFuelEngineSection, "Tank 1 Capacity", 1505);
    {
        kvoNMEA hub;  // never loaded: its capacities of 0 must not overwrite
    }
    EXPECT_EQ(kvo::profile::AppProfile().GetInt(kFuelEngineSection, "Tank 1 Capacity", 0), 1505);
    {
        kvoNMEA hub;
        LoadFuelSettings(kvo::profile::AppProfile(), hub.m_Fuel);
        hub.m_bFuelLoaded = true;
        hub.m_Fuel.m_Tanks[0].capacity = 150.0f;
    }
    EXPECT_EQ(kvo::profile::AppProfile().GetInt(kFuelEngineSection, "Tank 1 Capacity", 0), 1500);
}

// The program's hub is destroyed after main() has returned, with the other
// objects of static storage; its fuel save must still reach the profile the
// program used, not a profile opened afresh at the default place.
TEST(ShipStateHubDeathTest, ProgramHubSavesTheFuelIntoTheProgramsProfileAtExit) {
    kvo::testing::TempDir dir;
    const std::filesystem::path file = dir / "kvo.ini";
    EXPECT_EXIT(
        {
            kvo::profile::UseAppProfileFile(file);
            LoadFuelSettings(kvo::profile::AppProfile(), g_NMEA.m_Fuel);
            g_NMEA.m_bFuelLoaded = true;
            g_NMEA.m_Fuel.m_Tanks[0].capacity = 123.4f;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    kvo::profile::ProfileStore saved(file);
    EXPECT_EQ(saved.GetInt(kFuelEngineSection, "Tank 1 Capacity", 0), 1234);
}

// Thousands of damaged sentences of every type the hub parses: nothing may
// crash, and no value may become a number that is none.
TEST(ShipStateHub, MutatedSentencesNeverCorruptTheState) {
    const std::vector<std::string> seeds = {
        "GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,45.0,070420,,,A",
        "GPGGA,213950.00,5250.53669,N,00542.34920,E,1,09,1.03,-6.0,M,45.8,M,,",
        "GPGLL,5250.53669,N,00542.34920,E,213950.00,A,A",
        "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K",
        "GPGSV,3,1,10,03,39,230,23,08,31,170,31,10,08,058,31,11,65,149,31",
        "GPZDA,160012,11,03,2004,-1,00",
        "GPZTG,120000,012345,WPT7",
        "HCHDG,100.0,2.0,E,5.0,W",
        "IIVHW,45.0,T,40.0,M,6.5,N,12.0,K",
        "IIVWR,45.0,L,10.0,N,5.1,M,18.5,K",
        "IIMWV,270,R,12.0,N,A",
        "WIMWD,180,T,175,M,8,N,4.1,M",
        "SDDBT,12.3,f,3.75,M,2.05,F",
        "SDDPT,4.0,-1.5",
        "SDDBS,5.0,M",
        "SDDBK,2.5,M",
        "YXMTW,18.5,C",
        "IIXDR,G,37.5,L,FUEL2",
        "GPGLP,1,4916.45,N,12311.12,W,0",
    };
    const std::string alphabet = "0123456789.,-+*$!ENSWAVMKTRLfFx\r\n \xff";
    std::mt19937 rng(20260419);
    hubtest::TestHub t;
    t.hub.m_pWindow = &t.window;
    t.window.page = kPageSatellites;
    for (int round = 0; round < 6000; ++round) {
        std::string body = seeds[rng() % seeds.size()];
        const int edits = 1 + rng() % 4;
        for (int e = 0; e < edits && !body.empty(); ++e) {
            const size_t at = rng() % body.size();
            switch (rng() % 3) {
                case 0:
                    body[at] = alphabet[rng() % alphabet.size()];
                    break;
                case 1:
                    body.erase(at, 1 + rng() % 6);
                    break;
                default:
                    body.insert(at, 1, alphabet[rng() % alphabet.size()]);
            }
        }
        t.hub.ReceiveText(rng() % 2 ? hubtest::Sentence(body) : "$" + body + "\r\n", 1);
        hubtest::g_now_ms += 250;
    }
    const double values[] = {t.hub.m_Lat,
                             t.hub.m_Lng,
                             t.hub.m_Hdg,
                             t.hub.m_Cog,
                             t.hub.m_Sog,
                             t.hub.m_Stw,
                             t.hub.m_WindAppAngle,
                             t.hub.m_WindAppSpeed,
                             t.hub.m_DepthWater,
                             t.hub.m_DepthKeel,
                             t.hub.m_DepthTransducer,
                             t.hub.m_WaterTemp,
                             t.hub.m_Altitude,
                             t.hub.m_TimeZone};
    for (double v : values) EXPECT_TRUE(std::isfinite(v));
    EXPECT_LE(std::fabs(t.hub.m_Lat), 80.0);
    EXPECT_LE(std::fabs(t.hub.m_Lng), 180.0);
    EXPECT_LE(t.hub.m_nSatellites, kMaxSatellites);
    EXPECT_EQ(t.hub.m_nSentences, 6000);
}

}  // namespace
