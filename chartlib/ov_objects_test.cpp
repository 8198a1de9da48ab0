// Expanding the demo harbour's objects: names, attribute walks, coded
// values, units, ready texts, pictures, cartridges, tides and streams.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "chartlib/chart_objects.h"
#include "chartlib/demo_harbour_fixture.h"
#include "chartlib/tide_predict.h"

namespace {

using namespace kvo::chartlib;
using kvo::chartlib::testing::DemoHarbour;
using kvo::chartlib::testing::kStreamLat;
using kvo::chartlib::testing::kStreamLon;
using kvo::chartlib::testing::kTideLat;
using kvo::chartlib::testing::kTideLon;

TEST_F(DemoHarbour, ABuoyExpandsIntoItsNameAndAttributesWithCodedValuesAsWords) {
    const ovNearObject buoy = ObjectAt(32.6990, -79.7480, 17);
    ovExpandedObject x;
    ASSERT_NE(ovExpandObject(&buoy, &x), 0);
    EXPECT_STREQ(x.name, "Lateral buoy");
    char text[1000];
    std::strcpy(text, x.name);
    ovReadObjString(&x, text, sizeof text, 1);
    EXPECT_STREQ(text, "Lateral buoy: Charleston Entrance Channel Buoy 2");

    ASSERT_NE(ovInitAttributeExpansion(&x), 0);
    std::vector<std::string> lines;
    ovAttribute a;
    while (ovExpandAttribute(&x, &a)) {
        char desc[2000] = "", value[2000] = "";
        ovReadAttrDescString(&a, desc, sizeof desc, 1);
        std::strcpy(value, a.text);
        while (ovReadAttrListString(&a, value, sizeof value, 1)) {
        }
        lines.push_back(std::string(desc) + ": " + value);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"OBJECT NAME: Charleston Entrance Channel Buoy 2",
                                               "CATEGORY OF LATERAL MARK: starboard-hand", "COLOUR: red",
                                               "BUOY SHAPE: conical"}));
    // With the dictionary off the codes stay as they are.
    ovSetHumanDataDictionaryState(0);
    ovInitAttributeExpansion(&x);
    ovExpandAttribute(&x, &a);
    ovExpandAttribute(&x, &a);
    char raw[100];
    std::strcpy(raw, a.text);
    EXPECT_EQ(ovReadAttrListString(&a, raw, sizeof raw, 1), 0);
    EXPECT_STREQ(raw, "2");
}

TEST_F(DemoHarbour, ListsStepThroughTheirValuesAndUnitsHaveTexts) {
    const ovNearObject tower = ObjectAt(32.7581, -79.8431, 74);
    ovExpandedObject x;
    ASSERT_NE(ovExpandObject(&tower, &x), 0);
    ovAttribute a;
    ASSERT_NE(ovExpandSelectedAttribute(&x, 75, &a), 0);
    EXPECT_EQ(a.valueType, OV_VALUE_LIST);
    EXPECT_NE(a.moreValues, 0u);
    EXPECT_STREQ(a.text, "1");
    ASSERT_NE(ovReadNextListValue(&a), 0);
    EXPECT_STREQ(a.text, "2");
    EXPECT_EQ(ovReadNextListValue(&a), 0);

    ASSERT_NE(ovExpandSelectedAttribute(&x, 95, &a), 0);
    EXPECT_EQ(a.valueType, OV_VALUE_REAL);
    EXPECT_FLOAT_EQ(a.realValue, 49.7f);
    ASSERT_NE(a.hasUnit, 0);
    char unit[21];
    ASSERT_EQ(ovGetNewUnit(a.unit[0], a.unit[1], unit), 1);
    EXPECT_STREQ(unit, "m");
    EXPECT_EQ(ovGetNewUnit(99, 0, unit), 0);
    EXPECT_STREQ(unit, "");
}

