#include "kvo/core/settings/nav_tools.h"

#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kKn = 36314,
    kKnots = 36295,
};

}  // namespace

CNavTools g_NavTools;

namespace {

// The seven switches that declutter clears, remembered once for the program
// (there is one record and one chart view).
struct DeclutterSaveArea {
    int lubber_line_cog = 0;
    int wind_shadow = 0;
    int wind = 0;
    int switch5 = 0;
    int switch7 = 0;
    int nav_line = 0;
    int lubber_line_hdg = 0;
};
DeclutterSaveArea g_declutter_save;

}  // namespace

bool CNavTools::IsVectorMode3() const {
    return Vector == 3;
}

void CNavTools::SetDeclutter(int on) {
    Declutter = on;
    DeclutterSaveArea& s = g_declutter_save;
    if (on) {
        s.lubber_line_cog = LubberLineCOG;
        s.wind_shadow = WindShadow;
        s.wind = Wind;
        s.switch5 = DeclutterSwitch5 ? 1 : 0;
        s.switch7 = DeclutterSwitch7 ? 1 : 0;
        s.nav_line = NavLine;
        s.lubber_line_hdg = LubberLineHDG;
        LubberLineCOG = WindShadow = Wind = DeclutterSwitch5 = DeclutterSwitch7 = NavLine =
            LubberLineHDG = 0;
    } else {
        LubberLineCOG = s.lubber_line_cog;
        WindShadow = s.wind_shadow;
        Wind = s.wind;
        DeclutterSwitch5 = s.switch5;
        DeclutterSwitch7 = s.switch7;
        NavLine = s.nav_line;
        LubberLineHDG = s.lubber_line_hdg;
    }
}

std::string CNavTools::GetSpeedUnitLabel(int short_form) const {
    switch (Speeds) {
        case 0:
            return " m/s";
        case 2:
            return " km/h";
        case 3:
            return " mph";
        default:
            return " " + ResString(short_form ? kKn : kKnots);
    }
}

bool CNavTools::PtInRect(int x, int y) const {
    return x >= FixBoxRect.left && x < FixBoxRect.right && y >= FixBoxRect.top &&
           y < FixBoxRect.bottom;
}
