// The text of "Tide Table.txt" and "TidalStream Table.txt".

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/dialogs/chartinfo/carto_info_form.h"

namespace {

// The three lines every table starts with, the header of its station and
// place and date, as both tables have them.
std::string TableHeader(const std::string& name, double lat, double lon, const std::string& date) {
    std::string t;
    t += ">>> Save this file to a different name if you need to keep it.\n";
    t += ">>> Use File-Print to make a hardcopy.\n";
    t += ">>> This file will be over-written next time a Table is created.\n\n";
    t += std::string(39, '*') + "\n";
    t += "** " + name + "\n";
    t += "** Location : " + CUtils::FormatPosition(lat, lon, g_NavTools.Coordinates, 2) + "\n";
    t += "** Date : " + date + "\n\n";
    return t;
}

std::string Clock(int k, int addHours) {
    return StrPrintf("%02i:%02i", k / 6 + addHours, (k % 6) * 10);
}

// Rates in the small unit of the depth unit the header names: centimetres,
// inches or fathoms an hour.
double SmallUnitsPerCentimetre(int unit) {
    return CUtils::MetresInDepthUnit(0.01, unit) * (unit == 1 ? 12.0 : unit == 2 ? 1.0 : 100.0);
}

// The rate as the table has always rounded it: the plain number text of the
// value (two decimals below 5, one from 5), read back.
double RateFigure(double smallUnitsPerHour) {
    std::string text = CUtils::FormatDepth(smallUnitsPerHour, 0, 0);
    std::string digits;
    for (char c : text)
        if (c != ' ') digits += c;
    return std::atof(digits.c_str());
}

}  // namespace

std::string CDlgCartoInfoForm::BuildTideTable(const std::string& name) {
    const int u = g_NavTools.Depths;
    const std::string heightUnit = CUtils::FormatDepth(0, u, 3);
    const std::string rateUnit = CUtils::FormatDepth(0, u, 6) + "/hr";
    std::string t = TableHeader(name, m_InfoLat, m_InfoLon, DateText());
    t += std::string(63, '=') + "\n";
    t += " Morning\t\t\t\tAfternoon\n";
    t += std::string(63, '-') + "\n";
    t += " Time      Height    Rate\t| Time      Height   Rate\n";
    t += StrPrintf("\t    (%s)\t    (%s)\t|\t     (%s)    (%s) \n", heightUnit.c_str(),
                   rateUnit.c_str(), heightUnit.c_str(), rateUnit.c_str());
    t += std::string(63, '-') + "\n";
    for (int k = 0; k < 72; ++k) {
        for (int half = 0; half < 2; ++half) {
            const int sample = k + half * 72;
            const int extreme = ExtremeAt(sample);
            t += half == 0 ? "" : "|";
            t += StrPrintf(
                " %s      %.2f", Clock(k, half * 12).c_str(),
                CUtils::MetresInDepthUnit(m_Heights[static_cast<size_t>(sample)] * 0.01, u));
            if (extreme != 0) {
                t += StrPrintf(" %s", extreme > 0 ? "HIGH" : " LOW");
                t += half == 0 ? "\t\t" : "";
            } else {
                const double rate = RateFigure(RateOfRise(static_cast<float>(sample * kStep)) *
                                               SmallUnitsPerCentimetre(u));
                t += half == 0 ? StrPrintf("      %+3.0f\t", rate) : StrPrintf("     %+3.0f", rate);
            }
        }
        t += "\n";
    }
    t += std::string(63, '=') + "\n";
    return t;
}

std::string CDlgCartoInfoForm::BuildStreamTable(const std::string& name) {
    const std::string date = CUtcClock().FormatTimeStyle(
        LocalNow() + static_cast<int64_t>(m_StreamDayOffset) * 86400, 11);
    std::string t = TableHeader(name, m_InfoLat, m_InfoLon, date);
    t += std::string(46, '=') + "\n";
    t += " Morning\t\t\tAfternoon\n";
    t += std::string(46, '-') + "\n";
    t += "Time    kn   \xC2\xB0T     \t| Time    kn   \xC2\xB0T\n";
    t += std::string(46, '-') + "\n";
    for (int k = 0; k < 72; ++k) {
        const StreamSample& a = m_Streams[static_cast<size_t>(k)];
        const StreamSample& b = m_Streams[static_cast<size_t>(k + 72)];
        t +=
            StrPrintf("%s  %.2f  %03i %s\t", Clock(k, 0).c_str(), a.rate,
                      static_cast<int>(a.direction), CUtils::CompassPointText(a.direction).c_str());
        t +=
            StrPrintf("| %s  %.2f  %03i %s\n", Clock(k, 12).c_str(), b.rate,
                      static_cast<int>(b.direction), CUtils::CompassPointText(b.direction).c_str());
    }
    t += std::string(46, '=') + "\n";
    return t;
}
