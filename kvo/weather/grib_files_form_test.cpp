// The tree of loaded GRIB messages: grouping, CURRENT and PAST by the true
// UTC instant in several zones and across a daylight-saving change, group
// toggling, the GRIB Info texts, the item colours, the limit of 9999 items
// and files that are damaged.

#include "kvo/weather/grib_files_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "kvo/core/util/civil_date.h"
#include "kvo/weather/grib_overlay_testing.h"
#include "kvo/weather/recording_grib_canvas.h"

namespace {

using grib_testing::kTasmanIssue;
using grib_testing::RecordingPrompt;
using grib_testing::TasmanInbox;
using kvo::testing::TempDir;

using grib_testing::TasmanMessage;

struct Form {
    Form() {
        form.m_Settings = &settings;
        form.Attach(g_Grib);
        form.m_Now = [this] { return now; };
        form.LoadGribTables((kvo::testing::SourceDir() / "demo/").string());
    }
    std::vector<GribTreeItem> Roots() const { return form.m_Tree.Roots(); }
    std::vector<GribTreeItem> Children(GribTreeItem i) const { return form.m_Tree.Children(i); }
    GribMessage* Record(int slot) { return form.m_Tree.Record(form.m_Items[slot]); }

    GribDisplaySettings settings;
    GribFilesForm form;
    int64_t now = kTasmanIssue;
};

// A position and time of the demo voyage's log ("$GPRMC" fields).
struct VoyageFix {
    double lat = 0, lon = 0;
    int64_t utc = 0;
};
std::vector<VoyageFix> DemoVoyageFixes() {
    std::ifstream log(kvo::testing::SourceDir() / "demo/LogFiles/!autoplay.log");
    std::vector<VoyageFix> fixes;
    std::string line;
    while (std::getline(log, line)) {
        if (line.rfind("$GPRMC,", 0) != 0) continue;
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string part; std::getline(fields, part, ',');) f.push_back(part);
        if (f.size() < 10 || f[2] != "A") continue;
        auto degrees = [](const std::string& text, int width) {
            return std::stod(text.substr(0, size_t(width))) +
                   std::stod(text.substr(size_t(width))) / 60;
        };
        VoyageFix fix;
        fix.lat = degrees(f[3], 2) * (f[4] == "S" ? -1 : 1);
        fix.lon = degrees(f[5], 3) * (f[6] == "W" ? -1 : 1);
        const int day = std::stoi(f[9].substr(0, 2)), month = std::stoi(f[9].substr(2, 2));
        const int year = 2000 + std::stoi(f[9].substr(4, 2));
        fix.utc = DaysFromCivil(year, unsigned(month), unsigned(day)) * 86400 +
                  std::stoi(f[1].substr(0, 2)) * 3600 + std::stoi(f[1].substr(2, 2)) * 60 +
                  std::stoi(f[1].substr(4, 2));
        fixes.push_back(fix);
    }
    return fixes;
}

// The demo data root's forecasts are for the demo voyage: every message's
// grid covers the boat's track, and the forecasts span its hours.
TEST(GribFilesTree, TheDemoInboxCoversTheDemoVoyage) {
    RecordingPrompt prompt;
    Form f;
    const auto fixes = DemoVoyageFixes();
    ASSERT_GT(fixes.size(), 100u);
    ASSERT_GT(f.form.BuildTree((kvo::testing::SourceDir() / "demo/GRIBS/INBOX").string(), 0), 0);
    std::set<std::string> files;
    int64_t first = INT64_MAX, last = 0;
    for (int slot = 1; slot <= f.form.m_ItemCount; ++slot) {
        const GribMessage& m = *f.Record(slot);
        files.insert(std::filesystem::path(m.m_FilePath).filename().string());
        first = std::min(first, m.m_ValidTime);
        last = std::max(last, m.m_ValidTime);
        for (const VoyageFix& fix : {fixes.front(), fixes.back()}) {
            EXPECT_LE(fix.lat, m.m_North) << m.m_FilePath;
            EXPECT_GE(fix.lat, m.m_North - m.m_LatSpan) << m.m_FilePath;
            EXPECT_GE(fix.lon, m.m_West) << m.m_FilePath;
            EXPECT_LE(fix.lon, m.m_West + m.m_LonSpan) << m.m_FilePath;
        }
    }
    EXPECT_EQ(files, (std::set<std::string>{"charleston_pressure.grb", "charleston_temperature.grb",
                                            "charleston_waves.grb", "charleston_wind.grb"}));
    EXPECT_LE(first, fixes.front().utc);
    EXPECT_GE(last, fixes.back().utc);
}

