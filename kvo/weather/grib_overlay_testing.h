#pragma once
// Shared by the weather overlay's tests: the committed GRIB files (the
// Tasman Sea forecasts, kept apart from the demo data root's), the
// independent readers run on them (ecCodes' grib_get_data, GDAL's
// gdal_contour), a chart view set up in the chart library, a recording
// message box and a scene of loaded, checked and selected messages.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/weather/grib_selection.h"
#include "kvo/weather/grib_viewer_form.h"
#include "testing/test_support.h"

namespace grib_testing {

inline std::filesystem::path TasmanInbox() {
    return kvo::testing::SourceDir() / "kvo/weather/testdata/tasman";
}
// Makes `inbox` hold the Tasman Sea forecasts and no other GRIB file, for
// the tests of the windows that read a data root's inbox.
inline void PutTasmanInbox(const std::filesystem::path& inbox) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(inbox))
        if (entry.path().extension() == ".grb") fs::remove(entry.path());
    for (const auto& entry : fs::directory_iterator(TasmanInbox()))
        fs::copy_file(entry.path(), inbox / entry.path().filename());
}
inline std::filesystem::path OverlayFixture(const std::string& name) {
    return kvo::testing::SourceDir() / "kvo/weather/testdata/overlay" / name;
}
inline std::string Quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// The standard output of a shell command; a failed command fails the test.
inline std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << command << " failed (is libeccodes-tools / gdal-bin installed? "
        << "scripts/install-deps.sh installs them)";
    return out;
}

// The three-octet number at `at` of a GRIB file's bytes (the length of a
// message at octet 5, of a section at its first octet).
inline size_t Octets3(const std::string& bytes, size_t at) {
    return (static_cast<size_t>(static_cast<unsigned char>(bytes[at])) << 16) |
           (static_cast<size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8) |
           static_cast<unsigned char>(bytes[at + 2]);
}

// The n-th message (from 0) of a file of the Tasman Sea forecasts.
inline std::string TasmanMessage(const std::string& file, int n) {
    const std::string bytes = kvo::testing::ReadFileText(TasmanInbox() / file);
    size_t offset = 0;
    for (int k = 0; k < n; ++k) offset += Octets3(bytes, offset + 4);
    return bytes.substr(offset, Octets3(bytes, offset + 4));
}

struct OraclePoint {
    double lat, lon, value;
};

// grib_get_data's points of the messages of `file` that match `where`
// (ecCodes' -w syntax, for example "indicatorOfParameter=33,P1=6").
inline std::vector<OraclePoint> GribGetData(const std::filesystem::path& file,
                                            const std::string& where) {
    std::istringstream in(
        Run("grib_get_data -F '%.10e' -w " + where + " " + Quoted(file) + " 2>&1"));
    std::vector<OraclePoint> points;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        OraclePoint p{};
        if (s >> p.lat >> p.lon >> p.value) points.push_back(p);
    }
    return points;
}

// A chart view of `width` x `height` pixels centred on a position.
inline void SetUpChart(int width, int height, double lat, double lon, short level,
                       double zoom = 1.0, int rotation = 0) {
    kvo::chartlib::ResetForTests();
    ovSetPerspectiveView(0);
    ovSetChartRegion(0, 0, width, height);
    int north = 0, east = 0;
    ovDegree2Merc(lat, lon, &north, &east);
    ovHome(north, east);
    ovSetLevel(level);
    ovSetExpFactor(zoom);
    ovSetRotAngle(rotation);
}

// Message boxes answered "no" and kept for the test to read.
class RecordingPrompt : public UserPrompt {
  public:
    RecordingPrompt() { SetUserPrompt(this); }
    ~RecordingPrompt() override { SetUserPrompt(nullptr); }
    bool MessageBox(const std::string& text, const std::string& caption, Buttons) override {
        boxes.push_back({text, caption});
        return answer;
    }
    std::string ChooseFolder(const std::string&) override { return ""; }
    void RequestQuit(int) override {}
    struct Box {
        std::string text, caption;
    };
    std::vector<Box> boxes;
    bool answer = false;
};

using ScopedZone = kvo::testing::ScopedTimeZone;

// 2024-04-06 12:00 UTC, the Tasman Sea forecasts' issue time.
inline constexpr int64_t kTasmanIssue = 1712404800;

// A viewer of its own attached to g_Grib, with the messages of a folder in
// its tree; nothing checked or selected until the test says.
class Scene {
  public:
    explicit Scene(const std::filesystem::path& folder) {
        viewer.Attach(g_Grib);
        viewer.m_Files.m_Now = [] { return kTasmanIssue; };
        viewer.m_Files.BuildTree(folder.string(), 0);
    }
    ~Scene() { ClearGribLists(); }

    // Checks (and decodes) every group of both roots.
    void CheckAll() {
        for (GribTreeItem root : viewer.m_Files.m_Tree.Roots())
            for (GribTreeItem group : viewer.m_Files.m_Tree.Children(root))
                viewer.m_Files.ToggleTreeItem(group);
    }
    // Selects the data types whose parameter is in `kinds` (all when
    // empty), the issue date and the forecast of `hours`.
    void Select(int hours, const std::vector<int>& kinds = {}) {
        for (GribListEntry& e : viewer.m_Lists.m_DataTypes)
            e.m_Selected = kinds.empty() || std::count(kinds.begin(), kinds.end(), e.m_Data) ||
                           std::count(kinds.begin(), kinds.end(), e.m_Data == 34 ? 33 : e.m_Data);
        viewer.OnSelchangeDataTypes();
        SelectGribIssueText(kTasmanIssue);
        viewer.OnSelchangeIssueDates();
        char text[16];
        std::snprintf(text, sizeof text, "%03i hrs", hours);
        for (GribListEntry& e : viewer.m_Lists.m_Forecasts) e.m_Selected = e.m_Text == text;
        viewer.OnSelchangeForecasts();
    }
    // The record of a parameter and forecast (from a file whose name holds
    // `file`), or null.
    GribMessage* Record(int parameter, int hours, const std::string& file = "") {
        for (int slot = 1; slot <= viewer.m_Files.m_ItemCount; ++slot) {
            GribMessage* r = viewer.m_Files.m_Tree.Record(viewer.m_Files.m_Items[slot]);
            if (r && r->m_Parameter == parameter && r->m_ForecastHours == hours &&
                r->m_FilePath.find(file) != std::string::npos)
                return r;
        }
        return nullptr;
    }

    GribDisplaySettings viewerSettings;
    GribViewerForm viewer{viewerSettings};
};

}  // namespace grib_testing
