// The tide view: the day's prediction, its high and low waters, scale,
// texts, dates, hover read-out, graph and the byte-exact tide table.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "kvo/core/util/data_root.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/dialogs/chartinfo/carto_info_test_support.h"
#include "platform/profile/profile_store.h"
#include "platform/shell/shell_open.h"
#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using kvo::chartinfo::testing::CartoForm;
using kvo::chartlib::testing::kTideLat;
using kvo::chartlib::testing::kTideLon;
using kvo::raster::Raster;

class TideView : public CartoForm {
  protected:
    void SetUp() override {
        CartoForm::SetUp();
        Open(kTideLat, kTideLon);
        m_Form.SetTideGraphGeometry(600, 300, 20);
    }
    // The heights given, the rest of the day as the last of them.
    void Heights(std::vector<float> h) {
        h.resize(144, h.back());
        m_Form.m_Heights = h;
    }
};

TEST_F(TideView, TheDayComesFromTheLibraryInTheStationsStandardTime) {
    ASSERT_EQ(m_Form.PredictTideDay(m_Form.m_SampleCount), 144);
    ovDate date{2026, 7, 4};
    const int count =
        ovStartPrediction(m_Form.m_StationKey, static_cast<int>(m_Form.m_StationId), &date, 0.167);
    ASSERT_EQ(count, 145);
    for (int k = 0; k < 144; ++k) ASSERT_EQ(m_Form.m_Heights[size_t(k)], ovGetNextPredict()) << k;
    // Sunrise at Charleston on 4 July, in the station's standard time (UTC-5).
    EXPECT_EQ(m_Form.m_AstroTimes[1].hour, 5);
    EXPECT_EQ(m_Form.m_AstroTimes[2].hour, 19);
    // A refusal leaves the heights alone and says why.
    m_Form.m_Heights.assign(144, 42.0f);
    m_Form.m_PredictionDate = {2150, 1, 1};
    EXPECT_EQ(m_Form.PredictTideDay(m_Form.m_SampleCount), 0xFFFF);
    EXPECT_EQ(m_Form.m_Heights[5], 42.0f);
    EXPECT_NE(m_Form.m_PredictionProblem.find("No tide predictions"), std::string::npos);
    m_Form.m_PredictionDate = {2026, 7, 4};
    EXPECT_EQ(m_Form.PredictTideDay(100), 0xFFFF);  // more values than asked for
}

// A day with two high waters and one low water (a tide's day is longer
// than the calendar's): the range is from the low water, the free second
// low-water slot is no low water of 0 cm.
TEST_F(TideView, TheRangeCountsOnlyTheHighAndLowWatersOfTheDay) {
    std::vector<float> h;
    for (int k = 0; k < 144; ++k)
        h.push_back(
            static_cast<float>(120 + 80 * std::cos(2 * 3.14159265358979 * (k - 10) / 124.0)));
    m_Form.m_Heights = h;
    m_Form.ScanTideDay();
    ASSERT_TRUE(m_Form.m_High1Used && m_Form.m_High2Used && m_Form.m_Low1Used);
    ASSERT_FALSE(m_Form.m_Low2Used);
    m_Form.UpdateTideTexts();
    const double range = (std::max(m_Form.m_High1, m_Form.m_High2) - m_Form.m_Low1) * 0.01;
    EXPECT_NEAR(range, 1.6, 0.01);
    EXPECT_EQ(m_Form.m_Range, CUtils::FormatDepth(range, 0, 1));
}

TEST_F(TideView, HighAndLowWatersByTheirSlots) {
    // Three highs (every 8 hours, a little higher each): the first and the
    // last are kept, and the range uses them.
    std::vector<float> h;
    for (int k = 0; k < 144; ++k)
        h.push_back(
            static_cast<float>(100 + (40 + k * 0.1) * std::sin(2 * 3.14159265358979 * k / 48)));
    m_Form.m_Heights = h;
    m_Form.ScanTideDay();
    EXPECT_EQ(m_Form.m_High1, h[12]);
    EXPECT_EQ(m_Form.m_High2, h[108]);
    EXPECT_FLOAT_EQ(m_Form.m_High2Time, 108 * 0.167f);
    EXPECT_EQ(m_Form.m_Low1, h[36]);
    EXPECT_EQ(m_Form.m_Low2, h[132]);
    m_Form.UpdateTideTexts();
    EXPECT_EQ(m_Form.m_Range, CUtils::FormatDepth((h[108] - h[132]) * 0.01, 0, 1));
    // 150, 152, 152, 152, 151: high at the second 152, low at the third.
    Heights({150, 152, 152, 152, 151, 140, 120, 100, 90});
    m_Form.ScanTideDay();
    EXPECT_FLOAT_EQ(m_Form.m_High1Time, 2 * 0.167f);
    EXPECT_FLOAT_EQ(m_Form.m_Low1Time, 3 * 0.167f);
    // A real low water of exactly 0.0 cm is a low water, not a free slot.
    h.clear();
    for (int k = 0; k < 144; ++k)
        h.push_back(static_cast<float>(60 - 60 * std::cos(2 * 3.14159265358979 * (k - 12) / 48)));
    m_Form.m_Heights = h;
    m_Form.ScanTideDay();
    ASSERT_EQ(h[12], 0.0f);
    EXPECT_TRUE(m_Form.m_Low1Used);
    EXPECT_EQ(m_Form.m_Low1, 0.0f);
    EXPECT_FLOAT_EQ(m_Form.m_Low1Time, 12 * 0.167f);
    EXPECT_FLOAT_EQ(m_Form.m_Low2Time, 108 * 0.167f);
}

