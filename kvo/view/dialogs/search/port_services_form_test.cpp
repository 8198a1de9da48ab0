// "Find a Port or Service" on the demo harbour: the chooser, the search of
// each category, the result rows, "Centre in Chart" and "More Detail".

#include "kvo/view/dialogs/search/port_services_form.h"

#include <gtest/gtest.h>

#include "chartlib/demo_harbour_fixture.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/dialogs/chartinfo/carto_info_form.h"

namespace {

using kvo::chartlib::testing::DemoHarbour;

// Answers for the user during the tests: each message box is kept in `seen` as "caption: text", so
// one comparison covers both, and is answered with true without waiting.
struct Prompt : UserPrompt {
    bool MessageBox(const std::string& text, const std::string& caption, Buttons) override {
        seen.push_back(caption + ": " + text);
        return true;
    }
    std::string ChooseFolder(const std::string&) override { return ""; }
    void RequestQuit(int) override {}
    std::vector<std::string> seen;
};

// Puts the chart at a known view before each test and catches message boxes in m_Prompt. A test
// may search several times with the one m_Search, so results must be read before the next search
// fills it again.
class NearestSearchTest : public DemoHarbour {
  protected:
    void SetUp() override {
        DemoHarbour::SetUp();
        SetUserPrompt(&m_Prompt);
        g_NavTools.Distances = 1;
        g_NavTools.Coordinates = 1;
        Centre(32.7600, -79.9000, 9);
    }
    void TearDown() override {
        // The prompt is uninstalled while m_Prompt still exists; otherwise the installed pointer
        // would outlive the fixture that owns it.
        SetUserPrompt(nullptr);
        DemoHarbour::TearDown();
    }
    // ovHome takes Mercator units, so the degrees are converted first; the level and an 800 by 600
    // region complete the view that the searches start from.
    static void Centre(double lat, double lon, short level) {
        int n, e;
        ovDegree2Merc(lat, lon, &n, &e);
        ovHome(n, e);
        ovSetLevel(level);
        ovSetChartRegion(0, 0, 800, 600);
    }
    Prompt m_Prompt;
    NearestSearch m_Search;
};

TEST(PortServices, ButtonsNameTheirServicesAndEndTheChooser) {
    const auto& services = CDlgPortServicesForm::Services();
    ASSERT_EQ(services.size(), 41u);
    // The list is in order of service number from index 0, so index 17 is service 18: button 1051
    // + 17 = 1068 and icon 303 + 18 = 321.
    EXPECT_EQ(services[17].button_id, 1068);
    EXPECT_STREQ(services[17].label, "marina");
    EXPECT_EQ(CDlgPortServicesForm::IconId(18), 321);
    // The search code is not a fixed distance from the service number: service 18 gives 261, while
    // the fuel station of the Latin-1 test, service 32, has 266.
    EXPECT_EQ(CUtils::ServiceSearchCode(18), 261);
    EXPECT_EQ(CDlgPortServicesForm::ToolTip(1051), "Harbour Master");
    EXPECT_EQ(CDlgPortServicesForm::ToolTip(1090), "Refuse Bin");
    EXPECT_EQ(CDlgPortServicesForm::ToolTip(1091), "Tide Station");
    CDlgPortServicesForm chooser;
    EXPECT_EQ(chooser.OnButton(2), 0);  // Cancel: nothing chosen
    EXPECT_EQ(chooser.m_Service, -1);
    EXPECT_EQ(chooser.OnButton(1068), 1);
    EXPECT_EQ(chooser.m_Service, 18);
    EXPECT_EQ(chooser.OnButton(1091), 1);
    EXPECT_EQ(chooser.m_Service, 41);
}

TEST_F(NearestSearchTest, EachCategoryFindsWhatItNamesNearestFirst) {
    // The common categories of the demo's two ports.
    for (int service : {1, 8, 19, 20, 29, 32, 33, 34, 35}) {
        SCOPED_TRACE(service);
        ASSERT_TRUE(FindPortOrService(service, &m_Search));
        CDlgBestMatchesForm& list = m_Search.list;
        // Categories count from 0 and services from 1, so service 32 takes its title from category
        // 31.
        EXPECT_EQ(list.m_Title, CUtils::ServiceCategoryName(service - 1));
        ASSERT_GE(list.m_Count, 1);
        for (int i = 0; i < list.m_Count; ++i) {
            const ovPortResult& r = list.m_pPortResults[i];
            ovExpandedObject x;
            ASSERT_NE(ovExpandObject(&r.service, &x), 0);
            EXPECT_EQ(std::string(x.name), list.m_Title);  // the service is what the button names
            if (i) {
                EXPECT_GE(r.metres, list.m_pPortResults[i - 1].metres);
            }
        }
    }
    ASSERT_TRUE(FindPortOrService(32, &m_Search));
    // The caption, icon, columns and rows are filled here, so this must come before they are read.
    // The icon is 303 + 32 = 335.
    m_Search.list.OnInitDialog(1000);
    EXPECT_EQ(m_Search.list.m_Caption, " Locating ... Fuel Station");
    EXPECT_EQ(m_Search.list.m_Icon, 335);
    ASSERT_EQ(m_Search.list.m_Rows.size(), 2u);
    EXPECT_EQ(m_Search.list.m_Rows[0][0], "Shem Creek Yacht Haven");
    EXPECT_EQ(m_Search.list.m_Rows[0][1], "Shem Creek fuel berth");
    EXPECT_EQ(m_Search.list.m_Rows[1][0], "Ashley Point Marina");
    const ovPortResult& r = m_Search.list.m_pPortResults[0];
    // The expected text is worked out from the same result and the list's own centre, so no
    // literal distance has to follow the demo data.
    EXPECT_EQ(m_Search.list.m_Rows[0][2],
              CUtils::FormatDistance(ovGeomDistMerc(r.north, r.east, m_Search.list.m_CentreNorth,
                                                    m_Search.list.m_CentreEast, 1, 1),
                                     1, 1));
    ASSERT_EQ(m_Search.list.m_Columns.size(), 6u);
    EXPECT_EQ(m_Search.list.m_Columns[2].heading, "Distance*");
    EXPECT_EQ(m_Search.list.m_Columns[1].width, 220);
}

TEST_F(NearestSearchTest, TidesSearchAmongObjectsAtLevelSeven) {
    kvo::chartlib::StartRecording();
    ASSERT_TRUE(FindPortOrService(41, &m_Search));
    const std::vector<std::string> calls = kvo::chartlib::RecordedCalls();
    kvo::chartlib::StopRecording();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[1], "ovSetNearestSearchLevel(7)");
    // rfind with position 0 can match only at the start, so a result of 0 means the call begins
    // with this name, whatever its arguments.
    EXPECT_EQ(calls[2].rfind("ovGetNearestObjects(", 0), 0u);
    EXPECT_NE(calls[2].find(",242,19)"), std::string::npos);
    m_Search.list.OnInitDialog(1000);
    // The tide list has its own icon; the 303 + service rule would give 344.
    EXPECT_EQ(m_Search.list.m_Icon, 230);
    ASSERT_EQ(m_Search.list.m_Rows.size(), 1u);
    EXPECT_EQ(m_Search.list.m_Rows[0][0], "Tide station");
    EXPECT_EQ(m_Search.list.m_Rows[0][1], "Charleston, Cooper River entrance");
    // No service, no search.
    for (int service : {0, -1, 42, 100}) EXPECT_FALSE(FindPortOrService(service, &m_Search));
}

