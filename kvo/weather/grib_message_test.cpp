// Wind and current pairs, the conversions into display units, the kind
// table, the colours and the persistent display settings.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "kvo/weather/grib.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

std::filesystem::path Fixture(const std::string& name) {
    return kvo::testing::SourceDir() / "kvo/weather/testdata" / name;
}

// A File Management tree: one file item (1) whose children are the
// messages (2, 3, ...), each holding a record.
class FakeTree : public GribMessageTree {
  public:
    GribTreeItem Add(std::unique_ptr<GribMessage> record) {
        const GribTreeItem item = 2 + m_Records.size();
        record->m_TreeItem = item;
        m_Records.push_back(std::move(record));
        return item;
    }
    void Clear() {
        m_Records.clear();
        m_Checked.clear();
    }
    GribTreeItem Parent(GribTreeItem item) const override { return item >= 2 ? 1 : 0; }
    std::vector<GribTreeItem> Children(GribTreeItem parent) const override {
        std::vector<GribTreeItem> c;
        if (parent == 1)
            for (size_t k = 0; k < m_Records.size(); ++k) c.push_back(2 + k);
        return c;
    }
    GribMessage* Record(GribTreeItem item) const override {
        return item >= 2 && item - 2 < m_Records.size() ? m_Records[item - 2].get() : nullptr;
    }
    bool IsChecked(GribTreeItem item) const override { return m_Checked.count(item) > 0; }
    void SetChecked(GribTreeItem item, bool on) override {
        if (on)
            m_Checked[item] = true;
        else
            m_Checked.erase(item);
    }

  private:
    std::vector<std::unique_ptr<GribMessage>> m_Records;
    std::map<GribTreeItem, bool> m_Checked;
};

struct TreeFixture : ::testing::Test {
    FakeTree tree;
    GribViewerLists lists;
    GribDisplaySettings settings;
    std::vector<std::string> shown;
    void SetUp() override {
        g_Grib.m_Tree = &tree;
        g_Grib.m_Lists = &lists;
        g_Grib.m_Settings = &settings;
        g_Grib.m_ShowMessage = [this](const std::string& t) { shown.push_back(t); };
    }
    void TearDown() override {
        g_Grib.m_Tree = nullptr;
        g_Grib.m_Lists = nullptr;
        g_Grib.m_Settings = nullptr;
        g_Grib.m_ShowMessage = nullptr;
    }
    std::vector<GribTreeItem> Load(const std::string& name) {
        std::vector<GribTreeItem> items;
        int64_t offset = 0;
        for (;;) {
            auto record = std::make_unique<GribMessage>();
            if (!GribReadFile(*record, Fixture(name).string(), offset)) break;
            items.push_back(tree.Add(CopyGribMessage(*record)));
        }
        return items;
    }
};

TEST(GribWind, SpeedAndDirectionFromComponents) {
    struct Case {
        double u, v, knots, direction;
    } cases[] = {
        {3, 4, 5 * 1.9438444924406046, 216.86989764584402},
        {-4, 0, 4 * 1.9438444924406046, 90.0},
        {0, 0, 1e-5 * 1.9438444924406046, 0.0},
        {0, -5, 5 * 1.9438444924406046, 0.0},
        {0, 5, 5 * 1.9438444924406046, 180.0},
        {4, -4, std::sqrt(32.0) * 1.9438444924406046, 315.0},
        {-4, -4, std::sqrt(32.0) * 1.9438444924406046, 45.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << "," << c.v);
        double knots = 0, direction = 0;
        GribWindFromUV(c.u, c.v, knots, direction);
        EXPECT_NEAR(knots, c.knots, 1e-9);
        EXPECT_NEAR(direction, c.direction, 1e-3);  // v = 0 is taken as 1e-5
    }
}

