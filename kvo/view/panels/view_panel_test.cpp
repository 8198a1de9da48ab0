// The View Panels' text and the Messages log: formats, the 8000-character
// overflow into "logfiles\\!messages.txt" (never losing text), the time
// stamps, the exit steps, the "Log/Clear Messages" choices and the buttons
// of each kind.

#include "kvo/view/panels/view_panel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/hub/hub.h"
#include "kvo/view/panels/log_messages_form.h"
#include "platform/profile/profile_store.h"
#include "platform/shell/shell_open.h"
#include "testing/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr Colour kRed = 0x0000FF;

// Notes what the form asks of its window and answers the log dialog with a preset code. It starts
// as shown, so a test can tell that something hid it.
class RecordingPanelWindow : public ViewPanelWindow {
  public:
    void Show(bool show) override { shown = show; }
    void Resize(int w, int h) override { size = {w, h}; }
    void TextReplaced() override { ++replaced; }
    int RunLogMessages(LogMessagesForm& form) override {
        // Read after OnOK has run the form's OnInitDialog, so it holds the label as the user would
        // see it on opening.
        label = form.m_SizeLabel;
        return answer;
    }
    void CopyToClipboard(const std::string& text) override { clipboard = text; }
    bool shown = true;
    std::pair<int, int> size{0, 0};
    int replaced = 0;
    int answer = LogMessagesForm::kCancel;
    std::string label, clipboard;
};

// A data root of its own with a "LogFiles" folder, and a panel of a kind.
struct Panel : ::testing::Test {
    // The default kind lets the test framework build the fixture without arguments, while
    // ShipPanel passes its own.
    explicit Panel(int kind = kMessagesPanel) : log(root.path().string()), panel(kind, log) {
        fs::create_directories(root / "LogFiles");
        panel.m_pWindow = &window;
    }
    // A missing file reads as empty text, so tests that care about the difference check the path
    // themselves.
    std::string LogText() const {
        return fs::exists(log.Path()) ? kvo::testing::ReadFileText(log.Path()) : std::string();
    }
    // The order of these members matters: log is built from root's path, and panel keeps a
    // reference to log.
    kvo::testing::TempDir root;
    MessageLog log;
    ViewPanelForm panel;
    RecordingPanelWindow window;
};

// Runs at scale 1, where points equal the size given. Each post builds on the one before: the
// third turns the colour black but keeps 12 points, and the fourth reuses both.
TEST_F(Panel, EachLineKeepsItsFormatAndTheFlagsReuseThePreviousOnes) {
    panel.PostPanelMessage("bold red\n", 10, kRed, true);
    panel.PostPanelMessage("same colour\n", 12, kPreviousColour, false);
    panel.PostPanelMessage("black\n", -1, 0, true);
    panel.PostPanelMessage("previous size\n", 0, kPreviousColour, false);
    const auto& runs = panel.Runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].colour, kRed);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[1].colour, kRed) << "-1 is the previous colour";
    EXPECT_FALSE(runs[1].bold) << "a clear flag is regular type";
    EXPECT_EQ(runs[1].points, 12);
    EXPECT_EQ(runs[2].colour, 0u) << "0 is black, not the previous colour";
    EXPECT_EQ(runs[2].points, 12) << "-1 is the previous size";
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[3].points, 12) << "0 is the previous size";
    EXPECT_EQ(panel.Text(), "bold red\nsame colour\nblack\nprevious size\n");
}

TEST_F(Panel, ThePanelsScaleEnlargesTheTextAndAReusedSizeStaysAsShown) {
    struct Case {
        float scale;
        int size, shown;
    } cases[] = {{1.0f, 8, 8}, {2.0f, 8, 19}, {3.0f, 10, 39}};
    // With the default text scale of 1.5, size 8 at scale 2 gives 16 + 3 = 19, and size 10 at
    // scale 3 gives 30 + 9 = 39.
    for (const Case& c : cases) {
        panel.m_Scale = c.scale;
        panel.PostPanelMessage("x\n", c.size, 0, false);
        EXPECT_EQ(panel.Runs().back().points, c.shown) << c.scale;
        // Reused, the scaled size is kept, not scaled again.
        panel.PostPanelMessage("y\n", -1, 0, false);
        EXPECT_EQ(panel.Runs().back().points, c.shown) << c.scale;
    }
}

