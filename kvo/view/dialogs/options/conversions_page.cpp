/*
 * Converts angles, distances and bearings between their forms. A distance is turned into metres
 * and from there into every other unit, except for three pairs that have direct factors. A bearing
 * change first picks the position, ship or chart centre, and then applies the variation there.
 * Distance and bearing handlers store their results in members and finish with the window's write,
 * during which a busy flag makes them return at once. The angle conversion instead returns its
 * texts to the caller and triggers no write.
 */
#include "kvo/view/dialogs/options/conversions_page.h"

#include <cmath>
#include <cstdlib>

#include "chartlib/ovlib.h"
#include "kvo/core/util/on_screen_keyboard.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"

using F = CDlgConversionsForm;

namespace {

// Reading stops at the first character that does not fit a number, so a half-typed text gives its
// leading part, or 0 if there is none.
double Number(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);  // empty text reads 0
}

// Metres per unit, and the formats, by DistanceUnit.
constexpr double kMetresPer[] = {1.0,    0.304799999536704, 1.828799997220224, 1000.0,
                                 1852.0, 1609.3470878864446};
// Units per metre when the value is written from metres.
constexpr double kPerMetre[] = {1.0,       3.2808399, 0.54680665, 0.001, 0.0005399568034557236,
                                0.00062137};
// The three tables and the labels are indexed by DistanceUnit, so a new or moved unit must be
// changed in all of them.
constexpr const char* kFormats[] = {"%.1f", "%.1f", "%.1f", "%.3f", "%.3f", "%.3f"};

}  // namespace

const char* F::DistanceLabel(DistanceUnit unit) {
    static const char* const kLabels[] = {"Metres",     "Feet",           "Fathoms",
                                          "Kilometres", "Nautical Miles", "Statute Miles"};
    return kLabels[unit];
}

F::AngleResult F::ConvertAngle(std::string degrees, const std::string& minutes,
                               const std::string& seconds) {
    AngleResult r{};
    double sign = 1.0;
    // The sign is taken off and applied to the finished sum. Otherwise the minutes of -33° 30'
    // would be added toward zero, giving -32.5, and the sign of "-0" would be lost.
    if (degrees.find('-') != std::string::npos) {
        std::string unsigned_text;
        for (char c : degrees)
            if (c != '-') unsigned_text += c;
        degrees = unsigned_text;
        sign = -1.0;
    }
    double value;
    if (degrees.find('.') != std::string::npos) {
        value = Number(degrees);
        r.minutes_enabled = r.seconds_enabled = false;
    } else if (minutes.find('.') != std::string::npos) {
        const double m = Number(minutes);
        const double whole = std::trunc(m);
        // The fraction of a minute is turned into seconds: 30.5 gives 30 / 60 plus 30 / 3600. The
        // seconds text is not read.
        value = Number(degrees) + whole / 60.0 + (m - whole) * 60.0 / 3600.0;
        r.minutes_enabled = true;
        r.seconds_enabled = false;
    } else {
        value = Number(seconds) / 3600.0 + Number(minutes) / 60.0 + Number(degrees);
        r.minutes_enabled = r.seconds_enabled = true;
    }
    m_Angle = value * sign;
    r.decimal = StrPrintf("%.8f", m_Angle);
    r.decimal_minutes = CUtils::FormatLatLong(m_Angle, 4, "long");
    r.dms = CUtils::FormatLatLongDms(m_Angle, "");
    return r;
}

void F::OnDistanceChanged(DistanceUnit unit) {
    if (m_Busy) return;
    const double typed = Number(m_Distance[unit]);
    const double metres = typed * kMetresPer[unit];
    for (int u = 0; u < kDistanceUnits; ++u) {
        // Reformatting the edit being typed in would change a "1" to "1.000" under the user's
        // cursor.
        if (u == unit) continue;
        double value = metres * kPerMetre[u];
        // The direct factors between the neighbouring units.
        if (unit == kNauticalMiles && u == kStatuteMiles) value = typed * 1.150779448;
        if (unit == kStatuteMiles && u == kNauticalMiles) value = typed * 0.8689762419184254;
        if (unit == kFeet && u == kFathoms) value = typed * 0.16666666666666666;
        m_Distance[u] = StrPrintf(kFormats[u], value);
    }
    Write();
}

void F::VariationPosition(double* latitude, double* longitude) const {
    if (m_UseChartCentre == 0) {
        *latitude = g_NMEA.m_Lat;
        *longitude = g_NMEA.m_Lng;
        return;
    }
    // Any choice other than 0 takes the chart centre, which the chart library gives as integer
    // Mercator coordinates.
    int north = 0, east = 0;
    ovGetHome(&north, &east);
    ovMerc2Degree(north, east, latitude, longitude);
}

void F::OnTrueChanged() {
    if (m_Busy) return;
    double lat, lon;
    VariationPosition(&lat, &lon);
    // Only the other bearing is replaced; the typed one keeps its value.
    m_Mag = static_cast<float>(CUtils::TrueToMagnetic(m_True, lat, lon, 0));
    Write();
}

void F::OnMagChanged() {
    if (m_Busy) return;
    double lat, lon;
    VariationPosition(&lat, &lon);
    m_True = static_cast<float>(
        CUtils::MagneticToTrue(m_Mag, static_cast<float>(lat), static_cast<float>(lon), 0.0f));
    Write();
}

void F::OnPositionChoice(int choice) {
    m_UseChartCentre = choice;
    // Neither bearing is converted for the new position; the choice takes effect at the next
    // bearing change.
    m_True = m_Mag = 0.0f;
    Write();
}

void F::OnKeyboard() {
    OpenOnScreenKeyboard();
}

void F::Write() {
    if (!m_WriteControls) return;
    m_Busy = 1;
    m_WriteControls();
    m_Busy = 0;
}
