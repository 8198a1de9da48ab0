// The Wind Polars window without its window: a polar made from a track
// file (against an independent computation of the same samples), the
// default polar at the start, the title, saving, loading and importing
// through the job, and the splitter.
#include "kvo/weather/pasttrack/wind_polars_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "kvo/core/util/data_root.h"
#include "kvo/weather/polars/polar_files.h"
#include "platform/uiqueue/ui_queue.h"
#include "testing/test_support.h"

namespace {

namespace polars = kvo::polars;
using kvo::testing::TempDir;

class WindPolars : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "root/LogFiles");
        std::filesystem::create_directories(dir / "root/PastTracks");
        kvo::util::SetProgramPathForTests((dir / "root" / "KVO").string());
    }
    void TearDown() override {
        Finish();
        kvo::util::SetProgramPathForTests("");
    }
    // Runs what the job posted until it is done (a loaded machine is slow).
    void Finish() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (form.Busy() && std::chrono::steady_clock::now() < deadline) {
            kvo::uiqueue::DrainUiQueue();
            std::this_thread::yield();
        }
        kvo::uiqueue::DrainUiQueue();
        ASSERT_FALSE(form.Busy());
    }
    std::string Root(const std::string& relative) const {
        return (dir / "root" / relative).string();
    }

    TempDir dir;
    WindPolarsForm form;
};

// The samples of the fixture track, read here from its columns.
struct Sampled {
    int count = 0;
    double mean = 0;  // running, for the 30 % rule only
    std::vector<double> taken;
};

std::map<std::pair<int, int>, Sampled> IndependentPolar(const std::string& path) {
    std::map<std::pair<int, int>, Sampled> cells;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream cols(line);
        for (std::string c; std::getline(cols, c, '\t');) f.push_back(c);
        const double cog = std::stod(f[4]), sog = std::stod(f[5]), twd = std::stod(f[9]),
                     tws = std::stod(f[10]), spd = std::stod(f[14]);
        if (tws <= -99999) continue;
        if (sog > 15 || spd > 15 || sog < 1.9 || (spd != 0 && std::fabs(spd - sog) > 1.9)) continue;
        double a = std::fmod(cog - twd + 720.0, 360.0);
        if (a > 180) a -= 360;
        const int angle = int(std::lround(a));
        const int row = std::min(60, int(std::lround(tws)));
        Sampled& s = cells[{row, angle}];
        if (s.count > 0 && !(sog >= 0.7 * s.mean && sog <= 1.3 * s.mean)) continue;
        ++s.count;
        s.mean += (sog - s.mean) / s.count;
        s.taken.push_back(sog);
    }
    return cells;
}

TEST_F(WindPolars, APolarFromATrackHasTheCountsMeansAndDeviationsOfItsAcceptedSamples) {
    const std::string track =
        (kvo::testing::SourceDir() / "kvo/weather/pasttrack/testdata/polar_track.txt").string();
    form.OnCreate();
    Finish();
    CreateWindPolarsForm answer = form.CreateQuestion();
    EXPECT_TRUE(answer.m_Speed);
    EXPECT_FALSE(answer.m_Heading);
    EXPECT_EQ(answer.m_MaximumSog, "15");
    answer.m_TrackPath = track;
    ASSERT_TRUE(form.OnMakeNewPolar(answer));
    Finish();

    const auto expected = IndependentPolar(track);
    int cells = 0, refused = 0;
    for (const auto& [key, s] : expected) {
        const PolarCell& c =
            form.m_Table.Cell(key.first, PolarTable::PolarAngleToIndex(key.second));
        double mean = 0, squares = 0;
        for (double x : s.taken) mean += x;
        mean /= s.taken.size();
        for (double x : s.taken) squares += (x - mean) * (x - mean);
        EXPECT_EQ(c.count, s.count) << key.first << "," << key.second;
        EXPECT_NEAR(c.average, mean, 2e-3) << key.first << "," << key.second;
        EXPECT_NEAR(c.deviation, std::sqrt(squares / s.taken.size()), 2e-3)
            << key.first << "," << key.second;
        ++cells;
        refused += s.count < 30;
    }
    EXPECT_GT(cells, 50);
    // The file is written and named, and the title shows its track.
    EXPECT_TRUE(std::filesystem::exists(Root("PastTracks/Polars/P_polar_track.PLR")));
    EXPECT_EQ(form.m_PolarPath, Root("PastTracks/Polars/P_polar_track.PLR"));
    EXPECT_EQ(form.WindowTitle(), "Wind Polars   [polar_track]");
    EXPECT_TRUE(form.m_SaveEnabled);
    EXPECT_EQ(form.TreeRows().size(), 60u);
}