TEST_F(TreeFixture, WindPairSharesItsComponents) {
    // Decoding either component decodes both; each pair of arrays is shared.
    for (int first : {0, 1}) {
        SCOPED_TRACE(first);
        tree.Clear();
        const std::vector<GribTreeItem> items = Load("wind_pair.grib1");
        ASSERT_GE(items.size(), 2u);
        const GribTreeItem item = items[items.size() - 2 + static_cast<size_t>(first)];
        GribMessage& rec = *tree.Record(item);
        GribMessage& other = *tree.Record(items[items.size() - 1 - static_cast<size_t>(first)]);
        ASSERT_EQ(GribDecodeMessage(item, rec), 1) << g_Grib.m_LastError;
        EXPECT_TRUE(tree.IsChecked(other.m_TreeItem));
        EXPECT_EQ(rec.m_FirstValues, other.m_FirstValues);
        EXPECT_EQ(rec.m_SecondValues, other.m_SecondValues);
        ASSERT_EQ(rec.m_Cells.size(), 496u);
        // U in the first array, V in the second, as ecCodes decodes them:
        // U = 8 sin(0.05 k) + 0.5, V = 6 cos(0.04 k) + 0.5 (12 bits).
        const GribMessage& u = rec.m_Parameter == 33 ? rec : other;
        for (size_t k = 0; k < 496; k += 37) {
            EXPECT_NEAR((*u.m_FirstValues)[k], 8 * std::sin(k * 0.05) + 0.5, 0.01);
            EXPECT_NEAR((*u.m_SecondValues)[k], 6 * std::cos(k * 0.04) + 0.5, 0.01);
            double knots = 0, direction = 0;
            GribWindFromUV((*u.m_FirstValues)[k], (*u.m_SecondValues)[k], knots, direction);
            EXPECT_DOUBLE_EQ(rec.m_Cells[k].m_Value, knots);
            EXPECT_DOUBLE_EQ(rec.m_Cells[k].m_Direction, direction);
        }
        EXPECT_EQ(settings.m_Wind, 1);
        ASSERT_EQ(lists.m_DataTypes.size(), 1u);
        EXPECT_EQ(lists.m_DataTypes[0].m_Text, "Wind");
        EXPECT_EQ(lists.m_DataTypes[0].m_Data, rec.m_Parameter);
        ASSERT_EQ(lists.m_Forecasts.size(), 1u);
        EXPECT_EQ(lists.m_Forecasts[0].m_Text, "006 hrs");
        ASSERT_EQ(lists.m_IssueDates.size(), 1u);
        EXPECT_EQ(lists.m_IssueDates[0].m_Text, "23 MAR 07 12:00");
        lists = GribViewerLists{};
        // Decoded once: a second conversion does nothing.
        EXPECT_EQ(GribGridToValues(rec), 0);
    }
    EXPECT_TRUE(shown.empty());
}

// One component a constant field (0 bits per value, as ecCodes writes an
// even field): decoding from either member still gives both components.
TEST_F(TreeFixture, WindPairWithAConstantComponent) {
    struct Case {
        const char* file;
        double (*u)(size_t), (*v)(size_t);
    } cases[] = {
        {"wind_pair_constant_u.grib1", [](size_t) { return 5.0; },
         [](size_t k) { return 6 * std::cos(k * 0.04) + 0.5; }},
        {"wind_pair_constant_v.grib1", [](size_t k) { return 8 * std::sin(k * 0.05) + 0.5; },
         [](size_t) { return -3.0; }},
    };
    for (const Case& c : cases) {
        for (size_t first : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << c.file << " from message " << first);
            tree.Clear();
            shown.clear();
            lists = GribViewerLists{};
            const std::vector<GribTreeItem> items = Load(c.file);
            ASSERT_EQ(items.size(), 2u);
            GribMessage& rec = *tree.Record(items[first]);
            GribMessage& other = *tree.Record(items[1 - first]);
            ASSERT_EQ(GribDecodeMessage(items[first], rec), 1) << g_Grib.m_LastError;
            EXPECT_TRUE(shown.empty());
            ASSERT_EQ(rec.m_Cells.size(), 496u);
            const GribMessage& u = rec.m_Parameter == 33 ? rec : other;
            ASSERT_TRUE(u.m_FirstValues && u.m_SecondValues);
            ASSERT_EQ(u.m_FirstValues->size(), 496u);
            ASSERT_EQ(u.m_SecondValues->size(), 496u);
            for (size_t k = 0; k < 496; k += 31) {
                EXPECT_NEAR((*u.m_FirstValues)[k], c.u(k), 0.01) << k;
                EXPECT_NEAR((*u.m_SecondValues)[k], c.v(k), 0.01) << k;
            }
        }
    }
}

