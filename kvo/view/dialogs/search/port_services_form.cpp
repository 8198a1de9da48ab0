// The nearest-service search and its two dialogs' halves.

#include "kvo/view/dialogs/search/port_services_form.h"

#include <algorithm>
#include <cstring>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/text_as_utf8.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/chartinfo/carto_info_form.h"

namespace {

enum : int {
    kErrorString = 36061,
    kLocatingString = 36098,
    kAreaString = 36015,
    kNameString = 36116,
    kDistanceString = 36055,
    kBearingString = 36019,
    kLatitudeString = 36087,
    kLongitudeString = 36102,
    kUnknownString = 36234,
    kSorryString = 37039,
    kNoInfoString = 37038,
    kSelectFirstString = 37040,
};

constexpr int kFirstServiceString = 35838;
constexpr int kTideStationString = 35743;
constexpr int kMaxResults = 19;  // the most records the library gives back
constexpr int kTideSearchLevel = 7;
constexpr int kCentreLevel = 7;
constexpr int kDetailLevel = 8;
constexpr int kAllClasses = 0x1ffff;
constexpr int kPortClasses = 0x800;
constexpr int kDetailRadius = 17;

// The object's name: its first attribute 80, "" for no object, "Unknown"
// for one that cannot be read.
std::string ObjectName(const ovNearObject& object) {
    if (object.code == 0) return "";
    ovExpandedObject x{};
    if (!ovExpandObject(&object, &x)) return ResString(kUnknownString);
    ovInitAttributeExpansion(&x);
    ovAttribute a{};
    while (ovExpandAttribute(&x, &a))
        if (a.code == 80) {
            char text[2000] = "";
            CUtils::FormatAttributeValue(&a, text, sizeof text);
            return TextAsUtf8(std::string(text, strnlen(text, sizeof text)));
        }
    return "";
}

}  // namespace

const std::vector<CDlgPortServicesForm::Service>& CDlgPortServicesForm::Services() {
    static const std::vector<Service> services = [] {
        const char* labels[] = {"hrbr mast",
                                "coast grd",
                                "police",
                                "customs",
                                "health",
                                "post office",
                                "yacht club",
                                "boat yard",
                                "access.",
                                "electric repairs",
                                "engine repairs",
                                "sail maker",
                                "scuba recharge",
                                "hotel",
                                "restaurant",
                                "bank",
                                "pharmacy",
                                "marina",
                                "visitors",
                                "chandler",
                                "provisions",
                                "bottle gas",
                                "car park",
                                "parking for boats, trailers",
                                "caravan site",
                                "camping site",
                                "sewerage pump-out station",
                                "waypoint",
                                "slipway",
                                "boat hoist",
                                "crane",
                                "fuel station",
                                "water",
                                "electricity",
                                "showers",
                                "laundrette",
                                "toilets",
                                "post box",
                                "telephone",
                                "refuse bin"};
        std::vector<Service> s;
        for (int n = 1; n <= 40; ++n)
            s.push_back({n, kFirstButtonId + n - 1, kFirstServiceString + n - 1, labels[n - 1]});
        s.push_back({kTideService, kTidesButtonId, kTideStationString, "Tides"});
        return s;
    }();
    return services;
}

std::string CDlgPortServicesForm::ToolTip(int button_id) {
    if (button_id == kTidesButtonId) return CUtils::ServiceCategoryName(40);
    if (button_id >= kFirstButtonId && button_id < kTidesButtonId)
        return CUtils::ServiceCategoryName(button_id - kFirstButtonId);
    return "";
}

int CDlgPortServicesForm::OnButton(int button_id) {
    if (button_id == kTidesButtonId) {
        m_Service = kTideService;
        return 1;
    }
    if (button_id >= kFirstButtonId && button_id < kTidesButtonId) {
        m_Service = static_cast<int16_t>(button_id - 1050);
        return 1;
    }
    return 0;
}

bool FindPortOrService(int service, NearestSearch* search) {
    const uint16_t code = CUtils::ServiceSearchCode(service);
    // A service outside the table has code 0: nothing is searched.
    if (service < 1 || service > CDlgPortServicesForm::kTideService || code == 0) return false;
    int north, east;
    ovGetHome(&north, &east);
    int count = kMaxResults;
    if (service < CDlgPortServicesForm::kTideService) {
        ovGetNearestPorts(east, north, code, search->ports.data(), &count);
    } else {
        ovSetNearestSearchLevel(kTideSearchLevel);
        ovGetNearestObjects(east, north, code, search->objects.data(), &count);
    }
    CDlgBestMatchesForm& list = search->list;
    list = CDlgBestMatchesForm{};
    list.m_Title = CUtils::ServiceCategoryName(service - 1);
    list.m_Service = static_cast<int16_t>(service);
    list.m_CentreNorth = north;
    list.m_CentreEast = east;
    list.m_Count = static_cast<uint16_t>(std::max(count, 0));
    list.m_pPortResults = search->ports.data();
    list.m_pObjectResults = search->objects.data();
    return true;
}

