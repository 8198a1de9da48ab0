// Files and texts dropped on the chart: what each kind of file does, the
// beeps and report lines, and the waypoint files' folder and repeats.
#include "kvo/view/model/view_drop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/recording_prompt.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/view/model/view_test_support.h"
#include "kvo/weather/grib_viewer_form.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/sound_output.h"

namespace {

namespace fs = std::filesystem;
using kvo::sound::RecordingSound;
using kvo::sound::SoundEvent;
using kvo::sound::ToneEvent;
using kvo::testing::ReadFileText;
using kvo::testing::WriteFileText;
using Beeps = std::vector<SoundEvent>;

const Beeps kClick{ToneEvent(1000, 10), ToneEvent(2000, 50)};
const Beeps kError{ToneEvent(500, 150)};

class ViewDropTest : public kvo::viewtest::ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        // A beep an earlier test left sounding would swallow this test's
        // first one of its kind (a signal asked for while it sounds is
        // merged into it).
        WaitForSignals();
        kvo::sound::SetSoundOutput(m_Sound);
        g_NavTools.TicsTocsAndBeeps = 1;
        fs::create_directories(m_Elsewhere);
        fs::create_directories(m_Inbox);
        m_SavedInbox = g_DlgGribViewer.m_Files.m_InboxFolder;
        g_DlgGribViewer.m_Files.m_InboxFolder = m_Inbox.string() + "/";
    }
    void TearDown() override {
        WaitForSignals();
        g_NavTools.TicsTocsAndBeeps = 0;
        kvo::sound::SetSoundOutput(nullptr);
        g_DlgGribViewer.m_Files.m_InboxFolder = m_SavedInbox;
        ViewModelTest::TearDown();
    }
    Beeps TakeBeeps() {
        WaitForSignals();
        Beeps b = m_Sound->Events();
        m_Sound->Clear();
        return b;
    }
    // A waypoint file of the demo's waypoints at `path`.
    std::string WaypointFile(const fs::path& path) {
        fs::copy_file(kvo::testing::SourceDir() / "demo" / "Waypoints" / "!default.wpt", path);
        return path.string();
    }
    std::string Other(const std::string& name, const std::string& bytes) {
        WriteFileText(m_Elsewhere / name, bytes);
        return (m_Elsewhere / name).string();
    }

    kvo::routes::testing::TempDataRoot m_Root;
    fs::path m_Elsewhere = m_Root.Path("Downloads");
    fs::path m_Inbox = m_Root.Path("GRIBS/INBOX");
    std::string m_SavedInbox;
    std::shared_ptr<RecordingSound> m_Sound = std::make_shared<RecordingSound>();
};

TEST_F(ViewDropTest, EachKindOfFileOpensAsItsExtensionSays) {
    const std::string missing = (m_Elsewhere / "gone.wpt").string();
    const std::string not_grib = Other("notes.dat", "hello");
    const std::string grib = Other("forecast.bin", "GRIB....7777");
    const std::string log = Other("passage.LOG", "$GPRMC,...\n");
    const struct {
        std::string path;
        std::string report;
        Beeps beeps;
    } cases[] = {
        {"", "\nNo filename", kError},
        {missing, "\nFile not found:\t" + missing, kError},
        {Other("track.gpx", "<gpx/>"), "", kError},
        {Other("a.TXT", "x"), "", kError},
        {Other("b.trk", "x"), "", kError},
        {Other("c.Xml", "x"), "", kError},
        {not_grib, "\nNot a GRIB file:\t" + not_grib, kError},
        {grib, "\nGRIB File Added:\t" + grib, {}},
        {log, "", kClick},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenFileByExtension(m_View, c.path), c.report) << c.path;
        EXPECT_EQ(TakeBeeps(), c.beeps) << c.path;
    }
    EXPECT_TRUE(fs::exists(m_Inbox / "forecast.bin"));
    EXPECT_TRUE(fs::exists(grib)) << "the dropped file itself stays";
    EXPECT_TRUE(g_NMEA.m_ReplayProgress.timer_running) << "the log replays";
    g_NMEA.OnStopReplay();
}

TEST_F(ViewDropTest, ALogFileThatCannotBeOpenedIsSaidAndReplaysNothing) {
    const std::string log = Other("locked.LOG", "$GPRMC,...\n");
    fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write);
    // The folders on the way let others through, so the file is found.
    for (const fs::path& folder : {m_Elsewhere.parent_path(), m_Elsewhere})
        fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add);
    EXPECT_TRUE(kvo::testing::CheckWhereUnreadable(log, [&] {
        const bool said = OpenFileByExtension(m_View, log) == "\nCan't open file:\t" + log;
        return said && TakeBeeps() == kError && !g_NMEA.m_ReplayProgress.timer_running;
    }));
}

TEST_F(ViewDropTest, ARouteFileBecomesANewRouteThatIsNotSelected) {
    const fs::path route = m_Elsewhere / "Harbour.RTE";
    fs::copy_file(kvo::testing::SourceDir() / "kvo" / "routes" / "testdata" / "route_v4.rte",
                  route);
    const int before = m_View.m_Routes.GetCount();
    EXPECT_EQ(OpenFileByExtension(m_View, route.string()), "\nRoute loaded : Harbour.RTE");
    EXPECT_EQ(TakeBeeps(), kClick);
    EXPECT_EQ(m_View.m_Routes.GetCount(), before + 1);
    EXPECT_EQ(m_View.m_Routes.GetSelectedRoute(), nullptr);
    EXPECT_TRUE(m_View.m_RedrawChart);

    // A file that cannot be read is reported as such, not as loaded.
    const fs::path unreadable = m_Elsewhere / "Broken.rte";
    fs::create_directories(unreadable);
    EXPECT_EQ(OpenFileByExtension(m_View, unreadable.string()),
              "\nCan't open file:\t" + unreadable.string());
    EXPECT_EQ(TakeBeeps(), kError);
}

