#pragma once
// The records the ship-state hub embeds: the CruzPro gauge values, the output
// leg and the radar values (the fuel record is the settings' CFuelEngine).

#include <array>
#include <cstdint>
#include <string>

// Gauge values decoded from "$PBVE" sentences.
struct CruzProRecord {
    char m_Type = 0;    // first letter of the data: the gauge type
    int m_Device = -1;  // second letter minus "A"; -1 before any gauge spoke
    std::string m_Name;
    std::array<float, 3> m_FuelReadings{};
    std::array<int, 5> m_Rpm{};
    float m_EngineHours = 0;
    std::array<int, 6> m_Chain{};
    float m_ChainLength = 0;
    std::array<float, 4> m_Temperature{};
    std::array<int, 2> m_TemperatureFlags{};
    std::string m_TemperatureUnit = "°C";
    std::array<float, 4> m_OilPressure{};
    std::array<int, 2> m_OilPressureFlags{};
    std::string m_OilPressureUnit = "psi";

    // Fills the record from the data text of a "$PBVE" sentence (cruzpro.cpp):
    // -2 for the first fuel-gauge text, 2 for every later one, -1 for the
    // first text of another known gauge, 0 for later ones and for any other
    // text (which changes nothing but the name of an unknown device).
    int DecodeCruzPro(const std::string& text);
    // Which gauge types ("A" to "F") have spoken in this run.
    std::array<bool, 6> m_Detected{};
};

// The navigation leg the NMEA output sentences describe.
struct OutputLeg {
    double m_LegDestLat = 0, m_LegDestLng = 0;
    std::string m_LegDestName, m_LegOriginName;
    int m_bLegActive = 0;
    double m_LegOriginLat = -99999.0;  // -99999: the leg starts at the own position
    double m_LegOriginLng = 0;
    int m_LegReserved = 1;  // the record's last int: starts at 1, nothing reads it yet
};

// Values of RSD sentences.
struct RadarValues {
    int m_bRadarValid = 0;
    int64_t m_RadarTime = 0;
    double m_RadarRangeScale = 0;
    double m_RadarCursorLat = 0, m_RadarCursorLng = 0;
    // The radar cursor moved since the chart view last drew it.
    int m_bRadarCursorMoved = 0;
    double m_RadarMark1Lat = 0, m_RadarMark1Lng = 0;
    double m_RadarMark2Lat = 0, m_RadarMark2Lng = 0;
};