TEST_F(WindPolars, TheFirstStartWithoutADefaultPolarShowsNothingAndSaysDefault) {
    form.OnCreate();
    Finish();
    EXPECT_TRUE(std::filesystem::is_directory(Root("PastTracks/Polars")));
    EXPECT_EQ(form.WindowTitle(), "Wind Polars   [DEFAULT: !polars.txt]");
    EXPECT_TRUE(form.TreeRows().empty());
    EXPECT_FALSE(form.m_SaveEnabled);
    EXPECT_EQ(form.m_Table.Cell(10, polars::kAllAnglesColumn).count, 0);
}

TEST_F(WindPolars, LoadingTheDefaultReplacesTheLiveTableWhenTheJobEnds) {
    PolarTable made;
    made.Cell(12, PolarTable::PolarAngleToIndex(45)) = {14, 6.5f, 6, 7, 0.2f, 0, 0};
    std::filesystem::create_directories(Root("PastTracks/Polars"));
    ASSERT_EQ(polars::SavePolarFile(made, Root("PastTracks/Polars/!polars.txt"), nullptr), 1);
    const PolarTable* live = &form.m_Table;
    int changes = 0;
    form.m_Changed = [&] { ++changes; };
    form.OnLoadDefaultPolar();
    Finish();
    EXPECT_EQ(&form.m_Table, live);  // the dial's pointer stays right
    EXPECT_FLOAT_EQ(form.m_Table.Cell(12, PolarTable::PolarAngleToIndex(45)).average, 6.5f);
    EXPECT_GE(changes, 1);
    EXPECT_FALSE(form.m_SaveEnabled);
    EXPECT_EQ(form.RowText(12).rfind("TWS=12  Optimals:", 0), 0u);
    EXPECT_EQ(form.CellTexts(12)[225], "  +045 #0014 avg:6.500 min:6.000 duz:7.000 stdev:0.200");
}

TEST_F(WindPolars, AFileThatCannotBeReadIsSaidWithItsNameAndTheTableStays) {
    form.m_Table.Cell(5, 200).average = 3.0f;
    form.OnLoadOtherFile(Root("nowhere.plr"));
    Finish();
    EXPECT_NE(form.Error().find("nowhere.plr"), std::string::npos);
    EXPECT_FLOAT_EQ(form.m_Table.Cell(5, 200).average, 3.0f);
}

TEST_F(WindPolars, SavePolarWritesItsFileEvenWhenMissingAndSaysWhenItCannot) {
    form.OnCreate();
    Finish();
    form.m_PolarPath = Root("PastTracks/Polars/P_new.PLR");
    form.OnPolarPathChanged();
    EXPECT_TRUE(form.m_SaveEnabled);
    form.OnSavePolar();
    EXPECT_TRUE(std::filesystem::exists(form.m_PolarPath));
    EXPECT_FALSE(form.m_SaveEnabled);
    EXPECT_TRUE(form.Error().empty());
    form.m_PolarPath = Root("no/folder/P_x.PLR");
    form.OnSavePolar();
    EXPECT_NE(form.Error().find("P_x.PLR"), std::string::npos);
}

TEST_F(WindPolars, AnImportedSpeedTableIsInterpolatedAndSavedUnderItsTitle) {
    const std::string table = Root("boat.pol");
    std::ofstream(table) << "TWA\t6\t10\n45\t4.0\t5.5\n90\t5.0\t6.8\n150\t4.2\t6.0\n";
    form.OnLoadOtherFile(table);
    Finish();
    EXPECT_TRUE(std::filesystem::exists(Root("PastTracks/Polars/P_boat.PLR")));
    EXPECT_FLOAT_EQ(form.m_Table.Cell(10, PolarTable::PolarAngleToIndex(90)).average, 6.8f);
    EXPECT_EQ(form.m_Table.Cell(10, PolarTable::PolarAngleToIndex(60)).count, 9999);
    EXPECT_EQ(form.WindowTitle(), "Wind Polars   [boat.pol]");
}

TEST_F(WindPolars, TheSplitterStaysBetweenItsLimits) {
    EXPECT_EQ(WindPolarsForm::SplitterPosition(30, 500), 58);
    EXPECT_EQ(WindPolarsForm::SplitterPosition(450, 500), 400);
    EXPECT_EQ(WindPolarsForm::SplitterPosition(200, 500), 200);
}

TEST_F(WindPolars, RealTimeSelectFollowsTheLiveWindOnlyWhenThereIsWind) {
    EXPECT_EQ(form.RealTimeRow(0.6), -1);
    EXPECT_EQ(form.RealTimeRow(12.6), 12);
    form.m_Options.beaufort = true;
    EXPECT_EQ(form.RealTimeRow(12.6), 74);
}

}  // namespace
