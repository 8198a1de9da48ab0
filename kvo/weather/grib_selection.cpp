// Selection in the GRIB Viewer's lists, read by the drawing and the read-out.

#include "kvo/weather/grib_selection.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The parameter that shares a wind or current entry with `p`, else p.
int OtherComponent(int p) {
    if (p == 33 || p == 34) return 67 - p;
    if (p == 49 || p == 50) return 99 - p;
    return p;
}

}  // namespace

void SortGribList(std::vector<GribListEntry>& list) {
    std::stable_sort(list.begin(), list.end(), [](const GribListEntry& a, const GribListEntry& b) {
        return LessNoCase(a.m_Text, b.m_Text);
    });
}

int GribListSelection(std::vector<GribListEntry>& list) {
    SortGribList(list);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].m_Selected) return static_cast<int>(i);
    return -1;
}

void SelectGribListEntry(std::vector<GribListEntry>& list, int index) {
    SortGribList(list);
    for (size_t i = 0; i < list.size(); ++i) list[i].m_Selected = static_cast<int>(i) == index;
}

int IsGribKindSelected(int parameter) {
    if (!g_Grib.m_Lists) return 0;
    const int other = OtherComponent(parameter);
    for (const GribListEntry& e : g_Grib.m_Lists->m_DataTypes)
        if (e.m_Selected && (e.m_Data == parameter || e.m_Data == other)) return 1;
    return 0;
}

int IsGribIssueSelected(int64_t time, int selectedOnly) {
    if (!g_Grib.m_Lists) return 0;
    for (const GribListEntry& e : g_Grib.m_Lists->m_IssueDates)
        if ((e.m_Selected || !selectedOnly) && std::llabs(e.m_Data) == std::llabs(time)) return 1;
    return 0;
}

int IsGribForecastSelected(int hours) {
    if (!g_Grib.m_Lists) return 0;
    for (const GribListEntry& e : g_Grib.m_Lists->m_Forecasts)
        if (e.m_Selected && std::atoi(e.m_Text.c_str()) == hours) return 1;
    return 0;
}

void ClearGribLists() {
    if (!g_Grib.m_Lists) return;
    g_Grib.m_Lists->m_Forecasts.clear();
    g_Grib.m_Lists->m_DataTypes.clear();
    g_Grib.m_Lists->m_IssueDates.clear();
}

int SelectGribIssueText(int64_t time) {
    if (!g_Grib.m_Lists) return 0;
    std::vector<GribListEntry>& dates = g_Grib.m_Lists->m_IssueDates;
    SortGribList(dates);
    const std::string text = FormatGribIssueText(time);
    for (size_t i = 0; i < dates.size(); ++i) {
        if (dates[i].m_Text == text) {
            SelectGribListEntry(dates, static_cast<int>(i));
            return 1;
        }
    }
    return 0;
}

int SelectAllGribKinds() {
    if (!g_Grib.m_Lists) return 1;
    for (GribListEntry& e : g_Grib.m_Lists->m_DataTypes) e.m_Selected = true;
    return 1;
}

int SelectFirstGribForecast() {
    if (!g_Grib.m_Lists || g_Grib.m_Lists->m_Forecasts.empty()) return 0;
    SelectGribListEntry(g_Grib.m_Lists->m_Forecasts, 0);
    return 1;
}
