#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kvo/core/settings/fuel_engine.h"
#include "kvo/core/util/data_root.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/core/util/recording_prompt.h"
#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using kvo::testing::SourceDir;

fs::path Fixture(const std::string& name) {
    return SourceDir() / "kvo/core/settings/testdata" / name;
}

class FuelRates : public ::testing::Test {
  protected:
    FuelRates() {
        fs::create_directories(dir / "LogFiles");
        kvo::util::SetProgramPathForTests((dir / "KVO").string());
    }
    ~FuelRates() override { kvo::util::SetProgramPathForTests(""); }
    static void SetRows(CFuelEngine& f, const std::vector<FuelRateRow>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) f.m_FuelRates[i] = rows[i];
    }

    static bool Has(const RecordingPanel& p, const std::string& text) {
        return p.All().find(text) != std::string::npos;
    }

    kvo::testing::TempDir dir;
    RecordingPrompt prompt;
    RecordingPanel panel;
};

TEST_F(FuelRates, TheCalibrationFileSkipsWhatIsNoDataAndKeepsEveryCharacter) {
    CFuelEngine f;
    FuelRateFileReport report;
    ASSERT_EQ(f.LoadRateFile(Fixture("fuel_rate_calibration.txt").string(), &report), 1);
    // Header, dashes, comments, empty lines and the line without tabs are
    // skipped; the line after an empty line starts at its first character.
    const std::vector<FuelRateRow> expected = {
        {1000, 5.0f, 4.0f}, {2000, 7.0f, 10.0f}, {3000, 8.0f, 15.5f}, {3500, 8.4f, 21.0f}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.m_FuelRates[i].rpm, expected[i].rpm);
        EXPECT_FLOAT_EQ(f.m_FuelRates[i].speed, expected[i].speed);
        EXPECT_FLOAT_EQ(f.m_FuelRates[i].burn_rate, expected[i].burn_rate);
    }
    EXPECT_EQ(f.m_FuelRates[4].rpm, 0);
    EXPECT_EQ(report.rows, 4);
    EXPECT_EQ(report.extra_lines, 0);
    EXPECT_EQ(report.unreadable, 1);  // "fast  cruise  rate"
    EXPECT_TRUE(Has(panel, "1 lines hold no numbers")) << panel.All();
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(FuelRates, SixtyRowsFillTheFiftyAndTheRestAreReported) {
    CFuelEngine f;
    FuelRateFileReport report;
    ASSERT_EQ(f.LoadRateFile(Fixture("fuel_rate_60_rows.txt").string(), &report), 1);
    EXPECT_EQ(report.rows, 50);
    EXPECT_EQ(report.extra_lines, 10);
    EXPECT_EQ(f.m_FuelRates[0].rpm, 600);
    EXPECT_EQ(f.m_FuelRates[49].rpm, 600 + 50 * 49);
    EXPECT_FLOAT_EQ(f.m_FuelRates[49].burn_rate, 1.0f + 0.5f * 49);
    EXPECT_TRUE(Has(panel,
                    "fuel_rate_60_rows.txt: the table holds 50 rows; 10 more data "
                    "lines were not read."))
        << panel.All();
    // Beyond the table the last row's rate holds.
    EXPECT_FLOAT_EQ(f.RateAtRpm(9000), 25.5f);
}

TEST_F(FuelRates, TheDefaultFileAndAMissingFile) {
    kvo::testing::WriteFileText(dir / "LogFiles" / "!FuelRate.txt",
                                "RPM\tSPD\tRATE\n1200\t5.5\t3.5\n");
    CFuelEngine f;
    ASSERT_EQ(f.LoadRateFile(""), 1);
    EXPECT_EQ(f.m_FuelRates[0].rpm, 1200);

    // A missing file says so and keeps the table.
    const std::string missing = (dir / "LogFiles" / "gone.txt").string();
    EXPECT_EQ(f.LoadRateFile(missing), 0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "KVO: File Not Found :\n\n" + missing);
    EXPECT_EQ(f.m_FuelRates[0].rpm, 1200);

    // A new file replaces every row.
    kvo::testing::WriteFileText(dir / "two.txt", "h\n800\t4.0\t2.0\n");
    ASSERT_EQ(f.LoadRateFile((dir / "two.txt").string()), 1);
    EXPECT_EQ(f.m_FuelRates[0].rpm, 800);
    EXPECT_EQ(f.m_FuelRates[1].rpm, 0);
}