TEST_F(DemoHarbour, ReadyTextsComeWholeAndOnlyFromTheirObjects) {
    const ovNearObject notice = ObjectAt(32.7275, -79.8350, 186);
    char work[50], text[1000];
    ASSERT_EQ(ovFastObjInfo(&notice, 50, work, text, sizeof text), 1);
    EXPECT_EQ(std::string(text).substr(0, 27), "CHARLESTON HARBOR ENTRANCE\n");
    // Cut to the caller's buffer, terminated.
    char small[12];
    ASSERT_EQ(ovFastObjInfo(&notice, 50, work, small, sizeof small), 1);
    EXPECT_STREQ(small, "CHARLESTON ");
    const ovNearObject buoy = ObjectAt(32.6990, -79.7480, 17);
    EXPECT_EQ(ovFastObjInfo(&buoy, 50, work, text, sizeof text), 0);
}

TEST_F(DemoHarbour, APictureIsDeliveredRowByRowIntoTheCallersBuffer) {
    const ovNearObject media = ObjectAt(32.7560, -79.8490, OV_CODE_MULTIMEDIA);
    ovExpandedObject x;
    ASSERT_NE(ovExpandObject(&media, &x), 0);
    ovInitAttributeExpansion(&x);
    ovAttribute a;
    ASSERT_NE(ovExpandSelectedTypeAttribute(&x, OV_ATTR_KIND_MULTIMEDIA, &a), 0);
    EXPECT_EQ(a.kind, OV_ATTR_KIND_MULTIMEDIA);
    ovMediaElement e;
    ASSERT_EQ(ovGetMultimediaElement(&a, &e), 1);
    EXPECT_EQ(e.kind, OV_MEDIA_PICTURE);
    EXPECT_EQ(ovReadNextBinListElement(&a), 0);  // one picture only
    EXPECT_EQ(ovExpandSelectedTypeAttribute(&x, OV_ATTR_KIND_MULTIMEDIA, &a), 0);

    ovImageInfo info;
    ASSERT_EQ(ovGetBinaryImageInfo(&info, &e), 1);
    ASSERT_EQ(info.format, 2);
    ASSERT_EQ(info.width, 160);
    ASSERT_EQ(info.height, 220);
    std::vector<uint8_t> row(size_t(info.rowBytes) * info.rows);
    // Without a buffer nothing is written.
    EXPECT_EQ(ovGetFirstBinaryImageBlock(&info, &e), 0);
    ovSetImageBuffer(&info, row.data());
    const Picture& p = Objects().pictures.at(0);
    int rows = 0;
    for (int ok = ovGetFirstBinaryImageBlock(&info, &e); ok;
         ok = ovGetNextBinaryImageBlock(&info, &e)) {
        ASSERT_EQ(std::memcmp(row.data(), p.rgb.data() + size_t(rows) * 480, 480), 0) << rows;
        ++rows;
    }
    EXPECT_EQ(rows, 220);
}

TEST_F(DemoHarbour, AnEntryThatNamesNoObjectExpandsToNothing) {
    ovNearObject buoy = ObjectAt(32.6990, -79.7480, 17);
    ovExpandedObject x;
    std::memset(&x, 0x5a, sizeof x);
    const ovExpandedObject before = x;
    for (ovNearObject wrong : {buoy, buoy, buoy}) {
        static int n = 0;
        if (n == 0) wrong.code = 18;
        if (n == 1) wrong.key = 7;
        if (n == 2) wrong.id = 100000;
        ++n;
        EXPECT_EQ(ovExpandObject(&wrong, &x), 0);
        EXPECT_EQ(std::memcmp(&x, &before, sizeof x), 0);
    }
    EXPECT_EQ(ovIsValueAddedDataObject(buoy.id, buoy.key), 0);
    int count = 19;
    ovPortResult r[20];
    int n, e;
    ovDegree2Merc(32.78, -79.93, &n, &e);
    ovGetNearestPorts(e, n, 266, r, &count);
    ASSERT_GT(count, 0);
    EXPECT_EQ(ovIsValueAddedDataObject(r[0].object.id, r[0].object.key), 1);
}

