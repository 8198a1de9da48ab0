// The PastTrack Settings and Restart PastTrack forms: values and profile,
// checks, texts, and what their buttons do.

#include "kvo/weather/pasttrack/past_track_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/route_list.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/past_track_test_support.h"
#include "kvo/weather/pasttrack/track_files.h"
#include "platform/profile/profile_store.h"
#include "platform/shell/shell_open.h"

namespace fs = std::filesystem;
using pasttracktest::TestTrack;

namespace {

std::string PointLine(int64_t t, double lat) {
    CPoo p(t);
    p.m_Lat = lat;
    p.m_Lon = 10;
    p.m_Sog = 4;
    p.m_Tws = 12;
    return CUtils::LfToCrLf(p.FormatTextLine());
}

// A form whose settings and colour range the test track's recorder uses.
struct FormTrack : TestTrack {
    FormTrack() {
        track = std::make_unique<PastTrackRecorder>(Root(), form.m_Settings, form.m_Range, host,
                                                    [] { return pasttracktest::g_testNow; });
    }
    PastTrackSettings form_settings;
    PastTrackSettingsForm form{form_settings};
};

}  // namespace

TEST(PastTrackForm, AFreshProfileAndTheStoredValues) {
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    PastTrackSettings form_settings;
    PastTrackSettingsForm form{form_settings};
    form.OnCreate(profile, "");
    const PastTrackSettings& s = form.m_Settings;
    EXPECT_EQ(s.m_RestartHours, "24.0");  // 240 tenths: once a day
    EXPECT_EQ(s.m_AutosaveMinutes, "30");
    EXPECT_EQ(s.m_Autosave, 1);
    EXPECT_EQ(s.m_RestartMidnight, 1);
    EXPECT_EQ(s.m_Visible, 1);
    EXPECT_EQ(s.m_FilterSpeed, 20);
    EXPECT_EQ(s.m_FilterInterval, 0);
    EXPECT_EQ(s.m_RecreateTrip, 1);
    EXPECT_EQ(s.m_IgnoreDuplicates, 0);
    EXPECT_EQ(form.WindowTitle(), "PastTrack Settings");

    struct Case {
        const char* entered;
        int stored;
        const char* shown;
    };
    for (const Case& c : {Case{"12", 120, "12.0"}, Case{"0.25", 2, "0.2"}, Case{"2.3", 23, "2.3"},
                          Case{"2.4", 24, "2.4"}}) {
        form.m_Settings.m_RestartHours = c.entered;
        form.m_Settings.m_FilterInterval = 7;
        form.m_Settings.m_Colour = 3;
        form.m_Settings.m_WindTails = 1;
        form.OnDestroy(profile);
        kvo::profile::ProfileStore reread(dir / "kvo.ini");
        EXPECT_EQ(reread.GetInt(kTracksSection, "RestartHours", 0), c.stored) << c.entered;
        EXPECT_EQ(reread.GetInt(kTracksSection, "FilterInterval", 0), 7);
        PastTrackSettings againSettings;
        PastTrackSettingsForm again{againSettings};
        again.OnCreate(reread, "Baltic");
        EXPECT_EQ(again.m_Settings.m_RestartHours, c.shown);
        EXPECT_EQ(again.m_Settings.m_FilterInterval, 0);  // starts off in every run
        EXPECT_EQ(again.m_Settings.m_Colour, 3);
        EXPECT_EQ(again.m_Settings.m_WindTails, 1);
        EXPECT_EQ(again.WindowTitle(), "PastTrack Settings      [Voyage: Baltic]");
    }
    // Switches read any non-zero value as on.
    profile.WriteInt(kTracksSection, "ShowScale", 5);
    PastTrackSettings onSettings;
    PastTrackSettingsForm on{onSettings};
    on.OnCreate(profile, "");
    EXPECT_EQ(on.m_Settings.m_ShowScale, 1);
}