TEST(GribFilesTree, TheTasmanInboxMakesOneGroupOfEveryFileOfThatAreaAndIssue) {
    RecordingPrompt prompt;
    Form f;
    EXPECT_EQ(f.form.BuildTree(TasmanInbox().string(), 0), 10 + 5 + 9 + 3);
    const auto roots = f.Roots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(f.form.m_Tree.Text(roots[0]), "CURRENT");
    EXPECT_EQ(f.form.m_Tree.Text(roots[1]), "PAST");
    ASSERT_EQ(f.Children(roots[0]).size(), 1u);
    EXPECT_TRUE(f.Children(roots[1]).empty());
    const GribTreeItem group = f.Children(roots[0])[0];
    EXPECT_EQ(f.form.m_Tree.Text(group),
              "Bounds: Lat 20S 60S  Lng 160E 120E | Issue Date: 06 APR 24 12:00");
    const auto messages = f.Children(group);
    ASSERT_EQ(messages.size(), 27u);
    // Files in name order: pressure, temperature, waves, wind.
    EXPECT_EQ(f.form.m_Tree.Text(messages[0]),
              "[F'cast 000hrs Sat 06 noon   ] 0.5°x0.5° Mean sea level pressure (Pa)  "
              "[tasman_pressure.grb]");
    EXPECT_EQ(f.form.m_Tree.Text(messages[1]),
              "[F'cast 006hrs Sat 06 06:00pm] 0.5°x0.5° Mean sea level pressure (Pa)  "
              "[tasman_pressure.grb]");
    EXPECT_EQ(f.form.m_Tree.Text(messages[2]).substr(0, 30), "[F'cast 012hrs Sun 07 midnite]");
    EXPECT_EQ(f.form.m_Tree.Text(messages.back()),
              "[F'cast 024hrs Sun 07 noon   ] 0.5°x0.5° V-component of wind (m s**-1)  "
              "[tasman_wind.grb]");
    // Slots follow the order of insertion; each record knows its item.
    for (int slot = 1; slot <= f.form.m_ItemCount; ++slot) {
        EXPECT_EQ(f.form.m_Items[slot], messages[static_cast<size_t>(slot - 1)]);
        EXPECT_EQ(f.Record(slot)->m_TreeItem, f.form.m_Items[slot]);
    }
    EXPECT_TRUE(prompt.boxes.empty());
    // Names missing from the folder or the file system.
    EXPECT_EQ(f.form.BuildTree((TasmanInbox() / "nowhere").string(), 0), 0);
    EXPECT_EQ(f.form.BuildTree((TasmanInbox() / "nowhere.grb").string(), 1), 0);
    ASSERT_EQ(prompt.boxes.size(), 2u);
    EXPECT_EQ(prompt.boxes[0].text, "Path to GRIB files not found");
    EXPECT_EQ(prompt.boxes[1].text, "GRIB File Not Found");
}

