#pragma once
// The Cartographic Info form's tests: the demo harbour with the tests'
// harmonics file, a fixed present (4 July 2026, 16:00 UTC), the computer's
// zone set per test, metre units, and the objects found at a place.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "chartlib/demo_harbour_fixture.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/dialogs/chartinfo/carto_info_form.h"

namespace kvo::chartinfo::testing {

inline constexpr int64_t kJuly4At16Utc = 1783180800;

class CartoForm : public kvo::chartlib::testing::DemoHarbour {
  protected:
    void SetUp() override {
        DemoHarbour::SetUp();
        UseZone("UTC0");
        g_NavTools.Depths = 0;
        g_NavTools.Coordinates = 1;
        form_.m_Now = [this] { return now_; };
    }
    void TearDown() override {
        UseZone("UTC0");
        DemoHarbour::TearDown();
    }
    static void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // The dialog opened on what a right click at the place finds.
    void Open(double lat, double lon, short level = 10) {
        int n, e;
        ovDegree2Merc(lat, lon, &n, &e);
        ovHome(n, e);
        ovSetLevel(level);
        ovSetChartRegion(0, 0, 800, 600);
        int x, y;
        ovMerc2Screen(e, n, &x, &y);
        found_.resize(50);
        found_.resize(static_cast<size_t>(ovFindNear(0x1ffff, x, y, found_.data())));
        form_.m_Objects = found_.data();
        form_.m_ObjectCount = static_cast<uint16_t>(found_.size());
        form_.m_InfoLat = lat;
        form_.m_InfoLon = lon;
        form_.OnInitDialog();
    }

    int64_t now_ = kJuly4At16Utc;
    std::vector<ovNearObject> found_;
    CDlgCartoInfoForm form_;
};

}  // namespace kvo::chartinfo::testing
