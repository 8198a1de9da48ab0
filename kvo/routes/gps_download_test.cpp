// Routes and waypoints downloaded from a GPS, against gpsbabel: a GPX file
// of waypoints made into WPL and Magellan waypoint sentences by gpsbabel
// and fed into the hub after an RTE with a capture on gives the waypoints
// gpsbabel reads back from the same sentences; the captured route then
// becomes a route with every one of its marks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/routes/route.h"
#include "testing/test_support.h"

namespace {

using kvo::testing::TempDir;

struct BabelWaypoint {
    double lat = 0, lng = 0;
    std::string name, comment;
    double altitude = 0;
};

std::string Fixture() {
    return (kvo::testing::SourceDir() / "kvo/routes/testdata/gps_download.gpx").string();
}

// gpsbabel converts `in` (format `from`) into `to`; the output's text.
std::string Babel(const TempDir& dir, const std::string& from, const std::string& in,
                  const std::string& to) {
    const std::string out = (dir / ("out." + to)).string();
    const std::string cmd =
        "gpsbabel -i " + from + " -f '" + in + "' -o " + to + " -F '" + out + "'";
    if (std::system(cmd.c_str()) != 0) return {};
    return kvo::testing::ReadFileText(out);
}

// One CSV field, quotes removed.
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.push_back(field);
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

// What gpsbabel reads from the sentences in `file` (its format `from`).
std::vector<BabelWaypoint> ReadBack(const TempDir& dir, const std::string& from,
                                    const std::string& file) {
    std::istringstream csv(Babel(dir, from, file, "unicsv"));
    std::string line;
    std::getline(csv, line);
    const std::vector<std::string> header = CsvFields(line);
    auto column = [&](const char* name) {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return static_cast<int>(i);
        return -1;
    };
    const int lat = column("Latitude"), lng = column("Longitude"), name = column("Name");
    const int alt = column("Altitude"), comment = column("Description");
    std::vector<BabelWaypoint> waypoints;
    while (std::getline(csv, line)) {
        const std::vector<std::string> f = CsvFields(line);
        BabelWaypoint w;
        w.lat = std::stod(f.at(size_t(lat)));
        w.lng = std::stod(f.at(size_t(lng)));
        w.name = f.at(size_t(name));
        if (alt >= 0) w.altitude = std::stod(f.at(size_t(alt)));
        if (comment >= 0) w.comment = f.at(size_t(comment));
        waypoints.push_back(w);
    }
    return waypoints;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(line + "\n");
    return lines;
}

// The program's hub while a route is captured; left as it was found.
struct RouteCapture {
    RouteCapture() { g_NMEA.SwitchGpsRouteCapture(true); }
    ~RouteCapture() {
        g_NMEA.SwitchGpsRouteCapture(false);
        g_NMEA.m_GpsWaypoints.clear();
    }
    // The RTE announcing `names` (one sentence), then the waypoint lines,
    // as the replay feeds them.
    void Download(const std::vector<std::string>& names, const std::vector<std::string>& lines) {
        std::string rte = "GPRTE,1,1,c,SOLENT";
        for (const std::string& n : names) rte += "," + n;
        g_NMEA.ReceiveText(hubtest::Sentence(rte), 0);
        for (const std::string& line : lines) {
            EXPECT_EQ(g_NMEA.m_bGpsRouteComplete, 0) << "complete before " << line;
            g_NMEA.ReceiveText(line, 0);
        }
    }
};

// Positions in the sentences are kept to 0.001 minute.
constexpr double kThousandthMinute = 0.001 / 60.0;

void ExpectCaptured(const std::vector<BabelWaypoint>& expected, bool with_details) {
    ASSERT_EQ(g_NMEA.m_GpsWaypoints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const CGpsWaypoint& got = *g_NMEA.m_GpsWaypoints[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(got.m_Name, expected[i].name);
        EXPECT_NEAR(got.m_Lat, expected[i].lat, kThousandthMinute / 2);
        EXPECT_NEAR(got.m_Lng, expected[i].lng, kThousandthMinute / 2);
        if (with_details) {
            EXPECT_EQ(got.m_Comment, expected[i].comment);
            EXPECT_NEAR(got.m_Altitude, expected[i].altitude, 1e-4);
        }
    }
}

std::vector<std::string> NamesOf(const std::vector<BabelWaypoint>& waypoints) {
    std::vector<std::string> names;
    for (const BabelWaypoint& w : waypoints) names.push_back(w.name);
    return names;
}

void ExpectRouteMarks(const std::vector<BabelWaypoint>& expected) {
    CRoute route;
    route.GetFromNMEA();
    ASSERT_EQ(route.GetTurnMarkCount(), static_cast<int>(expected.size()));
    size_t i = 0;
    for (const auto& mark : route.TurnMarks()) {
        EXPECT_EQ(mark->m_Name, expected[i].name);
        EXPECT_NEAR(mark->m_Lat, expected[i].lat, kThousandthMinute / 2);
        EXPECT_NEAR(mark->m_Lon, expected[i].lng, kThousandthMinute / 2);
        ++i;
    }
}

// The fixture's waypoints as gpsbabel writes them in `format` (one line
// each), and what gpsbabel reads back from those lines.
struct BabelSentences {
    explicit BabelSentences(const std::string& format) {
        const std::string text = Babel(dir, "gpx", Fixture(), format);
        lines = Lines(text);
        const std::string file = (dir / ("sentences." + format)).string();
        kvo::testing::WriteFileText(file, text);
        expected = ReadBack(dir, format, file);
    }
    TempDir dir;
    std::vector<std::string> lines;
    std::vector<BabelWaypoint> expected;
};

TEST(GpsDownload, WplSentencesOfGpsbabelBecomeTheRoutesWaypoints) {
    const BabelSentences nmea("nmea");
    ASSERT_EQ(nmea.lines.size(), 6u) << "gpsbabel is needed";
    ASSERT_EQ(nmea.expected.size(), 6u);

    RouteCapture capture;
    capture.Download(NamesOf(nmea.expected), nmea.lines);
    // A linear route is complete with its last waypoint, and keeps it.
    EXPECT_EQ(g_NMEA.m_bGpsRouteComplete, 1);
    EXPECT_EQ(g_NMEA.m_GpsRouteName, "SOLENT [6] ");
    ExpectCaptured(nmea.expected, false);
    ExpectRouteMarks(nmea.expected);
}

TEST(GpsDownload, MagellanWaypointsKeepTheirCommentsAndAltitudes) {
    const BabelSentences magellan("magellan");
    ASSERT_EQ(magellan.lines.size(), 6u) << "gpsbabel is needed";
    ASSERT_EQ(magellan.expected.size(), 6u);

    RouteCapture capture;
    capture.Download(NamesOf(magellan.expected), magellan.lines);
    EXPECT_EQ(g_NMEA.m_bGpsRouteComplete, 1);
    ExpectCaptured(magellan.expected, true);
    ExpectRouteMarks(magellan.expected);
}

TEST(GpsDownload, ACircularRouteCompletesWithEachMarkOnce) {
    const BabelSentences nmea("nmea");
    ASSERT_EQ(nmea.lines.size(), 6u) << "gpsbabel is needed";
    ASSERT_EQ(nmea.expected.size(), 6u);

    // Round the Needles and back to the fort: the route names its first
    // waypoint again, and the GPS sends that waypoint once more at the end.
    std::vector<std::string> names = NamesOf(nmea.expected);
    names.push_back(names.front());
    RouteCapture capture;
    capture.Download(names, nmea.lines);
    EXPECT_EQ(g_NMEA.m_bGpsRouteComplete, 1);
    EXPECT_EQ(g_NMEA.m_GpsRouteName, "SOLENT [7] ");
    g_NMEA.ReceiveText(nmea.lines.front(), 0);
    ExpectCaptured(nmea.expected, false);
    ExpectRouteMarks(nmea.expected);
}

}  // namespace
