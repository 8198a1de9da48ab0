// CruzPro gauge texts: each type's runs at their positions, the detection
// results, and texts that are short or hold letters beyond "P".

#include <gtest/gtest.h>

#include <string>

#include "kvo/hub/hub_records.h"

namespace {

// A gauge text of `length` letters "A" (0) with the type and device letters
// first and the runs written in.
std::string Gauge(char type, size_t length,
                  std::initializer_list<std::pair<size_t, const char*>> runs) {
    std::string text(length, 'A');
    text[0] = type;
    text[1] = 'C';  // device 2
    for (const auto& [at, letters] : runs) text.replace(at, std::string(letters).size(), letters);
    return text;
}

TEST(CruzPro, FuelGaugeReadings) {
    CruzProRecord r;
    EXPECT_EQ(r.DecodeCruzPro("FAAAKAAABEAAAA"), -2);
    EXPECT_FLOAT_EQ(r.m_FuelReadings[0], 16.0f);
    EXPECT_FLOAT_EQ(r.m_FuelReadings[1], 2.0f);
    EXPECT_FLOAT_EQ(r.m_FuelReadings[2], 0.0f);
    EXPECT_EQ(r.m_Name, "FU30/FU60 Fuel Gauge");
    EXPECT_EQ(r.m_Device, 0);
    // "PPPP" is the largest run: 65535.
    EXPECT_EQ(r.DecodeCruzPro("FBPPPPAAAAAAAB"), 2);
    EXPECT_FLOAT_EQ(r.m_FuelReadings[0], 6553.5f);
    EXPECT_FLOAT_EQ(r.m_FuelReadings[2], 0.1f);
    EXPECT_EQ(r.m_Device, 1);
}

TEST(CruzPro, EngineChainTemperatureAndOilGauges) {
    CruzProRecord r;
    // RPM 0x0102 at 42, minutes 30 (BO) at 28, hours 0x0010 at 30.
    EXPECT_EQ(r.DecodeCruzPro(Gauge('B', 46, {{42, "ABAC"}, {28, "BO"}, {30, "AABA"}})), -1);
    EXPECT_EQ(r.m_Rpm[0], 0x0102);
    EXPECT_EQ(r.m_Rpm[3], 30);
    EXPECT_FLOAT_EQ(r.m_EngineHours, 16.5f);
    EXPECT_EQ(r.m_Name, "RH30/RH60/RH110 RPM/Engine Hrs Gauge");
    EXPECT_EQ(r.DecodeCruzPro(Gauge('B', 46, {})), 0);  // known now: no second message

    // Chain: k 100 (GE), a 1000 (ADOI), b 2 (AAAC), c 5 (AAAF):
    // (2 x 100 x 0.01 + 5) x 1000 x 0.001 = 7.
    EXPECT_EQ(
        r.DecodeCruzPro(Gauge('A', 48, {{18, "GE"}, {20, "ADOI"}, {40, "AAAC"}, {44, "AAAF"}})),
        -1);
    EXPECT_EQ(r.m_Chain[0], 100);
    EXPECT_EQ(r.m_Chain[1], 1000);
    EXPECT_FLOAT_EQ(r.m_ChainLength, 7.0f);

    EXPECT_EQ(r.DecodeCruzPro(Gauge('E', 36, {{28, "AAGE"}, {14, "AB"}, {32, "AAAK"}})), -1);
    EXPECT_FLOAT_EQ(r.m_Temperature[0], 100.0f);
    EXPECT_FLOAT_EQ(r.m_Temperature[1], 10.0f);
    EXPECT_EQ(r.m_TemperatureUnit, "°C");
    EXPECT_EQ(r.DecodeCruzPro(Gauge('E', 36, {})), 0);
    EXPECT_EQ(r.m_TemperatureUnit, "°F");

    EXPECT_EQ(r.DecodeCruzPro(Gauge('D', 36, {{28, "AACE"}, {16, "AD"}})), -1);
    EXPECT_FLOAT_EQ(r.m_OilPressure[0], 36.0f);
    EXPECT_EQ(r.m_OilPressureFlags[1], 3);
    EXPECT_EQ(r.m_OilPressureUnit, "psi");
    EXPECT_EQ(r.m_Name, "OP30/OP60 Oil Pressure Gauge");
}

TEST(CruzPro, ShortOrDamagedTextsChangeNothing) {
    CruzProRecord r;
    const CruzProRecord fresh;
    for (const std::string& text :
         {std::string("FAAAKAAABEAAA"), std::string("FAAAKAAQBEAAAA"),
          std::string("FAAAKAA@BEAAAA"), std::string("FAaaKAAABEAAAA"), Gauge('B', 45, {}),
          Gauge('A', 48, {{47, "Z"}}), std::string("F"), std::string()}) {
        EXPECT_EQ(r.DecodeCruzPro(text), 0) << text;
        EXPECT_EQ(r.m_Device, fresh.m_Device) << text;
        EXPECT_EQ(r.m_Name, fresh.m_Name) << text;
        EXPECT_EQ(r.m_FuelReadings, fresh.m_FuelReadings) << text;
        EXPECT_EQ(r.m_Detected, fresh.m_Detected) << text;
    }
    // The first good text afterwards is still the first of its type.
    EXPECT_EQ(r.DecodeCruzPro("FAAAKAAABEAAAA"), -2);
}

TEST(CruzPro, OtherTypesAreUnknownDevices) {
    CruzProRecord r;
    EXPECT_EQ(r.DecodeCruzPro("CB"), 0);
    EXPECT_EQ(r.m_Name, "Unknown CruzPro Device");
    EXPECT_EQ(r.m_Device, 1);
    EXPECT_EQ(r.DecodeCruzPro("ZAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), 0);
    EXPECT_EQ(r.m_Type, 'Z');
}

}  // namespace