TEST(PastTrackForm, ValuesThatCannotBeTaken) {
    struct Case {
        const char* what;
        std::function<void(PastTrackSettings&)> set;
        bool fine;
    };
    const std::vector<Case> cases = {
        {"the defaults", [](PastTrackSettings&) {}, true},
        {"autosave 0 minutes", [](PastTrackSettings& s) { s.m_AutosaveMinutes = "0"; }, false},
        {"autosave 2.5 minutes", [](PastTrackSettings& s) { s.m_AutosaveMinutes = "2.5"; }, false},
        {"autosave text", [](PastTrackSettings& s) { s.m_AutosaveMinutes = "often"; }, false},
        {"restart 0 hours", [](PastTrackSettings& s) { s.m_RestartHours = "0"; }, true},
        {"restart -1 hours", [](PastTrackSettings& s) { s.m_RestartHours = "-1"; }, false},
        {"restart 2,4 hours", [](PastTrackSettings& s) { s.m_RestartHours = "2,4"; }, false},
        {"negative speed filter", [](PastTrackSettings& s) { s.m_FilterSpeed = -1; }, false},
        {"negative interval", [](PastTrackSettings& s) { s.m_FilterInterval = -2; }, false},
    };
    for (const Case& c : cases) {
        PastTrackSettings form_settings;
        PastTrackSettingsForm form{form_settings};
        c.set(form.m_Settings);
        EXPECT_EQ(form.Validate().empty(), c.fine) << c.what << ": " << form.Validate();
    }
}

TEST(PastTrackForm, FileListRowsAndRenaming) {
    FormTrack t;
    t.Write("b trip.txt", std::string(600, 'x'));
    t.Write("A trip.TXT", std::string(2047, 'x'));
    t.Write("old.log", "x");
    t.Write(".txt", "x");  // ".txt" must come after the first character
    fs::create_directories(t.dir.path() / "PastTracks" / "folder.txt");
    const auto rows = PastTrackSettingsForm::TrackFileRows(t.Folder());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "A trip.TXT");
    EXPECT_EQ(rows[0].size, "1 Kb");
    EXPECT_EQ(rows[1].name, "b trip.txt");
    EXPECT_EQ(rows[1].size, "<1 Kb");
    const time_t now = time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    EXPECT_EQ(rows[1].date, StrPrintf("%02d ", utc.tm_mday) + CUtils::MonthName(utc.tm_mon, false) +
                                StrPrintf(" %02d", utc.tm_year % 100));

    EXPECT_EQ(PastTrackSettingsForm::RenamedLabel("trip 5"), "trip 5.txt");
    EXPECT_EQ(PastTrackSettingsForm::RenamedLabel("old.log"), "old.log");
    EXPECT_EQ(PastTrackSettingsForm::RenamedLabel("x/a:b"), "xab.txt");
    EXPECT_EQ(PastTrackSettingsForm::RenamedLabel("ab"), "ab.txt");
    EXPECT_EQ(PastTrackSettingsForm::RenamedLabel(""), "");

    EXPECT_EQ(t.form.Rename(*t.track, "b trip.txt", "trip 5"), "trip 5.txt");
    EXPECT_FALSE(fs::exists(t.Folder() + "b trip.txt"));
    EXPECT_EQ(t.Read("trip 5.txt"), std::string(600, 'x'));
    // A name that is taken leaves both files as they are.
    EXPECT_EQ(t.form.Rename(*t.track, "A trip.TXT", "trip 5.txt"), "");
    EXPECT_TRUE(fs::exists(t.Folder() + "A trip.TXT"));
    EXPECT_EQ(t.form.Rename(*t.track, "A trip.TXT", ""), "");
    // A renamed file with another extension is no longer listed.
    EXPECT_EQ(t.form.Rename(*t.track, "trip 5.txt", "old2.log"), "old2.log");
    EXPECT_EQ(PastTrackSettingsForm::TrackFileRows(t.Folder()).size(), 1u);
}

