// The GRIB Viewer's and GRIB View Settings' window-free halves: the
// "Set_Display" default, placements, the list rules, the wheel, the
// slide-show and the settings' controls and preview.

#include "kvo/weather/grib_viewer_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kvo/weather/grib_overlay_testing.h"
#include "kvo/weather/grib_settings_form.h"
#include "kvo/weather/recording_grib_canvas.h"
#include "platform/mail/mail_service.h"
#include "platform/profile/profile_store.h"

namespace {

using grib_testing::kTasmanIssue;
using grib_testing::Scene;
using grib_testing::TasmanInbox;
using kvo::testing::TempDir;
namespace fs = std::filesystem;

// The texts come in the list's present order, so a caller that compares several entries sorts the
// list first.
std::vector<std::string> TextsOf(const std::vector<GribListEntry>& list) {
    std::vector<std::string> out;
    for (const GribListEntry& e : list) out.push_back(e.m_Text);
    return out;
}

// The list is sorted in place before it is read, so an index or pointer taken before the call may
// mean another entry afterwards.
std::vector<std::string> Selected(std::vector<GribListEntry>& list) {
    SortGribList(list);
    std::vector<std::string> out;
    for (const GribListEntry& e : list)
        if (e.m_Selected) out.push_back(e.m_Text);
    return out;
}

TEST(GribViewerForm, WithoutSetDisplayTheDefaultTextGivesItsValues) {
    TempDir dir;
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    // The viewer keeps a reference to this record, so the record is declared first and outlives
    // it.
    GribDisplaySettings viewerSettings;
    GribViewerForm viewer{viewerSettings};
    // The 7 is neither the default nor a stored value; finding 1 below shows that OnInitDialog
    // overwrote the field rather than left it alone.
    viewer.m_Settings.m_ShowGribs = 7;
    GribWindowRect placement;
    EXPECT_FALSE(viewer.OnInitDialog(profile, placement));  // "V Win" missing: template position
    // A reference to the live record, so the checks after the second OnInitDialog see the newly
    // read values through it as well.
    const GribDisplaySettings& s = viewer.m_Settings;
    EXPECT_EQ(viewer.m_Settings.m_ShowGribs, 1);
    EXPECT_EQ(s.m_HoursForCurrent, "03");
    EXPECT_EQ(s.m_AnimateSeconds, "01");
    EXPECT_EQ(s.m_Animate, 0);
    EXPECT_EQ(s.m_ColouredPoles, 1);
    EXPECT_EQ(s.m_ColouredFlags, 0);
    EXPECT_EQ(s.m_ShowFlags, 0);
    EXPECT_EQ(s.m_Large, 0);
    EXPECT_EQ(s.m_DitherShade, 0);
    EXPECT_EQ(s.m_ShowBoxes, 1);
    EXPECT_EQ(s.m_ShowLegend, 0);
    EXPECT_EQ(s.m_PressureSolid, 0);
    EXPECT_EQ(s.m_Fahrenheit, 0);
    EXPECT_EQ(s.m_CurrentSeaLevel, 1);
    // The fields are reached through pointers to members, so a failing check shows the value but
    // not which of the ten flags held it.
    for (int GribDisplaySettings::*flag :
         {&GribDisplaySettings::m_Wind, &GribDisplaySettings::m_Pressure,
          &GribDisplaySettings::m_Temperature, &GribDisplaySettings::m_WavesHeight,
          &GribDisplaySettings::m_WavesDirection, &GribDisplaySettings::m_WavesPeriod,
          &GribDisplaySettings::m_RainRate, &GribDisplaySettings::m_RainTotal,
          &GribDisplaySettings::m_Height500, &GribDisplaySettings::m_IceSnow})
        EXPECT_EQ(s.*flag, 0);
    EXPECT_EQ(s.m_PoleLength, 24);
    EXPECT_EQ(s.m_FlagLength, 5);
    EXPECT_EQ(s.m_FlagAngle, 70);

    // Stored values and a short "Set_Display" (positions past its end read "111").
    profile.WriteString("Settings\\GRIBS", "Set_Display", "0");
    profile.WriteInt("Settings\\GRIBS", "Set_polelen", 30);
    // The saved order is left, right, top, bottom, while the struct holds left, top, right,
    // bottom. The two middle numbers therefore change places: 100 500 50 400 is read as {100, 50,
    // 500, 400}.
    profile.WriteString("Settings\\GRIBS\\WindowPos", "V Win", "00100 00500 00050 00400");
    ASSERT_TRUE(viewer.OnInitDialog(profile, placement));
    EXPECT_EQ(placement, (GribWindowRect{100, 50, 500, 400}));
    EXPECT_EQ(viewer.m_Settings.m_ShowGribs, 0);
    // The one stored character gives Show GRIBS its 0; the three filler characters then give these
    // flags 1 each, which makes the sum 3.
    EXPECT_EQ(s.m_Wind + s.m_Pressure + s.m_Temperature, 3);
    EXPECT_EQ(s.m_WavesHeight, 0);
    EXPECT_EQ(s.m_PoleLength, 30);
}

TEST(GribViewerForm, PlacementsRoundTrip) {
    TempDir dir;
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    GribDisplaySettings viewerSettings;
    GribViewerForm viewer{viewerSettings};
    viewer.SavePlacement(profile, {12, 34, 567, 890});
    EXPECT_EQ(profile.GetString("Settings\\GRIBS\\WindowPos", "V Win", ""),
              "00012 00567 00034 00890");
    GribWindowRect r;
    EXPECT_TRUE(ParseGribWindowRect("00012 00567 00034 00890", r));
    EXPECT_EQ(r, (GribWindowRect{12, 34, 567, 890}));
    EXPECT_FALSE(ParseGribWindowRect("no default", r));
    // Only left and right are present here, so the text ends before the characters that hold top
    // and bottom.
    EXPECT_FALSE(ParseGribWindowRect("00012 00567", r));
}

// The Tasman Sea pressure and an older temperature forecast (issued a day before).
struct TwoIssues {
    // Pressure is written unchanged and temperature with an earlier day, so each data type has an
    // issue date that the other lacks. The list rules can only be told apart with such a pair.
    TwoIssues() {
        const std::string pressure =
            kvo::testing::ReadFileText(TasmanInbox() / "tasman_pressure.grb");
        std::string temperature =
            kvo::testing::ReadFileText(TasmanInbox() / "tasman_temperature.grb");
        // The day of each message's reference time.
        for (size_t at = 0; at + 8 < temperature.size();) {
            // Section 0 of a GRIB 1 message takes 8 octets, and the day is octet 15 of the section
            // after it, hence index 14. Writing 5 turns 06 APR into 05 APR and leaves month and
            // hour alone.
            temperature[at + 8 + 14] = 5;
            // Octets 5 to 7 of a message hold its total length, so adding it lands on the next
            // message. This relies on messages that follow each other without padding and on a
            // length above zero.
            at += grib_testing::Octets3(temperature, at + 4);
        }
        kvo::testing::WriteFileText(dir / "pressure.grb", pressure);
        kvo::testing::WriteFileText(dir / "temperature.grb", temperature);
    }
    // As a member it is constructed before the constructor's body runs, which is why the body can
    // already write into it. In the test the struct is declared before the Scene and so outlives
    // it.
    TempDir dir;
};

TEST(GribViewerForm, ListRulesFollowTheDataTypesAndTheIssueDate) {
    TwoIssues files;
    Scene scene(files.dir.path());
    scene.CheckAll();
    GribViewerForm& v = scene.viewer;
    GribViewerLists& l = v.m_Lists;
    SortGribList(l.m_DataTypes);
    EXPECT_EQ(TextsOf(l.m_DataTypes), (std::vector<std::string>{"Pressure", "Temperature"}));
    SortGribList(l.m_IssueDates);
    EXPECT_EQ(TextsOf(l.m_IssueDates),
              (std::vector<std::string>{"05 APR 24 12:00", "06 APR 24 12:00"}));

    // No data type selected: the lists keep all their entries.
    v.RefreshDateAndForecastLists();
    EXPECT_EQ(l.m_IssueDates.size(), 2u);
    // Pressure has five forecasts and temperature has 000, 012 and 024, which are among them. The
    // list merges equal hours, so it holds five entries and not eight.
    EXPECT_EQ(l.m_Forecasts.size(), 5u);

    // Both types; then the older issue: pressure has nothing then and is deselected.
    for (GribListEntry& e : l.m_DataTypes) e.m_Selected = true;
    int redraws = 0;
    v.m_InvalidateView = [&] { ++redraws; };
    v.OnSelchangeDataTypes();
    EXPECT_EQ(v.m_RedrawFlag, 1);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(v.m_Focus, GribViewerForm::Focus::kIssueDates);
    EXPECT_EQ(l.m_IssueDates.size(), 2u);
    EXPECT_TRUE(l.m_Forecasts.empty());  // no issue date selected yet
    // Entry 0 is 05 APR, which only temperature has. Choosing it therefore takes the selection
    // from Pressure and leaves temperature's three forecasts.
    SelectGribListEntry(l.m_IssueDates, 0);
    v.OnSelchangeIssueDates();
    EXPECT_EQ(Selected(l.m_DataTypes), (std::vector<std::string>{"Temperature"}));
    SortGribList(l.m_Forecasts);
    EXPECT_EQ(TextsOf(l.m_Forecasts), (std::vector<std::string>{"000 hrs", "012 hrs", "024 hrs"}));

    // The newer issue with pressure alone.
    for (GribListEntry& e : l.m_DataTypes) e.m_Selected = e.m_Text == "Pressure";
    v.OnSelchangeDataTypes();
    // With pressure alone 05 APR drops out, so entry 0 now means 06 APR. One entry needs no
    // sorting before the comparison.
    EXPECT_EQ(TextsOf(l.m_IssueDates), (std::vector<std::string>{"06 APR 24 12:00"}));
    SelectGribListEntry(l.m_IssueDates, 0);
    v.OnSelchangeIssueDates();
    SortGribList(l.m_Forecasts);
    EXPECT_EQ(l.m_Forecasts.size(), 5u);
    // Index 2 means 012 hrs only because the list was sorted just before: 000, 006, 012.
    SelectGribListEntry(l.m_Forecasts, 2);
    v.OnSelchangeForecasts();
    EXPECT_EQ(v.m_Focus, GribViewerForm::Focus::kForecasts);
    EXPECT_EQ(Selected(l.m_Forecasts), (std::vector<std::string>{"012 hrs"}));
    // These queries take no viewer, yet they answer from this viewer's lists. The forecast is
    // asked for by its hours, so 12 matches the entry "012 hrs".
    EXPECT_TRUE(IsGribForecastSelected(12));
    EXPECT_FALSE(IsGribForecastSelected(6));
    EXPECT_TRUE(IsGribIssueSelected(kTasmanIssue, 1));
    // 86400 seconds are one day, which gives the reference time of the older issue.
    EXPECT_FALSE(IsGribIssueSelected(kTasmanIssue - 86400, 1));
    EXPECT_TRUE(IsGribIssueSelected(kTasmanIssue - 86400, 0) == 0);  // its entry went
    // The kinds are GRIB parameter numbers: 2 is pressure at mean sea level and 11 is temperature,
    // which was deselected above.
    EXPECT_TRUE(IsGribKindSelected(2));
    EXPECT_FALSE(IsGribKindSelected(11));
}

TEST(GribViewerForm, OneDataTypeEntryCoversBothWindComponents) {
    Scene scene(TasmanInbox());
    scene.CheckAll();
    GribListEntry* wind = nullptr;
    for (GribListEntry& e : scene.viewer.m_Lists.m_DataTypes)
        if (e.m_Text == "Wind") wind = &e;
    // The pointer refers into the vector, so it holds only until the list is sorted or refilled.
    // The assertion ends the test before a null one is used.
    ASSERT_TRUE(wind);
    wind->m_Selected = true;
    // 33 and 34 are the eastward and northward wind components, which share the one entry "Wind".
    // 49 belongs to the current and must not follow it.
    EXPECT_TRUE(IsGribKindSelected(33));
    EXPECT_TRUE(IsGribKindSelected(34));
    EXPECT_FALSE(IsGribKindSelected(49));
}

TEST(GribViewerForm, TheWheelStepsThroughTheForecastsAndWraps) {
    Scene scene(TasmanInbox());
    scene.CheckAll();
    // Starting on the last forecast makes the very first turn of the wheel the one that wraps.
    scene.Select(24, {2});
    GribViewerForm& v = scene.viewer;
    int redraws = 0;
    v.m_InvalidateView = [&] { ++redraws; };
    // The selection is read anew at each call, and the helper sorts the list on the way, so its
    // order is by hour when the wheel moves on.
    auto selected = [&] { return Selected(v.m_Lists.m_Forecasts); };
    using S = std::vector<std::string>;
    EXPECT_EQ(selected(), S{"024 hrs"});
    v.OnMouseWheel(false);  // toward the user on the last: the first
    EXPECT_EQ(selected(), S{"000 hrs"});
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(v.m_Focus, GribViewerForm::Focus::kDialog);
    v.OnMouseWheel(true);  // away on the first: nothing
    EXPECT_EQ(selected(), S{"000 hrs"});
    // The list wraps in one direction only. A turn that changes nothing must not repaint the chart
    // either, so the count stays at 1 here and reaches 3 after the two real steps below.
    EXPECT_EQ(redraws, 1);
    v.OnMouseWheel(false);
    EXPECT_EQ(selected(), S{"006 hrs"});
    v.OnMouseWheel(true);
    EXPECT_EQ(selected(), S{"000 hrs"});
    EXPECT_EQ(redraws, 3);
    // Without a selected forecast the wheel does nothing.
    SelectGribListEntry(v.m_Lists.m_Forecasts, -1);
    v.OnMouseWheel(false);
    EXPECT_TRUE(selected().empty());
}

TEST(GribAnimation, EachForecastForItsSecondsThenAPauseOnTheFirst) {
    GribDisplaySettings vSettings;
    GribViewerForm v{vSettings};
    for (const char* t : {"000 hrs", "006 hrs", "012 hrs", "018 hrs"})
        v.m_Lists.m_Forecasts.push_back({t, 1});
    SelectGribListEntry(v.m_Lists.m_Forecasts, 0);
    v.m_Settings.m_Animate = 1;
    v.m_Settings.m_AnimateSeconds = "3";
    GribAnimation a;
    // Tick by tick: 1 where the selection changed, and the selection after it.
    const struct {
        int changed;
        int selection;
    } ticks[] = {{0, 0}, {0, 0}, {1, 1}, {0, 1}, {0, 1}, {1, 2}, {0, 2},
                 {0, 2}, {1, 3}, {0, 3}, {0, 3}, {1, 0}, {0, 0},  // the extra tick on the first
                 {0, 0}, {0, 0}, {1, 1}};
    int n = 0;
    // With 3 seconds the selection moves on calls 3, 6 and 9, and call 12 wraps to entry 0. Call
    // 13 is the pause, so the next move comes on call 16, four calls after the wrap instead of
    // three.
    for (const auto& t : ticks) {
        EXPECT_EQ(a.Step(v), t.changed) << "tick " << n;
        EXPECT_EQ(GribListSelection(v.m_Lists.m_Forecasts), t.selection) << "tick " << n;
        ++n;
    }
    // Animate off: nothing moves.
    v.m_Settings.m_Animate = 0;
    for (int k = 0; k < 10; ++k) EXPECT_EQ(a.Step(v), 0);
    // An empty text counts as 0 seconds: a change every tick.
    v.m_Settings.m_Animate = 1;
    v.m_Settings.m_AnimateSeconds = "";
    // A fresh object starts with its own counters, free of what the first one left behind. From
    // entry 1 the two steps reach 2 and 3, so no wrap and no pause comes between them.
    GribAnimation b;
    EXPECT_EQ(b.Step(v), 1);
    EXPECT_EQ(b.Step(v), 1);
    // An empty list: entry 0 (nothing) is selected and the step says so.
    GribDisplaySettings emptySettings;
    GribViewerForm empty{emptySettings};
    empty.m_Settings.m_Animate = 1;
    empty.m_Settings.m_AnimateSeconds = "1";
    GribAnimation c;
    EXPECT_EQ(c.Step(empty), 1);
    // -1 means that no entry is selected: the step reports a change although the list has nothing
    // to show.
    EXPECT_EQ(GribListSelection(empty.m_Lists.m_Forecasts), -1);
    EXPECT_EQ(c.Step(empty), 0);  // and pauses a tick, as on the first forecast
}

TEST(GribViewerForm, LoadGribFilesShowsHidesAndFillsAnEmptyTreeOnce) {
    grib_testing::RecordingPrompt prompt;
    TempDir dir;
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    GribDisplaySettings vSettings;
    GribViewerForm v{vSettings};
    v.Attach(g_Grib);
    v.m_Files.m_InboxFolder = TasmanInbox().string();
    // A mailbox without replies and an empty outside folder.
    for (const char* sub : {"cur", "new", "tmp"}) fs::create_directories(dir / "box" / sub);
    // The mail settings are shared by the whole process, so they are kept here and put back at the
    // end of the test.
    const kvo::mail::MailSettings saved = kvo::mail::CurrentMailSettings();
    kvo::mail::MailSettings mail = saved;
    mail.m_Maildir = (dir / "box").string();
    kvo::mail::SetMailSettings(mail);
    // The mailbox's own empty "tmp" folder doubles as the outside folder, which spares a second
    // directory. The path is given its closing '/'.
    v.m_Files.m_OutsideFolder = (dir / "box" / "tmp").string() + "/";
    v.OnLoadGribFiles(profile);
    EXPECT_TRUE(v.m_FilesVisible);
    EXPECT_EQ(v.m_Files.m_ItemCount, 27);
    EXPECT_EQ(v.m_Title, "GRIB Viewer");
    EXPECT_EQ(v.m_FilesTitle, "GRIB File Management");
    EXPECT_EQ(v.m_Files.m_InboxList,
              std::vector<std::string>{"<< no GRIB messages found in Inbox >>"});
    EXPECT_EQ(v.m_Files.m_FolderList, std::vector<std::string>{"<< no GRIB files found >>"});
    // The default 2 tells a missing key from a stored 0 or 1, so reading 1 proves that the flag
    // was written once the scan had ended.
    EXPECT_EQ(profile.GetInt("Settings\\GRIBS", "MAPI_OK", 2), 1);
    v.OnLoadGribFiles(profile);
    EXPECT_FALSE(v.m_FilesVisible);
    // Shown again with messages in the tree: nothing is read anew.
    v.m_Files.RemoveMessageItem(1);
    v.OnLoadGribFiles(profile);
    EXPECT_TRUE(v.m_FilesVisible);
    // The folder would give 27 items again; 26 shows that the third call left the tree as it was.
    EXPECT_EQ(v.m_Files.m_ItemCount, 26);
    EXPECT_TRUE(prompt.boxes.empty());
    // A failed EXPECT lets the test go on, so this line is still reached. An ASSERT above it would
    // return first and leave the changed mailbox to later tests.
    kvo::mail::SetMailSettings(saved);
}

TEST(GribViewerForm, AScanThatNeverEndedIsOnlyRepeatedWhenTheUserSaysSo) {
    grib_testing::RecordingPrompt prompt;
    TempDir dir;
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    // A stored 0 is what a scan leaves when it begins and does not end, so this plays the part of
    // an earlier run that stopped midway.
    profile.WriteInt("Settings\\GRIBS", "MAPI_OK", 0);
    GribDisplaySettings vSettings;
    GribViewerForm v{vSettings};
    v.Attach(g_Grib);
    v.m_Files.m_InboxFolder = TasmanInbox().string();
    v.m_Files.m_OutsideFolder = dir.path().string() + "/";
    v.OnLoadGribFiles(profile);
    // An assertion, because the checks that follow index the first box and would read past the end
    // of an empty vector.
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].caption, "Possible MAPI Problem");
    EXPECT_EQ(prompt.boxes[0].text.find("Outlook"), std::string::npos);
    EXPECT_EQ(v.m_Files.m_InboxList.front(), "<< Inbox disabled. MAPI failure. >>");
    // The three flags are joined with "or", so one of them left enabled is enough to fail the
    // check.
    EXPECT_FALSE(v.m_Files.m_InboxEnabled || v.m_Files.m_InboxRefreshEnabled ||
                 v.m_Files.m_InboxLoadEnabled);
    EXPECT_EQ(profile.GetInt("Settings\\GRIBS", "MAPI_OK", 2), 1) << "a No counts as ended";
    // Refusing the mailbox scan does not end the handler: the outside folder is still listed.
    EXPECT_EQ(v.m_Files.m_FolderList, std::vector<std::string>{"<< no GRIB files found >>"});
}

