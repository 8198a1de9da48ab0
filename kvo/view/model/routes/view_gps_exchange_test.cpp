// Waypoints and routes swapped with a GPS on a real terminal: the chart
// view's port 1 is a pseudo-terminal whose other end plays the GPS, feeding
// it gpsbabel's WPL sentences and reading back what the All Waypoints and
// All Routes dialogs send, which gpsbabel reads again as an NMEA reader of
// its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "kvo/core/util/recording_panel.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/routes/route.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_file.h"
#include "kvo/view/dialogs/routes/all_routes_form.h"
#include "kvo/view/dialogs/routes/all_waypoints_form.h"
#include "kvo/view/model/view_test_support.h"
#include "testing/pty_pair.h"

namespace {

namespace fs = std::filesystem;
using kvo::viewtest::RecordingViewWindow;

// Runs a shell command and hands back what it wrote to standard output. A command that can't be
// started gives an empty string and the exit status is dropped, so callers judge by the text
// alone.
std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// The shell's exit status is zero only when gpsbabel was found and ran; the tests that lean on it
// skip otherwise.
bool HaveGpsbabel() {
    return std::system("gpsbabel -V > /dev/null 2>&1") == 0;
}

// Splits a text into lines without their carriage returns, drops empty ones and keeps those that
// begin with `start`. The default, an empty start, keeps every line that isn't empty.
std::vector<std::string> Lines(const std::string& text, const std::string& start = "") {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // rfind with position 0 can match only at the line's beginning, so this is a prefix test.
        if (!line.empty() && line.rfind(start, 0) == 0) out.push_back(line);
    }
    return out;
}

// The NMEA checksum is the exclusive or of the characters between '$' and '*', written as two hex
// digits after the star. "$PMGNCMD,WAYPOINT*71" holds: its sixteen characters come to 0x71.
bool ChecksumHolds(const std::string& line) {
    const size_t star = line.find('*');
    if (line.size() < 4 || line[0] != '$' || star == std::string::npos) return false;
    unsigned sum = 0;
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    return std::strtoul(line.substr(star + 1, 2).c_str(), nullptr, 16) == (sum & 0xFF);
}

// One waypoint as gpsbabel understood it, in signed degrees.
struct Babel {
    std::string name;
    double lat = 0, lon = 0;
};

// Splits a row at each comma, then strips one pair of enclosing quotes from each field. The split
// comes first, so the names in these tests must contain no comma.
std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> f;
    std::istringstream in(row);
    for (std::string field; std::getline(in, field, ',');) {
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = field.substr(1, field.size() - 2);
        f.push_back(field);
    }
    return f;
}

// gpsbabel's reading of an NMEA file: names and positions, by its unicsv
// heading.
std::vector<Babel> ReadNmea(const fs::path& file) {
    std::vector<Babel> out;
    const auto rows =
        Lines(RunCommand("gpsbabel -i nmea -f '" + file.string() + "' -o unicsv -F - 2>/dev/null"));
    if (rows.empty()) return out;
    const auto head = Fields(rows[0]);
    // Finds a column by its heading, so the order in which gpsbabel writes the columns doesn't
    // matter. A missing heading gives head.size(), one past the last index.
    auto column = [&](const char* name) {
        for (size_t i = 0; i < head.size(); ++i)
            if (head[i] == name) return i;
        return head.size();
    };
    const size_t lat = column("Latitude"), lon = column("Longitude"), name = column("Name");
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto f = Fields(rows[i]);
        // A heading that wasn't found has an index past the end of a row as long as the heading,
        // so such a row is left out rather than read out of bounds.
        if (lat >= f.size() || lon >= f.size() || name >= f.size()) continue;
        out.push_back({f[name], std::atof(f[lat].c_str()), std::atof(f[lon].c_str())});
    }
    return out;
}