TEST(PastTrackForm, LoadAsAnswered) {
    FormTrack t;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        t.Write(name, PointLine(1300000000, 50) + PointLine(1300000060, 50.1));
    const std::vector<std::string> three = {"a.txt", "b.txt", "c.txt"};
    EXPECT_EQ(PastTrackSettingsForm::LoadButton({}).label, "Load ... ");
    EXPECT_FALSE(PastTrackSettingsForm::LoadButton({}).enabled);
    EXPECT_EQ(PastTrackSettingsForm::LoadButton({"a.txt"}).label, "Load ... \na.txt");
    EXPECT_EQ(PastTrackSettingsForm::LoadButton(three).label, "Load ... \nMultiple Files");
    const FormMessage q = PastTrackSettingsForm::LoadQuestion(three);
    EXPECT_EQ(q.caption, "Load PastTrack");
    EXPECT_EQ(q.text.substr(0, 28), "Ready to load 'Multiple File");
    EXPECT_NE(q.text.find("[NO]  to replace the displayed track\n\nAdd to track ?"),
              std::string::npos);

    EXPECT_EQ(t.form.Load(*t.track, three, LoadAnswer::kCancel), 0);
    // "No" with several files adds them all.
    t.AddPoints(1);
    EXPECT_EQ(t.form.Load(*t.track, three, LoadAnswer::kReplace), 6);
    EXPECT_EQ(t.track->Count(), 7u);
    ASSERT_EQ(t.host.titles.size(), 4u);
    EXPECT_EQ(t.host.titles[1], "PastTrack Settings        Loading...b.txt   (2/3)");
    EXPECT_EQ(t.host.titles[3], "PastTrack Settings");
    EXPECT_EQ(t.host.updates, 3);
    // "No" with one file replaces the track, from a fresh colour range.
    t.form.m_Range.m_DuzSog = 50;
    EXPECT_EQ(t.form.Load(*t.track, {"a.txt"}, LoadAnswer::kReplace), 2);
    EXPECT_EQ(t.track->Count(), 2u);
    EXPECT_EQ(t.form.m_Range.m_DuzSog, 4);
    EXPECT_EQ(t.form.Load(*t.track, {"b.txt"}, LoadAnswer::kAdd), 2);
    EXPECT_EQ(t.track->Count(), 4u);
}

TEST(PastTrackForm, QuickSaveAndSaveToRoute) {
    FormTrack t;
    EXPECT_EQ(PastTrackSettingsForm::QuickSaveQuestion().text,
              "The displayed PastTrack will be logged to the '!LastTrack.trk' file.\n\nContinue ?");
    t.AddPoints(3);
    const FormMessage saved = t.form.QuickSave(*t.track);
    EXPECT_EQ(saved.text, "3 PastTrack markers were logged to file \"!LastTrack.trk\".");
    EXPECT_EQ(saved.caption, "Track Saved");
    EXPECT_EQ(t.host.refills, 1);

    CRouteList routes;
    EXPECT_EQ(t.form.SaveToRoute(*t.track, routes).text, "3 track marks converted to Route.");
    t.track->m_PastTrack.clear();
    const FormMessage none = t.form.SaveToRoute(*t.track, routes);
    EXPECT_EQ(none.text, "No pasttrack to convert\nRoute not created.");
    EXPECT_EQ(none.caption, "Create Route from PastTrack");
}

TEST(PastTrackForm, AQuickSaveThatFailsSaysSo) {
    FormTrack t;
    t.AddPoints(3);
    // A folder where the temporary file must go: the save cannot be made.
    fs::create_directories(t.dir.path() / "PastTracks" / kvo::pasttrack::kSavingTempName);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);  // the second finds the failure already posted
        const FormMessage failed = t.form.QuickSave(*t.track);
        EXPECT_NE(failed.caption, "Track Saved");
        EXPECT_NE(failed.text.find("could not be saved"), std::string::npos) << failed.text;
    }
}

