#include "kvo/view/dialogs/routes/search_routes_form.h"

#include <cmath>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {
constexpr int kStrRows = 35652;
constexpr int kStrLoops = 35653;
constexpr int kStrTurnMarks = 35654;
}  // namespace

std::string CDlgSearchRoutesForm::Check() const {
    if (!(m_Separation > 0)) return "The leg separation must be more than 0 metres.";
    if (!(m_Area > 0)) return "The search area must be more than 0 Nm².";
    if (!CUtils::IsValidLatLong(m_CentreLat, m_CentreLon))
        return "The centre of the search pattern is no position.";
    return {};
}

double CDlgSearchRoutesForm::SideNm() const {
    return std::sqrt(std::fabs(m_Area));
}

double CDlgSearchRoutesForm::SeparationNm() const {
    const double s = m_Separation / 1852.0;
    return s == 0 ? 1.0 : s;
}

std::string CDlgSearchRoutesForm::TracksText() const {
    const double side = SideNm(), s = SeparationNm();
    if (m_Pattern < 2) {
        const double rows = side / s + 2.0;
        return StrPrintf(
            "%s = %i (%s)", ResString(kStrRows).c_str(), int(rows),
            CUtils::FormatDistance(rows * side + side, g_NavTools.Distances, 0).c_str());
    }
    const double loops = side / s;
    return StrPrintf("%s = %.2f", ResString(kStrLoops).c_str(), int(loops * 100) * 0.0025);
}

std::string CDlgSearchRoutesForm::TurnMarksText() const {
    const double side = SideNm(), s = SeparationNm();
    const double marks = m_Pattern < 2 ? 2 * (side / s + 2.0) : side / s + 2.0;
    return StrPrintf("%s = %i", ResString(kStrTurnMarks).c_str(), int(marks));
}

void CDlgSearchRoutesForm::CalculateCentre() {
    const double hours = m_Days * 24.0 + m_Hours + m_Minutes / 60.0;
    CUtils::GreatCircleDestination(m_LastLat, m_LastLon, hours * m_CurrentDrift, m_CurrentSet,
                                   &m_CentreLat, &m_CentreLon);
}