// Runs a whole chart view on a pseudo-terminal: `gps` is the far end, where a test sends sentences
// and reads the program's. The hub, g_NMEA, is shared by all tests, so TearDown puts back what
// they change in it.
class GpsExchange : public ::testing::Test {
  protected:
    void SetUp() override {
        kvo::profile::UseAppProfileFile(data.Path("kvo.ini"));
        kvo::chartlib::ResetForTests();
        // The port number must be in the profile before the start-up sequence below, after which
        // port 1 has to be open.
        kvo::profile::AppProfile().WriteInt("", "COMM Port", 1);
        devices = {gps.Path()};
        view =
            std::make_unique<ChartViewModel>(ViewPortEnvironment{{}, [this] { return devices; }});
        view->SetWindow(&window);
        view->RunStartupSequence();
        ASSERT_TRUE(view->m_Ports.Port(1).IsOpen());
        saved_gps = g_NMEA.m_bGps;
        g_NMEA.m_bGps = 1;
    }
    void TearDown() override {
        g_NMEA.m_bGps = saved_gps;
        // The hub outlives the view. Captures left on, or waypoints left in its list, would reach
        // the next test's counts.
        g_NMEA.SwitchGpsWaypointCapture(false);
        g_NMEA.SwitchGpsRouteCapture(false);
        g_NMEA.m_GpsWaypoints.clear();
        view.reset();
        kvo::chartlib::ResetForTests();
    }
    // What the program wrote to the GPS until `count` lines came or 5 s.
    std::vector<std::string> Received(size_t count) {
        // The text is gathered over up to 100 waits of 50 ms, since sentences may arrive in
        // pieces. Too few lines are returned as they are, so the caller has to check the count.
        // Each call starts empty: lines read by an earlier call don't come again.
        std::string text;
        for (int i = 0; i < 100 && Lines(text).size() < count; ++i)
            text += gps.Receive(1, std::chrono::milliseconds(50));
        return Lines(text);
    }
    // gpsbabel's WPL sentences of the fixture's waypoints.
    std::vector<std::string> BabelWpls() {
        const fs::path gpx = kvo::testing::SourceDir() / "kvo/routes/testdata/gps_download.gpx";
        return Lines(
            RunCommand("gpsbabel -i gpx -f '" + gpx.string() + "' -o nmea -F - 2>/dev/null"),
            "$GPWPL");
    }

    kvo::routes::testing::TempDataRoot data;
    // The flood test looks here for the hub's report of too many waypoints.
    RecordingPanel messages;
    kvo::testing::PtyPair gps;
    std::vector<std::string> devices;
    RecordingViewWindow window;
    // Declared after the window and the device list it refers to, so it would be destroyed before
    // them even without the reset in TearDown.
    std::unique_ptr<ChartViewModel> view;
    int saved_gps = 0;
};

TEST_F(GpsExchange, WaypointsAGpsSendsJoinOneATickAndSaveAsAGpsFile) {
    if (!HaveGpsbabel()) GTEST_SKIP() << "gpsbabel is missing";
    const auto wpls = BabelWpls();
    ASSERT_GE(wpls.size(), 3u);
    AllWaypointsForm form(view->m_Waypoints);
    form.Init();
    // Opening the form sends the GPS this one request, which is read before any waypoint is sent
    // back.
    EXPECT_EQ(Received(1), std::vector<std::string>{"$PMGNCMD,WAYPOINT*71"});
    std::string all;
    for (const auto& l : wpls) all += l + "\r\n";
    ASSERT_TRUE(gps.Send(all));
    // Every waypoint has to be in the hub before the ticks begin, or a tick could find nothing to
    // take and the row count would fall behind.
    ASSERT_TRUE(
        kvo::testing::DrainUiUntil([&] { return g_NMEA.m_GpsWaypoints.size() == wpls.size(); }));
    // Each tick moves one waypoint into the list, and the caption shows the number before it:
    // after the first tick there is one row and "[0] GPS Wpts".
    for (size_t tick = 1; tick <= wpls.size(); ++tick) {
        form.OnTimer();
        EXPECT_EQ(form.GpsRows().size(), tick);
        EXPECT_EQ(form.GpsCaption(), "[" + std::to_string(tick - 1) + "] GPS Wpts");
    }
    form.OnStopCapture();
    form.OnSaveGpsList();
    std::string saved;
    // The file's name carries a date, so it is found by its pattern, such as "GPS(2026-03-11)
    // 001.wpt". The number is 001 because the data folder is new for each test.
    for (const auto& row : form.FileRows())
        if (std::regex_match(row.name, std::regex(R"(GPS\(\d{4}-\d\d-\d\d\) 001\.wpt)")))
            saved = row.name;
    ASSERT_FALSE(saved.empty());
    std::vector<std::unique_ptr<CWaypoint>> back;
    kvo::routes::ReadWaypointFile(data.Path("Waypoints/" + saved).string(), back);
    // gpsbabel reads the very sentences the form received, so the rounding in their minutes is the
    // same on both sides and the comparison can be as tight as 0.00001 degrees.
    const fs::path sent = data.Path("sent.nmea");
    kvo::testing::WriteFileText(sent, all);
    const auto expected = ReadNmea(sent);
    ASSERT_EQ(back.size(), expected.size());
    for (size_t i = 0; i < back.size(); ++i) {
        // The saved name has the waypoint's place in the list before it, counted from one: a first
        // waypoint "ASH" is saved as "1.ASH".
        EXPECT_EQ(back[i]->name, std::to_string(i + 1) + "." + expected[i].name);
        EXPECT_NEAR(back[i]->lat, expected[i].lat, 1e-5);
        EXPECT_NEAR(back[i]->lon, expected[i].lon, 1e-5);
    }
}