TEST_F(DemoHarbour, CartridgeRecordsHoldTheirTextsWithinTheirFields) {
    uint8_t record[OV_CARTRIDGE_INFO_SIZE];
    ASSERT_EQ(ovGetCdgInfo(1, record), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(record + 73), "DMUC0001");
    EXPECT_STREQ(reinterpret_cast<char*>(record + 14), "Charleston Harbor, South Carolina (demo)");
    uint16_t release, date;
    std::memcpy(&release, record + 10, 2);
    std::memcpy(&date, record + 12, 2);
    EXPECT_EQ(release, 3);
    EXPECT_EQ(date, ((2026 - 1980) << 9) | (1 << 5) | 15);
    EXPECT_EQ(record[72], 6);
    EXPECT_EQ(record[8], 1);
    char text[16];
    ASSERT_EQ(ovGetReleaseDate(1, text), 0);
    EXPECT_STREQ(text, "15-01-2026");
    ASSERT_EQ(ovGetCdgInfo(0, record), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(record + 73), "WW0B0001");
    EXPECT_NE(ovGetCdgInfo(2, record), 0);
    EXPECT_NE(ovGetCdgInfo(-1, record), 0);
    EXPECT_NE(ovGetReleaseDate(2, text), 0);
}

TEST_F(DemoHarbour, ADayOfHeightsKeepsTheStationsStandardTime) {
    const ovNearObject station = ObjectAt(kTideLat, kTideLon, OV_CODE_TIDE_STATION);
    ovDate date{2026, 7, 4};
    const int count = ovStartPrediction(station.key, static_cast<int>(station.id), &date, 0.167);
    ASSERT_EQ(count, 145);  // 144 heights, 00:00 to 23:52
    const ObjectStore& store = Objects();
    const TideStation& s = store.harmonics.stations.at(size_t(store.Find(station.id)->station));
    const int64_t midnight = UtcMidnight(2026, 7, 4) + 5 * 3600;  // 00:00 at UTC-5
    for (int k = 0; k < count - 1; ++k)
        ASSERT_NEAR(ovGetNextPredict(),
                    TideHeightCm(store.harmonics, s, midnight + std::lround(k * 0.167 * 3600)),
                    1e-3)
            << k;
    EXPECT_EQ(ovGetNextPredict(), 0.0f);
    // Beyond the harmonics file's years, and for a stream station: nothing.
    ovDate late{2101, 1, 1};
    EXPECT_EQ(ovStartPrediction(station.key, static_cast<int>(station.id), &late, 0.167), 0);
    const ovNearObject stream = ObjectAt(kStreamLat, kStreamLon, OV_CODE_STREAM_STATION);
    EXPECT_EQ(ovStartPrediction(stream.key, static_cast<int>(stream.id), &date, 0.167), 0);
    EXPECT_EQ(ovStartPrediction(station.key, static_cast<int>(station.id), &date, 0.0), 0);
}

TEST_F(DemoHarbour, TheStreamIsSetAndRateAtAMomentInUtc) {
    const ovNearObject stream = ObjectAt(kStreamLat, kStreamLon, OV_CODE_STREAM_STATION);
    const ObjectStore& store = Objects();
    const TideStation& s = store.harmonics.stations.at(size_t(store.Find(stream.id)->station));
    ovDate date{2026, 3, 11};
    for (int16_t hour : {0, 6, 12, 18}) {
        ovTime time{hour, 30};
        ovStreamPrediction p;
        ASSERT_EQ(ovGetStreamPrediction(&stream, &date, &time, &p), 0);
        const StreamValue v =
            StreamAt(store.harmonics, s, UtcMidnight(2026, 3, 11) + hour * 3600 + 1800);
        EXPECT_FLOAT_EQ(p.speed, static_cast<float>(v.knots));
        EXPECT_FLOAT_EQ(p.direction, static_cast<float>(v.direction));
        EXPECT_TRUE(p.direction == 313.0f || p.direction == 127.0f);
    }
    const ovNearObject tide = ObjectAt(kTideLat, kTideLon, OV_CODE_TIDE_STATION);
    ovStreamPrediction p;
    EXPECT_EQ(ovGetStreamPrediction(&tide, &date, nullptr, &p), 1);
    EXPECT_EQ(p.speed, 0.0f);
}

}  // namespace
