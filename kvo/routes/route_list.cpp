#include "kvo/routes/route_list.h"

CRoute* CRouteList::AddNewRoute(double, double, const std::string& name, int /*skip*/) {
    if (name.empty()) return nullptr;
    auto route = std::make_unique<CRoute>();
    route->m_Name = name;
    CRoute* made = route.get();
    m_Routes.push_back(std::move(route));
    if (m_OnRouteAdded) m_OnRouteAdded(*made);
    return made;
}
