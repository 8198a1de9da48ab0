/*
 * Checks the GPX export and import against each other and against outside tools. Waypoints built
 * by Samples or FixtureWaypoints go through Pointers into the writer; the result is validated by
 * xmllint, read back with ImportGpxFile, passed through gpsbabel or compared with a stored
 * document. Other tests call the CWaypoint text, time and field functions directly, or feed the
 * importer foreign, truncated and random input. Written files go into a TempDir local to the test.
 * Several tests share the sample values, so changing one can move expectations in more than one
 * place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kvo/hub/waypoint_symbols.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/gpx_file.h"
#include "kvo/routes/test_messages.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/xml_reader.h"
#include "testing/test_support.h"

using kvo::routes::testing::CapturedMessages;
namespace fs = std::filesystem;

namespace {

// Gives the raw status of std::system, of which callers test just zero against non-zero. The
// tool's output is discarded, so a tool that is not installed looks the same as one that failed.
int RunQuiet(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Needs xmllint on the path: without it the answer is false, as for a document that breaks the
// schema. The paths stand in single quotes, so they may hold blanks but no single quote.
bool ValidGpx(const fs::path& file) {
    fs::path xsd = kvo::testing::TestDataFile("gpx/gpx11.xsd");
    return RunQuiet("xmllint --noout --schema '" + xsd.string() + "' '" + file.string() + "'") == 0;
}

// Three waypoints for three purposes: the first gives many fields distinct values to follow
// through a round trip, the second lies past the date line, the third has empty texts and a
// position at the edge of the ranges.
std::vector<CWaypoint> Samples() {
    std::vector<CWaypoint> v;
    CWaypoint a;
    // Holds the five characters XML has entities for and a two-byte UTF-8 letter, so both escaping
    // and encoding are put to the test.
    a.name = "Fish & <chips> \"Bar\" 'n' K\xC3\xB8ge";
    a.lat = 54.123456;
    a.lon = -3.987654;
    a.note = "Deep water; a---b";
    a.created = 1709288430;
    a.arr_utc = 1709290000;
    a.shape = 12;
    a.label = 27;
    a.solid_fill = 0;
    a.crossed = 1;
    // Autoload and visible differ on purpose: the file carries one value for the two, and reading
    // back 0 for both shows that it is autoload's.
    a.autoload = 0;
    a.visible = 1;
    a.destination = 1;
    a.wind_laylines = 1;
    a.wind_shadow = 1;
    a.wind_half_angle = 37.25;
    a.alarm = 1;
    a.alarm_radius = 123.5;
    a.moving = 1;
    a.size = 2;
    a.clr_fore = 255;
    a.clr_back = 65535;
    a.scale = 0;
    a.attachments = "a.jpg <b>";
    v.push_back(a);
    CWaypoint b;
    b.name = "East of the line";
    b.lat = -16.5;
    b.lon = 190.25;  // written as -169.75
    b.created = 978307200;
    b.arr_utc = 0;
    b.shape = 39;
    v.push_back(b);
    CWaypoint c;
    c.name = "";
    // Six decimals hold this latitude exactly, so it stays just below the pole, while the
    // longitude beside it is rounded onto the meridian.
    c.lat = 89.999999;
    c.lon = 179.9999999;  // rounds to 180: written as -180
    c.created = 1;
    c.note = "";
    v.push_back(c);
    return v;
}

// The pointers aim into the caller's vector, which must outlive them and must not grow meanwhile,
// as a reallocation would leave them dangling.
std::vector<const CWaypoint*> Pointers(const std::vector<CWaypoint>& v) {
    std::vector<const CWaypoint*> p;
    for (const auto& w : v) p.push_back(&w);
    return p;
}

}  // namespace

TEST(Gpx, WrittenFilesAreValidAndReadBackEveryField) {
    kvo::testing::TempDir dir;
    auto samples = Samples();
    fs::path file = dir / "out.gpx";
    ASSERT_TRUE(kvo::routes::WriteGpxFile(file.string(), Pointers(samples)));
    EXPECT_TRUE(ValidGpx(file)) << kvo::testing::ReadFileText(file);

    std::vector<std::unique_ptr<CWaypoint>> in;
    auto res = kvo::routes::ImportGpxFile(file.string(), in);
    ASSERT_TRUE(res.loaded) << res.error;
    ASSERT_EQ(in.size(), 3u);
    const CWaypoint& a = samples[0];
    const CWaypoint& r = *in[0];
    EXPECT_EQ(r.name, a.name);
    // Exact comparison works because the sample has no more than the six decimals the file
    // carries; a seventh would be lost in writing.
    EXPECT_DOUBLE_EQ(r.lat, a.lat);
    EXPECT_DOUBLE_EQ(r.lon, a.lon);
    EXPECT_EQ(r.note, a.note);
    EXPECT_EQ(r.created, a.created);
    EXPECT_EQ(r.arr_utc, a.arr_utc);
    EXPECT_EQ(r.shape, a.shape);
    EXPECT_EQ(r.label, a.label);
    EXPECT_EQ(r.solid_fill, 0);
    EXPECT_EQ(r.crossed, 1);
    EXPECT_EQ(r.autoload, 0);  // "kvo:visible" carries autoload and sets both
    EXPECT_EQ(r.visible, 0);
    EXPECT_EQ(r.destination, 1);
    EXPECT_EQ(r.wind_laylines, 1);
    EXPECT_EQ(r.wind_shadow, 1);
    EXPECT_DOUBLE_EQ(r.wind_half_angle, 37.25);
    EXPECT_EQ(r.alarm, 1);
    EXPECT_DOUBLE_EQ(r.alarm_radius, 123.5);
    EXPECT_EQ(r.moving, 1);
    EXPECT_EQ(r.size, 2);
    EXPECT_EQ(r.clr_fore, 255u);
    EXPECT_EQ(r.clr_back, 65535u);
    EXPECT_EQ(r.scale, 0);
    EXPECT_EQ(r.attachments, a.attachments);
    EXPECT_EQ(r.source_file, "out.gpx");

    EXPECT_DOUBLE_EQ(in[1]->lon, -169.75);
    EXPECT_EQ(in[1]->arr_utc, 0);  // never reached stays never reached
    EXPECT_EQ(in[1]->shape, 39);
    EXPECT_DOUBLE_EQ(in[2]->lon, -180.0);
    EXPECT_EQ(in[2]->name, "");

    // No waypoints at all, and texts from old files in the Windows code page
    // or with control characters: still valid.
    fs::path empty = dir / "empty.gpx";
    ASSERT_TRUE(kvo::routes::WriteGpxFile(empty.string(), {}));
    EXPECT_TRUE(ValidGpx(empty));
    CWaypoint odd;
    // The byte F8 is not valid UTF-8 here, so it is taken as the code page's letter and becomes C3
    // B8. The control characters 01, 1F and 07 are dropped, since XML 1.0 does not allow them.
    odd.SetPosition(1, 2, "K\xF8ge\x01\x1F bell\x07");
    // The last byte, C3, would start a two-byte UTF-8 sequence but nothing follows it, so it too
    // counts as a code page letter and comes back as C3 83.
    odd.note = "\xE9t\xE9 \xC3";
    odd.created = 1000;
    fs::path oddFile = dir / "odd.gpx";
    ASSERT_TRUE(kvo::routes::WriteGpxFile(oddFile.string(), {&odd}));
    EXPECT_TRUE(ValidGpx(oddFile)) << kvo::testing::ReadFileText(oddFile);
    std::vector<std::unique_ptr<CWaypoint>> oddIn;
    kvo::routes::ImportGpxFile(oddFile.string(), oddIn);
    ASSERT_EQ(oddIn.size(), 1u);
    EXPECT_EQ(oddIn[0]->name, "K\xC3\xB8ge bell");
    EXPECT_EQ(oddIn[0]->note, "\xC3\xA9t\xC3\xA9 \xC3\x83");
}

TEST(Gpx, TextPieces) {
    EXPECT_EQ(CWaypoint::XmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
    // Each reference is decoded once, so "&amp;lt;" ends as "&lt;" and not as "<". Decimal 233 and
    // hexadecimal 20AC become UTF-8, while an unknown name and a lone "&" stay as they are.
    EXPECT_EQ(CWaypoint::XmlUnescape("&amp;lt; &lt;&gt;&quot;&apos; &#233;&#x20AC; &bogus; & x"),
              "&lt; <>\"' \xC3\xA9\xE2\x82\xAC &bogus; & x");
    EXPECT_EQ(CWaypoint::GpxTimeText(1709288430), "2024-03-01T10:20:30Z");
    EXPECT_EQ(CWaypoint::GpxFooterText(0), "</gpx>\n");
    EXPECT_EQ(CWaypoint::GpxFooterText(1), "<extensions>\n</extensions>\n</gpx>\n");
    CWaypoint w;
    // The format tag decides whether there is any text: "kvo.2" gives none, and "KVO.3" is
    // accepted in capitals.
    EXPECT_EQ(w.GpxWaypointText("kvo.2"), "");
    EXPECT_NE(w.GpxWaypointText("KVO.3"), "");

    // The offset is taken off the local time to get UTC: "-03:30" adds 3.5 * 3600 = 12600 seconds
    // and "+02:00" subtracts 7200. Fractions of a second are cut off, a time without a zone counts
    // as UTC, a date alone means midnight, and unreadable text gives -1.
    struct Case {
        const char* text;
        int64_t utc;
    } times[] = {
        {"2024-03-01T10:20:30Z", 1709288430},
        {"2024-03-01T10:20:30-03:30", 1709288430 + 12600},
        {"2024-03-01T12:00:00+02:00", 1709294400 - 7200},
        {"2024-03-01T10:20:30.123Z", 1709288430},
        {"2024-03-01T10:20:30.5+01:00", 1709288430 - 3600},
        {"2024-03-01T10:20:30", 1709288430},
        {"  2024-03-01T10:20:30Z ", 1709288430},
        {"2024-03-01", 1709251200},
        {"garbage", -1},
        {"2024-13-01T00:00:00Z", -1},
        {"2024-03-01T10:20:30Q", -1},
    };
    for (const auto& t : times) EXPECT_EQ(CWaypoint::ParseGpxTime(t.text), t.utc) << t.text;
    int64_t now = std::time(nullptr);
    // Empty text means the present moment. The two seconds allow for the clock moving on between
    // the two calls.
    EXPECT_NEAR(static_cast<double>(CWaypoint::ParseGpxTime("")), static_cast<double>(now), 2.0);
}

TEST(Gpx, UpdateXmlWpt) {
    CWaypoint w;
    // The result is 1 for a value taken, -1 for a known field with an unusable value and 0 for a
    // field that is not read. The importer relies on this: a waypoint whose "lat" or "lon" did not
    // give a positive result is skipped. Case and surrounding blanks in the name do not matter.
    EXPECT_EQ(w.UpdateXMLWpt(" LAT ", "12.5"), 1);
    EXPECT_DOUBLE_EQ(w.lat, 12.5);
    EXPECT_EQ(w.UpdateXMLWpt("lon", "east"), -1);
    EXPECT_EQ(w.UpdateXMLWpt("lat", "91"), -1);
    // A refused latitude leaves the earlier one standing.
    EXPECT_DOUBLE_EQ(w.lat, 12.5);
    // A shape outside 0 to 39 still counts as taken, but is stored as 0.
    EXPECT_EQ(w.UpdateXMLWpt("kvo:shape", "45"), 1);
    EXPECT_EQ(w.shape, 0);
    // The 9 goes in first so that the 0 checked below has to come from the "-1", not from the
    // value left by the "45".
    w.UpdateXMLWpt("kvo:shape", "9");
    w.UpdateXMLWpt("kvo:shape", "-1");
    EXPECT_EQ(w.shape, 0);
    w.UpdateXMLWpt("sym", "Green Buoy");
    EXPECT_EQ(w.shape, 20);
    EXPECT_EQ(w.UpdateXMLWpt("desc", "x"), 0);
    EXPECT_EQ(w.UpdateXMLWpt("kvo:unknown", "x"), 0);
    w.UpdateXMLWpt("name", "a &lt;b&gt; &amp;amp;");
    EXPECT_EQ(w.name, "a <b> &amp;");
    w.UpdateXMLWpt("time", "");
    EXPECT_NEAR(static_cast<double>(w.created), static_cast<double>(std::time(nullptr)), 2.0);
    // ParseGpxTime answers -1 for such text, but the waypoint stores 0, so the error value never
    // ends up as a creation time.
    w.UpdateXMLWpt("time", "nonsense");
    EXPECT_EQ(w.created, 0);
}

TEST(Gpx, SymbolNames) {
    EXPECT_EQ(WaypointSymbolTranslate(0, "5"), "Arrow");
    EXPECT_EQ(WaypointSymbolTranslate(0, "39"), "Isolated Danger Mark");
    // One number past the end, one below the start and one text that is no number fall back to the
    // name "Circle".
    for (const char* t : {"40", "-1", "x"}) EXPECT_EQ(WaypointSymbolTranslate(0, t), "Circle");
    struct Case {
        const char* name;
        const char* number;
    } names[] = {{"Green Buoy", "20"},           {"Red Buoy", "19"}, {"North Cardinal Mark", "35"},
                 {"Isolated Danger Mark", "39"}, {"Danger", "13"},   {"Lighthouse", "16"},
                 {"Sailing Boat", "27"},         {"Car park", "26"}, {"Hospital", "18"},
                 {"Navaid, Green", "0"},         {"", "0"},          {"Left Arrow", "30"}};
    for (const auto& c : names) EXPECT_EQ(WaypointSymbolTranslate(3, c.name), c.number) << c.name;
    // Goes from number to name to number and compares the names, so numbers sharing a name would
    // still pass. "Circle Filled" is left out of the comparison, but its translation must still be
    // a number or stoi throws.
    for (int n = 0; n < 40; ++n) {
        std::string name = WaypointSymbolNameOf(n);
        int back = std::stoi(WaypointSymbolTranslate(3, name));
        if (name != "Circle Filled") {
            EXPECT_EQ(WaypointSymbolNameOf(back), name) << n;
        }
    }
    EXPECT_EQ(WaypointSymbolTranslate(1, "a"), "0");
}

TEST(Gpx, ReadsWhatOtherProgramsWrite) {
    // Has to exist before the import runs, as it collects the messages checked at the end.
    CapturedMessages messages;
    kvo::testing::TempDir dir;
    fs::path file = dir / "other.gpx";
    // The names inside "link" and the foreign extension sit at depths the walk does not enter, so
    // they must not replace the waypoint's own. The prefix "k" is bound to the program's
    // namespace, which turns "k:shape" into "kvo:shape"; the undeclared "kvo:size" is read as
    // well. The shape follows "sym" in the file and therefore has the last word.
    kvo::testing::WriteFileText(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx xmlns="http://www.topografix.com/GPX/1/1" xmlns:x="urn:other" xmlns:k="urn:tidewisp:kvo:gpx-extensions:1" version="1.1" creator="someone">
  <metadata><name>Trip</name><time>2024-01-01T00:00:00.000Z</time></metadata>
  <wpt lon="-3.5" lat="50.25">
    <time>2024-03-01T10:20:30.250-03:30</time>
    <name>K&#248;ge &amp; Hafen</name>
    <sym>Anchor</sym>
    <link href="http://example.org"><text>not a name</text></link>
    <extensions>
      <x:WaypointExtension><x:name>not a name either</x:name><name>nor this</name></x:WaypointExtension>
      <k:shape>17</k:shape>
      <kvo:size>1</kvo:size>
    </extensions>
  </wpt>
  <wpt lat="1.0" lon="2.0"/>
  <wpt lat="north" lon="2.0"><name>Bad</name></wpt>
  <wpt lon="2.0"><name>No latitude</name></wpt>
  <rte><rtept lat="5" lon="6"><name>route point</name></rtept></rte>
  <trk><trkseg><trkpt lat="7" lon="8"/></trkseg></trk>
</gpx>
)");
    std::vector<std::unique_ptr<CWaypoint>> in;
    auto res = kvo::routes::ImportGpxFile(file.string(), in);
    ASSERT_TRUE(res.loaded) << res.error;
    ASSERT_EQ(in.size(), 2u);
    // Four "wpt" elements are counted and two are taken back, one for latitude "north" and one for
    // a missing latitude: 4 - 2 = 2. Route and track points do not count, as they are not "wpt"
    // elements directly below "gpx".
    EXPECT_EQ(res.read, 2);
    EXPECT_EQ(res.bad, 2);
    EXPECT_EQ(in[0]->name, "K\xC3\xB8ge & Hafen");
    EXPECT_DOUBLE_EQ(in[0]->lat, 50.25);
    EXPECT_DOUBLE_EQ(in[0]->lon, -3.5);
    EXPECT_EQ(in[0]->created, 1709288430 + 12600);
    EXPECT_EQ(in[0]->shape, 17);
    EXPECT_EQ(in[0]->size, 1);
    EXPECT_DOUBLE_EQ(in[1]->lat, 1.0);
    EXPECT_TRUE(
        messages.Contains("other.gpx (line 16): GPX waypoint without a readable position skipped"));
    EXPECT_TRUE(messages.Contains("other.gpx (line 17)"));
}

TEST(Gpx, BrokenFilesGiveAClearError) {
    CapturedMessages messages;
    kvo::testing::TempDir dir;
    auto samples = Samples();
    std::string whole = kvo::routes::GpxDocumentText(Pointers(samples));
    fs::path cut = dir / "cut.gpx";
    // Half a document leaves elements open, which must fail the whole load: the complete waypoints
    // before the cut are not handed over either.
    kvo::testing::WriteFileText(cut, whole.substr(0, whole.size() / 2));
    std::vector<std::unique_ptr<CWaypoint>> in;
    auto res = kvo::routes::ImportGpxFile(cut.string(), in);
    EXPECT_FALSE(res.loaded);
    EXPECT_TRUE(in.empty());
    EXPECT_NE(res.error.find("cut.gpx: line "), std::string::npos) << res.error;
    EXPECT_TRUE(messages.Contains("cut.gpx"));

    std::string noise;
    // A fixed start value makes the noise the same in every run. The unsigned arithmetic wraps at
    // 32 bits, and the top byte is used because the low bits of such a generator repeat after
    // short periods.
    uint32_t x = 99;
    for (int i = 0; i < 50000; ++i) {
        x = x * 1664525u + 1013904223u;
        noise.push_back(static_cast<char>(x >> 24));
    }
    fs::path junk = dir / "junk.gpx";
    kvo::testing::WriteFileText(junk, noise);
    res = kvo::routes::ImportGpxFile(junk.string(), in);
    EXPECT_FALSE(res.loaded);
    EXPECT_FALSE(res.error.empty());
    EXPECT_TRUE(in.empty());
}

TEST(Gpx, GpsbabelFilesLoadBackIntact) {
    // Positions have nine decimals, more than the program's own files carry, and must survive the
    // import to 1e-9. The times include the last second of 2023 and a leap day.
    struct Expect {
        const char* name;
        double lat, lon;
        int shape;
        int64_t time;
    } expected[] = {
        {"K\xC3\xB8 Bay <1> & co", 54.123456789, -3.987654321, 9, 1709288430},
        {"Wreck of the \xC5\x9Cip", -33.000000001, 151.999999999, 17, 1704067199},
        {"Nordkap", 71.170833333, 25.783333333, 35, 1582934400},
        {"Dateline", -16.5, -179.999999999, 27, 1000000000},
    };
    std::vector<std::unique_ptr<CWaypoint>> in;
    auto fixture = kvo::testing::SourceDir() / "kvo/routes/testdata/gpsbabel_waypoints.gpx";
    auto res = kvo::routes::ImportGpxFile(fixture.string(), in);
    ASSERT_TRUE(res.loaded) << res.error;
    ASSERT_EQ(in.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(in[i]->name, expected[i].name);
        EXPECT_NEAR(in[i]->lat, expected[i].lat, 1e-9);
        EXPECT_NEAR(in[i]->lon, expected[i].lon, 1e-9);
        EXPECT_EQ(in[i]->shape, expected[i].shape);
        EXPECT_EQ(in[i]->created, expected[i].time);
    }

    // Our own file through gpsbabel and back.
    if (RunQuiet("gpsbabel -V") != 0)
        GTEST_SKIP() << "gpsbabel is not installed (scripts/install-deps.sh)";
    // The fixture has already been checked by now; just the trip through gpsbabel depends on the
    // tool being installed.
    kvo::testing::TempDir dir;
    std::vector<CWaypoint> ours;
    for (const auto& e : expected) {
        CWaypoint w;
        w.name = e.name;
        w.lat = std::round(e.lat * 1e6) / 1e6;  // the six decimals our files carry
        // Without rounding first, the comparison to 1e-9 would measure the digits lost in writing.
        // The date line point -179.999999999 becomes -180, which is also how the writer puts the
        // meridian, so no turn of 360 degrees comes between the two.
        w.lon = std::round(e.lon * 1e6) / 1e6;
        w.shape = e.shape;
        w.created = e.time;
        ours.push_back(w);
    }
    fs::path mine = dir / "mine.gpx";
    fs::path theirs = dir / "theirs.gpx";
    ASSERT_TRUE(kvo::routes::WriteGpxFile(mine.string(), Pointers(ours)));
    ASSERT_EQ(RunQuiet("gpsbabel -i gpx -f '" + mine.string() + "' -o gpx,gpxver=1.1 -F '" +
                       theirs.string() + "'"),
              0);
    std::vector<std::unique_ptr<CWaypoint>> back;
    res = kvo::routes::ImportGpxFile(theirs.string(), back);
    ASSERT_TRUE(res.loaded) << res.error;
    ASSERT_EQ(back.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(back[i]->name, ours[i].name);
        EXPECT_NEAR(back[i]->lat, ours[i].lat, 1e-9);
        EXPECT_NEAR(back[i]->lon, ours[i].lon, 1e-9);
        EXPECT_EQ(back[i]->shape, ours[i].shape);
        EXPECT_EQ(back[i]->created, ours[i].created);
    }
}

TEST(Gpx, WalkingTheWholeTreeGivesTheSameWaypoints) {
    kvo::testing::TempDir dir;
    auto samples = Samples();
    fs::path file = dir / "same.gpx";
    ASSERT_TRUE(kvo::routes::WriteGpxFile(file.string(), Pointers(samples)));
    CXmlDocument whole;
    whole.SetFileName("same.gpx");
    ASSERT_TRUE(whole.Load(file.string()));
    // Depth 0 has to be passed for the root, because the walk recognises "wpt" elements by their
    // depth. The result counts the root's direct children, not the waypoints.
    EXPECT_EQ(whole.WalkGpxWaypoints(whole.GetRoot(), 0),
              4);  // the declaration's three attributes and "gpx"
    auto a = whole.TakeWaypoints();
    std::vector<std::unique_ptr<CWaypoint>> b;
    kvo::routes::ImportGpxFile(file.string(), b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Comparing the records as text covers the fields a record holds without listing them
        // here.
        EXPECT_EQ(a[i]->WriteRecord("kVo.3"), b[i]->WriteRecord("kVo.3"));
        EXPECT_EQ(a[i]->source_file, "same.gpx");
    }
}

namespace {

// The number of `attribute="..."` in `text` from `at` on; NAN when missing.
double AttributeAfter(const std::string& text, size_t at, const std::string& attribute) {
    // This is a plain text search that does not stop at the end of the tag, so `at` must point to
    // the element that has the attribute. The 2 skips the equals sign and the opening quote.
    const size_t p = text.find(attribute + "=\"", at);
    return p == std::string::npos ? NAN
                                  : std::strtod(text.c_str() + p + attribute.size() + 2, nullptr);
}

}  // namespace

// The metadata's bounds are the least and greatest latitude and longitude
// of the points as written; a file without points has none.
TEST(Gpx, MetadataBoundsCoverTheExportedPoints) {
    const auto samples = Samples();
    const std::string text = kvo::routes::GpxDocumentText(Pointers(samples));
    // Each limit starts at the opposite end of its range, so the first point replaces it. With the
    // samples, the written longitudes -3.987654, -169.75 and -180 give -180 as least and -3.987654
    // as greatest.
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (size_t at = text.find("<wpt "); at != std::string::npos; at = text.find("<wpt ", at + 1)) {
        const double lat = AttributeAfter(text, at, "lat"), lon = AttributeAfter(text, at, "lon");
        minLat = std::min(minLat, lat), maxLat = std::max(maxLat, lat);
        minLon = std::min(minLon, lon), maxLon = std::max(maxLon, lon);
    }
    const size_t bounds = text.find("<bounds ");
    ASSERT_NE(bounds, std::string::npos) << text;
    EXPECT_LT(bounds, text.find("</metadata>"));
    EXPECT_DOUBLE_EQ(AttributeAfter(text, bounds, "minlat"), minLat);
    EXPECT_DOUBLE_EQ(AttributeAfter(text, bounds, "maxlat"), maxLat);
    EXPECT_DOUBLE_EQ(AttributeAfter(text, bounds, "minlon"), minLon);
    EXPECT_DOUBLE_EQ(AttributeAfter(text, bounds, "maxlon"), maxLon);
    EXPECT_DOUBLE_EQ(minLon, -180.0);  // the point on the meridian, as written

    kvo::testing::TempDir dir;
    ASSERT_TRUE(kvo::routes::WriteGpxFile((dir / "b.gpx").string(), Pointers(samples)));
    EXPECT_TRUE(ValidGpx(dir / "b.gpx"));
    EXPECT_EQ(kvo::routes::GpxDocumentText({}).find("<bounds"), std::string::npos);
}

namespace {

// The fixture's waypoints: the samples above and a spread of positions over
// both hemispheres and the date line, so that every branch of the writer
// (folding, rounding at the meridian, variation east and west) is met.
std::vector<CWaypoint> FixtureWaypoints() {
    // The stored export was made from exactly these 43 waypoints, so a change to a value here or
    // in Samples needs a new gpx_export.gpx.
    auto v = Samples();
    for (int i = 0; i < 40; ++i) {
        CWaypoint w;
        w.name = "Mark " + std::to_string(i) + (i % 3 ? "" : " & co");
        w.lat = -80.0 + i * 4.1234567;
        // Runs from -200 to about 228.52, past the date line on both sides, so longitudes have to
        // be folded in both directions.
        w.lon = -200.0 + i * 10.987654321;
        w.note = i % 2 ? "depth " + std::to_string(i) + " m" : "";
        w.created = 1700000000 + i * 86399;
        w.arr_utc = i % 4 ? 0 : 1700000000 + i * 3600;
        w.shape = i % 40;
        w.label = i;
        w.wind_half_angle = i * 0.3;
        w.alarm_radius = i * 12.34567;
        // These values have the top bit set and would come out negative if the colour were written
        // as a signed number.
        w.clr_fore = 0xFFFFFFFFu - i;
        v.push_back(w);
    }
    return v;
}

// The document with the two texts that depend on the clock blanked: the
// metadata's time and each waypoint's variation (the model's year moves).
std::string WithoutClockTexts(std::string text) {
    // The search for the time starts at the metadata because waypoints have "time" elements of
    // their own, which do not depend on the clock and must stay comparable.
    const size_t meta = text.find("<metadata>");
    const size_t time = text.find("<time>", meta);
    if (meta != std::string::npos && time != std::string::npos)
        text.replace(time + 6, text.find("</time>", time) - time - 6, "?");
    for (size_t at = text.find("<magvar>"); at != std::string::npos;
         at = text.find("<magvar>", at + 1))
        text.replace(at + 8, text.find("</magvar>", at) - at - 8, "?");
    return text;
}

}  // namespace

// The export is the stored document byte for byte (its clock texts aside),
// and each variation is the model's at the waypoint.
TEST(Gpx, ExportIsTheStoredDocumentByteForByte) {
    const auto waypoints = FixtureWaypoints();
    kvo::testing::TempDir dir;
    ASSERT_TRUE(kvo::routes::WriteGpxFile((dir / "f.gpx").string(), Pointers(waypoints)));
    const std::string text = kvo::testing::ReadFileText(dir / "f.gpx");
    const auto fixture = kvo::testing::SourceDir() / "kvo/routes/testdata/gpx_export.gpx";
    // The stored file already has "?" in place of the clock texts, so just the fresh export is
    // blanked.
    EXPECT_EQ(WithoutClockTexts(text), kvo::testing::ReadFileText(fixture));

    size_t at = 0;
    for (const CWaypoint& w : waypoints) {
        at = text.find("<magvar>", at);
        ASSERT_NE(at, std::string::npos) << w.name;
        // Brings the model's value into 0 to 360: a variation of -2.5 becomes 357.5.
        double expected = std::fmod(*kvo::routes::MagneticVariationAt(w.lat, w.lon), 360.0);
        if (expected < 0) expected += 360.0;
        const double written = std::strtod(text.c_str() + at + 8, nullptr);
        // The remainder measures the shorter way round the circle, so 359.998 against 0.001
        // differs by 0.003 and not by nearly 360.
        EXPECT_NEAR(std::remainder(written - expected, 360.0), 0.0, 0.006) << w.name;
        // Steps past the tag just read, so the next search finds the following waypoint's
        // variation; this pairs them by their order in the file.
        ++at;
    }
}