TEST_F(GpsExchange, SentWaypointsReadBackInGpsbabelAsSent) {
    if (!HaveGpsbabel()) GTEST_SKIP() << "gpsbabel is missing";
    // The three positions cover both signs of latitude and longitude. The last longitude has zero
    // whole degrees, so its sign survives only in the hemisphere letter.
    view->m_Waypoints.AddWaypoint(32.752345, -79.871234, "Fort Sumter");
    view->m_Waypoints.AddWaypoint(-33.856789, 151.215678, "Opera");
    view->m_Waypoints.AddWaypoint(51.501234, -0.141234, "Palace");
    AllWaypointsForm form(view->m_Waypoints);
    form.Init();
    // Takes the form's opening request off the terminal, so that the lines counted below are
    // waypoints only.
    Received(1);
    form.OnShowAllWaypoints();
    std::set<int> rows;
    for (int i = 0; i < int(form.WaypointRows().size()); ++i) rows.insert(i);
    form.SelectWaypoints(rows);
    form.OnSendToGps();
    ASSERT_TRUE(form.Sending());
    // Sending advances on the form's timer. The bound of 100 ticks ends the loop if the form never
    // finishes, and the count below then fails.
    for (int tick = 0; tick < 100 && form.Sending(); ++tick) form.OnTimer();
    const auto sent = Received(rows.size());
    ASSERT_EQ(sent.size(), rows.size());
    std::string text;
    for (const auto& s : sent) {
        EXPECT_TRUE(ChecksumHolds(s)) << s;
        // An NMEA sentence may have at most 82 characters with its line end; the 2 stands for the
        // carriage return and line feed that Lines took off.
        EXPECT_LE(s.size() + 2, 82u) << s;
        text += s + "\r\n";
    }
    kvo::testing::WriteFileText(data.Path("out.nmea"), text);
    const auto babel = ReadNmea(data.Path("out.nmea"));
    ASSERT_EQ(babel.size(), rows.size());
    for (size_t i = 0; i < babel.size(); ++i) {
        // Every row was selected, so the index of a sentence is also the index of its waypoint
        // row.
        const CWaypoint& wp = *form.RowWaypoint(int(i));
        EXPECT_EQ(babel[i].name, form.GpsRows()[i].name);
        // The hub writes a thousandth of a minute.
        EXPECT_NEAR(babel[i].lat, wp.lat, 0.001 / 60);
        EXPECT_NEAR(babel[i].lon, wp.lon, 0.001 / 60);
    }
}

