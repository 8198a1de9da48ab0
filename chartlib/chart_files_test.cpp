// Reading chart files: the demo harbour as it is, and what a bad line does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "chartlib/chart_objects.h"
#include "chartlib/demo_harbour_fixture.h"
#include "chartlib/object_file.h"
#include "testing/test_support.h"

namespace {

using namespace kvo::chartlib;
using kvo::chartlib::testing::DemoChartsFolder;
using kvo::chartlib::testing::DemoHarbour;

TEST_F(DemoHarbour, ReadsTheHarbourWithItsStationsPortsAndPictures) {
    EXPECT_EQ(m_Init, OV_INIT_OK);
    // front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(LoadMessages().empty()) << LoadMessages().front();
    EXPECT_NE(HarmonicsFile().find("chartlib/testdata/charleston.tcd"), std::string::npos);
    const ObjectStore& store = Objects();
    // Counts the objects of one code across everything loaded.
    auto count = [&store](int code) {
        return std::count_if(store.objects.begin(), store.objects.end(),
                             [code](const ChartObject& o) { return o.code == code; });
    };
    EXPECT_EQ(count(OV_CODE_TIDE_STATION), 1);
    EXPECT_EQ(count(OV_CODE_STREAM_STATION), 1);
    EXPECT_EQ(count(OV_CODE_PORT), 2);
    EXPECT_EQ(count(17), 8);
    EXPECT_EQ(count(266), 2);  // a fuel berth in each port
    for (const ChartObject& o : store.objects) {
        // A negative station index would mean that the named station was not found in the
        // harmonics file.
        if (o.code == OV_CODE_TIDE_STATION || o.code == OV_CODE_STREAM_STATION) {
            EXPECT_GE(o.station, 0) << o.stationName;
        }
        if (o.code >= 244 && o.code <= 283) {
            // Stops the test before Find's result is dereferenced for an object that names no
            // port.
            ASSERT_NE(o.port, 0u);
            EXPECT_EQ(store.Find(o.port)->code, OV_CODE_PORT);
        }
    }
    // The lighthouse: one complex object of three parts.
    const auto light = std::find_if(store.objects.begin(), store.objects.end(),
                                    [](const ChartObject& o) { return o.code == 74; });
    // Must be an ASSERT, because the iterator is dereferenced below.
    ASSERT_NE(light, store.objects.end());
    // Object numbers count from 1, one more than the index in the vector, which leaves 0 free to
    // mean none, as in the port check above.
    const uint32_t first = static_cast<uint32_t>(light - store.objects.begin()) + 1;
    EXPECT_EQ(light->kind, OV_KIND_COMPLEX_PART);
    EXPECT_EQ(light->level, 1);
    // The parts follow the level 1 object directly and refer back to it by number, so first + 1
    // and first + 2 are its two parts of level 2.
    EXPECT_EQ(store.Find(first + 1)->complex, first);
    EXPECT_EQ(store.Find(first + 1)->level, 2);
    EXPECT_EQ(store.Find(first + 2)->level, 2);
    ASSERT_EQ(store.pictures.size(), 1u);
    EXPECT_EQ(store.pictures[0].width, 160);
    EXPECT_EQ(store.pictures[0].height, 220);
    // World background first, then the harbour.
    ASSERT_EQ(ovGetNumOfCartridges(), 2);
}

// One bad line and a piece of the message it must produce; the test searches for that piece and
// does not compare the whole text.
struct BadLine {
    const char* line;
    const char* says;
};

// Each line is read after a good object; the message names the line (3).
const BadLine kBadLines[] = {
    {"frobnicate 1 2 3", "unknown keyword \"frobnicate\""},
    {"object 17 95.0 10.0", "a position is latitude"},
    {"object seventeen 1 2", "expected an object code"},
    {"attr 80 txt Fort", "unknown attribute type \"txt\""},
    {"attr 95 real/furlong 3", "unknown unit \"furlong\""},
    {"attr 95 real tall", "a real attribute needs a number"},
    {"attr 4 list 1,,2", "a list holds values"},
    {"service 266 32.7 -79.9", "a service belongs to the port before it"},
    {"part 2 75 32.7 -79.9", "a complex object starts with a part of level 1"},
    {"text hello", "only objects 185 to 188 carry a ready text"},
    {"tide Somewhere", "\"tide\" belongs to objects of code 242"},
    {"picture ../secret.ppm", "a picture file lies in the chart file's folder"},
    {"picture missing.ppm", "picture missing.ppm cannot be opened"},
    {"show-from 20", "show-from takes a chart level 0 to 13"},
    {"cartridge A_NAME_TOO_LONG", "a cartridge name is one word"},
};

TEST(ChartFiles, ABadLineIsSkippedWithAMessageNamingItAndTheRestIsRead) {
    for (const BadLine& bad : kBadLines) {
        SCOPED_TRACE(bad.line);
        // A new folder for each case keeps the cases apart, and guarantees that missing.ppm does
        // not exist.
        kvo::testing::TempDir tmp;
        kvo::testing::WriteFileText(tmp / "t.kvc", std::string("object 17 32.7 -79.8\n"
                                                               "attr 80 text Good buoy\n") +
                                                       bad.line + "\nattr 75 list 3\n");
        ChartFile file;
        std::vector<std::string> messages;
        // A bad line does not make the read fail: the result stays true and the complaint arrives
        // in messages.
        ASSERT_TRUE(ReadChartFile(tmp / "t.kvc", 1, &file, &messages));
        // Exactly one message also shows that the good line after the bad one was accepted.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("t.kvc line 3: "), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(bad.says), std::string::npos) << messages[0];
        // The good object before keeps its attributes and gets the one after.
        ASSERT_FALSE(file.objects.empty());
        EXPECT_EQ(file.objects[0].Name(), "Good buoy");
        EXPECT_EQ(file.objects[0].attributes.back().code, 75);
    }
}

TEST(ChartFiles, AMissingHarmonicsFileAndABadFileAreToldNotGuessed) {
    kvo::testing::TempDir tmp;
    kvo::testing::WriteFileText(tmp / "a.kvc",
                                "object 242 32.78 -79.92\ntide Charleston, Cooper River entrance, "
                                "South Carolina\nattr 195 text 5\n");
    kvo::testing::WriteFileText(tmp / "a.tcd", "this is no tide database\n");
    // The loaded charts and messages are shared by the whole process, so the test resets them
    // before it starts and again at the end.
    ResetForTests();
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, tmp.path().c_str());
    ovInit();
    const std::vector<std::string> messages = LoadMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("no tide or stream predictions"), std::string::npos);
    // The object itself is still loaded; only its station stays unresolved, shown by a negative
    // index.
    EXPECT_LT(Objects().objects.at(0).station, 0);
    // No curve is made up for the station.
    ovDate date{2026, 6, 1};
    // A result of 0 means that no prediction was started.
    EXPECT_EQ(ovStartPrediction(1, 1, &date, 0.167), 0);
    ResetForTests();
}

