// The fixed texts with which the program shows AIS codes.
#include <cstdio>
#include <cstdlib>

#include "kvo/res/string_table.h"
#include "kvo/targets/nav_status_texts.h"
#include "kvo/targets/targets.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kNA = 36115,
    kStraight = 36209,
};

// Takes the units digit of a ship type code. The digits 0 and 9 have no category here and give an
// empty text, so callers need no null check.
const char* CargoText(int units) {
    switch (units) {
        case 1:
            return "Cat A: DG,HS,MP,IMO hazard/Pollutant";
        case 2:
            return "Cat B: DG,HS,MP,IMO hazard/Pollutant";
        case 3:
            return "Cat C: DG,HS,MP,IMO hazard/Pollutant";
        case 4:
            return "Cat D: DG,HS,MP,IMO hazard/Pollutant";
        case 5:
        case 6:
        case 7:
        case 8:
            return "(reserved)";
        default:
            return "";
    }
}

// Indexed directly by code % 10, as is the table below. Both need all ten entries, because the
// lookup has no bounds check of its own.
const char* const kVesselTexts[10] = {"Fishing",  "Towing",   "Long Tow", "Dredging/Underwater",
                                      "Diving",   "Military", "Sailing",  "Pleasure Craft",
                                      "Reserved", "Reserved"};
const char* const kSpecialCraftTexts[10] = {
    "Pilot",           "SAR",   "Tug",   "Tender",  "Anti Pollutant Equipment",
    "Law Enforcement", "local", "local", "Medical", "RR Res18 (Mob-83)"};

}  // namespace

// Splits the code into tens (main type) and units (detail): 52 gives "Special craft" and, when the
// second line is wanted, "Tug" below it. Negative codes must return first, since their remainder
// can be negative and would index before the tables.
std::string CTargets::GetShipTypeText(int code, int withSecondLine) {
    if (code < 0) {
        std::string text = "Ship Type Unknown";
        if (withSecondLine) text += "\r\nShip cargo unknown";
        return text;
    }
    const int tens = code / 10;
    const int units = code % 10;
    const char* main = "Ship Type Unknown";
    // The cargo category is the default detail; only the tens 3 and 5 replace it with a text from
    // their own table.
    const char* second = CargoText(units);
    switch (tens) {
        case 1:
            main = "N/A";
            break;
        case 2:
            main = "WIG";
            break;
        case 3:
            main = "Vessel";
            second = kVesselTexts[units];
            break;
        case 4:
            main = "HSC";
            break;
        case 5:
            main = "Special craft";
            second = kSpecialCraftTexts[units];
            break;
        case 6:
            main = "Passenger ship";
            break;
        case 7:
            main = "Cargo Ship";
            break;
        case 8:
            main = "Tanker";
            break;
        case 9:
            main = "Other Type";
            break;
        // Tens of 0, or of 10 and above, keep the unknown main text, yet the units still choose
        // the detail: 101 gives "Cat A".
        default:
            break;
    }
    std::string text = main;
    // GetAisLogLine passes 0 here, as a line break would split its tab-separated record.
    if (withSecondLine) {
        text += "\r\n";
        text += second;
    }
    return text;
}

std::string CTargets::GetNavStatusText(int status) {
    const bool known = status >= 0 && status < static_cast<int>(kNavStatusTexts.size());
    return known ? kNavStatusTexts[status] : "???";
}

std::string CTargets::GetEpfdText(int code) {
    static const char* const kTexts[8] = {"Undefined",
                                          "GPS",
                                          "GLONASS",
                                          "Combined GPS/GLONASS",
                                          "Loran-C",
                                          "Chaykra",
                                          "Integrated Nav System",
                                          "Surveyed"};
    if (code >= 0 && code < 8) return kTexts[code];
    if (code >= 8 && code <= 15) return "Not Used";
    // The AIS field has four bits, so 16 and 17 cannot come straight from it.
    if (code == 16) return "DSC";
    if (code == 17) return "Manual";
    return "error";
}

std::string CTargets::GetAccuracyText(int accuracy) {
    switch (accuracy) {
        case -2:
            return "estimate";
        case -1:
            return "approx";
        case 0:
            return "low (>10m)";
        case 1:
            return "high (<10m)";
        default:
            return "unknown";
    }
}

std::string CTargets::GetRateOfTurnText() const {
    const int r = m_Rot;
    // The special values must be caught before the formula, which would turn 127 into a plausible
    // 720 degrees per minute.
    if (r == 127) return " >+> ";
    if (r == -127) return " <+< ";
    if (r == 128 || r == -128) return ResString(kNA);
    if (r == 0) return ResString(kStraight);
    // The AIS indicator is 4.733 x sqrt(degrees per minute).
    const double root = std::abs(r) * 0.21128248468201988;
    char text[48];
    // The arrow carries the sign that abs dropped. For -20 the root is about 4.23 and its square
    // 17.9, shown as "<-| 18" with the UTF-8 degree sign and "/min".
    std::snprintf(text, sizeof text, "%s %.0f\xC2\xB0/min", r < 0 ? "<-|" : "|->", root * root);
    return text;
}
