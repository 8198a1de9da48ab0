#include "kvo/view/dialogs/targets/manual_target_form.h"

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/targets/radar_form.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kNotReceived = 36131,
    kSelect = 36361,
};

constexpr int kPositionDecimals = 2;
constexpr int kVesselType = 2;
constexpr int kSpecialCraftType = 4;
// Icons of the main frame's base-station mode button.
constexpr int kBaseStationOnIcon = 260;
constexpr int kBaseStationOffIcon = 261;

// ParseLatLong's failure values all lie below -180; a text without a digit
// reads 0, which is no position either.
bool IsParsedCoordinate(const std::string& text, double value, double limit) {
    return text.find_first_of("0123456789") != std::string::npos && value >= -limit &&
           value <= limit;
}

}  // namespace

const CDlgManualTarget::Column CDlgManualTarget::kColumns[3] = {
    {"", 36116, 100},  // "Name"
    {"MMSI", 0, 90},
    {"", 36040, 60},  // "Date"
};

const std::vector<std::string>& CDlgManualTarget::TypeEntries() {
    static const std::vector<std::string> types{"N/A",        "WIG",           "Vessel",
                                                "HSC",        "Special craft", "Passenger ship",
                                                "Cargo Ship", "Tanker",        "Other Type"};
    return types;
}

const std::vector<std::string>& CDlgManualTarget::DetailEntries(int typeIndex) {
    static const std::vector<std::string> vessel{
        "Fishing",  "Towing",   "Long Tow", "Dredging/Underwater",
        "Diving",   "Military", "Sailing",  "Pleasure Craft",
        "Reserved", ""};
    static const std::vector<std::string> special{
        "Pilot",           "SAR",   "Tug",   "Tender",  "Anti Pollutant Equipment",
        "Law Enforcement", "local", "local", "Medical", "RR Res18 (Mob-83)"};
    static const std::vector<std::string> hazard{
        "DG,HS,MP,IMO hazard or Pollutant Cat A", "DG,HS,MP,IMO hazard or Pollutant Cat B",
        "DG,HS,MP,IMO hazard or Pollutant Cat C", "DG,HS,MP,IMO hazard or Pollutant Cat D"};
    if (typeIndex == kVesselType) return vessel;
    if (typeIndex == kSpecialCraftType) return special;
    return hazard;
}

int CDlgManualTarget::DefaultDetail(int typeIndex) {
    return typeIndex == kVesselType ? 7 : 0;
}

namespace {
bool HasHazardDetails(int typeIndex) {
    return typeIndex != kVesselType && typeIndex != kSpecialCraftType;
}
}  // namespace

int CDlgManualTarget::ShipTypeCode(int typeIndex, int detailIndex) {
    if (typeIndex <= 0 || typeIndex >= static_cast<int>(TypeEntries().size())) return 0;
    const int digit = HasHazardDetails(typeIndex) ? detailIndex + 1 : detailIndex;
    return (typeIndex + 1) * 10 + digit;
}

int CDlgManualTarget::TypeIndexOfCode(int code) {
    if (code < 20 || code > 99) return 0;
    return code / 10 - 1;
}

int CDlgManualTarget::DetailIndexOfCode(int code) {
    const int type = TypeIndexOfCode(code);
    const int digit = code % 10;
    if (type == 0) return DefaultDetail(type);
    if (HasHazardDetails(type)) return digit >= 1 && digit <= 4 ? digit - 1 : 0;
    return digit;
}

CDlgManualTarget::CDlgManualTarget(const std::vector<std::unique_ptr<CTargets>>& targets,
                                   CRadar* radar)
    : m_Targets(targets), m_pRadar(radar) {}

std::string CDlgManualTarget::LatitudeText(double value) {
    return CUtils::FormatCoordinate(value, "lat", g_NavTools.Coordinates, kPositionDecimals);
}

std::string CDlgManualTarget::LongitudeText(double value) {
    return CUtils::FormatCoordinate(value, "lng", g_NavTools.Coordinates, kPositionDecimals);
}

void CDlgManualTarget::OnInitDialog() {
    m_BaseStationMode = g_NavTools.BaseStationMode ? 1 : 0;
    FillLists();
    RefillDetails();
    m_DetailIndex = m_DetailIndex < static_cast<int>(m_Details.size()) ? m_DetailIndex
                                                                       : DefaultDetail(m_TypeIndex);
}

void CDlgManualTarget::FillLists() {
    m_NameSearch.clear();
    m_MmsiSearch.clear();
    m_Rows.clear();
    const std::string notReceived = ResString(kNotReceived);
    for (const auto& t : m_Targets) {
        if (!t) continue;
        m_MmsiSearch.push_back({t->GetMmsiText(), t.get()});
        if (t->m_Name.find(notReceived) == std::string::npos) {
            m_NameSearch.push_back({t->m_Name, t.get()});
            if (t->m_ClassLetter == 'M') {
                m_Rows.push_back({t->m_Name, std::to_string(t->m_Mmsi),
                                  std::to_string(t->m_LastUpdate), t.get()});
            }
        }
    }
    const std::string prompt = m_MmsiSearch.empty() ? "No targets" : ResString(kSelect);
    m_NameSearchText = prompt;
    m_MmsiSearchText = prompt;
    if (m_pSelected) ShowTarget(m_pSelected, ShownFrom::kRefill);
}

