// The read-out under the mouse: every displayed message's value at the grid
// point whose cell (as last drawn) lies under the cursor.

#include <algorithm>
#include <cmath>

#include "kvo/core/util/str_printf.h"
#include "kvo/res/string_table.h"
#include "kvo/weather/grib_overlay.h"
#include "kvo/weather/grib_selection.h"

namespace {

constexpr int kMaxItems = 9999;
constexpr int kNotAvailable = 36115;  // "N/A"

bool Contains(int left, int top, int right, int bottom, int x, int y) {
    return left < right && top < bottom && x >= left && x < right && y >= top && y < bottom;
}

std::string ValueText(int p, const GribCell& c, bool fahrenheit) {
    const double v = c.m_Value;
    switch (p) {
        case 33:
        case 49:
            return StrPrintf(" %4.1fkn %03.0f°T, ", v, c.m_Direction);
        case 91:
            return StrPrintf(" %s (%i%c), ", v != 0 ? "Yes" : "No", static_cast<int>(v), '%');
        case 238:
            return StrPrintf(" %4.0f%c, ", v, '%');
        case 11:
        case 80:
            return fahrenheit ? StrPrintf(" %4.1f°F, ", v * 1.8 + 32) : StrPrintf(" %4.1f°C, ", v);
        case 2:
            return StrPrintf(" %4.0fhPa, ", v);
        case 82:
            return v == 0 ? StrPrintf(" %s, ", ResString(kNotAvailable).c_str())
                          : StrPrintf(" %4.2fm, ", v);
        case 100:
            return StrPrintf(" %4.1fm, ", v);
        case 101:
            return StrPrintf("(from) %4.1f°T, ", v);
        case 103:
            return StrPrintf(" %4.1fs, ", v);
        case 59:
            return StrPrintf(" %4.1f mm/hr, ", v);
        case 61:
            return StrPrintf(" %4.1f kg/m², ", v);
        case 7:
            return StrPrintf(" %4.0fgpm, ", v);
        default:
            return StrPrintf(" %4.1f?, ", v);
    }
}

}  // namespace

std::string GribKindName(int parameter) {
    const char* name = nullptr;
    switch (parameter) {
        case 2:
            name = "Pressure %s";
            break;
        case 7:
            name = "GPH @500hPa %s";
            break;
        case 11:
        case 80:
            name = "Temperature %s";
            break;
        case 33:
        case 34:
            name = "Wind %s";
            break;
        case 49:
        case 50:
            name = "Current %s";
            break;
        case 59:
            name = "Precipitation Rate %s";
            break;
        case 61:
            name = "Total Precipitation %s";
            break;
        case 82:
            name = "MSL %s";
            break;
        case 91:
            name = "Ice Cover %s";
            break;
        case 100:
            name = "Wave height %s";
            break;
        case 101:
            name = "Wave direction %s";
            break;
        case 103:
            name = "Wave period %s";
            break;
        case 238:
            name = "Snow Cover %s";
            break;
        default:
            return "Unknown ";
    }
    return StrPrintf(name, "");
}

std::string CGrib::GetCursorText(int x, int y) {
    if (!m_Settings || !m_Settings->m_ShowGribs || !m_Tree || !m_Items || !m_ItemCount) return "";
    const bool fahrenheit = m_Settings->m_Fahrenheit != 0;
    std::string header, body;
    const int count = std::min(*m_ItemCount, kMaxItems);
    for (int i = 1; i <= count; ++i) {
        const GribTreeItem item = m_Items[i];
        const GribMessage* r = item ? m_Tree->Record(item) : nullptr;
        if (!r || !m_Tree->IsChecked(item)) continue;
        // The second components of wind and current are read out with
        // their first, which holds the speed and direction of the pair.
        if (r->m_Parameter == 34 || r->m_Parameter == 50) continue;
        if (!IsGribKindSelected(r->m_Parameter) || !IsGribIssueSelected(r->m_RefTime, 1) ||
            !IsGribForecastSelected(r->m_ForecastHours))
            continue;
        if (!Contains(r->m_ScreenLeft, r->m_ScreenTop, r->m_ScreenRight, r->m_ScreenBottom, x, y))
            continue;
        header = StrPrintf("F'cast: %i hr : \r\n", r->m_ForecastHours) +
                 FormatGribLocalTime(r->m_ValidTime) + "\r\n";
        for (const GribCell& c : r->m_Cells) {
            if (!Contains(c.m_ScreenLeft, c.m_ScreenTop, c.m_ScreenRight, c.m_ScreenBottom, x, y))
                continue;
            body += GribKindName(r->m_Parameter) + ValueText(r->m_Parameter, c, fahrenheit);
            break;
        }
    }
    return header + body;
}