TEST_F(Panel, TextPast8000CharactersGoesToTheLogAndThePanelStartsAfresh) {
    // Exactly at the limit, which is not yet past it. The "b" therefore goes in without a save and
    // makes 8001, and the third post is the first to find the text too long.
    const std::string chunk(8000, 'a');
    panel.PostPanelMessage(chunk, 8, 0, false);
    panel.PostPanelMessage("b", 8, 0, false);
    EXPECT_EQ(LogText(), "") << "exactly 8000 characters stay";
    EXPECT_EQ(panel.TextLength(), 8001u);
    panel.PostPanelMessage("next\n", 8, 0, false);
    EXPECT_EQ(LogText(), chunk + "b");
    EXPECT_EQ(panel.Text(), "\nLogged & Cleared\nnext\n");
    // A second overflow appends; the log is never truncated.
    panel.PostPanelMessage(std::string(8001, 'c'), 8, 0, false);
    // Before the long post the panel holds only 23 characters, so that post saves nothing; it
    // takes this one to send the 8024 characters to the log. The notice and "next" are logged with
    // them.
    panel.PostPanelMessage("d", 8, 0, false);
    EXPECT_EQ(LogText(), chunk + "b" + "\nLogged & Cleared\nnext\n" + std::string(8001, 'c'));
}

TEST_F(Panel, AMissingLogFolderIsMade) {
    // The fixture has already made the folder, so it is removed to make the save create it.
    fs::remove_all(root / "LogFiles");
    panel.PostPanelMessage(std::string(8001, 'a'), 8, 0, false);
    // A second post is needed, since the save happens only when a post finds the text already too
    // long.
    panel.PostPanelMessage("b", 8, 0, false);
    EXPECT_EQ(kvo::testing::ReadFileText(root / "LogFiles" / "!messages.txt"),
              std::string(8001, 'a'));
}

TEST_F(Panel, TheLogFolderSpeltAnyWayIsTheLogFolder) {
    // Taking away the fixture's folder leaves the lower-case one as the only match for Path to
    // find.
    fs::remove_all(root / "LogFiles");
    fs::create_directories(root / "logfiles");
    EXPECT_EQ(log.Path(), (root / "logfiles" / "!messages.txt").string());
}

TEST_F(Panel, AnUnwritableLogKeepsTheTextAndSaysWhyOnce) {
    // A folder in the log file's place: it cannot be opened for appending.
    fs::create_directories(root / "LogFiles" / "!messages.txt");
    const std::string chunk(8001, 'a');
    panel.PostPanelMessage(chunk, 8, 0, false);
    // This post meets the failing save. The notice is added before "b" itself, and the threshold
    // moves to 16001, so "c" follows without another try.
    panel.PostPanelMessage("b", 8, 0, false);
    panel.PostPanelMessage("c", 8, 0, false);
    const std::string text = panel.Text();
    EXPECT_EQ(text.substr(0, 8001), chunk) << "nothing is lost";
    EXPECT_NE(text.find("could not be saved to the log"), std::string::npos);
    // The first and the last occurrence are at the same place only if the phrase appears once.
    EXPECT_EQ(text.find("could not be saved to the log"),
              text.rfind("could not be saved to the log"))
        << "said once";
    EXPECT_EQ(text.substr(text.size() - 2), "bc");
}

// --- time stamps --------------------------------------------------------------

int64_t g_now = 0;
// The clock source is a plain function pointer that can carry no state, which is why the time lies
// in a global.
int64_t FakeNow() {
    return g_now;
}

// The zone for the test, with the panel's clock at g_now.
struct Zone {
    // The object must live through every stamp a test takes; its end removes the fake clock and so
    // keeps it from later tests.
    explicit Zone(const char* tz) : zone(tz) { SetUtcNowSource(&FakeNow); }
    ~Zone() { SetUtcNowSource(nullptr); }
    kvo::testing::ScopedTimeZone zone;
};

