// CruzPro gauges: a "$PBVE" data text is the gauge type letter, the device
// letter and runs of letters "A" to "P", each run a hexadecimal number ("A"
// 0 ... "P" 15, the first letter the most significant) at a position fixed
// for the gauge type.

#include <optional>
#include <string>

#include "kvo/hub/hub_records.h"

namespace {

struct Run {
    size_t at;
    size_t letters;
};

struct GaugeLayout {
    char type;
    const char* name;
    Run runs[6];
    size_t count;
};

// Runs in the order the record keeps their values.
const GaugeLayout kGauges[] = {
    {'A', "CH30/CH60 Chain Counter", {{18, 2}, {20, 4}, {24, 4}, {36, 4}, {40, 4}, {44, 4}}, 6},
    {'B', "RH30/RH60/RH110 RPM/Engine Hrs Gauge", {{42, 4}, {10, 4}, {14, 4}, {28, 2}, {30, 4}}, 5},
    {'D',
     "OP30/OP60 Oil Pressure Gauge",
     {{28, 4}, {14, 2}, {32, 4}, {16, 2}, {22, 4}, {18, 4}},
     6},
    {'E',
     "T30/T60 Engine Temperature Gauge",
     {{28, 4}, {14, 2}, {32, 4}, {16, 2}, {22, 4}, {18, 4}},
     6},
    {'F', "FU30/FU60 Fuel Gauge", {{2, 4}, {6, 4}, {10, 4}}, 3},
};

const GaugeLayout* LayoutOf(char type) {
    for (const GaugeLayout& g : kGauges)
        if (g.type == type) return &g;
    return nullptr;
}

// The run's value; none when the text ends before it or a letter lies
// outside "A" to "P", whose values would be no hexadecimal digits.
std::optional<int> RunValue(const std::string& text, Run run) {
    if (run.at + run.letters > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = run.at; i < run.at + run.letters; ++i) {
        const char c = text[i];
        if (c < 'A' || c > 'P') return std::nullopt;
        value = value * 16 + (c - 'A');
    }
    return value;
}

// A temperature or oil-pressure reading: four 4-letter values (floats) and
// two 2-letter values (ints, the first choosing the unit).
template <typename Floats, typename Ints>
void StoreReading(const int (&v)[6], Floats& floats, Ints& ints) {
    floats = {float(v[0]), float(v[2]), float(v[4]), float(v[5])};
    ints = {v[1], v[3]};
}

}  // namespace

int CruzProRecord::DecodeCruzPro(const std::string& text) {
    // Without the type and device letters there is no gauge to speak of.
    if (text.size() < 2) return 0;
    const char type = text[0];
    const GaugeLayout* layout = LayoutOf(type);
    if (!layout) {
        m_Type = type;
        m_Device = text[1] - 'A';
        m_Name = "Unknown CruzPro Device";
        return 0;
    }

    int v[6] = {};
    for (size_t i = 0; i < layout->count; ++i) {
        const std::optional<int> value = RunValue(text, layout->runs[i]);
        // A damaged or short text changes nothing.
        if (!value) return 0;
        v[i] = *value;
    }
    m_Type = type;
    m_Device = text[1] - 'A';
    switch (type) {
        case 'F':
            for (int i = 0; i < 3; ++i) m_FuelReadings[i] = float(v[i]) * 0.1f;
            break;
        case 'B':
            m_Rpm = {v[0], v[1], v[2], v[3], v[4]};
            m_EngineHours = float(v[3]) * (1.0f / 60.0f) + float(v[4]);
            break;
        case 'A':
            m_Chain = {v[0], v[1], v[2], v[3], v[4], v[5]};
            // Runs k, a, b and c of the counter.
            m_ChainLength =
                float((double(v[4]) * v[0] * 0.01 + double(v[5])) * double(v[1]) * 0.001);
            break;
        case 'E':
            StoreReading(v, m_Temperature, m_TemperatureFlags);
            m_TemperatureUnit = m_TemperatureFlags[0] ? "°C" : "°F";
            break;
        case 'D':
            StoreReading(v, m_OilPressure, m_OilPressureFlags);
            m_OilPressureUnit = m_OilPressureFlags[0] ? "bar" : "psi";
            break;
    }

    bool& detected = m_Detected[size_t(type - 'A')];
    const bool fuel = type == 'F';
    if (detected) return fuel ? 2 : 0;
    detected = true;
    m_Name = layout->name;
    return fuel ? -2 : -1;
}