TEST(GribFilesTree, CurrentOrPastByTheTrueUtcInstantInEveryZone) {
    TempDir dir;
    // The 6-hour pressure forecast alone: valid 6 April 2024 18:00 UTC, two
    // hours after Sydney left daylight saving.
    kvo::testing::WriteFileText(dir / "p.grb", TasmanMessage("tasman_pressure.grb", 1));
    const int64_t valid = kTasmanIssue + 6 * 3600;
    const struct {
        int64_t now;
        const char* hours;
        const char* root;
    } cases[] = {
        {valid + 2 * 3600, "03", "CURRENT"},    {valid + 4 * 3600, "03", "PAST"},
        {valid + 3 * 3600, "03", "PAST"},       {valid + 3 * 3600 - 1, "03", "CURRENT"},
        {valid - 3600, "00", "CURRENT"},        {valid, "00", "PAST"},
        {valid + 11 * 3600, "12", "CURRENT"},   {valid - 10 * 3600, "03", "CURRENT"},
        {valid + 30 * 24 * 3600, "03", "PAST"},
    };
    for (const char* zone : {"UTC", "Australia/Sydney", "America/New_York", "Asia/Kolkata",
                             "Pacific/Chatham", "Europe/London"}) {
        grib_testing::ScopedZone tz(zone);
        for (const auto& c : cases) {
            Form f;
            f.now = c.now;
            f.settings.m_HoursForCurrent = c.hours;
            ASSERT_EQ(f.form.BuildTree(dir.path().string(), 0), 1);
            const auto roots = f.Roots();
            const bool current = !f.Children(roots[0]).empty();
            EXPECT_EQ(current ? "CURRENT" : "PAST", std::string(c.root))
                << zone << ", now " << c.now - valid << " s after the valid time, " << c.hours
                << " hours for current";
        }
    }
}

TEST(GribFilesTree, AFileAddedToAnEmptyTreeReusesItsRoots) {
    RecordingPrompt prompt;
    TempDir empty;
    Form f;
    EXPECT_EQ(f.form.BuildTree(empty.path().string(), 0), 0);
    const auto roots = f.Roots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(f.form.BuildTree((TasmanInbox() / "tasman_temperature.grb").string(), 1), 3);
    EXPECT_EQ(f.Roots(), roots);
    EXPECT_EQ(f.Children(roots[0]).size(), 1u);
    // A second file of the same area and issue joins the group.
    EXPECT_EQ(f.form.BuildTree((TasmanInbox() / "tasman_waves.grb").string(), 1), 12);
    EXPECT_EQ(f.Children(roots[0]).size(), 1u);
    EXPECT_EQ(f.Children(f.Children(roots[0])[0]).size(), 12u);
}

TEST(GribFilesTree, TheLastFileOfTheFolderIsReadLikeTheOthers) {
    TempDir dir;
    for (const char* name : {"a.grb", "b.txt", "c.grb"})
        kvo::testing::WriteFileText(
            dir / name, name[0] == 'b' ? "not a GRIB file" : TasmanMessage("tasman_wind.grb", 0));
    std::filesystem::create_directory(dir / "sub");
    Form f;
    EXPECT_EQ(f.form.BuildTree(dir.path().string(), 0), 2);
    EXPECT_NE(f.Record(2)->m_FilePath.find("c.grb"), std::string::npos);
}