TEST_F(ViewDropTest, AGribFileWhoseNameIsInTheInboxKeepsTheNextFreeName) {
    WriteFileText(m_Inbox / "tasman.grb", "GRIB old");
    const std::string dropped = Other("tasman.grb", "GRIB new");
    EXPECT_EQ(OpenFileByExtension(m_View, dropped), "\nGRIB File Added:\t" + dropped);
    EXPECT_EQ(ReadFileText(m_Inbox / "tasman.grb"), "GRIB old");
    EXPECT_EQ(ReadFileText(m_Inbox / "tasman001.grb"), "GRIB new");
}

// A waypoint file dropped from another folder keeps that folder: saving
// writes it back there, never over the Waypoints folder's file of that
// name. Dropping it again loads nothing twice.
TEST_F(ViewDropTest, ADroppedWaypointFileKeepsItsFolderAndLoadsOnce) {
    const std::string dropped = WaypointFile(m_Elsewhere / "Harbour.Wpt");
    WriteFileText(m_Root.Path("Waypoints/Harbour.Wpt"), "another file of that name\n");
    const std::string report = OpenFileByExtension(m_View, dropped);
    const int count = m_View.m_Waypoints.GetCount();
    ASSERT_GT(count, 0);
    EXPECT_EQ(report, "\n" + std::to_string(count) + " wpts loaded from Harbour.Wpt");
    EXPECT_EQ(TakeBeeps(), kClick);
    EXPECT_TRUE(m_View.m_RedrawChart);
    for (const auto& wp : m_View.m_Waypoints.All()) {
        EXPECT_EQ(wp->source_file, "Harbour.Wpt");
        EXPECT_EQ(wp->source_folder, m_Elsewhere.string() + "/");
    }

    EXPECT_EQ(OpenFileByExtension(m_View, dropped), "");
    EXPECT_EQ(TakeBeeps(), kError);
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), count) << "not loaded twice";

    m_View.m_Waypoints.All()[0]->name = "Renamed";
    m_View.m_Waypoints.SaveWaypointsToFiles();
    EXPECT_EQ(ReadFileText(m_Root.Path("Waypoints/Harbour.Wpt")), "another file of that name\n");
    EXPECT_NE(ReadFileText(dropped).find("Renamed"), std::string::npos);
}

TEST_F(ViewDropTest, AFileOfTheWaypointsFolderIsTheWaypointsFoldersOwn) {
    const std::string own = WaypointFile(m_Root.Path("Waypoints/Trip.wpt"));
    ASSERT_NE(OpenFileByExtension(m_View, own), "");
    for (const auto& wp : m_View.m_Waypoints.All()) EXPECT_EQ(wp->source_folder, "");
    const int count = m_View.m_Waypoints.GetCount();
    EXPECT_EQ(LoadDroppedWaypointFile(m_View, m_Root.Path("Waypoints").string() + "/", "Trip.wpt"),
              0);
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), count);
}

TEST_F(ViewDropTest, SeveralFilesGiveOneBoxAndOneFileOnlyItsBeep) {
    RecordingPrompt prompt;
    const std::string wpt = WaypointFile(m_Elsewhere / "Marks.wpt");
    const std::string gone = (m_Elsewhere / "gone.rte").string();
    EXPECT_TRUE(DropOnChart(m_View, {true, {wpt, gone}, false, {}}));
    ASSERT_EQ(prompt.messages.size(), 1u);
    const int count = m_View.m_Waypoints.GetCount();
    EXPECT_EQ(prompt.messages[0], "Result of Files Drag&Drop: \n\n" + std::to_string(count) +
                                      " wpts loaded from Marks.wpt\n\nFile not found:\t" + gone);
    EXPECT_EQ(TakeBeeps(), (Beeps{ToneEvent(1000, 10), ToneEvent(2000, 50), ToneEvent(500, 150)}));

    EXPECT_TRUE(DropOnChart(m_View, {true, {gone}, false, {}}));
    EXPECT_EQ(prompt.messages.size(), 1u) << "a single file shows no box";
    EXPECT_EQ(TakeBeeps(), kError);
}

TEST_F(ViewDropTest, DroppedTextIsAPathUnlessItIsAWholeMailMessage) {
    RecordingPrompt prompt;
    const std::string wpt = WaypointFile(m_Elsewhere / "Copied.wpt");
    EXPECT_TRUE(DropOnChart(m_View, {false, {}, true, wpt + "\n"}));
    EXPECT_GT(m_View.m_Waypoints.GetCount(), 0) << "the path's line end is not part of it";
    EXPECT_TRUE(prompt.messages.empty());

    const std::string mail = "From: met@example.org\nTo: boat@example.org\nSubject: GRIB\n\nsee";
    EXPECT_TRUE(DropOnChart(m_View, {false, {}, true, mail}));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].rfind("Result of File Drag&Drop: You have dropped an entire mail "
                                       "message:\n----",
                                       0),
              0u)
        << prompt.messages[0];
    EXPECT_NE(prompt.messages[0].find(mail + "\n\n\nPlease drag the attached file"),
              std::string::npos);
    EXPECT_FALSE(DropOnChart(m_View, {})) << "nothing the chart takes";
}

}  // namespace