TEST(PastTrackForm, StartNewTrackOrVoyage) {
    {
        // The default name and "log first": a Track file of today, and no voyage name.
        FormTrack t;
        t.AddPoints(5);
        RestartTrackForm answer("");
        EXPECT_EQ(answer.m_Name, "<< using default >>");
        EXPECT_TRUE(answer.UseNameEnabled());
        std::string voyage = "old";
        t.form.m_Range.m_DuzSog = 33;
        EXPECT_EQ(t.form.StartNewTrack(*t.track, answer, voyage).text, "");
        EXPECT_EQ(voyage, "");
        EXPECT_EQ(t.PointLines("Track " + pasttracktest::Today() + "001.txt"), 5);
        EXPECT_EQ(t.track->Count(), 0u);
        EXPECT_FALSE(fs::exists(t.Folder() + "!LastTrack.trk"));
        EXPECT_EQ(t.form.m_Range.m_DuzSog, 33);  // the colour range is kept
    }
    {
        // A voyage name used for the track.
        FormTrack t;
        t.AddPoints(2);
        RestartTrackForm answer("");
        answer.m_Name = "Baltic Sea";
        std::string voyage;
        t.form.StartNewTrack(*t.track, answer, voyage);
        EXPECT_EQ(voyage, "Baltic Sea");
        EXPECT_EQ(t.PointLines("V_Baltic Sea " + pasttracktest::Today() + "001.txt"), 2);
        EXPECT_EQ(t.form.WindowTitle(), "PastTrack Settings      [Voyage: Baltic Sea]");
        EXPECT_EQ(t.host.titles.back(), t.form.WindowTitle());
    }
    {
        // "No, delete without saving": no file, a fresh colour range.
        FormTrack t;
        t.AddPoints(2);
        RestartTrackForm answer("Baltic");
        answer.m_Choice = 1;
        EXPECT_FALSE(answer.UseNameEnabled());
        std::string voyage;
        t.form.m_Range.m_DuzSog = 33;
        t.form.StartNewTrack(*t.track, answer, voyage);
        EXPECT_EQ(t.track->Count(), 0u);
        EXPECT_EQ(PastTrackSettingsForm::TrackFileRows(t.Folder()).size(), 0u);
        EXPECT_EQ(t.form.m_Range.m_DuzSog, 0);
    }
    {
        // A voyage file that cannot be written: said, and the track kept.
        FormTrack t;
        t.AddPoints(2);
        fs::create_directories(t.dir.path() / "PastTracks" / kvo::pasttrack::kSavingTempName);
        std::string voyage;
        const FormMessage m = t.form.StartNewTrack(*t.track, RestartTrackForm(""), voyage);
        EXPECT_NE(m.text.find("The displayed track is kept."), std::string::npos);
        EXPECT_EQ(t.track->Count(), 2u);
    }
}

TEST(PastTrackForm, SummaryEditorAndTheWindPolarsReader) {
    FormTrack t;
    g_NavTools.Distances = 1;
    EXPECT_EQ(PastTrackSettingsForm::SummaryText(*t.track), "(0 Marks Visible)    ");
    t.AddPoints(61);
    t.track->m_PastTrack.back().m_Trip = 12.5f;
    EXPECT_EQ(PastTrackSettingsForm::SummaryText(*t.track),
              "(61 Marks Visible)    Length: " + CUtils::FormatDuration(1.0, 0) +
                  "   TripLog:" + CUtils::FormatDistance(12.5, 1, 1));

    kvo::shell::RecordingOpener opener;
    kvo::shell::SetOpener(&opener);
    t.Write("a.txt", "x");
    EXPECT_TRUE(PastTrackSettingsForm::OpenInEditor(*t.track, "a.txt"));
    EXPECT_FALSE(PastTrackSettingsForm::OpenInEditor(*t.track, "missing.txt"));
    kvo::shell::SetOpener(nullptr);
    ASSERT_EQ(opener.requests.size(), 1u);
    EXPECT_EQ(opener.requests[0].path, t.Folder() + "a.txt");

    // The reader of the wind polars: filtered by speed, position and course only.
    t.form.m_Settings.m_FilterSpeed = 10;
    CPoo fast(5);
    fast.m_Lat = fast.m_Lon = 5;
    fast.m_Sog = 11;
    t.Write("w.txt", "# head\r\n" + PointLine(1, 50) + CUtils::LfToCrLf(fast.FormatTextLine()) +
                         PointLine(2, 50) + "bad\r\n");
    kvo::pasttrack::TrackFileReader reader;
    ASSERT_TRUE(reader.Open(t.Folder() + "w.txt"));
    std::vector<bool> got;
    while (reader.Position() < reader.Length())
        got.push_back(t.form.ReadFilteredTrackPoint(*t.track, reader) != nullptr);
    EXPECT_EQ(got, (std::vector<bool>{false, true, false, true, false}));
}

TEST(PastTrackForm, TheLegendIsItsOwnHitArea) {
    PastTrackSettings form_settings;
    PastTrackSettingsForm form{form_settings};
    kvo::raster::Raster raster(800, 600, kvo::raster::Rgb(255, 255, 255));
    kvo::raster::DC dc(raster);
    form.m_Settings.m_Colour = 3;
    form.DrawColourScale(dc, 10, 600);
    EXPECT_TRUE(form.ColourScaleHitTest(7, 560));
    EXPECT_TRUE(form.ColourScaleHitTest(329, 597));
    EXPECT_FALSE(form.ColourScaleHitTest(6, 580));
    EXPECT_FALSE(form.ColourScaleHitTest(200, 559));
    EXPECT_FALSE(form.ColourScaleHitTest(200, 598));
}