TEST(GribFilesTree, DoubleClicksCheckAndDecodeGroupsAndMessages) {
    RecordingPrompt prompt;
    Form f;
    f.form.BuildTree(TasmanInbox().string(), 0);
    const GribTreeItem root = f.Roots()[0];
    const GribTreeItem group = f.Children(root)[0];
    const auto messages = f.Children(group);
    // A root acts on its first group: every message checked; the first
    // components and the other kinds decoded.
    f.form.ToggleTreeItem(root);
    EXPECT_TRUE(f.form.m_Tree.IsChecked(group));
    EXPECT_TRUE(f.form.m_Tree.IsExpanded(group));
    EXPECT_EQ(f.form.GetGroupCheckCount(group), 27);
    for (GribTreeItem m : messages) {
        const GribMessage* r = f.form.m_Tree.Record(m);
        EXPECT_TRUE(f.form.m_Tree.IsChecked(m));
        EXPECT_EQ(r->m_Cells.empty(), r->m_Parameter == 34) << r->m_Parameter;
    }
    // All checked: the group unchecks them all; again: all checked.
    f.form.ToggleTreeItem(group);
    EXPECT_EQ(f.form.GetGroupCheckCount(group), 0);
    f.form.ToggleTreeItem(group);
    EXPECT_EQ(f.form.GetGroupCheckCount(group), 27);

    // A checked second wind component stays; its first unchecks.
    GribTreeItem u = 0, v = 0;
    for (GribTreeItem m : messages) {
        const int p = f.form.m_Tree.Record(m)->m_Parameter;
        if (p == 33 && !u) u = m;
        if (p == 34 && !v) v = m;
    }
    f.form.ToggleTreeItem(v);
    EXPECT_TRUE(f.form.m_Tree.IsChecked(v));
    f.form.ToggleTreeItem(u);
    EXPECT_FALSE(f.form.m_Tree.IsChecked(u));
    // Checked again, a decoded message is not decoded anew.
    const GribMessage* record = f.form.m_Tree.Record(u);
    const GribCell* cells = record->m_Cells.data();
    f.form.ToggleTreeItem(u);
    EXPECT_TRUE(f.form.m_Tree.IsChecked(u));
    EXPECT_EQ(record->m_Cells.data(), cells);
    EXPECT_EQ(f.form.GetGroupCheckCount(root), -2);
    EXPECT_EQ(f.form.GetGroupCheckCount(u), 0);

    // The double-click acts on the selected item.
    f.form.OnTreeSelChanged(u);
    f.form.OnDblClkTree();
    EXPECT_FALSE(f.form.m_Tree.IsChecked(u));
}

TEST(GribFilesTree, ItemColoursFollowTheirState) {
    Form f;
    f.form.BuildTree(TasmanInbox().string(), 0);
    const GribTreeItem root = f.Roots()[0];
    const GribTreeItem group = f.Children(root)[0];
    GribTreeItem pressure = f.form.m_Items[1], wind = 0, v = 0;
    for (int slot = 1; slot <= f.form.m_ItemCount; ++slot) {
        const int p = f.Record(slot)->m_Parameter;
        if (p == 33 && !wind) wind = f.form.m_Items[slot];
        if (p == 34 && !v) v = f.form.m_Items[slot];
    }
    using C = GribFilesForm::ItemColours;
    using kvo::raster::Rgb;
    const C plain{Rgb(255, 255, 255), Rgb(0, 0, 0), false};
    EXPECT_EQ(f.form.DrawTreeItemColours(root, false), plain);
    EXPECT_EQ(f.form.DrawTreeItemColours(group, false), plain);
    EXPECT_EQ(f.form.DrawTreeItemColours(pressure, false), plain);
    EXPECT_EQ(f.form.DrawTreeItemColours(pressure, true),
              (C{Rgb(255, 255, 221), Rgb(0, 0, 0), false}));
    f.form.ToggleTreeItem(pressure);
    EXPECT_EQ(f.form.DrawTreeItemColours(pressure, false),
              (C{Rgb(153, 204, 255), Rgb(68, 68, 68), true}));
    EXPECT_EQ(f.form.DrawTreeItemColours(pressure, true),
              (C{Rgb(255, 255, 221), Rgb(0, 0, 255), true}));
    EXPECT_EQ(f.form.DrawTreeItemColours(group, false),
              (C{Rgb(187, 255, 255), Rgb(102, 102, 102), true}));
    // The second wind component is checked with its first but keeps no cells.
    f.form.ToggleTreeItem(wind);
    EXPECT_EQ(f.form.DrawTreeItemColours(v, false),
              (C{Rgb(255, 255, 255), Rgb(170, 170, 170), false}));
}