TEST_F(FuelRates, LookUpsByRpmAndBySpeed) {
    CFuelEngine f;
    EXPECT_EQ(f.RateAtRpm(1500), 0.0f);  // an empty table
    EXPECT_EQ(f.RateAtSpeed(6.0f), 0.0f);
    SetRows(f, {{1000, 5.0f, 4.0f}, {2000, 7.0f, 10.0f}});
    struct Case {
        int rpm;
        float rate;
    };
    for (const Case& c : {Case{1500, 7.0f}, Case{500, 4.0f}, Case{2500, 10.0f}, Case{1000, 4.0f},
                          Case{2000, 10.0f}, Case{1333, 5.9f}})
        EXPECT_NEAR(f.RateAtRpm(c.rpm), c.rate, 1e-5) << c.rpm;
    EXPECT_NEAR(f.RateAtSpeed(6.0f), 7.0f, 1e-5);
    // No row's speed exceeds 7.0: the last row's rate.
    EXPECT_NEAR(f.RateAtSpeed(7.0f), 10.0f, 1e-5);
    EXPECT_NEAR(f.RateAtSpeed(4.0f), 4.0f, 1e-5);
}

// A damaged or mistyped file: rates near the float range would make every
// look-up between them infinite.
TEST_F(FuelRates, ValuesNoEngineHasAreNotReadAndTheLookUpsStayFinite) {
    kvo::testing::WriteFileText(dir / "slip.txt",
                                "RPM\tSPD\tRATE\n1000\t5.0\t4.0\n2000\t7.0\t3e38\n"
                                "2500\t-3\t5\n3000\t500\t5\n3500\t8.0\t-1\n4000\t9.0\t20.0\n");
    CFuelEngine f;
    FuelRateFileReport report;
    ASSERT_EQ(f.LoadRateFile((dir / "slip.txt").string(), &report), 1);
    EXPECT_EQ(report.rows, 2);
    EXPECT_EQ(report.out_of_range, 4);
    EXPECT_TRUE(Has(panel, "slip.txt: 4 lines hold speeds above 200 knots or rates above 10000"))
        << panel.All();
    EXPECT_NEAR(f.RateAtRpm(2500), 12.0f, 1e-4);
    EXPECT_NEAR(f.RateAtSpeed(7.0f), 12.0f, 1e-4);

    // Rows set whatever their values: the interpolation itself never overflows.
    CFuelEngine g;
    SetRows(g, {{1000, 5.0f, 3e38f}, {2000, 7.0f, -3e38f}});
    EXPECT_TRUE(std::isfinite(g.RateAtRpm(1500)));
    EXPECT_TRUE(std::isfinite(g.RateAtSpeed(6.5f)));
}

TEST_F(FuelRates, TotalsAndUnitLabel) {
    CFuelEngine f;
    f.m_Tanks[0].remaining = 10.5f;
    f.m_Tanks[2].remaining = 4.5f;
    f.m_Tanks[1].capacity = 100.0f;
    EXPECT_FLOAT_EQ(f.TotalRemaining(), 15.0f);
    EXPECT_FLOAT_EQ(f.TotalCapacity(), 100.0f);
    EXPECT_EQ(f.UnitLabel(), "Ltr");
    f.m_VolumeUnits = 1;
    EXPECT_EQ(f.UnitLabel(), "Gal");
}

}  // namespace