TEST_F(TideView, AFreeSlotPrintsAsNothingAtMidnight) {
    // Rising all day: one low at the start, no high water at all.
    std::vector<float> rising;
    for (int k = 0; k < 144; ++k) rising.push_back(k == 0 ? 50.0f : 40.0f + k);
    m_Form.m_Heights = rising;
    m_Form.ScanTideDay();
    EXPECT_FALSE(m_Form.m_High1Used);
    m_Form.UpdateTideTexts();
    // The free high slot's time, 00:00, comes first.
    EXPECT_EQ(m_Form.m_Extremes,
              "High\t0.00m\t[00:00]\r\nLow\t0.41m\t[00:10]\r\nHigh\t0.00m\t[00:00]\r\nLow\t0.00m\t["
              "00:00]");
}

TEST_F(TideView, TheScaleByFitAndTheSteps) {
    struct Case {
        float low, high;
        bool fit;
        float top, bottom;
    };
    const Case cases[] = {
        {0, 205, false, 200, 0},  // exactly 205 cm stays on the 200 cm scale
        {0, 205.5f, false, 500, 0}, {0, 505.5f, false, 1000, 0}, {-1, 100, false, 200, -100},
        {12, 80, true, 80, 12},     {120, 120, true, 125, 115},  // "Fit" on a flat day keeps a span
    };
    for (const Case& c : cases) {
        m_Form.m_Fit = c.fit;
        Heights({c.low, c.high, c.low});
        m_Form.ScanTideDay();
        EXPECT_EQ(CDlgCartoInfoForm::ScaleTop(), c.top) << c.high;
        EXPECT_EQ(CDlgCartoInfoForm::ScaleBottom(), c.bottom) << c.low;
    }
}

TEST_F(TideView, DaysAreClampedToTheirMonths) {
    struct Case {
        int day, month, year, clamped;
    };
    for (const Case& c : {Case{31, 2, 2024, 29}, Case{31, 2, 2023, 28}, Case{30, 2, 2000, 29},
                          Case{29, 2, 1900, 28}, Case{31, 4, 2026, 30}, Case{31, 11, 2026, 30},
                          Case{31, 12, 2026, 31}, Case{28, 2, 2023, 28}})
        EXPECT_EQ(CDlgCartoInfoForm::ClampDay(c.day, c.month, c.year), c.clamped)
            << c.day << "/" << c.month << "/" << c.year;
    m_Form.OnSelChangeMonth("February");
    m_Form.OnSelChangeYear("2024");
    m_Form.OnSelChangeDay("31");
    EXPECT_EQ(m_Form.m_PredictionDate.day, 29);
    EXPECT_FALSE(m_Form.m_Today);
}

TEST_F(TideView, TheYearListHoldsThisYearAndTheArrowsStepDays) {
    const std::vector<std::string> years = m_Form.YearEntries();
    EXPECT_NE(std::find(years.begin(), years.end(), "2026"), years.end());
    EXPECT_EQ(years.front(), "2016");
    EXPECT_EQ(years.back(), "2036");
    EXPECT_EQ(m_Form.m_Day, "4");
    EXPECT_EQ(m_Form.m_Month, "Jul");
    m_Form.OnNext();
    EXPECT_EQ(m_Form.m_PredictionDate.day, 5);
    EXPECT_FALSE(m_Form.m_Today);
    m_Form.OnPrevious();
    EXPECT_EQ(m_Form.m_PredictionDate.day, 4);
    EXPECT_TRUE(m_Form.m_Today);
    EXPECT_EQ(m_Form.m_CalendarDate.day, 4);
    // The calendar's same day as before (of any opening) changes nothing.
    EXPECT_TRUE(m_Form.OnSelChangeCalendar(2026, 7, 10));
    EXPECT_EQ(m_Form.m_PredictionDate.day, 10);
    CDlgCartoInfoForm other;
    EXPECT_FALSE(other.OnSelChangeCalendar(2026, 7, 10));
}

