/*
 * Turns one typed number into its partner unit and recomputes the texts that depend on it. Every
 * change takes the same path: convert the partner, compute the results, hand the members to the
 * window. The computations read only feet, mph and °F, so a metric entry has to be converted
 * before they run. A busy flag raised around the window's write stops reported changes from coming
 * back in. The presets hang on a flag shared by all page objects, so only the first activation
 * makes them.
 */
#include "kvo/view/dialogs/options/calculators_page.h"

#include <cmath>

#include "kvo/core/util/str_printf.h"

namespace {

// The presets are made once per program run.
bool g_presetsMade = false;

// The cast cuts toward zero, so converting there and back can lose a unit: 3 m gives 9 ft (9.84),
// and 9 ft gives 2 m (2.74).
int Trunc(double value) {
    return static_cast<int>(value);
}

}  // namespace

void CDlgOptions_CalcForm::ForgetPresetsForTests() {
    g_presetsMade = false;
}

void CDlgOptions_CalcForm::OnSetActive() {
    if (!g_presetsMade) {
        g_presetsMade = true;
        m_AirC = 25;
        m_AirF = 77;
        m_HeightMetres = 3;
        m_HeightFeet = 9;
        // Hull speeds are not computed here, so their texts stay empty until a waterline edit
        // changes.
        WindChill();
        Horizon();
    }
    Write();
}

void CDlgOptions_CalcForm::OnChange(Field field) {
    if (m_Busy) return;
    switch (field) {
        case kHeightFeet:
            m_HeightMetres = Trunc(m_HeightFeet * 0.3048);
            Horizon();
            break;
        case kHeightMetres:
            m_HeightFeet = Trunc(m_HeightMetres * 3.280839895013123);
            Horizon();
            break;
        case kWaterlineMetres:
            m_WaterlineFeet = Trunc(m_WaterlineMetres * 3.280839895013123);
            HullSpeed();
            break;
        case kWaterlineFeet:
            m_WaterlineMetres = Trunc(m_WaterlineFeet * 0.3048);
            HullSpeed();
            break;
        case kWindKnots:
            m_WindMph = Trunc(m_WindKnots * 1.150779450540558);
            WindChill();
            break;
        case kWindMph:
            m_WindKnots = Trunc(m_WindMph * 0.86897624);
            WindChill();
            break;
        // Multiplying before dividing keeps the integer arithmetic exact until the last step: -7
        // °C gives -63 / 5 = -12, so 20 °F.
        case kAirC:
            // 1.8 exactly: 25 °C is 77 °F, -10 °C is 14 °F.
            m_AirF = 32 + m_AirC * 9 / 5;
            WindChill();
            break;
        case kAirF:
            m_AirC = (m_AirF - 32) * 5 / 9;
            WindChill();
            break;
    }
    Write();
}

void CDlgOptions_CalcForm::Horizon() {
    // A height below the sea has no horizon (and no square root).
    if (m_HeightFeet < 0) {
        m_HorizonNm = m_HorizonFeet = m_HorizonKm = m_HorizonMetres = m_HorizonMiles = "";
        return;
    }
    const double d = 1.17 * std::pow(m_HeightFeet, 0.5);  // nautical miles
    // The nautical mile text uses the double; the other units are scaled from this float, before
    // any rounding to text.
    const float f = static_cast<float>(d);
    m_HorizonNm = StrPrintf("%2.1f nm", d);
    m_HorizonFeet = StrPrintf("%.0f feet", f * 6076.1154855643);
    m_HorizonKm = StrPrintf("%2.1f km", f * 1.852);
    m_HorizonMetres = StrPrintf("%.0f mtrs", f * 1852.0);
    m_HorizonMiles = StrPrintf("%2.1f miles", f * 1.15077944802354);
}

void CDlgOptions_CalcForm::HullSpeed() {
    if (m_WaterlineFeet < 0) {
        m_HullLight = m_HullLarge = m_HullMulti = "";
        return;
    }
    const double v = 1.3 * std::sqrt(static_cast<double>(m_WaterlineFeet));  // knots
    const float f = static_cast<float>(v);
    m_HullLight = StrPrintf("%2.1f kn", v);
    m_HullLarge = StrPrintf("%2.1f kn", f * 0.9523809523809523);
    m_HullMulti = StrPrintf("%2.1f kn", f * 1.15);
}

void CDlgOptions_CalcForm::WindChill() {
    if (m_WindMph < 0) {
        m_ChillC = m_ChillF = "";
        return;
    }
    const double v = m_WindMph;
    const double t = m_AirF;
    // At 41 °F and 20 mph this gives 19.7 °F, shown in Celsius as -6.8.
    const double w = (3.71 * std::sqrt(v) + 5.81 - 0.25 * v) * (t - 91.4) * 0.0817 + 91.4;  // °F
    m_ChillC = StrPrintf("%02.1f °C", (w - 32.0) * double(0.5555556f));
    m_ChillF = StrPrintf("%02.1f °F", double(static_cast<float>(w)));
}

void CDlgOptions_CalcForm::Write() {
    // Calling an empty std::function throws, so a page without a window skips the write.
    if (!m_WriteControls) return;
    m_Busy = true;
    m_WriteControls();
    m_Busy = false;
}
