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
        m_Form.m_Now = [this] { return m_Now; };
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
        m_Found.resize(50);
        m_Found.resize(static_cast<size_t>(ovFindNear(0x1ffff, x, y, m_Found.data())));
        m_Form.m_Objects = m_Found.data();
        m_Form.m_ObjectCount = static_cast<uint16_t>(m_Found.size());
        m_Form.m_InfoLat = lat;
        m_Form.m_InfoLon = lon;
        m_Form.OnInitDialog();
    }

    int64_t m_Now = kJuly4At16Utc;
    std::vector<ovNearObject> m_Found;
    CDlgCartoInfoForm m_Form;
};

}  // namespace kvo::chartinfo::testing
