// The controller's stream and object operations on the demo harbour,
// through the chart library's call recorder.

#include "kvo/view/scale/chart_scale_ctl.h"

#include <gtest/gtest.h>

#include <ctime>

#include "chartlib/demo_harbour_fixture.h"
#include "kvo/core/util/str_printf.h"

namespace {

using kvo::chartlib::testing::DemoHarbour;
using kvo::chartlib::testing::kStreamLat;
using kvo::chartlib::testing::kStreamLon;

constexpr int64_t kMarch11At15Utc = 1773241200;  // 2026-03-11 15:00:00 UTC

TEST_F(DemoHarbour, StreamTimeIsHandedOverInUtcAndOnlyWithTheSwitchOn) {
    CChartScaleCtl ctl;
    kvo::chartlib::StartRecording();
    // The recorder already runs while the switch is 0, so the empty list shows that no recorded
    // library call is made at all.
    EXPECT_EQ(ctl.SetStreamTime(0, kMarch11At15Utc), 1);
    EXPECT_TRUE(kvo::chartlib::RecordedCalls().empty());
    EXPECT_EQ(ctl.SetStreamTime(1, kMarch11At15Utc), 1);
    ASSERT_EQ(kvo::chartlib::RecordedCalls().size(), 1u);
    EXPECT_EQ(kvo::chartlib::RecordedCalls()[0], "ovSetStreamDateAndTime(1,2026,3,11,15,0)");
    // A negative time is now.
    kvo::chartlib::StartRecording();
    const std::time_t now = std::time(nullptr);
    ctl.SetStreamTime(1, -5);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The first 30 characters end with the comma after a four-digit year. Comparing no further
    // keeps the test steady when the minute or the day turns between the clock read above and the
    // one inside SetStreamTime.
    EXPECT_EQ(kvo::chartlib::RecordedCalls().at(0).substr(0, 30),
              StrPrintf("ovSetStreamDateAndTime(1,%d,", utc.tm_year + 1900));
    kvo::chartlib::StopRecording();
}

TEST_F(DemoHarbour, TheStreamAtAStationAndItsText) {
    const ovNearObject station = ObjectAt(kStreamLat, kStreamLon, OV_CODE_STREAM_STATION);
    CChartScaleCtl ctl;
    // The start values lie outside what the checks below accept, so a call that writes nothing is
    // noticed.
    float speed = -1, direction = -1;
    ctl.GetStreamPrediction(&station, kMarch11At15Utc, &speed, &direction);
    ovDate date{2026, 3, 11};
    ovTime time{15, 0};
    ovStreamPrediction p;
    // The expected speed is asked of the library with the date and clock spelt out. This pins the
    // conversion of the time, not a particular speed.
    ASSERT_EQ(ovGetStreamPrediction(&station, &date, &time, &p), 0);
    EXPECT_EQ(speed, p.speed);
    EXPECT_EQ(direction, 313.0f);
    EXPECT_EQ(ctl.FormatStreamPrediction(&station, kMarch11At15Utc),
              StrPrintf("Speed %3.1fkn, Direction: 313.0\xC2\xB0T", double(p.speed)));
    // Time 0 is now: a stream is given (the station predicts every day).
    ctl.GetStreamPrediction(&station, 0, &speed, &direction);
    // The moment depends on when the test runs, so either of the station's two directions, which
    // lie 186 degrees apart, is accepted.
    EXPECT_TRUE(direction == 313.0f || direction == 127.0f);
    // An object that is no stream station: zeros.
    const ovNearObject buoy = ObjectAt(32.6990, -79.7480, 17);
    ctl.GetStreamPrediction(&buoy, kMarch11At15Utc, &speed, &direction);
    EXPECT_EQ(speed, 0.0f);
    EXPECT_EQ(ctl.FormatStreamPrediction(&buoy, kMarch11At15Utc),
              "Speed 0.0kn, Direction: 0.0\xC2\xB0T");  // "%03.1f" pads to three characters only
}

TEST_F(DemoHarbour, MediaFlagsTellPicturesAndValueAddedObjects) {
    CChartScaleCtl ctl;
    const ovNearObject picture = ObjectAt(32.7560, -79.8490, OV_CODE_MULTIMEDIA);
    EXPECT_EQ(ctl.GetObjectMediaFlags(&picture), kMediaPicture);
    const ovNearObject port = ObjectAt(32.7770, -79.9520, OV_CODE_PORT);
    // The whole byte is compared, so this also shows that the picture bit stays off for the port.
    EXPECT_EQ(ctl.GetObjectMediaFlags(&port), kMediaValueAdded);
    const ovNearObject buoy = ObjectAt(32.6990, -79.7480, 17);
    EXPECT_EQ(ctl.GetObjectMediaFlags(&buoy), 0);
    // A zeroed entry names no object of the harbour and must come back without flags too.
    ovNearObject nothing{};
    EXPECT_EQ(ctl.GetObjectMediaFlags(&nothing), 0);
}

}  // namespace
