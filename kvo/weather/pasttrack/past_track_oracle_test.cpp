// Recorded NMEA logs replayed through the hub with the view's 5050 ms
// sampling on an injected clock: every past-track point is a fix that
// gpsbabel reads from the same log, and the trip log agrees with GeodSolve's
// geodesics within the plane-sailing envelope the navigation maths state
// (0.15 % of each leg plus 0.001 Nm).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "kvo/hub/hub_test_support.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/past_track_test_support.h"

namespace {

constexpr double kSphereMetres = 3437.746770784939 * 1852.0;

struct Fix {
    double lat, lon;
};

std::string LogPath(const char* name) {
    return (kvo::testing::SourceDir() / "kvo/weather/pasttrack/testdata" / name).string();
}

// gpsbabel's reading of the log's RMC fixes, by time. Only RMC lines are
// handed over: with the GGA of a second after its RMC, gpsbabel files that
// GGA's position under the next second.
std::map<int64_t, Fix> GpsbabelFixes(const std::string& log, const kvo::testing::TempDir& dir) {
    std::istringstream in(kvo::testing::ReadFileText(log));
    std::string line, rmc;
    while (std::getline(in, line))
        if (line.compare(0, 6, "$GPRMC") == 0) rmc += line + "\n";
    kvo::testing::WriteFileText(dir / "rmc.nmea", rmc);
    const std::string cmd = "gpsbabel -t -i nmea -f '" + (dir / "rmc.nmea").string() +
                            "' -o gpx -F '" + (dir / "out.gpx").string() + "'";
    std::map<int64_t, Fix> fixes;
    if (std::system(cmd.c_str()) != 0) return fixes;
    const std::string gpx = kvo::testing::ReadFileText(dir / "out.gpx");
    for (size_t at = gpx.find("<trkpt "); at != std::string::npos;
         at = gpx.find("<trkpt ", at + 1)) {
        Fix f;
        if (std::sscanf(gpx.c_str() + at, "<trkpt lat=\"%lf\" lon=\"%lf\"", &f.lat, &f.lon) != 2)
            continue;
        const size_t t = gpx.find("<time>", at);
        std::tm tm{};
        if (t == std::string::npos || !strptime(gpx.c_str() + t + 6, "%Y-%m-%dT%H:%M:%S", &tm))
            continue;
        fixes[timegm(&tm)] = f;
    }
    return fixes;
}

// GeodSolve's distances in Nm between consecutive points, on the sphere of
// the navigation maths.
std::vector<double> GeodSolveLegs(const PastTrackRecorder::PointList& points,
                                  const kvo::testing::TempDir& dir) {
    std::ostringstream in;
    in.precision(12);
    const CPoo* prev = nullptr;
    for (const CPoo& p : points) {
        if (prev)
            in << prev->m_Lat << ' ' << prev->m_Lon << ' ' << p.m_Lat << ' ' << p.m_Lon << '\n';
        prev = &p;
    }
    kvo::testing::WriteFileText(dir / "legs.txt", in.str());
    char cmd[1024];
    std::snprintf(cmd, sizeof cmd, "GeodSolve -i -e %.6f 0 -p 9 < '%s' > '%s'", kSphereMetres,
                  (dir / "legs.txt").c_str(), (dir / "geod.txt").c_str());
    std::vector<double> legs;
    if (std::system(cmd) != 0) return legs;
    std::istringstream out(kvo::testing::ReadFileText(dir / "geod.txt"));
    double azi1, azi2, s12;
    while (out >> azi1 >> azi2 >> s12) legs.push_back(s12 / 1852.0);
    return legs;
}

// Feeds the log a second at a time (each RMC starts a second) and samples
// every 5050 ms of the injected clock, between the seconds' sentences.
void Replay(const std::string& log, hubtest::TestHub& h, PastTrackRecorder& track) {
    std::istringstream in(kvo::testing::ReadFileText(log));
    std::string line;
    int64_t nextSample = hubtest::g_now_ms + 5050;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.compare(0, 6, "$GPRMC") == 0) {
            hubtest::g_now_ms += 1000;
            for (; hubtest::g_now_ms >= nextSample; nextSample += 5050)
                track.SamplePastTrack(h.hub);
        }
        if (line.back() != '\r') line += '\r';
        h.hub.ReceiveText(line + "\n", 1);
    }
}

}  // namespace

TEST(PastTrackOracle, PointsAreGpsbabelFixesAndTheTripLogIsGeodesic) {
    for (const char* name : {"gpsd-receiver.nmea", "sailing.nmea"}) {
        SCOPED_TRACE(name);
        pasttracktest::TestTrack t;
        hubtest::TestHub h;
        Replay(LogPath(name), h, *t.track);
        ASSERT_GE(t.track->Count(), 25u);

        const auto fixes = GpsbabelFixes(LogPath(name), t.dir);
        ASSERT_FALSE(fixes.empty()) << "gpsbabel is needed";
        for (const CPoo& p : t.track->m_PastTrack) {
            const auto f = fixes.find(p.m_Time);
            ASSERT_NE(f, fixes.end()) << p.m_Time;
            EXPECT_EQ(p.m_Mode, 0);
            // The hub takes a fix that repeats the last one within a millionth
            // of a degree only every sixth time: a ship lying still keeps an
            // earlier fix of the log, which is within that of the fix of its time.
            EXPECT_NEAR(p.m_Lat, f->second.lat, 1.01e-6) << p.m_Time;
            EXPECT_NEAR(p.m_Lon, f->second.lon, 1.01e-6) << p.m_Time;
            bool isFix = false;
            for (auto e = fixes.begin(); e != fixes.end() && e->first <= p.m_Time; ++e)
                isFix |= std::fabs(e->second.lat - p.m_Lat) < 1e-9 &&
                         std::fabs(e->second.lon - p.m_Lon) < 1e-9;
            EXPECT_TRUE(isFix) << p.m_Time;
            if (std::string(name) == "sailing.nmea") {
                EXPECT_NEAR(p.m_Lat, f->second.lat, 1e-9) << p.m_Time;
                EXPECT_NEAR(p.m_Lon, f->second.lon, 1e-9) << p.m_Time;
            }
        }

        const auto legs = GeodSolveLegs(t.track->m_PastTrack, t.dir);
        ASSERT_EQ(legs.size() + 1, t.track->Count()) << "GeodSolve (geographiclib-tools) is needed";
        double geodesic = 0, envelope = 0;
        size_t i = 0;
        for (auto p = std::next(t.track->m_PastTrack.begin()); p != t.track->m_PastTrack.end();
             ++p, ++i) {
            geodesic += legs[i];
            envelope += 0.0015 * legs[i] + 0.001;
            EXPECT_NEAR(p->m_Trip, geodesic, envelope + 1e-6 * geodesic) << p->m_Time;
        }
        std::printf("%s: %zu points, trip log %.4f Nm, geodesic %.4f Nm\n", name, t.track->Count(),
                    double(t.track->m_PastTrack.back().m_Trip), geodesic);
    }
}
