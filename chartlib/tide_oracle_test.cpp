// Tide and stream constants and predictions against independent oracles:
// the constants against tcd-utils' restore_tide_db dump of the same file, a
// year of heights against @neaps/tide-predictor (a committed fixture made by
// chartlib/tides/make_neaps_fixture.mjs), and the stream station's slack
// water against the tide station's high and low water.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "chartlib/demo_harbour_fixture.h"
#include "chartlib/tide_db.h"
#include "chartlib/tide_predict.h"
#include "testing/test_support.h"

namespace {

using namespace kvo::chartlib;
using kvo::chartlib::testing::TestDataFolder;

// Compares harmonics read from a test file, and the predictions made from them, with outside
// results and with each other. ReadTestHarmonics loads the two stations named here in a fixed
// order, and the tests rely on it: stations[0] is the tide station and stations[1] the stream
// station. ReadDump and ReadNeaps turn the oracles' text into plain structures. OurExtremes finds
// high and low waters from predicted heights, both for the yearly comparison and for checking when
// the stream turns.
const char* kTideStation = "Charleston, Cooper River entrance, South Carolina";
const char* kStreamStation = "Charleston Harbor (off Fort Sumter), South Carolina Current";

std::string TestTcd() {
    return TestDataFolder() + "/charleston.tcd";
}

HarmonicsData ReadTestHarmonics() {
    HarmonicsData h;
    std::vector<std::string> messages;
    // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void.
    EXPECT_TRUE(ReadHarmonics(TestTcd(), {kTideStation, kStreamStation}, &h, &messages));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(messages.empty()) << messages.front();
    return h;
}

// What restore_tide_db writes: the constituents' speeds, the two year
// tables, and per station its meridian, datum, units and constants.
struct Dump {
    // names, speeds and the rows of both year tables share one index, the constituent's place in
    // the dump.
    std::vector<std::string> names;
    std::vector<double> speeds;
    int startYear = 0;
    std::vector<std::vector<double>> equilibrium, nodeFactor;
    struct Station {
        std::string meridian, units;
        double datum = 0;
        // Keyed by constituent name, since the dump's station lines carry names where our
        // constants carry an index.
        std::map<std::string, std::pair<double, double>> constants;  // amplitude, epoch
        // Stay -1 when the dump gives no direction, the same mark TideStation uses.
        int maxDirection = -1, minDirection = -1;
    };
    std::map<std::string, Station> stations;
};

// The table after a count line: name lines each followed by `years` values.
std::vector<std::vector<double>> ReadYearTable(std::istream& in, size_t constituents, int years) {
    std::vector<std::vector<double>> table(constituents);
    for (auto& row : table) {
        // The row's name is read only to step over it; rows are matched by order. Extraction with
        // >> skips line breaks, so the values may be spread over several lines.
        std::string name;
        in >> name;
        row.resize(static_cast<size_t>(years));
        for (double& v : row) in >> v;
    }
    // Reading the end mark proves that the counts were right: with a wrong number of years or
    // constituents, some other word would stand here.
    std::string end;
    in >> end;
    EXPECT_EQ(end, "*END*");
    return table;
}

// Follows the dump from top to bottom: the constituent count and speeds, the first year and number
// of years, the two tables, then the stations until the file ends. Each part depends on the one
// before having consumed exactly its own lines.
Dump ReadDump(const std::string& file) {
    Dump d;
    std::ifstream in(file);
    std::string line;
    // Leaves the next line that is neither blank nor a comment in `line`. Skipping blanks also
    // disposes of the rest of the line that ReadYearTable's >> leaves behind.
    auto nextData = [&in, &line]() {
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#') return true;
        return false;
    };
    nextData();
    const size_t n = std::stoul(line);
    for (size_t i = 0; i < n; ++i) {
        nextData();
        std::istringstream s(line);
        std::string name;
        double speed;
        s >> name >> speed;
        d.names.push_back(name);
        d.speeds.push_back(speed);
    }
    nextData();
    d.startYear = std::stoi(line);
    nextData();
    const int years = std::stoi(line);
    d.equilibrium = ReadYearTable(in, n, years);
    // Steps over the second table's own count line; the number of years is already known.
    nextData();
    d.nodeFactor = ReadYearTable(in, n, years);
    Dump::Station* station = nullptr;
    // Directions stand in comment lines ahead of the station's name, so they are held here until
    // the name comes. They are then reset to -1, or a station without directions would inherit
    // those of the one before.
    int maxDir = -1, minDir = -1;
    while (std::getline(in, line)) {
        // 17 is the length of the "# max_direction: " prefix, and the other prefix is just as
        // long.
        if (line.rfind("# max_direction: ", 0) == 0) maxDir = std::stoi(line.substr(17));
        if (line.rfind("# min_direction: ", 0) == 0) minDir = std::stoi(line.substr(17));
        if (line.empty() || line[0] == '#') continue;
        station = &d.stations[line];
        station->maxDirection = maxDir;
        station->minDirection = minDir;
        maxDir = minDir = -1;
        std::getline(in, line);
        // Keeps the text before the first space, such as "-05:00".
        station->meridian = line.substr(0, line.find(' '));
        std::getline(in, line);
        std::istringstream s(line);
        s >> station->datum >> station->units;
        // A station has one line for each constituent. i < n is tested first, so that the line
        // after the last one is left for the outer loop.
        for (size_t i = 0; i < n && std::getline(in, line); ++i) {
            std::istringstream c(line);
            std::string name;
            double amplitude = 0, epoch = 0;
            c >> name >> amplitude >> epoch;
            // A line named "x" holds no constants. Leaving it out matches ReadHarmonics, which
            // drops zero amplitudes, and so the two counts can be compared.
            if (name != "x") station->constants[name] = {amplitude, epoch};
        }
    }
    return d;
}

TEST(TideConstants, EqualRestoreTideDbDumpOfTheSameFile) {
    kvo::testing::TempDir tmp;
    const std::string command =
        "restore_tide_db '" + TestTcd() + "' '" + (tmp / "dump").string() + "' > /dev/null 2>&1";
    // Any failure of the command skips the test, as the dump cannot be made without the tool.
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "tcd-utils is not installed";
    const Dump dump = ReadDump((tmp / "dump.txt").string());
    const HarmonicsData h = ReadTestHarmonics();

    // Fatal, because the loops below use one index for both sides; the check on the number of
    // years is fatal for the same reason.
    ASSERT_EQ(h.names, dump.names);
    EXPECT_EQ(h.startYear, dump.startYear);
    ASSERT_EQ(static_cast<size_t>(h.years), dump.equilibrium.front().size());
    for (size_t c = 0; c < h.names.size(); ++c) {
        // The tolerances are half a unit of the seventh decimal for speeds, of the second for
        // equilibrium arguments and of the fourth for node factors, so values rounded to those
        // places still agree.
        EXPECT_NEAR(h.speeds[c], dump.speeds[c], 5e-8) << h.names[c];
        for (size_t y = 0; y < static_cast<size_t>(h.years); ++y) {
            EXPECT_NEAR(h.equilibrium[c][y], dump.equilibrium[c][y], 0.005) << h.names[c] << y;
            EXPECT_NEAR(h.nodeFactor[c][y], dump.nodeFactor[c][y], 0.00005) << h.names[c] << y;
        }
    }
    ASSERT_EQ(h.stations.size(), 2u);
    for (const TideStation& s : h.stations) {
        SCOPED_TRACE(s.name);
        const Dump::Station& d = dump.stations.at(s.name);
        EXPECT_EQ(s.units, d.units);
        EXPECT_NEAR(s.datumOffset, d.datum, 0.00005);
        // The sign is taken from the first character and applied to hours and minutes together:
        // "-05:30" gives -(5 + 30 / 60.0) = -5.5. The fixed positions need a sign and two-digit
        // hours.
        const double meridian =
            (d.meridian[0] == '-' ? -1 : 1) *
            (std::stoi(d.meridian.substr(1, 2)) + std::stoi(d.meridian.substr(4, 2)) / 60.0);
        EXPECT_DOUBLE_EQ(s.meridianHours, meridian);
        EXPECT_EQ(s.floodDirection, d.maxDirection);
        EXPECT_EQ(s.ebbDirection, d.minDirection);
        // Equal counts, together with the lookup by name below, show that neither side has a
        // constituent the other lacks.
        ASSERT_EQ(s.constituents.size(), d.constants.size());
        for (const StationConstituent& c : s.constituents) {
            const auto& [amplitude, epoch] = d.constants.at(h.names[size_t(c.index)]);
            EXPECT_NEAR(c.amplitude, amplitude, 0.00005) << h.names[size_t(c.index)];
            EXPECT_NEAR(c.epoch, epoch, 0.005) << h.names[size_t(c.index)];
        }
    }
    // The stations' own numbers, as NOAA publishes them.
    EXPECT_EQ(dump.stations.at(kStreamStation).meridian, "-05:00");
    EXPECT_EQ(h.stations[1].floodDirection, 313);
    EXPECT_EQ(h.stations[1].ebbDirection, 127);
}

struct NeapsYear {
    // heights[i] belongs to the moment start + i * step, in seconds.
    int64_t start = 0, step = 0;
    std::vector<double> heights;
    struct Extreme {
        int64_t time;
        bool high;
        double cm;
    };
    std::vector<Extreme> extremes;
};

// The first word of each line says what it holds, and lines of other kinds are passed over. A
// missing fixture gives empty vectors, which the size check in the test catches.
NeapsYear ReadNeaps() {
    NeapsYear y;
    std::ifstream in(TestDataFolder() + "/neaps-cooper-2026.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "start") s >> y.start;
        if (kind == "step") s >> y.step;
        // Reads to the end of the line, so an "h" line may hold any number of heights, and further
        // ones append.
        if (kind == "h")
            for (double v; s >> v;) y.heights.push_back(v);
        if (kind == "x") {
            NeapsYear::Extreme e{};
            std::string hl;
            s >> e.time >> hl >> e.cm;
            e.high = hl == "H";
            y.extremes.push_back(e);
        }
    }
    return y;
}

// Our high and low waters over a span: sign changes of the slope on a
// one-minute grid.
std::vector<NeapsYear::Extreme> OurExtremes(const HarmonicsData& h, const TideStation& s,
                                            int64_t from, int64_t to) {
    std::vector<NeapsYear::Extreme> out;
    // The slope starts at 0, meaning unknown, so the first step can never be reported as a turn.
    double previous = TideHeightCm(h, s, from), slope = 0;
    for (int64_t t = from + 60; t <= to; t += 60) {
        const double v = TideHeightCm(h, s, t);
        const double d = v - previous;
        // The turn belongs to the sample before the change: heights 10, 12, 11 give steps +2 and
        // -1, and a high water of 12 one minute before t.
        if (slope > 0 && d <= 0) out.push_back({t - 60, true, previous});
        if (slope < 0 && d >= 0) out.push_back({t - 60, false, previous});
        if (d != 0) slope = d;
        previous = v;
    }
    return out;
}

TEST(TidePredictions, AYearOfTenMinuteHeightsAgreesWithNeapsTidePredictor) {
    const NeapsYear neaps = ReadNeaps();
    // 365 days of 144 ten-minute heights.
    ASSERT_EQ(neaps.heights.size(), 52560u);
    const HarmonicsData h = ReadTestHarmonics();
    const TideStation& s = h.stations[0];
    double worst = 0;
    for (size_t i = 0; i < neaps.heights.size(); ++i) {
        const double ours = TideHeightCm(h, s, neaps.start + static_cast<int64_t>(i) * neaps.step);
        worst = std::max(worst, std::fabs(ours - neaps.heights[i]));
    }
    EXPECT_LT(worst, 10.0) << "centimetres at worst";
    RecordProperty("worst_cm", std::to_string(worst));

    // An hour is added at both ends, so that a high or low water near the edge of the year still
    // finds its counterpart when ours falls just outside.
    const std::vector<NeapsYear::Extreme> ours =
        OurExtremes(h, s, neaps.start - 3600, neaps.start + 365 * 86400 + 3600);
    int64_t worstMinutes = 0;
    for (const NeapsYear::Extreme& e : neaps.extremes) {
        // Ours of the same kind nearest in time.
        int64_t best = INT64_MAX;
        for (const NeapsYear::Extreme& o : ours)
            if (o.high == e.high) best = std::min<int64_t>(best, std::llabs(o.time - e.time));
        // Whole minutes, rounded down: 1199 seconds count as 19 and pass, 1200 count as 20 and
        // fail.
        worstMinutes = std::max(worstMinutes, best / 60);
    }
    EXPECT_LT(worstMinutes, 20) << "minutes at worst, over " << neaps.extremes.size();
    RecordProperty("worst_minutes", std::to_string(worstMinutes));
    // Matching by the nearest time would not notice surplus turns of ours, so the totals are
    // compared too. The margin leaves room for turns in the two added hours.
    EXPECT_NEAR(static_cast<double>(ours.size()), static_cast<double>(neaps.extremes.size()), 2);
}

TEST(TidePredictions, TheStreamTurnsWithinAnHourOfHighAndLowWater) {
    const HarmonicsData h = ReadTestHarmonics();
    const TideStation& tide = h.stations[0];
    const TideStation& stream = h.stations[1];
    const int64_t from = UtcMidnight(2026, 3, 1), to = UtcMidnight(2026, 4, 1);
    std::vector<int64_t> slacks;
    StreamValue last = StreamAt(h, stream, from);
    bool flooding = last.direction == stream.floodDirection;
    // Runs six hours past the month, so that a high or low water at its very end still has a later
    // turn to find.
    for (int64_t t = from + 60; t < to + 6 * 3600; t += 60) {
        const StreamValue v = StreamAt(h, stream, t);
        ASSERT_TRUE(v.ok);
        const bool nowFlooding = v.direction == stream.floodDirection;
        // Records the first minute with the new direction, so a slack is noted up to a minute
        // late. The list comes out in ascending order, as lower_bound needs.
        if (nowFlooding != flooding) slacks.push_back(t);
        flooding = nowFlooding;
    }
    const std::vector<NeapsYear::Extreme> waters = OurExtremes(h, tide, from, to);
    // Keeps the loop below from passing on few or no waters; 31 days have about four a day.
    ASSERT_GT(waters.size(), 100u);
    for (const NeapsYear::Extreme& w : waters) {
        // The turn nearest the high or low water, on either side of it.
        auto next = std::lower_bound(slacks.begin(), slacks.end(), w.time);
        ASSERT_NE(next, slacks.end());
        // lower_bound gives the first turn at or after the water, and the one before is taken if
        // it is closer: with turns at 1000 and 5000, a water at 2000 takes 1000.
        if (next != slacks.begin() && w.time - *(next - 1) < *next - w.time) --next;
        EXPECT_LT(std::llabs(*next - w.time), 3600)
            << (w.high ? "high" : "low") << " water at " << w.time;
        // Flood turns to ebb at high water, ebb to flood at low water.
        const StreamValue after = StreamAt(h, stream, *next + 600);
        EXPECT_EQ(after.direction, w.high ? stream.ebbDirection : stream.floodDirection);
    }
}

TEST(TidePredictions, YearsOutsideTheFileAndUnknownStationsGiveNothing) {
    const HarmonicsData h = ReadTestHarmonics();
    EXPECT_TRUE(std::isnan(TideHeightCm(h, h.stations[0], UtcMidnight(2101, 6, 1))));
    EXPECT_TRUE(std::isnan(TideHeightCm(h, h.stations[0], UtcMidnight(1969, 6, 1))));
    // 2100 is the last year the file covers, and its last day must still give a height.
    EXPECT_FALSE(std::isnan(TideHeightCm(h, h.stations[0], UtcMidnight(2100, 12, 31))));
    // A stream station has no height, a tide station no stream.
    EXPECT_TRUE(std::isnan(TideHeightCm(h, h.stations[1], UtcMidnight(2026, 6, 1))));
    EXPECT_FALSE(StreamAt(h, h.stations[0], UtcMidnight(2026, 6, 1)).ok);

    HarmonicsData other;
    std::vector<std::string> messages;
    // An unknown station does not make the read fail: the result is true with one message, and
    // stations[0] exists without constituents.
    ASSERT_TRUE(ReadHarmonics(TestTcd(), {"Nowhere, Atlantis"}, &other, &messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("no station \"Nowhere, Atlantis\""), std::string::npos);
    EXPECT_TRUE(std::isnan(StationValue(other, other.stations[0], UtcMidnight(2026, 6, 1))));

    kvo::testing::TempDir tmp;
    kvo::testing::WriteFileText(tmp / "broken.tcd", "not a tide database\n");
    // ReadHarmonics only appends, so without this the messages of the read before would satisfy
    // the next check.
    messages.clear();
    EXPECT_FALSE(ReadHarmonics((tmp / "broken.tcd").string(), {kTideStation}, &other, &messages));
    EXPECT_FALSE(messages.empty());
    messages.clear();
    EXPECT_FALSE(ReadHarmonics((tmp / "missing.tcd").string(), {kTideStation}, &other, &messages));
    // at() throws if no message came, where [0] would be undefined behaviour.
    EXPECT_NE(messages.at(0).find("not found"), std::string::npos);
}

}  // namespace