TEST_F(GpsExchange, ARouteOfThreeNamesBecomesARouteOfThreeMarksAndARouteGoesOutInOrder) {
    AllRoutesForm form(view->m_Routes);
    form.Init();
    // The route sentence gives only the marks' names; their positions follow in the WPL sentences.
    // The wait below is therefore for the hub's completeness flag, not for the first sentence.
    ASSERT_TRUE(gps.Send(hubtest::Sentence("GPRTE,1,1,c,0,ASH,BIRCH,CEDAR") +
                         hubtest::Sentence("GPWPL,3245.000,N,07951.000,W,ASH") +
                         hubtest::Sentence("GPWPL,3246.000,N,07952.000,W,BIRCH") +
                         hubtest::Sentence("GPWPL,3247.000,N,07953.000,W,CEDAR")));
    ASSERT_TRUE(kvo::testing::DrainUiUntil([] { return g_NMEA.m_bGpsRouteComplete == 1; }));
    form.OnTimer();
    ASSERT_GE(form.GpsRows().size(), 1u);
    form.SelectGpsRow(0);
    CRoute* made = form.OnGpsToRoute();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTurnMarkCount(), 3);

    // Twenty marks of eight characters go out as four RTE sentences, then
    // one WPL each.
    CRoute* route = view->m_Routes.AddNewRoute(0, 0, "Twenty");
    for (int i = 0; i < 20; ++i)
        route->AddTurnMark(32.7 + i * 0.01, -79.9, "MARK" + std::to_string(1000 + i));
    // The route was added behind the form's back, so the list is filled again. Its row is then
    // found by pointer, whatever other routes are listed.
    form.FillLoadedList();
    for (size_t i = 0; i < form.LoadedRows().size(); ++i)
        if (form.LoadedRows()[i].route == route) form.SelectLoaded({int(i)});
    ASSERT_EQ(form.OnRteBtnToFile(nullptr), 1);
    form.OnRteBtnToGps();
    ASSERT_TRUE(form.Sending());
    for (int tick = 0; tick < 1000 && form.Sending(); ++tick) form.OnTimer();
    // Four route sentences and twenty waypoints make 24 lines.
    const auto sent = Received(24);
    ASSERT_EQ(sent.size(), 24u);
    // Each route sentence gives the total, 4, and its own number counted from one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sent[size_t(i)].rfind("$GPRTE,4," + std::to_string(i + 1) + ",c,0,", 0), 0u);
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_TRUE(ChecksumHolds(sent[i])) << sent[i];
        EXPECT_LE(sent[i].size() + 2, 82u);
        if (i >= 4) {
            EXPECT_NE(sent[i].find(",MARK" + std::to_string(996 + i)), std::string::npos);
        }
    }
}

TEST_F(GpsExchange, TwoThousandWaypointsStopAtTheHubsLimitReportedOnce) {
    AllWaypointsForm form(view->m_Waypoints);
    form.Init();
    std::string flood;
    for (int i = 0; i < 2000; ++i) {
        char body[96];
        // Each waypoint lies a tenth of a minute north of the one before, so no two share a
        // position or a name. For i = 1234 the degrees are 10 + 2, the minutes 123 % 60 = 3 and
        // the thousandths 400: "1203.400", named W1234.
        std::snprintf(body, sizeof body, "GPWPL,%02d%02d.%03d,N,00100.000,W,W%04d", 10 + i / 600,
                      (i / 10) % 60, (i % 10) * 100, i);
        unsigned sum = 0;
        for (const char* c = body; *c; ++c) sum ^= static_cast<unsigned char>(*c);
        char line[128];
        std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, sum & 0xFF);
        flood += line;
    }
    ASSERT_TRUE(gps.Send(flood, std::chrono::milliseconds(20000)));
    // The UI queue keeps turning while the flood is read.
    ASSERT_TRUE(kvo::testing::DrainUiUntil([&] { return g_NMEA.m_GpsWaypoints.size() == 1001; },
                                           std::chrono::milliseconds(20000)));
    // The rest of the flood is read and dropped.
    kvo::testing::DrainUiUntil([] { return false; }, std::chrono::milliseconds(500));
    // The list stays at 1001 although 999 more sentences were sent.
    EXPECT_EQ(g_NMEA.m_GpsWaypoints.size(), 1001u);
    // The report must come once for the whole flood, not once for each dropped waypoint.
    int reports = 0;
    for (const auto& line : messages.lines)
        if (line.text.find("Too many Waypoints") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
    form.OnTimer();
    EXPECT_EQ(form.GpsRows().size(), 1u) << "one waypoint a tick";
}

}  // namespace