TEST_F(TreeFixture, LoneWindComponentIsReported) {
    // Only the U message of the pair: the V partner is missing.
    int64_t offset = 0;
    auto record = std::make_unique<GribMessage>();
    ASSERT_EQ(GribReadFile(*record, Fixture("wind_pair.grib1").string(), offset), 1);
    const GribTreeItem item = tree.Add(std::move(record));
    EXPECT_EQ(GribDecodeMessage(item, *tree.Record(item)), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "Second part of WIND or CURRENT data not found.\nThe Grid cannot be displayed");
    EXPECT_TRUE(tree.Record(item)->m_Cells.empty());
}

TEST_F(TreeFixture, PartnerIsTheSameRunAndLevel) {
    // V at another level, V of another run and V on another grid come before
    // the right V in the tree; the U pairs with the right one only.
    const std::vector<GribTreeItem> loaded = Load("wind_pair.grib1");
    ASSERT_EQ(loaded.size(), 2u);
    auto u = CopyGribMessage(*tree.Record(loaded[0]));
    auto v = CopyGribMessage(*tree.Record(loaded[1]));
    tree.Clear();
    auto otherLevel = CopyGribMessage(*v);
    otherLevel->m_Level1 = 850;
    auto otherRun = CopyGribMessage(*v);
    otherRun->m_RefTime -= 6 * 3600;
    auto otherGrid = CopyGribMessage(*v);
    otherGrid->m_Ni = 15;
    const GribTreeItem uItem = tree.Add(std::move(u));
    const GribTreeItem decoys[] = {tree.Add(std::move(otherLevel)), tree.Add(std::move(otherRun)),
                                   tree.Add(std::move(otherGrid))};
    const GribTreeItem vItem = tree.Add(std::move(v));
    GribMessage& rec = *tree.Record(uItem);
    for (GribTreeItem d : decoys) EXPECT_EQ(IsGribPartner(rec, d, 34), 0);
    EXPECT_EQ(IsGribPartner(rec, vItem, 34), 1);
    EXPECT_EQ(IsGribPartner(rec, vItem, 33), 0);
    EXPECT_EQ(FindGribPartnerItem(rec, uItem), vItem);
}

