// The multi-line text the chart view shows when the mouse rests on a target.
#include <string>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/targets.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kClearanceDistance = 35664,
    kCollisionPotential = 36031,
    kDistanceToCPA = 35663,
    kNA = 36115,
    kTimeToGoToCPA = 35662,
    kZero = 36249,
};
constexpr int kPositionDecimals = 3;
}

std::string CTargets::GetInfoText(double ownLat, double ownLon, float own_cog, float own_sog,
                                  double safeMinutes, double safeNm) {
    // The name is plain text: a "%" in a received name is shown as it is.
    std::string text;
    if (m_Name != NotReceivedText()) text += m_Name + " ";
    text += "MMSI:" + std::to_string(m_Mmsi) + "\r\n";
    // A course the ship does not report (AIS 360) reads N/A, like its speed.
    const std::string course =
        IsCogNotAvailable(m_Cog)
            ? ResString(kNA)
            : CUtils::FormatHeading(m_Cog, false, m_Lat, m_Lon, g_NavTools.CompassDecimal);
    text += CUtils::FormatSpeed(m_Sog, g_NavTools.Speeds, 1, 0) + ",  " + course;
    text += "\r\nDest: " + m_Destination + "\r\n---\r\n";
    // A shore base station shows no collision geometry.
    if (g_NavTools.BaseStationMode) return text;

    double cpaLat, cpaLon, run, dcpa;
    ComputeCpa(ownLat, ownLon, own_cog, own_sog, cpaLat, cpaLon, run, dcpa);
    uint32_t colour = 0;
    const std::string risk = GetRiskText(colour, safeMinutes, safeNm);
    std::string cpaPosition;
    if (risk != ResString(kZero)) {  // "ZERO": no CPA ahead
        cpaPosition =
            CUtils::FormatPosition(m_CpaLat, m_CpaLon, g_NavTools.Coordinates, kPositionDecimals) +
            "\r\n";
    }
    text += ResString(kCollisionPotential) + ": " + risk + "\r\n";
    if (!cpaPosition.empty()) {
        text += "CPA: " + cpaPosition;
        text += ResString(kTimeToGoToCPA) +
                " (TCPA) = " + CUtils::FormatDuration(m_Tcpa * 0.016666666666666666, 0) + "\r\n";
        text += ResString(kDistanceToCPA) +
                " (DTG)  = " + CUtils::FormatDistance(m_CpaRun, g_NavTools.Distances, 0) + "\r\n";
        text += ResString(kClearanceDistance) +
                " (DCPA) = " + CUtils::FormatDistance(m_Dcpa, g_NavTools.Distances, 0) + "\r\n";
    }
    return text + "-----\r\n";
}