TEST_F(NearestSearchTest, CentreInChartNeedsARowAndRaisesTheLevelToSeven) {
    ASSERT_TRUE(FindPortOrService(35, &m_Search));
    CDlgBestMatchesForm& list = m_Search.list;
    // No row has been chosen and m_Selected is still -1, so the call must refuse with a message.
    EXPECT_EQ(list.OnCentreInChart(), 0);
    ASSERT_EQ(m_Prompt.seen.size(), 1u);
    EXPECT_EQ(m_Prompt.seen[0], "Error: First select one of the items from the list");
    int redrawn = 0;
    // Installed after the refused call, so the final count of 2 stands for the two successful
    // centrings.
    list.m_InvalidateParent = [&redrawn] { ++redrawn; };
    list.OnItemChanged(1);
    ovSetLevel(9);
    // Level 9 is above the minimum of 7 and is kept; the second centring starts from level 3 and
    // ends at 7.
    EXPECT_EQ(list.OnCentreInChart(), 1);
    EXPECT_EQ(ovGetLevel(), 9);
    int n, e;
    ovGetHome(&n, &e);
    EXPECT_EQ(n, list.m_pPortResults[1].north);
    ovSetLevel(3);
    list.OnCentreInChart();
    EXPECT_EQ(ovGetLevel(), 7);
    EXPECT_EQ(redrawn, 2);
}