TEST(GribViewerForm, RequestNewDataGivesTheAreaAndTheMailFlagBack) {
    TempDir dir;
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    GribDisplaySettings vSettings;
    GribViewerForm v{vSettings};
    v.m_Files.m_Lat1 = "10";
    // The callback plays the dialog: it checks what the form received, then edits it as a user
    // would. The 12 must come back both in the file form and in the profile.
    v.m_RunRequest = [](GribRequestForm& f) {
        EXPECT_EQ(f.m_Lat1, "10");
        EXPECT_EQ(f.m_Lng2, "160");
        f.m_Lat1 = "12";
        f.m_UseSimpleMapi = 1;
    };
    v.OnRequestNewData(profile);
    EXPECT_EQ(v.m_Files.m_Lat1, "12");
    EXPECT_EQ(v.m_Files.m_UseSimpleMapi, 1);
    EXPECT_EQ(profile.GetString("Settings\\GRIBS", "Lat1", ""), "12");
}

TEST(GribViewerForm, SelectGribIssueShowsTheAddedIssueWithItsFirstForecast) {
    Scene scene(TasmanInbox());
    EXPECT_EQ(SelectGribIssue(kTasmanIssue), 0);  // nothing decoded: no issue listed
    // SelectGribIssue takes no viewer and works on g_DlgGribViewer, so that object is attached
    // here in place of the scene's.
    g_DlgGribViewer.Attach(g_Grib);
    g_DlgGribViewer.m_Files.m_InboxFolder = TasmanInbox().string();
    // A fixed clock keeps the tree independent of the day on which the test runs.
    g_DlgGribViewer.m_Files.m_Now = [] { return kTasmanIssue; };
    g_DlgGribViewer.m_Files.RefreshTreeFromFolder();
    const GribTreeItem group =
        g_DlgGribViewer.m_Files.m_Tree.Children(g_DlgGribViewer.m_Files.m_Tree.Roots()[0])[0];
    // The issue becomes selectable only after this toggle of the first group below the first root;
    // the same call returned 0 before it.
    g_DlgGribViewer.m_Files.ToggleTreeItem(group);
    // A time one hour off finds no issue, so a near miss is not rounded to the listed one.
    EXPECT_EQ(SelectGribIssue(kTasmanIssue - 3600), 0);
    EXPECT_EQ(SelectGribIssue(kTasmanIssue), 1);
    GribViewerLists& l = g_DlgGribViewer.m_Lists;
    EXPECT_EQ(Selected(l.m_DataTypes).size(), l.m_DataTypes.size());
    EXPECT_EQ(Selected(l.m_IssueDates), (std::vector<std::string>{"06 APR 24 12:00"}));
    EXPECT_EQ(Selected(l.m_Forecasts), (std::vector<std::string>{"000 hrs"}));
    EXPECT_EQ(g_DlgGribViewer.m_Focus, GribViewerForm::Focus::kForecasts);
    // The global viewer outlives this test, so its tree, item count and lists are emptied for the
    // tests that follow. The scene's viewer is then attached again in place of the global one.
    g_DlgGribViewer.m_Files.ClearTree();
    g_DlgGribViewer.m_Files.m_ItemCount = 0;
    ClearGribLists();
    scene.viewer.Attach(g_Grib);
}