TEST_F(TreeFixture, ConversionsAndListsFollowTheKind) {
    struct Case {
        const char* file;
        const char* name;
        int GribDisplaySettings::*flag;
    } cases[] = {
        {"ll_16bit_d2.grib1", "Pressure", &GribDisplaySettings::m_Pressure},
        {"ll_8bit.grib1", "Temperature", &GribDisplaySettings::m_Temperature},
        {"ll_24bit.grib1", "500mb", &GribDisplaySettings::m_Height500},
        {"ll_bitmap.grib1", "Temperature", &GribDisplaySettings::m_Temperature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        settings = GribDisplaySettings{};
        const std::vector<GribTreeItem> items = Load(c.file);
        ASSERT_FALSE(items.empty());
        GribMessage& rec = *tree.Record(items.back());
        ASSERT_EQ(GribDecodeMessage(items.back(), rec), 1);
        EXPECT_EQ(settings.*c.flag, 1);
        bool listed = false;
        for (const GribListEntry& e : lists.m_DataTypes) listed |= e.m_Text == c.name;
        EXPECT_TRUE(listed);
    }
    // Pressure in Pa with two decimals in the file becomes hPa; the data
    // types list keeps one entry per kind.
    EXPECT_EQ(lists.m_DataTypes.size(), 3u);
}

TEST(GribKinds, SharedFlagsAndNames) {
    EXPECT_EQ(GribKindOf(82).m_Flag, GribKindOf(49).m_Flag);
    EXPECT_EQ(GribKindOf(50).m_Flag, &GribDisplaySettings::m_CurrentSeaLevel);
    EXPECT_EQ(GribKindOf(91).m_Flag, GribKindOf(238).m_Flag);
    EXPECT_STREQ(GribKindOf(80).m_Name, "Temperature");
    EXPECT_STREQ(GribKindOf(101).m_Name, "Waves (Direct)");
    EXPECT_STREQ(GribKindOf(167).m_Name, "unknown data");
    EXPECT_EQ(GribKindOf(167).m_Flag, nullptr);
}

TEST(GribKinds, CellConversions) {
    // One-point fields through the conversion: (parameter, raw, shown, missing).
    struct Case {
        int parameter;
        float raw;
        double shown;
        bool missing;
    } cases[] = {
        {2, 101325.0f, 1013.25, false}, {11, 300.0f, 26.85, false}, {59, 0.001f, 3.6, false},
        {91, -9999.0f, 0.0, false},     {100, -150.0f, 0.0, false}, {103, 7.5f, 7.5, false},
        {61, 12.5f, 12.5, false},       {7, 12000.0f, 0.0, true},   {167, -200000.0f, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        GribMessage m;
        m.m_Parameter = c.parameter;
        m.m_Ni = m.m_Nj = 1;
        m.m_FirstLat = m.m_LastLat = m.m_North = 10;
        m.m_Dj = m.m_Di = 1;
        m.m_FirstValues = std::make_shared<std::vector<float>>(1, c.raw);
        ASSERT_EQ(GribGridToValues(m), 1) << g_Grib.m_LastError;
        EXPECT_NEAR(m.m_Cells[0].m_Value, c.shown, 1e-4);
        EXPECT_EQ(m.m_Cells[0].m_Missing, c.missing);
    }
}

TEST(GribKinds, MinimumAndMaximumOfAField) {
    // Two points per field: (parameter, values, minimum, maximum).
    struct Case {
        int parameter;
        float a, b;
        float minimum, maximum;
    } cases[] = {
        {2, 101325.0f, 99000.0f, 990.0f, 1013.25f},
        // Every value missing (10 000 or more): zeros, nothing to scale.
        {7, 12000.0f, 15000.0f, 0.0f, 0.0f},
        // ... and a kind whose zeros are no measurement keeps no minimum.
        {61, 12000.0f, 15000.0f, 999999.0f, 0.0f},
        {61, 0.0f, 4.0f, 4.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        GribMessage m;
        m.m_Parameter = c.parameter;
        m.m_Ni = 2;
        m.m_Nj = 1;
        m.m_FirstLat = m.m_LastLat = m.m_North = 10;
        m.m_FirstLon = m.m_West = 0;
        m.m_LastLon = 1;
        m.m_LonSpan = 1;
        m.m_Dj = m.m_Di = 1;
        m.m_FirstValues = std::make_shared<std::vector<float>>(std::vector<float>{c.a, c.b});
        ASSERT_EQ(GribGridToValues(m), 2) << g_Grib.m_LastError;
        EXPECT_FLOAT_EQ(m.m_Min, c.minimum);
        EXPECT_FLOAT_EQ(m.m_Max, c.maximum);
    }
}

TEST(GribGrids, MercatorRowsAreEvenInNorthing) {
    // Three rows from 60N to the equator: the middle row lies where the
    // Mercator northing is halfway, lat = atan(sinh(y)) (the Gudermannian).
    GribMessage m;
    m.m_DataRepType = 1;
    m.m_Parameter = 167;
    m.m_Ni = 2;
    m.m_Nj = 3;
    m.m_FirstLat = 60, m.m_LastLat = 0, m.m_FirstLon = -10, m.m_LastLon = 10;
    m.m_North = 60, m.m_West = -10, m.m_LonSpan = 20;
    m.m_FirstValues = std::make_shared<std::vector<float>>(std::vector<float>{1, 2, 3, 4, 5, 6});
    ASSERT_EQ(GribGridToValues(m), 6) << g_Grib.m_LastError;
    const double pi = 3.14159265358979323846;
    const double yMid = std::log(std::tan(pi / 4 + 60 * pi / 360)) / 2;
    EXPECT_NEAR(m.m_Cells[2].m_Lat, std::atan(std::sinh(yMid)) * 180 / pi, 1e-9);
    EXPECT_DOUBLE_EQ(m.m_Cells[0].m_Lat, 60);
    EXPECT_NEAR(m.m_Cells[4].m_Lat, 0, 1e-12);
    EXPECT_DOUBLE_EQ(m.m_Cells[3].m_Lon, 10);
    EXPECT_DOUBLE_EQ(m.m_Cells[3].m_Value, 4);
}

TEST(GribColours, BlueToRed) {
    const std::vector<uint32_t> c = BuildGribColourTable();
    ASSERT_EQ(c.size(), 150u);
    // Index 0 is i = 149 of the ramp: red 0, green 131, blue 253.
    EXPECT_EQ(c[0], 0x00FD8300u);
    // Index 149 is i = 0: red 255, green 91, blue 0.
    EXPECT_EQ(c[149], 0x00005BFFu);
    EXPECT_EQ(g_Grib.m_Colours, c);
}

TEST(GribDisplay, SetDisplayString) {
    GribDisplaySettings s;
    int show = 0;
    ParseGribDisplayString(kGribDisplayDefault, s, show);
    EXPECT_EQ(show, 1);
    EXPECT_EQ(s.m_HoursForCurrent, "03");
    EXPECT_EQ(s.m_SpareText, "05");
    EXPECT_EQ(s.m_AnimateSeconds, "01");
    EXPECT_EQ(s.m_ColouredPoles, 1);
    EXPECT_EQ(s.m_DitherShade, 0);
    EXPECT_EQ(s.m_ShowBoxes, 1);
    EXPECT_EQ(s.m_ShowLegend, 0);
    EXPECT_EQ(s.m_WavesDirection, 0);
    EXPECT_EQ(s.m_CurrentSeaLevel, 1);
    EXPECT_EQ(s.m_Wind, 0);

    // Round trip of a full string.
    GribDisplaySettings a;
    a.m_Wind = a.m_RainTotal = a.m_IceSnow = a.m_Large = a.m_Fahrenheit = a.m_SpareFlag = 1;
    a.m_HoursForCurrent = "12";
    a.m_AnimateSeconds = "07";
    const std::string text = FormatGribDisplayString(a, 1);
    EXPECT_EQ(text.size(), 33u);
    EXPECT_EQ(text, "1100000-12005070-10010-1001110010");
    GribDisplaySettings b;
    ParseGribDisplayString(text, b, show);
    EXPECT_EQ(FormatGribDisplayString(b, show), text);

    // A short string: the three positions after its end read as set.
    ParseGribDisplayString("1000000-0", b, show);
    EXPECT_EQ(b.m_HoursForCurrent, "01");
    EXPECT_EQ(b.m_SpareValue, 1);
    EXPECT_EQ(b.m_SpareText, "1");
    EXPECT_EQ(b.m_AnimateSeconds, "");
    EXPECT_EQ(b.m_ColouredPoles, 0);
}

TEST(GribDisplay, DefaultStringAndOverlongFields) {
    // The default's third group is one character short: every later field
    // is read one position early, and the last flag comes from the "111".
    GribDisplaySettings d;
    int show = 0;
    ParseGribDisplayString(kGribDisplayDefault, d, show);
    const struct {
        const char* name;
        int value;
        int expected;
    } flags[] = {
        {"wind", d.m_Wind, 0},
        {"pressure", d.m_Pressure, 0},
        {"temperature", d.m_Temperature, 0},
        {"waves height", d.m_WavesHeight, 0},
        {"500 hPa", d.m_Height500, 0},
        {"rain rate", d.m_RainRate, 0},
        {"spare flag 10", d.m_SpareValue, 0},
        {"animate", d.m_Animate, 0},
        {"coloured poles", d.m_ColouredPoles, 1},
        {"coloured flags", d.m_ColouredFlags, 0},
        {"show flags", d.m_ShowFlags, 0},
        {"large", d.m_Large, 0},
        {"dither", d.m_DitherShade, 0},
        {"boxes", d.m_ShowBoxes, 1},
        {"legend", d.m_ShowLegend, 0},
        {"solid", d.m_PressureSolid, 0},
        {"fahrenheit", d.m_Fahrenheit, 0},
        {"rain total", d.m_RainTotal, 0},
        {"spare flag 28", d.m_SpareFlag, 0},
        {"waves direction", d.m_WavesDirection, 0},
        {"waves period", d.m_WavesPeriod, 0},
        {"ice", d.m_IceSnow, 0},
        {"current", d.m_CurrentSeaLevel, 1},
    };
    for (const auto& f : flags) EXPECT_EQ(f.value, f.expected) << f.name;

    // A two-digit field is saved as 0 to 99: three digits (or a sign) would
    // shift every later flag on the next read.
    GribDisplaySettings a;
    a.m_HoursForCurrent = "120";
    a.m_SpareText = "1000";
    a.m_AnimateSeconds = "-4";
    a.m_ShowBoxes = 1;
    a.m_ShowLegend = 0;
    const std::string text = FormatGribDisplayString(a, 1);
    EXPECT_EQ(text.size(), 33u) << text;
    GribDisplaySettings b;
    ParseGribDisplayString(text, b, show);
    EXPECT_EQ(b.m_HoursForCurrent, "99");
    EXPECT_EQ(b.m_SpareText, "99");
    EXPECT_EQ(b.m_AnimateSeconds, "00");
    EXPECT_EQ(b.m_ShowBoxes, 1);
    EXPECT_EQ(b.m_ShowLegend, 0);
}

TEST(GribDisplay, SaveWritesTheSection) {
    kvo::testing::TempDir dir;
    kvo::profile::UseAppProfileFile(dir / "kvo.ini");
    GribDisplaySettings s;
    s.m_PoleLength = 30;
    SaveGribSettings(s, 1, 140, "/home/sailor/mail");
    kvo::profile::ProfileStore reread(dir / "kvo.ini");
    EXPECT_EQ(reread.GetString("Settings\\GRIBS", "Set_Display", ""),
              FormatGribDisplayString(s, 1));
    EXPECT_EQ(reread.GetInt("Settings\\GRIBS", "Set_polelen", 0), 30);
    EXPECT_EQ(reread.GetInt("Settings\\GRIBS", "Set_flaglen", 0), 5);
    EXPECT_EQ(reread.GetInt("Settings\\GRIBS", "Set_flagangle", 0), 70);
    EXPECT_EQ(reread.GetInt("Settings\\GRIBS", "Files_SplitHgt", 0), 140);
    EXPECT_EQ(reread.GetString("Settings\\GRIBS", "Files_Airmail", ""), "/home/sailor/mail");
}

TEST(GribArea, SameAreaAndIssue) {
    GribMessage a, b;
    a.m_FirstLat = 60, a.m_LastLat = 0, a.m_FirstLon = -10, a.m_LastLon = 20, a.m_RefTime = 100;
    b = a;
    b.m_FirstLat = 0, b.m_LastLat = 64;  // crosswise, within 5 degrees
    EXPECT_EQ(IsSameGribAreaAndIssue(a, b), 1);
    b.m_RefTime = 101;
    EXPECT_EQ(IsSameGribAreaAndIssue(a, b), 0);
    b.m_RefTime = 100;
    b.m_LastLon = 25;
    EXPECT_EQ(IsSameGribAreaAndIssue(a, b), 0);
}

}  // namespace
