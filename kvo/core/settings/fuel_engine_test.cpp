#include "kvo/core/settings/fuel_engine.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace {

using kvo::profile::ProfileStore;

class FuelEngineTest : public ::testing::Test {
  protected:
    kvo::testing::TempDir m_Dir;
    ProfileStore m_Store{m_Dir / "kvo.ini"};
    const char* m_S = kFuelEngineSection;
};

TEST_F(FuelEngineTest, FreshRecordAndEmptyProfile) {
    CFuelEngine f;
    EXPECT_EQ(f.m_Label, "testing");
    EXPECT_EQ(f.m_Tanks[0].name, "Tank 1");
    EXPECT_EQ(f.m_Tanks[2].name, "Tank 3");
    EXPECT_FLOAT_EQ(f.m_CostPerUnit, 1.2f);
    EXPECT_EQ(f.m_FuelRates[0].rpm, 0);

    LoadFuelSettings(m_Store, f);
    for (const FuelTank& t : f.m_Tanks) {
        EXPECT_FLOAT_EQ(t.capacity, 200.0f);
        EXPECT_FLOAT_EQ(t.reserve, 10.0f);
        EXPECT_FLOAT_EQ(t.remaining, 0.0f);
    }
    EXPECT_FLOAT_EQ(f.m_BurnRate, 10.0f);
    EXPECT_FLOAT_EQ(f.m_CostPerUnit, 1.2f);
    EXPECT_EQ(f.m_VolumeUnits, 0);
    EXPECT_EQ(f.m_Currency, 0);
}

TEST_F(FuelEngineTest, SavesTheKeysInOrderWithTheirScales) {
    CFuelEngine f;
    f.m_Tanks[0].capacity = 150.5f;
    f.m_Tanks[1].capacity = 0.75f;
    f.m_Tanks[2].capacity = 20.0f;
    f.m_Tanks[0].reserve = 1.5f;
    f.m_BurnRate = 3.3f;
    f.m_Tanks[1].remaining = 99.9f;
    f.m_VolumeUnits = 1;
    f.m_CostPerUnit = 1.25f;
    f.m_Currency = 3;
    ASSERT_TRUE(SaveFuelSettings(m_Store, f));
    EXPECT_EQ(kvo::testing::ReadFileText(m_Store.path()),
              "[Settings\\\\FuelEngine]\n"
              "Tank 1 Capacity=1505\nTank 2 Capacity=7\nTank 3 Capacity=200\n"
              "Tank 1 Reserve=15\nTank 2 Reserve=0\nTank 3 Reserve=0\n"
              "MANUALBurnRate=33\n"
              "MANUALRemain T1=0\nMANUALRemain T2=999\nMANUALRemain T3=0\n"
              "Volume Units=gallons\nCostPerLitre=125\nCurrency=3\n");

    CFuelEngine back;
    LoadFuelSettings(m_Store, back);
    EXPECT_FLOAT_EQ(back.m_Tanks[0].capacity, 150.5f);
    EXPECT_FLOAT_EQ(back.m_Tanks[1].capacity, 0.7f);
    EXPECT_FLOAT_EQ(back.m_Tanks[1].remaining, 99.9f);
    EXPECT_EQ(back.m_VolumeUnits, 1);
    EXPECT_EQ(back.m_Currency, 3);
}

TEST_F(FuelEngineTest, RepeatedCyclesChangeNothing) {
    CFuelEngine f;
    f.m_CostPerUnit = 1.25f;
    f.m_Tanks[0].capacity = 0.3f;  // 3 tenths: a float just below 0.3
    f.m_BurnRate = 12.9f;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(SaveFuelSettings(m_Store, f));
        LoadFuelSettings(m_Store, f);
    }
    EXPECT_EQ(m_Store.GetInt(m_S, "CostPerLitre", 0), 125);
    EXPECT_EQ(m_Store.GetInt(m_S, "Tank 1 Capacity", 0), 3);
    EXPECT_EQ(m_Store.GetInt(m_S, "MANUALBurnRate", 0), 129);
    EXPECT_FLOAT_EQ(f.m_CostPerUnit, 1.25f);
}

TEST_F(FuelEngineTest, VolumeUnits) {
    struct Case {
        const char* stored;
        int gallons;
    };
    for (const Case& c : {Case{"Litres", 0}, Case{"LITRES", 0}, Case{"litres", 0}, Case{"gal", 1},
                          Case{"gallons", 1}, Case{"liters", 1}, Case{"", 0}}) {
        m_Store.WriteString(m_S, "Volume Units", c.stored);
        CFuelEngine f;
        LoadFuelSettings(m_Store, f);
        EXPECT_EQ(f.m_VolumeUnits, c.gallons) << c.stored;
    }
}

TEST_F(FuelEngineTest, DamagedValuesLoadTheDefaults) {
    m_Store.WriteString(m_S, "Tank 1 Capacity", "-50");
    m_Store.WriteString(m_S, "Tank 2 Reserve", "lots");
    m_Store.WriteString(m_S, "Currency", "6");
    m_Store.WriteString(m_S, "CostPerLitre", "");
    ::testing::internal::CaptureStderr();
    CFuelEngine f;
    LoadFuelSettings(m_Store, f);
    std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_FLOAT_EQ(f.m_Tanks[0].capacity, 200.0f);
    EXPECT_FLOAT_EQ(f.m_Tanks[1].reserve, 10.0f);
    EXPECT_EQ(f.m_Currency, 0);
    EXPECT_FLOAT_EQ(f.m_CostPerUnit, 1.2f);
    for (const char* key : {"Tank 1 Capacity", "Tank 2 Reserve", "Currency", "CostPerLitre"})
        EXPECT_NE(trace.find(key), std::string::npos) << key << "\n" << trace;
}

TEST_F(FuelEngineTest, InitClearsTheRunningValues) {
    CFuelEngine f;
    f.m_Label = "x";
    f.m_BurnRate = 5.0f;
    f.m_WorkingValues[1] = 2.0f;
    f.m_Tanks[1].name = "Diesel";
    f.m_Tanks[1].remaining = 40.0f;
    f.m_Tanks[1].capacity = 80.0f;
    f.InitFuelRecord();
    EXPECT_EQ(f.m_Label, "testing");
    EXPECT_EQ(f.m_BurnRate, 0.0f);
    EXPECT_EQ(f.m_WorkingValues[1], 0.0f);
    EXPECT_EQ(f.m_Tanks[1].name, "Tank 2");
    EXPECT_EQ(f.m_Tanks[1].remaining, 0.0f);
    EXPECT_EQ(f.m_Tanks[1].capacity, 80.0f);
}

}  // namespace