void CDlgManualTarget::ShowTarget(const CTargets* t, ShownFrom from) {
    if (!t) return;
    m_pSelected = t;
    m_Longitude = t->m_Lon;
    m_Latitude = t->m_Lat;
    m_LongitudeText = LongitudeText(t->m_Lon);
    m_LatitudeText = LatitudeText(t->m_Lat);
    m_MmsiText = t->GetMmsiText();
    m_Name = t->m_Name;
    m_Accuracy = std::to_string(t->m_Accuracy);
    m_PositionDevice = std::to_string(t->m_Epfd);
    m_Status = std::to_string(t->m_NavStatus);
    m_LengthText = std::to_string(t->m_DimBow + t->m_DimStern);
    m_BeamText = std::to_string(t->m_DimPort + t->m_DimStarboard);
    m_Course = t->m_Cog;
    m_Speed = t->m_Sog;
    m_TypeIndex = TypeIndexOfCode(t->m_ShipType);
    RefillDetails();
    m_DetailIndex = DetailIndexOfCode(t->m_ShipType);
    if (from == ShownFrom::kNameSearch || from == ShownFrom::kRow) m_NameSearchText = t->m_Name;
    if (from == ShownFrom::kMmsiSearch || from == ShownFrom::kRow)
        m_MmsiSearchText = t->GetMmsiText();
}

void CDlgManualTarget::OnNameSearch(int index) {
    if (index >= 0 && index < static_cast<int>(m_NameSearch.size()))
        ShowTarget(m_NameSearch[static_cast<size_t>(index)].target, ShownFrom::kNameSearch);
}

void CDlgManualTarget::OnMmsiSearch(int index) {
    if (index >= 0 && index < static_cast<int>(m_MmsiSearch.size()))
        ShowTarget(m_MmsiSearch[static_cast<size_t>(index)].target, ShownFrom::kMmsiSearch);
}

void CDlgManualTarget::OnRowClick(int row) {
    if (row >= 0 && row < static_cast<int>(m_Rows.size()))
        ShowTarget(m_Rows[static_cast<size_t>(row)].target, ShownFrom::kRow);
}

void CDlgManualTarget::OnLatitudeLeft() {
    TakePositionText(m_LatitudeText, m_Latitude, m_LatitudeLabel, 36087, 90.0, &LatitudeText);
}

void CDlgManualTarget::OnLongitudeLeft() {
    TakePositionText(m_LongitudeText, m_Longitude, m_LongitudeLabel, 36102, 180.0, &LongitudeText);
}

void CDlgManualTarget::TakePositionText(std::string& text, double& value, std::string& label,
                                        int label_id, double limit, std::string (*format)(double)) {
    const std::string typed = text;
    const double parsed = CUtils::ParseLatLong(typed);
    label = ResString(label_id) + ": " + typed;
    // A text that is no coordinate keeps the last value, and says so by the
    // error beep instead of the short one.
    if (!IsParsedCoordinate(typed, parsed, limit)) {
        text = format(value);
        BeepError();
        return;
    }
    value = parsed;
    text = format(parsed);
    BeepIfEnabled(500, 30);
}

double CDlgManualTarget::LatitudeValue() const {
    if (m_LatitudeText == LatitudeText(m_Latitude)) return m_Latitude;
    const double value = CUtils::ParseLatLong(m_LatitudeText);
    return IsParsedCoordinate(m_LatitudeText, value, 90.0) ? value : m_Latitude;
}

double CDlgManualTarget::LongitudeValue() const {
    if (m_LongitudeText == LongitudeText(m_Longitude)) return m_Longitude;
    const double value = CUtils::ParseLatLong(m_LongitudeText);
    return IsParsedCoordinate(m_LongitudeText, value, 180.0) ? value : m_Longitude;
}

void CDlgManualTarget::RefillDetails() {
    m_Details = DetailEntries(m_TypeIndex);
}

void CDlgManualTarget::OnTypeChanged(int index) {
    if (index < 0 || index >= static_cast<int>(TypeEntries().size())) return;
    m_TypeIndex = index;
    RefillDetails();
    m_DetailIndex = DefaultDetail(index);
}

void CDlgManualTarget::OnDetailChanged(int index) {
    if (index >= 0 && index < static_cast<int>(m_Details.size())) m_DetailIndex = index;
}

void CDlgManualTarget::OnBaseStationMode(int checked) {
    m_BaseStationMode = checked ? 1 : 0;
    g_NavTools.BaseStationMode = m_BaseStationMode;
    if (m_pRadar && m_pRadar->m_pView)
        m_pRadar->m_pView->SetManOverBoardButtonImage(m_BaseStationMode ? kBaseStationOnIcon
                                                                        : kBaseStationOffIcon);
    if (!m_BaseStationMode) return;
    if (m_pRadar && m_pRadar->m_pView) m_pRadar->m_pView->ShowCursorForm();
    // A base station keeps a record: targets into the AIS log, every
    // received line into the raw log with the UTC time.
    if (!m_pRadar) return;
    m_pRadar->m_Display.TRGTSlog2file = 1;
    m_pRadar->Hub().m_bLogRaw = 1;
    m_pRadar->Hub().m_bInsertZda = 1;
}
