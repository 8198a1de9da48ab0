// The stream view of the Cartographic Info form, and the Tidal Stream
// Predictions form.

#include <gtest/gtest.h>

#include <cmath>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/dialogs/chartinfo/carto_info_test_support.h"
#include "kvo/view/dialogs/chartinfo/tidal_stream_form.h"
#include "kvo/view/scale/chart_scale_ctl.h"

namespace {

using kvo::chartinfo::testing::CartoForm;
using kvo::chartinfo::testing::kJuly4At16Utc;
using kvo::chartlib::testing::kStreamLat;
using kvo::chartlib::testing::kStreamLon;
using kvo::raster::Raster;

// Opens the stream station and fixes a 400 by 400 frame, which puts the rose's square at 10 to 390
// and its centre at (200, 200).
class StreamView : public CartoForm {
  protected:
    void SetUp() override {
        CartoForm::SetUp();
        Open(kStreamLat, kStreamLon);
        m_Form.SetTideGraphGeometry(400, 400, 20);
    }
};

// Expected values come from the same GetStreamPrediction() call at a moment worked out by hand, so
// exact float equality holds as long as both moments agree.
TEST_F(StreamView, TheDayIsSampledEveryTenMinutesFromLocalMidnight) {
    m_Form.PredictStreamDay(0);
    // 4 July 2026 00:00 on this computer (UTC), then exactly 600 s apart.
    CChartScaleCtl ctl;
    for (int i : {0, 1, 71, 143}) {
        float speed, direction;
        ctl.GetStreamPrediction(&m_Form.m_Selected, 1783123200 + i * 600, &speed, &direction);
        EXPECT_EQ(m_Form.m_Streams[size_t(i)].rate, speed) << i;
        EXPECT_EQ(m_Form.m_Streams[size_t(i)].direction, direction) << i;
    }
    m_Form.m_StreamDayOffset = -1;
    m_Form.PredictStreamDay(0);
    float speed, direction;
    // In UTC the day before begins exactly 86400 s earlier; 600 s more is its sample 1, at 00:10.
    ctl.GetStreamPrediction(&m_Form.m_Selected, 1783123200 - 86400 + 600, &speed, &direction);
    EXPECT_EQ(m_Form.m_Streams[1].rate, speed);
}

// Guards the calendar step in PredictStreamDay(). In the first case adding 86400 s to 00:30 would
// give 23:30 of the same 25-hour day; in the second, taking them away would give 23:30 two dates
// back. Both would lead to the wrong midnight.
TEST_F(StreamView, AnotherDayIsTheCalendarDayItsDateNamesAcrossDaylightSaving) {
    struct Case {
        // A POSIX zone rule, such as daylight saving from the second Sunday of March to the first
        // Sunday of November, given in full so that no zone database is needed.
        const char* zone;
        int64_t now;
        int offset;
        int64_t midnight;  // the named day's local 00:00
        const char* date;
    };
    const Case cases[] = {
        // 00:30 on the day summer time ends (a 25-hour day): tomorrow.
        {"EST5EDT,M3.2.0,M11.1.0", 1793507400, 1, 1793595600, "Mon 02-Nov-2026"},
        // 00:30 the day after it began (a 23-hour day): yesterday.
        {"EST5EDT,M3.2.0,M11.1.0", 1773030600, -1, 1772946000, "Sun 08-Mar-2026"},
        {"UTC0", kJuly4At16Utc, 1, 1783209600, "Sun 05-Jul-2026"},
    };
    CChartScaleCtl ctl;
    for (const Case& c : cases) {
        // Zone and clock are set before predicting, since PredictStreamDay() works out its
        // midnight from both.
        UseZone(c.zone);
        m_Now = c.now;
        m_Form.m_StreamDayOffset = c.offset;
        m_Form.PredictStreamDay(0);
        EXPECT_NE(m_Form.BuildStreamTable("x").find(std::string("** Date : ") + c.date),
                  std::string::npos)
            << c.date;
        for (int i : {0, 1, 143}) {
            float speed, direction;
            ctl.GetStreamPrediction(&m_Form.m_Selected, c.midnight + i * 600, &speed, &direction);
            EXPECT_EQ(m_Form.m_Streams[size_t(i)].rate, speed) << c.date << " sample " << i;
            EXPECT_EQ(m_Form.m_Streams[size_t(i)].direction, direction)
                << c.date << " sample " << i;
        }
    }
}

TEST_F(StreamView, TheRoseScaleSteps) {
    struct Case {
        double largest;
        bool fit;
        double scale;
    };
    // 4.99 and 5.0 stand on either side of the first limit. A 12 knot day keeps its own rate as
    // the scale, and a fitted day without stream gets the minimum of 0.1.
    for (const Case& c : {Case{4.99, false, 5}, Case{5.0, false, 10}, Case{9.99, false, 10},
                          Case{12, false, 12}, Case{2.4, true, 2.4}, Case{0.0, true, 0.1}})
        EXPECT_DOUBLE_EQ(CDlgCartoInfoForm::StreamScaleFor(c.largest, c.fit), c.scale) << c.largest;
}

TEST_F(StreamView, TheGraphDrawsTheTraceAndTheHoverNamesItsSample) {
    // The point (60, 100), read below, is about 172 pixels from the centre: between the
    // three-quarter ring at 143 and the outer one at 190, and clear of the cross and the
    // diagonals, so the white fill shows there.
    Raster frame(400, 400);
    kvo::raster::DC dc(frame);
    m_Form.m_Fit = false;
    m_Form.DrawStreamGraph(dc);
    EXPECT_EQ(m_Form.m_DetailCaption, "Tide Stream Station : Charleston Harbor (off Fort Sumter)");
    EXPECT_EQ(m_Form.m_Streams[0].name, m_Form.m_DetailCaption);
    EXPECT_EQ(m_Form.m_EnlargeText, "View Table");
    // The rose is white inside its square; the trace in its two pens.
    EXPECT_EQ(frame.Pixel(60, 100), kvo::raster::Rgb(255, 255, 255));
    // Counts pixels in the exact colours of the two trace pens, which the rose does not use. A
    // floor of 20 shows that both halves were drawn without fixing their path.
    int morning = 0, afternoon = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            morning += frame.Pixel(x, y) == kvo::raster::Rgb(190, 110, 110);
            afternoon += frame.Pixel(x, y) == kvo::raster::Rgb(250, 100, 100);
        }
    EXPECT_GT(morning, 20);
    EXPECT_GT(afternoon, 20);
    // A point of the trace: the samples' hit boxes lie where it was drawn.
    const auto& s = m_Form.m_Streams[40];
    const int x = (s.hit.left + s.hit.right) / 2, y = (s.hit.top + s.hit.bottom) / 2;
    ASSERT_TRUE(m_Form.OnMouseMoveStream(x, y));
    // Repeats the hover's search for the first box holding the point. It stops at sample 40 at the
    // latest, since the point is the middle of that sample's box.
    int first = 0;
    while (!(x >= m_Form.m_Streams[size_t(first)].hit.left &&
             x < m_Form.m_Streams[size_t(first)].hit.right &&
             y >= m_Form.m_Streams[size_t(first)].hit.top &&
             y < m_Form.m_Streams[size_t(first)].hit.bottom))
        ++first;
    // Overlapping boxes: the earlier sample of the day.
    EXPECT_EQ(m_Form.m_HoverTime, StrPrintf("%02i:%02i", first / 6, (first % 6) * 10));
    EXPECT_EQ(m_Form.m_RateText, StrPrintf("Drift %5.2fkn\r\nSet %03.f\xC2\xB0T",
                                           double(m_Form.m_Streams[size_t(first)].rate),
                                           double(m_Form.m_Streams[size_t(first)].direction)));
    EXPECT_FALSE(m_Form.OnMouseMoveStream(-5, 10));
}