const ovPortResult* CDlgBestMatchesForm::Records() const {
    return m_Service == CDlgPortServicesForm::kTideService ? m_pObjectResults : m_pPortResults;
}

void CDlgBestMatchesForm::OnInitDialog(int clientWidth) {
    m_Caption = " " + ResString(kLocatingString) + " ... " + m_Title;
    const std::pair<int, double> columns[] = {{kAreaString, 0.18},     {kNameString, 0.22},
                                              {kDistanceString, 0.13}, {kBearingString, 0.15},
                                              {kLatitudeString, 0.12}, {kLongitudeString, 0.12}};
    m_Columns.clear();
    for (const auto& [id, share] : columns) {
        std::string heading = ResString(id);
        if (id == kDistanceString || id == kBearingString) heading += "*";
        m_Columns.push_back({heading, static_cast<int>(clientWidth * share)});
    }
    const bool tides = m_Service == CDlgPortServicesForm::kTideService;
    m_Icon = tides ? kTideIcon : CDlgPortServicesForm::IconId(m_Service);
    m_Rows.clear();
    const ovPortResult* records = Records();
    double centreLat, centreLon;
    ovMerc2Degree(m_CentreNorth, m_CentreEast, &centreLat, &centreLon);
    for (int i = 0; i < m_Count && records; ++i) {
        const ovPortResult& r = records[i];
        std::array<std::string, 6> row;
        if (!tides) {
            row[0] = ObjectName(r.object);
            row[1] = ObjectName(r.service);
        } else if (r.object.code == OV_CODE_TIDE_STATION) {
            ovExpandedObject x{};
            if (ovExpandObject(&r.object, &x)) {
                row[0] = TextAsUtf8(std::string(x.name, strnlen(x.name, sizeof x.name)));
                row[1] = ObjectName(r.object);
            } else {
                row[0] = ResString(kUnknownString);
            }
        }
        const int units = g_NavTools.Distances;
        row[2] = CUtils::FormatDistance(
            ovGeomDistMerc(r.north, r.east, m_CentreNorth, m_CentreEast, units, 1), units, 1);
        double lat, lon, bearing = 0;
        ovMerc2Degree(r.north, r.east, &lat, &lon);
        CUtils::DistanceBearing(centreLat, centreLon, lat, lon, nullptr, &bearing);
        row[3] = CUtils::FormatBearingTrueMag(bearing, true, centreLat, centreLon, 0);
        row[4] = CUtils::FormatLatLong(lat, 2, "lat");
        row[5] = CUtils::FormatLatLong(lon, 2, "long");
        m_Rows.push_back(row);
    }
}

bool CDlgBestMatchesForm::NoSelection() const {
    if (m_Selected >= 0 && m_Selected < m_Count && Records()) return false;
    AskUser(ResString(kSelectFirstString), ResString(kErrorString));
    return true;
}

int CDlgBestMatchesForm::OnCentreInChart() {
    if (NoSelection()) return 0;
    const ovPortResult& r = Records()[m_Selected];
    ovHome(r.north, r.east);
    if (ovGetLevel() < kCentreLevel) ovSetLevel(kCentreLevel);
    if (m_InvalidateParent) m_InvalidateParent();
    return 1;
}

void CDlgBestMatchesForm::OnMoreDetail(
    const std::function<void(CDlgCartoInfoForm&)>& runCartoInfo) {
    if (NoSelection()) return;
    const ovPortResult& r = Records()[m_Selected];
    int homeNorth, homeEast;
    ovGetHome(&homeNorth, &homeEast);
    const short level = ovGetLevel();
    ovHome(r.north, r.east);
    ovSetLevel(kDetailLevel);
    int x, y;
    ovMerc2Screen(r.east, r.north, &x, &y);
    std::vector<ovNearObject> found(kMoreDetailCapacity);
    int count = kMoreDetailCapacity, radius = kDetailRadius;
    while (ovFindNearExt(kAllClasses, x, y, found.data(), &count, &radius)) {
    }
    const bool tides = m_Service == CDlgPortServicesForm::kTideService;
    if (!tides) count = ovFindNear(kPortClasses, x, y, found.data());
    if (count <= 0) {
        AskUser(tides ? "Centre the item, then Right-Click on nearest Tide Symbol"
                      : ResString(kNoInfoString),
                ResString(kSorryString));
    } else {
        CDlgCartoInfoForm info;
        info.m_ObjectCount = static_cast<uint16_t>(count);
        info.m_Objects = found.data();
        // The sun times and the table's "Location" are those of the found
        // object, not of a right click elsewhere.
        ovMerc2Degree(r.north, r.east, &info.m_InfoLat, &info.m_InfoLon);
        if (runCartoInfo) runCartoInfo(info);
    }
    ovSetLevel(level);
    ovHome(homeNorth, homeEast);
}
