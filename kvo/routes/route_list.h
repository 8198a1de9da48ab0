#pragma once
// The running program's list of routes, as far as the past track needs it:
// making a new route. It owns its routes.
// UI thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvo/routes/route.h"

class CRouteList {
  public:
    CRouteList() = default;
    CRouteList(const CRouteList&) = delete;
    CRouteList& operator=(const CRouteList&) = delete;

    // A new route named `name` with the route defaults, appended to the list
    // and handed to m_OnRouteAdded (the main frame's route box); null for an
    // empty name. The two numbers and the flag are the callers' and unused.
    CRoute* AddNewRoute(double, double, const std::string& name, int skip);

    int GetCount() const { return static_cast<int>(m_Routes.size()); }
    const std::vector<std::unique_ptr<CRoute>>& Routes() const { return m_Routes; }

    std::function<void(CRoute&)> m_OnRouteAdded;

  private:
    std::vector<std::unique_ptr<CRoute>> m_Routes;
};