// A station from a chart file written in Latin-1 keeps its letters in the
// view's title and the table's name.
TEST_F(StreamView, ANameInLatin1ShowsItsLetters) {
    kvo::testing::TempDir tmp;
    // The bytes \xe0 and \xee are single Latin-1 letters and do not form valid UTF-8 here. The
    // title is expected from the text attribute, not from the name on the stream line.
    kvo::testing::WriteFileText(
        tmp / "latin1.kvc",
        "cartridge ABCC\n"
        "object 297 32.70 -79.80\n"
        "stream Charleston Harbor (off Fort Sumter), South Carolina Current\n"
        "attr 80 text Goulet de Brest \xe0 l'\xeele\n");
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, tmp.path().c_str());
    ovInit();
    Open(32.70, -79.80);
    // DrawStreamGraph() returns at once in another mode, so the checks below would mean nothing.
    ASSERT_EQ(m_Form.m_Mode, CDlgCartoInfoForm::kModeStream);
    Raster frame(400, 400);
    kvo::raster::DC dc(frame);
    m_Form.DrawStreamGraph(dc);
    EXPECT_EQ(m_Form.m_DetailCaption, "Tide Stream Station : Goulet de Brest \u00e0 l'\u00eele");
    EXPECT_EQ(m_Form.m_Streams[0].name, m_Form.m_DetailCaption);
}