TEST_F(TideView, TheHoverReadsTheCurveAndStopsAtTheDaysEnd) {
    kvo::raster::Raster frame(600, 300);
    kvo::raster::DC dc(frame);
    m_Form.DrawTideGraph(dc);
    const CDlgCartoInfoForm::Plot p = m_Form.PlotRect();
    EXPECT_EQ(p.Width() % 24, 0);
    EXPECT_EQ(p.Height() % 6, 0);
    m_Form.OnMouseMoveTide(p.left, p.top + 10, dc);
    EXPECT_EQ(m_Form.m_HoverTime, "00:00");
    EXPECT_TRUE(m_Form.m_HoverMarkerShown);
    const Raster marked = frame;
    m_Form.OnMouseMoveTide(p.right, p.top + 10, dc);
    EXPECT_EQ(m_Form.m_HoverTime, "24:00");
    EXPECT_EQ(m_Form.m_HoverHeight, CUtils::FormatDepth(m_Form.m_Heights[143] * 0.01, 0, 1));
    // With daylight saving shown the edge reads 25:00 and no marker moves there.
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    m_Form.m_DST = true;
    const Raster before = frame;
    m_Form.OnMouseMoveTide(p.right, p.top + 11, dc);
    EXPECT_EQ(m_Form.m_HoverTime, "25:00");
    EXPECT_TRUE(frame.SamePixels(before));
    EXPECT_FALSE(frame.SamePixels(marked));
}

TEST_F(TideView, TheGraphShowsDayAndNightAndTheLevelLineComesAndGoes) {
    kvo::raster::Raster frame(600, 300);
    kvo::raster::DC dc(frame);
    m_Form.DrawTideGraph(dc);
    const CDlgCartoInfoForm::Plot p = m_Form.PlotRect();
    // 02:00 is night, 12:00 day, 05:00 twilight (sunrise is at about 05:15).
    auto at = [&](double hours) {
        return frame.Pixel(p.left + int(hours * p.Width() / 24), p.top + 3);
    };
    EXPECT_EQ(at(2), kvo::raster::Rgb(50, 50, 100));
    EXPECT_EQ(at(12.2), kvo::raster::Rgb(50, 100, 230));
    EXPECT_EQ(at(4.9), kvo::raster::Rgb(100, 100, 100));
    EXPECT_EQ(frame.Pixel(2, 2), kvo::raster::Rgb(192, 192, 192));
    int red = 0;
    for (int y = p.top; y < p.bottom; ++y)
        red += frame.Pixel(p.left + p.Width() / 2, y) == kvo::raster::Rgb(255, 0, 0);
    EXPECT_GE(red, 3);
    // The level line moves in XOR: back at a row, the pixels are as before.
    const Raster drawn = frame;
    m_Form.OnVScroll(-50, dc);
    EXPECT_FALSE(frame.SamePixels(drawn));
    EXPECT_EQ(m_Form.m_SliderPos, -50);
    const Raster half = frame;
    m_Form.OnVScroll(-30, dc);
    EXPECT_FALSE(frame.SamePixels(half));
    m_Form.OnVScroll(-50, dc);
    EXPECT_TRUE(frame.SamePixels(half));
    // Half way up the scale.
    EXPECT_EQ(
        m_Form.m_LevelText,
        CUtils::FormatDepth(
            (CDlgCartoInfoForm::ScaleTop() + CDlgCartoInfoForm::ScaleBottom()) / 2 * 0.01, 0, 1));
}

TEST_F(TideView, TheNowLineAndTheSunTimes) {
    m_Form.PredictTideDay(m_Form.m_SampleCount);
    m_Form.ScanTideDay();
    m_Form.UpdateTideTexts();
    // 16:00 UTC on this computer (UTC): the sample of 16:00.
    const int k = static_cast<int>(std::floor(16 / 0.167));
    EXPECT_FLOAT_EQ(m_Form.m_HeightNow, m_Form.m_Heights[size_t(k)] * 0.01f);
    EXPECT_EQ(m_Form.m_NowLine.substr(0, 5), "NOW: ");
    EXPECT_NE(m_Form.m_NowLine.find(" per hr. Rng="), std::string::npos);
    EXPECT_EQ(m_Form.m_Sunrise, "05:17");  // 06:17 EDT
    EXPECT_EQ(m_Form.m_Sunset.substr(0, 2), "19");
    // Just before midnight the index stays within the day.
    m_Now = kvo::chartinfo::testing::kJuly4At16Utc + 7 * 3600 + 59 * 60;
    m_Form.UpdateTideTexts();
    EXPECT_FLOAT_EQ(m_Form.m_HeightNow, m_Form.m_Heights[143] * 0.01f);
}