TEST(GribFilesTree, GribInfoTexts) {
    RecordingPrompt prompt;
    Form f;
    f.form.BuildTree(TasmanInbox().string(), 0);
    const GribTreeItem group = f.Children(f.Roots()[0])[0];
    for (GribTreeItem item : {f.Roots()[0], group}) {
        f.form.OnTreeSelChanged(item);
        EXPECT_FALSE(f.form.m_InfoEnabled);
        f.form.OnGribInfo();
        ASSERT_FALSE(prompt.boxes.empty());
        EXPECT_EQ(prompt.boxes.back().caption, "Can't show GRIB Info");
        EXPECT_EQ(prompt.boxes.back().text,
                  "No data (Header not decoded)\n\nPlease select a GRIB message item.");
    }
    f.form.OnTreeSelChanged(f.form.m_Items[2]);
    EXPECT_TRUE(f.form.m_InfoEnabled && f.form.m_RenameEnabled && f.form.m_ArchiveEnabled &&
                f.form.m_DeleteEnabled);
    f.form.OnTreeSelChanged(group);  // stay enabled
    EXPECT_TRUE(f.form.m_InfoEnabled);
    f.form.OnTreeSelChanged(f.form.m_Items[2]);
    f.form.OnGribInfo();
    EXPECT_EQ(prompt.boxes.back().caption, "GRIB File Information");
    EXPECT_EQ(prompt.boxes.back().text,
              "File name : tasman_pressure.grb\n\n"
              "GRIB Edition 1\n\n"
              "[007] Issuer      : US National Weather Service - NCEP (WMC)\r\n"
              "[081] Model      : Analysis from GFS (Global Forecast System)\r\n"
              "[255] Geometry  : Non-defined grid (specified in the grid section)\r\n"
              "[000] Projection : (0) Latitude/Longitude Grid\r\n"
              "\n"
              "[002] Parameter : Mean sea level pressure (Pa)\r\n"
              "          Resolution : 0.5° x 0.5°\r\n"
              "\n"
              "[102] Level   : Mean sea level 0 0\r\n"
              "          Name  : \r\n"
              "          Name2: \r\n"
              "          Height : bottom=0  top=0\r\n"
              "\n"
              "Issue Date      : 06 APR 24 12:00\n"
              "Forecast Time : 06 hr forecast\r\n"
              "\n"
              "Grid:\t20.0S\t60.0S\t120.0E\t160.0E\r\n");
}

TEST(GribFilesTree, FileSummariesRemovalAndRefresh) {
    RecordingPrompt prompt;
    Form f;
    f.form.m_InboxFolder = TasmanInbox().string();
    ASSERT_EQ(f.form.RefreshTreeFromFolder(), 27);
    const int windSlot = 27;
    EXPECT_EQ(f.form.MakeFileSummary(*f.Record(windSlot)), "W_00_06_12_18_24_");
    EXPECT_EQ(f.form.MakeFileSummary(*f.Record(1)), "P_00_06_12_18_24_");
    EXPECT_EQ(f.form.MakeFileSummary(*f.Record(10)), "V_00_12_24_");

    const GribTreeItem third = f.form.m_Items[3];
    std::unique_ptr<GribMessage> removed;
    EXPECT_EQ(f.form.RemoveMessageItem(2, &removed), 1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->m_ForecastHours, 6);
    EXPECT_EQ(f.form.m_ItemCount, 26);
    EXPECT_EQ(f.form.m_Items[2], third);
    EXPECT_EQ(f.form.RemoveMessageItem(27, nullptr), 0);

    // "Refresh Tree": No keeps everything, Yes empties the viewer's lists and rebuilds.
    GribViewerLists lists;
    g_Grib.m_Lists = &lists;
    lists.m_DataTypes.push_back({"Wind", 33});
    f.form.OnRefreshTree();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text,
              "Any loaded GRIB messages will be unloaded.\n\nDo you wish to continue?");
    EXPECT_EQ(prompt.boxes[0].caption, "Refresh GRIB messages");
    EXPECT_EQ(f.form.m_ItemCount, 26);
    prompt.answer = true;
    f.form.OnRefreshTree();
    EXPECT_EQ(f.form.m_ItemCount, 27);
    EXPECT_TRUE(lists.m_DataTypes.empty());
    g_Grib.m_Lists = nullptr;
}