TEST(GribViewerForm, ToolTipsShowAndSettings) {
    const auto& tips = GribViewerForm::ToolTips();
    // An assertion, because entries 0 and 7 are indexed below.
    ASSERT_EQ(tips.size(), 8u);
    EXPECT_EQ(tips[0].m_Control, GribViewerForm::kDataTypes);
    EXPECT_STREQ(tips[0].m_Text, "Loaded Message Types");
    EXPECT_STREQ(tips[7].m_Text, "Enable slide-show");
    GribDisplaySettings vSettings;
    GribViewerForm v{vSettings};
    int redraws = 0, runs = 0;
    v.m_InvalidateView = [&] { ++redraws; };
    v.m_RunSettings = [&](GribDisplaySettings& s) {
        ++runs;
        s.m_Large = 1;
    };
    v.OnShowHide();
    v.OnSettings();
    // Show / Hide and the settings dialog each repaint once, which makes two.
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(v.m_Settings.m_Large, 1);
    v.m_Visible = true;
    v.OnHide();
    EXPECT_FALSE(v.m_Visible);
}

TEST(GribSettingsForm, ControlsPicturesAndTheFlagsRule) {
    GribDisplaySettings s;
    GribSettingsForm form(s, {100, 50, 400, 450}, nullptr);
    ASSERT_EQ(GribSettingsForm::CheckBoxes().size(), 7u);
    EXPECT_EQ(GribSettingsForm::CheckBoxes()[2].m_Control, GribSettingsForm::kColouredFlags);
    EXPECT_STREQ(GribSettingsForm::CheckBoxes()[2].m_Label, "Coloured Flags");
    // "Coloured Flags" only while flags are shown; its value stays.
    s.m_ShowFlags = 1;
    s.m_ColouredFlags = 1;
    EXPECT_TRUE(form.ColouredFlagsEnabled());
    s.m_ShowFlags = 0;
    EXPECT_FALSE(form.ColouredFlagsEnabled());
    // Hiding the flags disables the check box without clearing its value, so the colour choice is
    // back when flags are shown again.
    EXPECT_EQ(s.m_ColouredFlags, 1);

    const struct {
        int control;
        int GribDisplaySettings::*field;
        int before, after;
    } clicks[] = {
        {1108, &GribDisplaySettings::m_ColouredPoles, 0, 1},
        {1109, &GribDisplaySettings::m_ColouredPoles, 1, 0},
        {1110, &GribDisplaySettings::m_ShowFlags, 0, 1},
        {1111, &GribDisplaySettings::m_ShowFlags, 1, 0},
        {1122, &GribDisplaySettings::m_ColouredFlags, 0, 1},
        {1123, &GribDisplaySettings::m_ColouredFlags, 1, 0},
        {1120, &GribDisplaySettings::m_DitherShade, 0, 1},
        {1120, &GribDisplaySettings::m_DitherShade, 1, 0},
        {1112, &GribDisplaySettings::m_PressureSolid, 1, 0},
        {1113, &GribDisplaySettings::m_PressureSolid, 0, 1},
        {1114, &GribDisplaySettings::m_Fahrenheit, 1, 0},
        {1115, &GribDisplaySettings::m_Fahrenheit, 0, 1},
    };
    // Each row first sets the field to the opposite value, so the click has to change it. Control
    // 1120 has two rows because it toggles. After the row of 1111 flags are hidden, yet 1122 and
    // 1123 must still work: the disabled check box does not block the picture clicks.
    for (const auto& c : clicks) {
        s.*c.field = c.before;
        EXPECT_TRUE(form.OnPictureClick(c.control));
        EXPECT_EQ(s.*c.field, c.after) << c.control;
    }
    EXPECT_FALSE(form.OnPictureClick(1099));
    EXPECT_EQ(GribSettingsForm::RadioGroups()[0].m_Controls[1], GribSettingsForm::kSolidColours);
}

