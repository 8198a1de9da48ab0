// The target details for fixed targets: the hint without a selection, the
// name not received, the collision potential classes with both limits 2,
// a target moving away, the range in large type, a SAR aircraft's
// altitude, and a selected target that the hub replaced or removed.

#include "kvo/view/navigation/target_panel.h"

#include <cmath>
#include <memory>

#include "kvo/core/util/utils.h"
#include "kvo/targets/targets.h"
#include "kvo/view/navigation/nav_test_support.h"

namespace {

using navtest::CountContaining;
using navtest::FindRun;
using navtest::NavFixture;

constexpr double kOwnLat = 50.0, kOwnLon = -4.0;
constexpr double kNmLon = 1.0 / 60.0 / 0.6427876096865394;  // one Nm of longitude at 50 N

struct TargetPanel : NavFixture {
    TargetPanel() : panel(kTargetsPanel, log) {
        g_NMEA.m_TargetList.clear();
        g_NMEA.m_Sog = 0.0f;  // own ship stopped
        g_NMEA.m_Cog = 0.0f;
    }
    ~TargetPanel() override { g_NMEA.m_TargetList.clear(); }
    // A ship `south` Nm south and `east` Nm east of us, heading north at 12 kn.
    CTargets* Add(int32_t mmsi, double south, double east, float sog = 12.0f) {
        auto t = std::make_unique<CTargets>();
        t->m_Mmsi = mmsi;
        t->m_Name = "ALBATROSS";
        t->m_CallSign = "{";
        t->m_Lat = kOwnLat - south / 60.0;
        t->m_Lon = kOwnLon + east * kNmLon;
        t->m_Cog = 0.0f;
        t->m_Sog = sog;
        CTargets* made = t.get();
        g_NMEA.m_TargetList.push_back(std::move(t));
        return made;
    }
    int Pass() {
        return UpdateTargetPanel(panel, {g_NMEA, nav, 2, 2, state.shown_mmsi,
                                         [this](CTargets* t) { selections.push_back(t); }});
    }
    std::string Risk() const {
        for (const TextRun& r : panel.Runs())
            if (r.text.rfind("Collision Potential: ", 0) == 0) return r.text;
        return "";
    }
    ViewPanelForm panel;
    std::vector<CTargets*> selections;
};

TEST_F(TargetPanel, TheHintWithoutASelection) {
    EXPECT_EQ(Pass(), 0);
    ASSERT_EQ(panel.Runs().size(), 2u);
    EXPECT_EQ(panel.Runs()[0].text, "No Targets set as Active\n");
    EXPECT_EQ(panel.Runs()[0].colour, kNavRed);
    EXPECT_EQ(panel.Runs()[0].points, 10);
}

TEST_F(TargetPanel, TheCollisionPotentialClassesWithBothLimitsTwo) {
    const struct {
        double south, east;
        std::string risk;
        bool emphasis;  // TCPA and DCPA in large bold blue
    } cases[] = {
        // TCPA 0.5 min, DCPA 0.2 Nm: below both halved limits.
        {0.1, 0.2, "VERY HIGH", true},
        // TCPA 5 min with the same DCPA.
        {1.0, 0.2, "HIGH", true},
        // Past the closest approach: moving away.
        {-0.5, 0.2, "ZERO", false},
        // Passing 3 Nm off in 10 minutes: outside both limits.
        {2.0, 3.0, "LOW", false},
    };
    for (const auto& k : cases) {
        g_NMEA.m_TargetList.clear();
        panel.m_pTarget = Add(366000001, k.south, k.east);
        EXPECT_EQ(Pass(), 1);
        EXPECT_EQ(Risk(), "Collision Potential: " + k.risk + "\n") << k.south;
        const bool zero = k.risk == "ZERO";
        EXPECT_EQ(CountContaining(panel, "TCPA: "), zero ? 0 : 1) << k.risk;
        EXPECT_EQ(CountContaining(panel, "  DTG:"), zero ? 0 : 1) << k.risk;
        if (zero) continue;
        const TextRun* dcpa = nullptr;
        for (size_t i = 0; i + 1 < panel.Runs().size(); ++i)
            if (panel.Runs()[i].text == "DCPA:") dcpa = &panel.Runs()[i + 1];
        ASSERT_NE(dcpa, nullptr);
        EXPECT_EQ(dcpa->points, k.emphasis ? 13 : 8) << k.risk;
        EXPECT_EQ(dcpa->bold, k.emphasis) << k.risk;
        EXPECT_EQ(dcpa->colour, k.emphasis ? kNavBlue : kNavDarkBlue) << k.risk;
    }
}

TEST_F(TargetPanel, TheHeadLinesAndTheRangeInLargeType) {
    panel.m_pTarget = Add(366000001, 1.0, 0.2);
    panel.m_pTarget->m_Name = "{";
    Pass();
    const auto& r = panel.Runs();
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[0].text, "Name Not Received\n");
    EXPECT_TRUE(r[0].bold);
    EXPECT_EQ(r[0].alignment, 3) << "centred";
    EXPECT_EQ(r[1].text, "MMSI:366000001   ");
    EXPECT_EQ(r[2].text, "CallSign:???\n");
    const std::string range = CUtils::FormatDistance(std::hypot(1.0, 0.2), 1, 1);
    const TextRun* shown = FindRun(panel, range);
    ASSERT_NE(shown, nullptr) << range;
    EXPECT_EQ(shown->points, 13) << "within the 2 Nm limit";
    EXPECT_TRUE(shown->bold);
}

TEST_F(TargetPanel, ASearchAndRescueAircraftShowsItsAltitude) {
    panel.m_pTarget = Add(111232500, 3.0, 0.0, 120.0f);
    panel.m_pTarget->m_ClassLetter = 'S';
    panel.m_pTarget->m_Altitude = 300;
    nav.Depths = 0;
    Pass();
    const TextRun& last = panel.Runs().back();
    const std::string tail = " Alt:" + CUtils::FormatDepth(300, 0, 1);
    ASSERT_GE(last.text.size(), tail.size());
    EXPECT_EQ(last.text.substr(last.text.size() - tail.size()), tail);
}

TEST_F(TargetPanel, ATargetTheHubReplacedIsFoundByMmsiAndOneThatWentClearsTheSelection) {
    panel.m_pTarget = Add(366000001, 1.0, 0.2);
    EXPECT_EQ(Pass(), 1);
    // The hub replaces the record (a new object for the same ship).
    g_NMEA.m_TargetList.clear();
    Add(244000002, 5.0, 5.0);
    CTargets* again = Add(366000001, 1.0, 0.3);
    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(panel.m_pTarget, again);
    EXPECT_TRUE(selections.empty());
    // The ship leaves the table altogether.
    g_NMEA.m_TargetList.clear();
    Add(244000002, 5.0, 5.0);
    EXPECT_EQ(Pass(), 0);
    EXPECT_EQ(panel.m_pTarget, nullptr);
    EXPECT_EQ(selections, std::vector<CTargets*>{nullptr});
    EXPECT_EQ(panel.Runs()[0].text, "No Targets set as Active\n");
    EXPECT_EQ(Pass(), 0) << "the next pass shows the hint again";
}

}  // namespace