TEST_F(StreamView, TheDayStepsAndTheTable) {
    int redraws = 0;
    m_Form.m_Redraw = [&redraws] { ++redraws; };
    m_Form.OnNext();
    m_Form.OnNext();
    EXPECT_EQ(m_Form.m_StreamDayOffset, 2);
    EXPECT_EQ(redraws, 2);
    m_Form.OnPrevious();
    EXPECT_EQ(m_Form.m_StreamDayOffset, 1);
    // Refills the samples for the offset of 1 before the table is compared with them.
    m_Form.PredictStreamDay(0);
    const std::string t = m_Form.BuildStreamTable("Tide Stream Station : Fort Sumter");
    EXPECT_NE(t.find("** Date : Sun 05-Jul-2026\n\n"), std::string::npos);
    EXPECT_NE(t.find(" Morning\t\t\tAfternoon\n"), std::string::npos);
    EXPECT_NE(t.find("Time    kn   \xC2\xB0T     \t| Time    kn   \xC2\xB0T\n"), std::string::npos);
    const auto& a = m_Form.m_Streams[0];
    // Sample 72 is 72 * 10 = 720 minutes, 12:00, which shares the table's first row with 00:00.
    const auto& b = m_Form.m_Streams[72];
    EXPECT_NE(t.find(StrPrintf("00:00  %.2f  %03i %s\t| 12:00  %.2f  %03i %s\n", double(a.rate),
                               int(a.direction), CUtils::CompassPointText(a.direction).c_str(),
                               double(b.rate), int(b.direction),
                               CUtils::CompassPointText(b.direction).c_str())),
              std::string::npos);
    EXPECT_EQ(t.substr(t.size() - 47), std::string(46, '=') + "\n");
}

// Drives the form with a settable clock and counts its invalidations. The callbacks capture the
// fixture, so changing m_Now in a test changes the present the form sees.
class TidalStreamForm : public ::testing::Test {
  protected:
    void SetUp() override {
        // TZ belongs to the whole process and tests here change it, so it is set anew before each
        // one.
        setenv("TZ", "UTC0", 1);
        tzset();
        m_Form.m_Now = [this] { return m_Now; };
        m_Form.m_pRedrawFlag = &m_Redraw;
        m_Form.m_InvalidateView = [this] { ++m_Invalidated; };
    }
    CDlgTidalStreamForm m_Form;
    int64_t m_Now = kJuly4At16Utc;
    bool m_Redraw = false;
    int m_Invalidated = 0;
};

TEST_F(TidalStreamForm, ShowingStartsAtThePresentAndHidingReturnsTheChartToIt) {
    m_Form.OnInitDialog();
    EXPECT_EQ(m_Form.m_Time, 0);
    m_Form.OnShowWindow(true);
    EXPECT_EQ(m_Form.m_Time, m_Now);
    EXPECT_TRUE(m_Redraw);
    EXPECT_EQ(m_Invalidated, 1);
    EXPECT_EQ(m_Form.m_TimeText, "16:00");
    EXPECT_EQ(m_Form.m_DateText, "04-Jul-2026");
    m_Form.OnButton(CDlgTidalStreamForm::kForwardHourId);
    EXPECT_EQ(m_Form.m_TimeText, "17:00");
    m_Form.OnHide();
    EXPECT_EQ(m_Form.m_Time, 0);
    // The three invalidations are the show, the hour button and the hide; OnInitDialog() adds
    // none.
    EXPECT_EQ(m_Invalidated, 3);
    // Nobody is told while the view has not given its flag.
    CDlgTidalStreamForm lone;
    // The new form has neither flag nor callback and uses its own clock; the button must still set
    // the moment.
    lone.OnButton(CDlgTidalStreamForm::kNowId);
    EXPECT_NE(lone.m_Time, 0);
}

TEST_F(TidalStreamForm, EveryButtonStepsByItsSecondsAndAMonthIsThirtyDays) {
    for (const CDlgTidalStreamForm::Button& b : CDlgTidalStreamForm::Buttons()) {
        // Now, Hide, Time and Date carry 0 and are no steps.
        if (b.seconds == 0) continue;
        m_Form.m_Time = 1000000;
        m_Form.OnButton(b.id);
        EXPECT_EQ(m_Form.m_Time, 1000000 + b.seconds) << b.tip;
    }
    // 31 January 2027 10:00 and ">>" of the date row: 2 March 10:00.
    m_Form.m_Time = 1801389600;
    // Thirty days from 31 January: 28 reach 28 February, the other 2 reach 2 March.
    m_Form.OnButton(CDlgTidalStreamForm::kForwardMonthId);
    EXPECT_EQ(m_Form.m_DateText, "02-Mar-2027");
    EXPECT_EQ(m_Form.m_TimeText, "10:00");
    // Over a change of daylight saving one day is exactly 86400 s; the clock
    // shown moves by an hour.
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    m_Form.m_Time = 1772892000;  // 2026-03-07 09:00 EST
    m_Form.OnButton(CDlgTidalStreamForm::kForwardDayId);
    m_Form.OnButton(CDlgTidalStreamForm::kForwardDayId);
    EXPECT_EQ(m_Form.m_Time, 1772892000 + 2 * 86400);
    EXPECT_EQ(m_Form.m_TimeText, "10:00");  // 09:00 EST is 10:00 EDT two days on
    EXPECT_EQ(CDlgTidalStreamForm::Buttons().size(), 12u);
}

}  // namespace