// A wrong or damaged file in the chart folder: the start-up neither fills
// the memory with it nor keeps its lines in a message.
TEST(ChartFiles, AFileFarBeyondAnyChartIsRefusedWithAMessage) {
    kvo::testing::TempDir tmp;
    kvo::testing::WriteFileText(tmp / "a.kvc", "object 17 32.7 -79.8\nattr 80 text Good buoy\n");
    // Sparse: no disk space, the size all the same.
    kvo::testing::WriteFileText(tmp / "huge.kvc", "x");
    // 100 << 20 is 104857600 bytes, the 100 MB that the message has to name.
    std::filesystem::resize_file(tmp / "huge.kvc", std::uintmax_t(100) << 20);
    ResetForTests();
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, tmp.path().c_str());
    ovInit();
    const std::vector<std::string> messages = LoadMessages();
    const auto refused = std::find_if(messages.begin(), messages.end(), [](const std::string& m) {
        // Comparing with 0 requires the message to begin with this text, not merely to contain it.
        return m.find("huge.kvc is not read: its 100 MB are far beyond any chart file") == 0;
    });
    EXPECT_NE(refused, messages.end());
    // Holds for every message, so file contents cannot slip into one at length.
    for (const std::string& m : messages) EXPECT_LT(m.size(), 200u);
    EXPECT_EQ(Objects().objects.size(), 1u) << "the other chart is read";
    ResetForTests();
}