TEST(GribFilesTree, NineThousandNineHundredNinetyNineItemsAtMost) {
    RecordingPrompt prompt;
    TempDir dir;
    const std::string one =
        kvo::testing::ReadFileText(grib_testing::OverlayFixture("one_point.grib1"));
    std::string many;
    for (int k = 0; k < 10005; ++k) many += one;
    kvo::testing::WriteFileText(dir / "many.grb", many);
    kvo::testing::WriteFileText(dir / "more.grb", one);
    Form f;
    EXPECT_EQ(f.form.BuildTree(dir.path().string(), 0), 9999);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, "Too many files in '..\\GRIBS\\Inbox' folder");
    EXPECT_EQ(prompt.boxes[0].caption, "GRIB Problem");
    EXPECT_NE(f.Record(9999), nullptr);
    EXPECT_EQ(f.form.BuildTree((dir / "more.grb").string(), 1), 9999);
    EXPECT_EQ(prompt.boxes.size(), 2u);
}

// Damaged files next to a good one: the tree takes what it can, and
// checking, drawing and reading out never touch memory they should not
// (the tests run under AddressSanitizer).
TEST(GribFilesTree, TruncatedWronglySizedAndRandomFilesNeverCrash) {
    RecordingPrompt prompt;
    TempDir dir;
    const std::string wind = kvo::testing::ReadFileText(TasmanInbox() / "tasman_wind.grb");
    const std::string pressure = TasmanMessage("tasman_pressure.grb", 0);
    kvo::testing::WriteFileText(dir / "good.grb", pressure);
    // Cut in the middle of its third message.
    kvo::testing::WriteFileText(dir / "truncated.grb", wind.substr(0, wind.size() / 4));
    // A message whose length field claims more bytes than the file has.
    std::string longer = pressure;
    longer[4] = static_cast<char>(0x7f);
    kvo::testing::WriteFileText(dir / "too_long.grb", longer);
    // A grid that claims more points than the data section holds.
    std::string wider = pressure;
    const size_t grid = 8 + grib_testing::Octets3(pressure, 8);
    wider[grid + 6] = static_cast<char>(0x10);  // Ni's high octet: 81 + 4096 points a row
    kvo::testing::WriteFileText(dir / "wrong_grid.grb", wider);
    // Random bytes, after "GRIB" and on their own.
    std::mt19937 random(24);
    for (const char* name : {"random1.grb", "random2.grb"}) {
        std::string noise = name[6] == '1' ? "GRIB" : "";
        for (int k = 0; k < 20000; ++k) noise += static_cast<char>(random() & 0xff);
        kvo::testing::WriteFileText(dir / name, noise);
    }
    // Each message of the pressure forecast with one byte turned.
    for (size_t at :
         {size_t{8}, size_t{20}, size_t{40}, size_t{60}, size_t{70}, pressure.size() - 5}) {
        std::string turned = pressure;
        turned[at] = static_cast<char>(~turned[at]);
        kvo::testing::WriteFileText(dir / ("turned" + std::to_string(at) + ".grb"), turned);
    }

    grib_testing::SetUpChart(1920, 1080, -40, 140, 3);
    std::vector<std::string> shown;
    g_Grib.m_ShowMessage = [&](const std::string& text) { shown.push_back(text); };
    grib_testing::Scene scene(dir.path());
    const int count = scene.viewer.m_Files.m_ItemCount;
    EXPECT_GE(count, 1 + 2);  // the good file and the whole messages before the cut
    scene.CheckAll();
    scene.Select(0);
    RecordingGribCanvas canvas(1920, 1080);
    g_Grib.Draw(canvas);
    g_Grib.Draw(canvas);
    for (int x = 0; x < 1920; x += 97)
        for (int y = 0; y < 1080; y += 89) g_Grib.GetCursorText(x, y);
    g_Grib.m_ShowMessage = nullptr;
    EXPECT_TRUE(canvas.Balanced());
    int good = 0;
    for (const std::string& t : canvas.Texts())
        good += t.find("File: good.grb") != std::string::npos;
    EXPECT_EQ(good, 2);  // once a drawing
}

}  // namespace