// The cases cover the same zone in summer and winter, an offset with a half hour, and a local date
// ahead of the UTC one: 13:05 plus 11 hours is 00:05 on the 16th.
TEST_F(Panel, TimeStampsNameTheZoneAndOffsetOfTheRuleInForceNow) {
    struct Case {
        const char* tz;
        int64_t now;
        const char* local;
    } cases[] = {
        // 2026-07-04 13:05 UTC: summer time in Charleston.
        {"America/New_York", 1783170300, "LOCAL:\t(GMT-4:00)\n\tEDT\n\t04-Jul-2026 09:05"},
        // 2026-01-15 13:05 UTC: standard time there.
        {"America/New_York", 1768482300, "LOCAL:\t(GMT-5:00)\n\tEST\n\t15-Jan-2026 08:05"},
        {"Asia/Kolkata", 1768482300, "LOCAL:\t(GMT+5:30)\n\tIST\n\t15-Jan-2026 18:35"},
        {"Australia/Sydney", 1768482300, "LOCAL:\t(GMT+11:00)\n\tAEDT\n\t16-Jan-2026 00:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        // Built anew in each pass, because the zone has to be in force before the stamp is made
        // and must end before the next case sets its own.
        Zone zone(c.tz);
        g_now = c.now;
        EXPECT_EQ(panel.PostTimeStamp(false), c.local);
        EXPECT_EQ(panel.Runs().back().text, std::string(c.local) + "\n");
        EXPECT_EQ(panel.Runs().back().colour, kRed);
        EXPECT_TRUE(panel.Runs().back().bold);
        EXPECT_EQ(panel.Runs().back().points, 8);
    }
    // The loop's zones are gone by now. A zone other than UTC shows that the UTC stamp ignores the
    // local offset.
    Zone zone("America/New_York");
    g_now = 1783170300;
    EXPECT_EQ(panel.PostTimeStamp(true), "UTC:\t04-Jul-2026 13:05");
}

// --- exit ----------------------------------------------------------------------

TEST_F(Panel, AtExitTheMessagesGoToTheLogWithTheExitStampsAndThePlaceIsKept) {
    // A fixed zone and time make the exit stamps predictable down to the character.
    Zone zone("UTC");
    g_now = 1783170300;
    kvo::profile::ProfileStore profile(root / "kvo.ini");
    panel.PostPanelMessage("Startup Time\n", 10, 0, true);
    panel.OnDestroy(profile, {100, 50, 400, 450});
    const std::string logged = LogText();
    // rfind from position 0 can match only at the very start, so this checks how the log begins.
    EXPECT_EQ(
        logged.rfind("Startup Time\n\n-------- KVO Exit --------\nUTC:\t04-Jul-2026 13:05\n", 0),
        0u);
    // An offset of zero still prints its sign, as "+0".
    EXPECT_NE(logged.find("LOCAL:\t(GMT+0:00)\n\tUTC\n\t04-Jul-2026 13:05\n"), std::string::npos);
    // The 30 characters are one line break, 26 equals signs and three more line breaks; nothing
    // may follow them.
    EXPECT_EQ(logged.substr(logged.size() - 30), "\n==========================\n\n\n");
    EXPECT_EQ(profile.GetInt("Settings\\Windows", "VP1_left", 0), 100);
    EXPECT_EQ(profile.GetInt("Settings\\Windows", "VP1_top", 0), 50);
    EXPECT_EQ(profile.GetInt("Settings\\Windows", "VP1_right", 0), 400);
    EXPECT_EQ(profile.GetInt("Settings\\Windows", "VP1_bottom", 0), 450);
    EXPECT_EQ(profile.GetInt("Settings\\Windows", "VP1_size", 0), 1);
    // The compact flag belongs to the ship's panel alone, so another kind must not write it.
    EXPECT_FALSE(profile.Find("Settings\\Windows", "VP_SHIP_compact"));
}

TEST(ShipPanelExit, KeepsItsScaleAndCompactForm) {
    kvo::testing::TempDir root;
    MessageLog log(root.path().string());
    // No window is attached, so this also runs the form on its built-in do-nothing window.
    ViewPanelForm ship(kShipPanel, log);
    ship.m_Scale = 3.0f;
    ship.m_Mode = 4;
    kvo::profile::ProfileStore profile(root / "kvo.ini");
    ship.OnDestroy(profile, {1, 2, 3, 4});
    // The ship's kind is 0, hence the key's prefix, and the scale 3.0 is stored as a whole number.
    EXPECT_EQ(profile.GetInt("Settings\\Windows", "VP0_size", 0), 3);
    EXPECT_EQ(profile.GetInt("Settings\\Windows", "VP_SHIP_compact", 0), 1);
    EXPECT_FALSE(fs::exists(log.Path())) << "only the Messages panel writes the log at exit";
}

// --- "Log/Clear Messages" --------------------------------------------------------

TEST_F(Panel, TheLogDialogsChoicesSaveClearOrBoth) {
    struct Case {
        int answer;
        bool saved, cleared;
    } cases[] = {{LogMessagesForm::kSaveAndClear, true, true},
                 {LogMessagesForm::kSaveOnly, true, false},
                 {LogMessagesForm::kClearOnly, false, true},
                 {LogMessagesForm::kCancel, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Append adds to an existing file and the panel keeps its text after some choices, so each
        // case needs both emptied first.
        fs::remove(log.Path());
        panel.ClearText();
        panel.PostPanelMessage("a message\n", 10, 0, false);
        window.answer = c.answer;
        panel.OnOK();
        EXPECT_EQ(LogText(), c.saved ? "a message\n" : "");
        EXPECT_EQ(panel.Text(), c.cleared ? "" : "a message\n");
    }
    // The last case was cancelled with its log removed beforehand, so the dialog had found no
    // file.
    EXPECT_EQ(window.label, "File Not Found");
    panel.PostPanelMessage("more\n", 10, 0, false);
    window.answer = LogMessagesForm::kSaveOnly;
    panel.OnOK();
    // The label is set when the dialog opens, so the first press creates the file and only the
    // second sees its size: "a message" and "more" with their line breaks, 15 bytes.
    panel.OnOK();
    EXPECT_EQ(window.label, "Size of Logfile is 0.01 Kb");
}

TEST_F(Panel, SaveAndClearKeepsTheTextWhenTheLogCannotBeWritten) {
    // A folder with the log file's name makes the append fail.
    fs::create_directories(root / "LogFiles" / "!messages.txt");
    panel.PostPanelMessage("keep me\n", 10, 0, false);
    window.answer = LogMessagesForm::kSaveAndClear;
    panel.OnOK();
    // The text must still open the panel, with the failure notice added behind it and not put in
    // its place.
    EXPECT_EQ(panel.Text().rfind("keep me\n", 0), 0u);
    EXPECT_NE(panel.Text().find("could not be saved"), std::string::npos);
}

TEST_F(Panel, RestartArchivesTheLogUnderTheLowestFreeNumberAndSaysWhenItCannot) {
    LogMessagesForm form(log);
    // The log is written directly, as the form works on the file and needs no text from a panel.
    kvo::testing::WriteFileText(log.Path(), "first run\n");
    LogMessagesForm::Notice n = form.OnRestartLogFile();
    const std::string first = (root / "LogFiles" / "MsgLogs 001.txt").string();
    EXPECT_EQ(n.caption, "Log File Restarted");
    EXPECT_EQ(n.text, "Saved to file\n" + first);
    EXPECT_EQ(kvo::testing::ReadFileText(first), "first run\n");
    EXPECT_FALSE(fs::exists(log.Path())) << "the next save starts a new log";
    EXPECT_EQ(form.m_SizeLabel, "File Not Found");

    // Straight again: there is no log to save, and it says so.
    n = form.OnRestartLogFile();
    // The first restart moved the log away, so this one must fail without using up the number 002.
    EXPECT_EQ(n.caption, "Log File Not Restarted");
    EXPECT_NE(n.text.find("no log file"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "LogFiles" / "MsgLogs 002.txt"));

    kvo::testing::WriteFileText(log.Path(), "second run\n");
    // 001 is taken by now, so the second log has to go to 002 and leave the first archive as it
    // was.
    n = form.OnRestartLogFile();
    EXPECT_EQ(kvo::testing::ReadFileText(root / "LogFiles" / "MsgLogs 002.txt"), "second run\n");
    EXPECT_EQ(kvo::testing::ReadFileText(first), "first run\n") << "never written over";
}

TEST_F(Panel, OpenInTheEditorOrSayThereIsNoLog) {
    // Stands in for the real opener, so that no editor starts. It is a local object and has to be
    // uninstalled before the test returns.
    kvo::shell::RecordingOpener opener;
    kvo::shell::SetOpener(&opener);
    LogMessagesForm form(log);
    auto notice = form.OnOpenInEditor();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, "Error Opening File");
    EXPECT_EQ(notice->caption, "File Not Found");
    kvo::testing::WriteFileText(log.Path(), "x");
    // An empty result means there was nothing to tell the user; the recorded request then shows
    // which file was to be opened.
    EXPECT_FALSE(form.OnOpenInEditor());
    ASSERT_EQ(opener.requests.size(), 1u);
    EXPECT_EQ(opener.requests[0].path, log.Path());
    kvo::shell::SetOpener(nullptr);
    EXPECT_EQ(LogMessagesForm::ResultOf(kLogSaveAndClear), 111);
    EXPECT_EQ(LogMessagesForm::ResultOf(kLogSaveOnly), 222);
    EXPECT_EQ(LogMessagesForm::ResultOf(kLogClearOnly), 333);
    EXPECT_EQ(LogMessagesForm::ResultOf(kLogRestart), 0);
}

// --- the core's messages --------------------------------------------------------

TEST_F(Panel, TheCoresMessagesReachTheMessagesPanel) {
    {
        // The inner block ends the sink before the last message is posted. It was given no status
        // line, so that message must not reach the panel.
        MessagesPanelSink sink(panel);
        PostMessagesPanel("Port 1 opened\n", 10, 0x00AA00, true);
        ShowMessagesPanel();
        EXPECT_TRUE(window.shown);
    }
    ASSERT_EQ(panel.Runs().size(), 1u);
    EXPECT_EQ(panel.Runs()[0].text, "Port 1 opened\n");
    EXPECT_EQ(panel.Runs()[0].colour, 0x00AA00u);
    PostMessagesPanel("after the panel went\n");  // back to standard error
    EXPECT_EQ(panel.Runs().size(), 1u);
}

// --- "Stamp" ------------------------------------------------------------------------

TEST_F(Panel, StampReportsThePositionAndCopiesItWithWindowsLineEnds) {
    Zone zone("UTC");
    g_now = 1783170300;
    // g_NMEA is shared by the whole program, which is why the test sets what it needs here and
    // puts zeros back at its end.
    g_NMEA.m_Lat = 32.775;
    g_NMEA.m_Lng = -79.915;
    g_NMEA.m_Sog = 3.0f;
    g_NMEA.m_Cog = 299.0f;
    // The first report has a negative depth and no true wind, so both optional lines must be
    // missing; the second report fills them in.
    g_NMEA.m_DepthWater = -1.0f;
    g_NMEA.m_WindTrueSpeed = 0.0f;
    panel.OnExtra();
    EXPECT_EQ(panel.Runs().front().text, "\n") << "a line break first";
    // A reference, so the checks after the second stamp read the new clipboard text.
    const std::string& clip = window.clipboard;
    // Beginning with the UTC stamp shows that neither the first line break nor the dashed rule is
    // copied.
    EXPECT_EQ(clip.rfind("UTC:\t04-Jul-2026 13:05\r\nLOCAL:", 0), 0u);
    EXPECT_NE(clip.find("\r\nSOG: "), std::string::npos);
    // C2 B0 is the degree sign in UTF-8; the short T of the heading has become the word.
    EXPECT_NE(clip.find("299\xC2\xB0 True"), std::string::npos) << clip;
    EXPECT_EQ(clip.find("Depth"), std::string::npos) << "a negative depth is left out";
    EXPECT_EQ(clip.find("TrueWind"), std::string::npos) << "no true wind, no line";
    EXPECT_EQ(clip.find('\n', 0), clip.find("\r\n") + 1) << "every line ends in CR LF";
    // The stamps were red, but the closing rule is black, so black is what a later post reuses.
    EXPECT_EQ(panel.m_LastColour, 0u);

    g_NMEA.m_DepthWater = 12.3f;
    g_NMEA.m_WindTrueSpeed = 12.0f;
    g_NMEA.m_WindTrueAngle = 215.0f;
    panel.OnExtra();
    EXPECT_NE(clip.find("Depth: "), std::string::npos);
    EXPECT_NE(clip.find("TrueWind: "), std::string::npos);
    // 215 degrees is only 10 short of 225, the middle of south-west.
    EXPECT_NE(clip.find("(SW)"), std::string::npos) << clip;
    g_NMEA.m_Lat = g_NMEA.m_Lng = 0;
    g_NMEA.m_Sog = g_NMEA.m_Cog = g_NMEA.m_DepthWater = 0;
    g_NMEA.m_WindTrueSpeed = g_NMEA.m_WindTrueAngle = 0;
}

// --- buttons, sizes and layout -------------------------------------------------------

struct ShipPanel : Panel {
    ShipPanel() : Panel(kShipPanel) {
        // OnCancel cycles the scale only if this flag is set and the label contains the size text,
        // so the fixture provides both, along with a base size to scale.
        panel.m_SizeButton = 1;
        panel.m_Hide.label = "Size";
        panel.m_BaseWidth = 200;
        panel.m_BaseHeight = 120;
    }
};

TEST_F(ShipPanel, CompactAndTheSizeButtonNeverHideIt) {
    panel.OnOK();
    EXPECT_EQ(panel.m_Mode, 4);
    EXPECT_EQ(panel.m_Button1.label, "Normal");
    // 200 * 0.75 is 150 and 120 * 0.8 is 96.
    EXPECT_EQ(window.size, std::make_pair(150, 96)) << "80 % high and 75 % wide";
    panel.OnOK();
    EXPECT_EQ(panel.m_Mode, 0);
    EXPECT_EQ(panel.m_Button1.label, "Compact");

    // The first press already leads to scale 2, so the list starts there: 240 - 28 = 212 high,
    // then 360 - 56 = 304, then the base size again.
    const std::pair<int, int> sizes[] = {{400, 212}, {600, 304}, {200, 120}};
    for (const auto& size : sizes) {
        panel.OnCancel();
        EXPECT_EQ(window.size, size);
        EXPECT_TRUE(window.shown);
        EXPECT_EQ(panel.m_Enabled, 1);
    }
    EXPECT_EQ(panel.m_Scale, 1.0f) << "1, 2, 3 and back to 1";
    // ScaledSize reads the fields directly, so scale and mode can be set without pressing any
    // button.
    panel.m_Scale = 3.0f;
    panel.m_Mode = 4;
    EXPECT_EQ(panel.ScaledSize().height, static_cast<int>(0.75f * 304)) << "0.75 at scale 3";
}

TEST_F(Panel, TheHideButtonHidesAndSwitchesThePanelOff) {
    panel.OnInitDialog();
    EXPECT_FALSE(window.shown);
    EXPECT_EQ(panel.m_Enabled, 0);
    // Stands for the window's own show event, which is what switches the panel on again after
    // OnInitDialog.
    panel.OnShowWindow(true);
    EXPECT_EQ(panel.m_Enabled, 1);
    panel.OnCancel();
    EXPECT_FALSE(window.shown);
    EXPECT_EQ(panel.m_Enabled, 0);
}

TEST(PanelButtons, DestinationAndTargetsPanels) {
    kvo::testing::TempDir root;
    MessageLog log(root.path().string());
    ViewPanelForm n2d(kN2DPanel, log);
    // In mode 0 the button flips between leg and route; once the whole route is shown, its label
    // offers the leg.
    n2d.OnOK();
    EXPECT_EQ(n2d.m_ShowRoute, 1);
    EXPECT_EQ(n2d.m_Button1.label, "Show Leg");
    n2d.OnOK();
    EXPECT_EQ(n2d.m_Button1.label, "Show Route");
    n2d.ShowDetailsButton(true);
    EXPECT_EQ(n2d.m_Mode, 3);
    EXPECT_EQ(n2d.m_Button1.label, "Details...");
    EXPECT_FALSE(n2d.m_Hide.enabled);
    // In mode 3 the same button raises the request and no longer flips the view.
    n2d.OnOK();
    EXPECT_EQ(n2d.m_ActionRequested, 1);
    // Lowered by hand, so that the next check can only pass if OnCancel raises it again.
    n2d.m_ActionRequested = 0;
    n2d.OnCancel();
    EXPECT_EQ(n2d.m_ActionRequested, 1) << "its Hide button asks for the details";
    EXPECT_EQ(n2d.m_Enabled, 1);
    n2d.ShowRouteButtons(false);
    EXPECT_EQ(n2d.m_Mode, 0);
    EXPECT_EQ(n2d.m_Hide.label, "Hide");

    ViewPanelForm targets(kTargetsPanel, log);
    targets.ShowListButton(true);
    EXPECT_EQ(targets.m_Mode, 2);
    targets.PostPanelMessage("the list\n", 8, 0, false);
    targets.OnOK();
    EXPECT_EQ(targets.m_DetailMode, 1);
    EXPECT_EQ(targets.m_Button1.label, "List");
    EXPECT_EQ(targets.m_SavedText, "the list\n");
    // The test plays the caller's part here: OnOK keeps the list but does not itself put a
    // target's details in the panel.
    targets.ClearText();
    targets.PostPanelMessage("one target\n", 8, 0, false);
    targets.OnOK();
    EXPECT_EQ(targets.m_Button1.label, "Detail");
    // Going back drops the target's text and posts the kept list, now centred.
    EXPECT_EQ(targets.Text(), "the list\n");
    EXPECT_EQ(targets.Runs().back().alignment, 3);
}

TEST(PanelLayout, TheButtonsShareTheRowUnderTheText) {
    kvo::testing::TempDir root;
    MessageLog log(root.path().string());
    ViewPanelForm messages(kMessagesPanel, log);
    messages.m_ButtonCount = 3;
    messages.m_ButtonHeight = 25;
    const PanelLayout l = messages.Layout(300, 400);
    // The text ends at 400 - 25 - 1 = 374, which leaves one pixel free above the buttons.
    EXPECT_EQ(l.text, (PanelRect{0, 0, 300, 374}));
    ASSERT_EQ(l.buttons.size(), 3u);
    EXPECT_EQ(l.buttons[0].id, kPanelButton1);
    // Each button gets 300 / 3 = 100 pixels, corrected by -1, 0 and +1, so the right edges fall at
    // 99, 199 and 300 and the row ends flush with the window.
    EXPECT_EQ(l.buttons[0].rect, (PanelRect{1, 375, 99, 400}));
    EXPECT_EQ(l.buttons[1].id, kPanelExtra);
    EXPECT_EQ(l.buttons[1].rect, (PanelRect{100, 375, 199, 400}));
    EXPECT_EQ(l.buttons[2].id, kPanelHide);
    EXPECT_EQ(l.buttons[2].rect, (PanelRect{200, 375, 300, 400}));
    EXPECT_EQ(l.large_font_height, 60);
    EXPECT_EQ(l.large_font_width, 50);

    ViewPanelForm ship(kShipPanel, log);
    ship.m_ButtonCount = 2;
    ship.m_ButtonHeight = 25;
    ship.m_Mode = 4;
    // The compact row is 25 * 0.7 = 17.5, cut to 17, so the text ends at 82.
    EXPECT_EQ(ship.Layout(200, 100).text.bottom, 100 - 17 - 1) << "a lower row when compact";
}

}  // namespace