TEST(ChartFiles, OverlongAndManyBadLinesAreToldShortly) {
    kvo::testing::TempDir tmp;
    std::string text = "object 17 32.7 -79.8\n" + std::string(1 << 20, 'x') + "\n" +
                       std::string(100000, 'y') + " word\n";
    for (int i = 0; i < 200; ++i) text += "nonsense " + std::to_string(i) + "\n";
    text += "attr 80 text Good buoy\n";
    kvo::testing::WriteFileText(tmp / "t.kvc", text);
    ChartFile file;
    std::vector<std::string> messages;
    ASSERT_TRUE(ReadChartFile(tmp / "t.kvc", 1, &file, &messages));
    // There are 2 + 200 = 202 bad lines. The first 50 get a message each and one closing message
    // sums up the other 152.
    ASSERT_EQ(messages.size(), 51u);
    EXPECT_EQ(messages[0], "t.kvc line 2: a line has at most 8192 characters; line skipped");
    EXPECT_EQ(messages[1], "t.kvc line 3: a line has at most 8192 characters; line skipped");
    EXPECT_EQ(messages[2], "t.kvc line 4: unknown keyword \"nonsense\"; line skipped");
    EXPECT_EQ(messages[50], "t.kvc: 152 more lines skipped");
    ASSERT_EQ(file.objects.size(), 1u);
    // The name comes from the last line, so reading went on after the messages stopped.
    EXPECT_EQ(file.objects[0].Name(), "Good buoy");

    // 5000 characters stay under the line limit, so this line reaches the keyword check, where the
    // message quotes only the first 40 characters.
    kvo::testing::WriteFileText(tmp / "w.kvc", std::string(5000, 'z') + " x\n");
    // Emptied so that the size below counts the second file's messages alone.
    messages.clear();
    ASSERT_TRUE(ReadChartFile(tmp / "w.kvc", 1, &file, &messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "w.kvc line 1: unknown keyword \"" + std::string(40, 'z') + "...\"; line skipped");
}

TEST(ChartFiles, PpmPicturesAreCheckedBeforeUse) {
    kvo::testing::TempDir tmp;
    Picture p;
    std::string error;
    // A comment line in the header is allowed. Two pixels by one at three bytes each need exactly
    // the six bytes given.
    kvo::testing::WriteFileText(tmp / "ok.ppm", std::string("P6\n# c\n2 1\n255\n") + "abcdef");
    ASSERT_TRUE(ReadPpmPicture(tmp / "ok.ppm", &p, &error)) << error;
    EXPECT_EQ(p.rgb, (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f'}));
    // Two by two pixels need 12 bytes, but only 3 follow the header.
    kvo::testing::WriteFileText(tmp / "short.ppm", "P6\n2 2\n255\nabc");
    EXPECT_FALSE(ReadPpmPicture(tmp / "short.ppm", &p, &error));
    EXPECT_NE(error.find("cut short"), std::string::npos);
    // Refused for a width of 99999; no pixel data follows either, so only the refusal is checked
    // and not its wording.
    kvo::testing::WriteFileText(tmp / "huge.ppm", "P6\n99999 1\n255\n");
    EXPECT_FALSE(ReadPpmPicture(tmp / "huge.ppm", &p, &error));
    // P3 is the text form of the format; it is refused even though its header and values are
    // complete.
    kvo::testing::WriteFileText(tmp / "ascii.ppm", "P3\n1 1\n255\n1 2 3\n");
    EXPECT_FALSE(ReadPpmPicture(tmp / "ascii.ppm", &p, &error));
}

}  // namespace