TEST(GribSettingsForm, PreviewRedrawsWithTheRecordAsItStands) {
    grib_testing::SetUpChart(1920, 1080, -40, 140, 3);
    Scene scene(TasmanInbox());
    scene.CheckAll();
    scene.Select(0, {2});
    GribViewerForm& v = scene.viewer;
    // -1 stands for "not drawn yet", so the 0 expected after the first preview means a drawing
    // without fills and not a missing one.
    int fills = -1;
    v.m_InvalidateView = [&] {
        RecordingGribCanvas canvas(1920, 1080);
        g_Grib.Draw(canvas);
        fills = 0;
        for (const GribDrawOp& op : canvas.Ops()) fills += op.m_Kind == GribDrawOp::kFill;
    };
    // The callback sets the redraw flag before it invalidates, the order that the flag's rule
    // demands.
    GribSettingsForm form(v.m_Settings, {}, [&] {
        v.m_RedrawFlag = 1;
        v.m_InvalidateView();
    });
    form.OnPreview();
    EXPECT_EQ(fills, 0);  // isobars
    // The click writes to the record that the viewer shares, so the next preview draws with it and
    // nothing has to be copied back.
    EXPECT_TRUE(form.OnPictureClick(1113));
    form.OnPreview();
    EXPECT_GT(fills, 1000);  // solid colours, the dialog still open
    EXPECT_EQ(v.m_RedrawFlag, 1);
    GribSettingsForm none(v.m_Settings, {}, nullptr);
    // Calling an empty std::function throws, so the form has to test for one before the call.
    none.OnPreview();  // no view: nothing
}

TEST(GribSettingsForm, OpensBesideTheViewerUntilItHasAPlaceOfItsOwn) {
    TempDir dir;
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    GribDisplaySettings s;
    GribSettingsForm form(s, {100, 50, 400, 450}, nullptr);
    GribSettingsForm::Position p = form.InitialPosition(profile);
    // Nothing is saved under "S Win" yet, so the dialog takes the viewer's right edge, 400, as its
    // left and the viewer's top, 50, as its own.
    EXPECT_EQ(p.m_X, 400);
    EXPECT_EQ(p.m_Y, 50);
    form.SavePlacement(profile, {640, 120, 900, 500});
    EXPECT_EQ(profile.GetString("Settings\\GRIBS\\WindowPos", "S Win", ""),
              "00640 00900 00120 00500");
    // The same form object gives the new place, so the profile is read at each call and not just
    // once at construction.
    p = form.InitialPosition(profile);
    EXPECT_EQ(p.m_X, 640);
    EXPECT_EQ(p.m_Y, 120);
}

}  // namespace