class TideTable : public TideView {
  protected:
    void SetUp() override {
        TideView::SetUp();
        fs::create_directories(m_Tmp / "LogFiles");
        kvo::profile::UseAppProfileFile(m_Tmp / "kvo.ini");
        kvo::util::SetProgramPathForTests((m_Tmp / "KVO").string());
        kvo::shell::SetOpener(&m_Opener);
    }
    void TearDown() override {
        kvo::shell::SetOpener(nullptr);
        kvo::util::SetProgramPathForTests("");
        TideView::TearDown();
    }
    std::filesystem::path Fixture() const {
        return kvo::testing::SourceDir() /
               "kvo/view/dialogs/chartinfo/testdata/Tide Table 2026-07-04.txt";
    }
    kvo::testing::TempDir m_Tmp;
    kvo::shell::RecordingOpener m_Opener;
};
TEST_F(TideTable, TheFileIsByteExactForAFixedDate) {
    // 4 July 2026 at the Cooper River entrance, metres, degrees and minutes.
    m_Form.PredictTideDay(m_Form.m_SampleCount);
    m_Form.OnEnlarge();
    const std::string written = kvo::testing::ReadFileText(m_Tmp / "Tide Table.txt");
    EXPECT_EQ(written, kvo::testing::ReadFileText(Fixture()));
    ASSERT_EQ(m_Opener.requests.size(), 1u);
    EXPECT_EQ(m_Opener.requests[0].path, (m_Tmp / "Tide Table.txt").string());
}

TEST_F(TideTable, HeightsAndRatesAreInTheUnitsTheHeaderNames) {
    // Rising 1 cm a sample from 1.00 m: 5.99 cm an hour.
    std::vector<float> h;
    for (int k = 0; k < 144; ++k) h.push_back(100.0f + static_cast<float>(k));
    Heights(h);
    struct Case {
        int depths;
        const char* units;
        const char* first_row;
    };
    const Case cases[] = {
        {0, "(m)\t    (cm/hr)", " 00:00      1.00       +6\t| 12:00      1.72      +6\n"},
        {1, "(ft)\t    (in/hr)", " 00:00      3.28       +2\t| 12:00      5.64      +2\n"},
        {2, "(fthm)\t    (fthm/hr)", " 00:00      0.55       +0\t| 12:00      0.94      +0\n"},
    };
    for (const Case& c : cases) {
        g_NavTools.Depths = c.depths;
        const std::string t = m_Form.BuildTideTable("Tide Station: x");
        EXPECT_NE(t.find(c.units), std::string::npos) << c.units;
        EXPECT_NE(t.find(c.first_row), std::string::npos) << c.units << "\n" << t.substr(600, 200);
    }
    g_NavTools.Depths = 0;
}

TEST_F(TideTable, FailuresAreToldAndNothingIsPretended) {
    m_Form.PredictTideDay(m_Form.m_SampleCount);
    m_Opener.result = false;
    struct Prompt : UserPrompt {
        bool MessageBox(const std::string& text, const std::string& caption, Buttons) override {
            seen.push_back(caption + ": " + text);
            return true;
        }
        std::string ChooseFolder(const std::string&) override { return ""; }
        void RequestQuit(int) override {}
        std::vector<std::string> seen;
    } prompt;
    SetUserPrompt(&prompt);
    m_Form.WriteTableFile("Tide Station: x");
    ASSERT_EQ(prompt.seen.size(), 1u);
    EXPECT_EQ(prompt.seen[0], "KVO Message: Error Opening File");
    // A table that cannot be written is not opened.
    fs::remove(m_Tmp / "Tide Table.txt");
    fs::create_directories(m_Tmp / "Tide Table.txt" / "in the way");
    m_Opener.requests.clear();
    m_Form.WriteTableFile("Tide Station: x");
    EXPECT_EQ(prompt.seen.back(), "Error Opening File: Couldn't create a temporary file");
    EXPECT_TRUE(m_Opener.requests.empty());
    SetUserPrompt(nullptr);
    // Outside the tide and stream views nothing is written.
    m_Form.m_Mode = CDlgCartoInfoForm::kModeText;
    m_Form.WriteTableFile("x");
    EXPECT_TRUE(m_Opener.requests.empty());
}

}  // namespace
