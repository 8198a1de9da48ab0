#pragma once
// A recorder for tests: a data root of its own below the temporary folder, a
// settable clock and a host that records what the recorder asked of it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kvo/core/util/str_printf.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/track_host.h"
#include "testing/test_support.h"

namespace pasttracktest {

struct Posted {
    std::string text;
    int size;
    Colour colour;
    bool bold;
};

class RecordingHost : public PastTrackHost {
  public:
    bool SettingsWindowExists() const override { return windowExists; }
    bool SettingsWindowVisible() const override { return windowVisible; }
    void ShowProgress(bool shown) override { progressShown = shown; }
    void SetProgress(int percent) override { progress.push_back(percent); }
    std::string StatusLine() const override { return status; }
    void SetStatusLine(const std::string& text) override {
        status = text;
        statusLines.push_back(text);
    }
    void RefillFileList() override { ++refills; }
    void SetTitle(const std::string& t) override { titles.push_back(t); }
    bool MessagesPanelExists() const override { return true; }
    void PostTimeStamp(bool utc) override { stamps.push_back(utc); }
    void PostPanelMessage(const std::string& text, int size, Colour colour, bool bold) override {
        posted.push_back({text, size, colour, bold});
    }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        boxes.push_back(caption + ": " + text);
    }
    void InvalidateView(bool full, bool now) override {
        ++invalidated;
        if (full) ++fullRedraws;
        if (now) ++updates;
    }
    void SetSaveStatusText(const std::string& text) override { saveStatus.push_back(text); }
    void SaveWaypointsAndRoutes() override { ++otherSaves; }
    void FlushRawNmeaLog() override { ++rawFlushes; }
    void RestartRawNmeaLog() override { ++rawRestarts; }

    bool windowExists = false;
    bool windowVisible = false;
    bool progressShown = false;
    std::vector<int> progress;
    std::string status;
    std::vector<std::string> statusLines;
    int refills = 0;
    std::vector<std::string> titles;
    std::vector<bool> stamps;
    std::vector<Posted> posted;
    std::vector<std::string> boxes;
    int invalidated = 0, fullRedraws = 0, updates = 0;
    std::vector<std::string> saveStatus;
    int otherSaves = 0, rawFlushes = 0, rawRestarts = 0;
};

// Today's date as voyage and route file names carry it: "(yyyy-mm-dd) ".
inline std::string Today() {
    const time_t now = time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return StrPrintf("(%04i-%02i-%02i) ", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

inline int64_t g_testNow = 1246802602;  // Sun 5 July 2009 14:03:22 UTC

// A recorder on a fresh data root with "PastTracks" and "Routes/TrackBack".
struct TestTrack {
    TestTrack() {
        g_testNow = 1246802602;
        std::filesystem::create_directories(dir.path() / "PastTracks");
        std::filesystem::create_directories(dir.path() / "Routes" / "TrackBack");
        track = std::make_unique<PastTrackRecorder>(Root(), settings, range, host,
                                                    [] { return g_testNow; });
    }
    std::string Root() const { return dir.path().string() + "/"; }
    std::string Folder() const { return Root() + "PastTracks/"; }
    std::string Read(const std::string& name) const {
        return kvo::testing::ReadFileText(Folder() + name);
    }
    void Write(const std::string& name, const std::string& text) const {
        kvo::testing::WriteFileText(Folder() + name, text);
    }
    // Appends n unlogged points a minute apart, moving north-east.
    void AddPoints(int n, int64_t start = 1246802602) {
        for (int i = 0; i < n; ++i) {
            CPoo* p = track->AddPastTrackPoint();
            p->m_Time = start + 60 * int64_t(i);
            p->m_Lat = 54.0 + 0.001 * i;
            p->m_Lon = 10.0 + 0.001 * i;
            p->m_Sog = 5.0f + float(i % 10);
            p->m_Cog = 45;
        }
    }
    // Point lines (neither comments nor blank) of a file.
    int PointLines(const std::string& name) const {
        const std::string text = Read(name);
        int n = 0;
        size_t from = 0;
        for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
            if (nl > from && text[from] != '#' && text[from] != '\r') ++n;
        return n;
    }

    kvo::testing::TempDir dir;
    PastTrackSettings settings;
    ColourScaleRange range;
    RecordingHost host;
    std::unique_ptr<PastTrackRecorder> track;
};

// Sets TZ for the test's lifetime.
class ZoneForTest {
  public:
    explicit ZoneForTest(const char* tz) {
        const char* old = std::getenv("TZ");
        m_Had = old != nullptr;
        if (m_Had) m_Old = old;
        setenv("TZ", tz, 1);
        RefreshPcZoneSettings();
    }
    ~ZoneForTest() {
        if (m_Had)
            setenv("TZ", m_Old.c_str(), 1);
        else
            unsetenv("TZ");
        RefreshPcZoneSettings();
    }

  private:
    bool m_Had = false;
    std::string m_Old;
};

}  // namespace pasttracktest