TEST_F(NearestSearchTest, MoreDetailOpensTheObjectsThereAtTheirOwnPlaceAndPutsTheChartBack) {
    ASSERT_TRUE(FindPortOrService(41, &m_Search));
    CDlgBestMatchesForm& list = m_Search.list;
    list.OnItemChanged(0);
    int n0, e0;
    ovGetHome(&n0, &e0);
    int opened = 0;
    // The callback takes the place of the running dialog, so its checks see the form just as the
    // dialog would receive it; `opened` proves that they ran.
    list.OnMoreDetail([&](CDlgCartoInfoForm& info) {
        ++opened;
        ASSERT_GE(info.m_ObjectCount, 1);
        EXPECT_EQ(info.m_Objects[0].code, OV_CODE_TIDE_STATION);
        // The place must be the station's own, not the chart centre 32.7600, -79.9000 from SetUp.
        // The tolerance leaves room for rounding to integer Mercator units.
        EXPECT_NEAR(info.m_InfoLat, 32.7808, 1e-4);
        EXPECT_NEAR(info.m_InfoLon, -79.9236, 1e-4);
        info.OnInitDialog();
        EXPECT_EQ(info.m_Mode, CDlgCartoInfoForm::kModeTide);
    });
    EXPECT_EQ(opened, 1);
    int n, e;
    ovGetHome(&n, &e);
    EXPECT_EQ(n, n0);
    EXPECT_EQ(e, e0);
    EXPECT_EQ(ovGetLevel(), 9);
    // Port services: only the port classes at the place.
    ASSERT_TRUE(FindPortOrService(32, &m_Search));
    m_Search.list.OnItemChanged(0);
    m_Search.list.OnMoreDetail([&](CDlgCartoInfoForm& info) {
        for (int i = 0; i < info.m_ObjectCount; ++i)
            EXPECT_GE(info.m_Objects[i].code, OV_CODE_PORT) << info.m_Objects[i].code;
    });
}

TEST_F(NearestSearchTest, MoreDetailWithNothingThereSaysSorry) {
    ovPortResult far{};
    ovDegree2Merc(10.0, 10.0, &far.north, &far.east);
    CDlgBestMatchesForm list;
    list.m_Service = 41;
    list.m_Count = 1;
    // The service decides which results are read: 41 uses m_pObjectResults, while service 32
    // further down uses m_pPortResults, so each pointer is set before its OnMoreDetail call.
    list.m_pObjectResults = &far;
    list.OnItemChanged(0);
    bool opened = false;
    list.OnMoreDetail([&](CDlgCartoInfoForm&) { opened = true; });
    EXPECT_FALSE(opened);
    ASSERT_EQ(m_Prompt.seen.size(), 1u);
    EXPECT_EQ(m_Prompt.seen[0], "Sorry: Centre the item, then Right-Click on nearest Tide Symbol");
    list.m_Service = 32;
    list.m_pPortResults = &far;
    list.OnMoreDetail([&](CDlgCartoInfoForm&) { opened = true; });
    EXPECT_EQ(m_Prompt.seen.back(), "Sorry: No info in this point");
}

// A port from a chart file written in Latin-1 keeps its letters in the list.
TEST_F(NearestSearchTest, NamesInLatin1ShowTheirLetters) {
    kvo::testing::TempDir tmp;
    // The first name holds a lone Latin-1 byte, \xe0. The second mixes encodings in one line:
    // \xc3\xa9 is a UTF-8 "é" and \xe0 a Latin-1 "à", and both must come out as letters. A hex
    // escape takes in every hex digit after it, so the character following each escape must not be
    // one; here they are a space, a backslash or "j".
    kvo::testing::WriteFileText(tmp / "latin1.kvc",
                                "cartridge ABCC\n"
                                "port 32.7601 -79.9001\n"
                                "attr 80 text Port de La Rochelle \xe0 Chef de Baie\n"
                                "service 266 32.7601 -79.9001\n"
                                "attr 80 text Station de carburant d\xc3\xa9j\xe0 ouverte\n");
    // The folder is added before ovInit runs again, and the view is set after it. The new port
    // lies 0.0001 degrees from the centre in each direction, which makes it the first row.
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, tmp.path().c_str());
    ovInit();
    Centre(32.7600, -79.9000, 9);
    ASSERT_TRUE(FindPortOrService(32, &m_Search));
    m_Search.list.OnInitDialog(1000);
    ASSERT_FALSE(m_Search.list.m_Rows.empty());
    EXPECT_EQ(m_Search.list.m_Rows[0][0], "Port de La Rochelle \u00e0 Chef de Baie");
    EXPECT_EQ(m_Search.list.m_Rows[0][1], "Station de carburant d\u00e9j\u00e0 ouverte");
}

}  // namespace
