// Redraw time of the weather overlay alone (CGrib::Draw onto the chart
// view's raster through its device context; the chart beneath is not
// drawn) on a 1920 x 1080 view, for the two cases a sailor meets:
//
// 1. regional: the weather tests' 0.5 degree wind pair and pressure over the
//    40 x 40 degree Tasman Sea (81 x 81 points each), zoomed near so the
//    whole area fills the view: a barb for every point, isobars every hPa.
//    Target: under 16 ms (a frame at 60 Hz). Timed with the default display
//    settings and again with flags on the barbs.
// 2. global: a 1 degree wind pair and pressure round the globe (360 x 181
//    points each, made in memory) at the widest chart level: a pole for
//    every point, isobars every 2 hPa. Target: under 100 ms.
//
// Each case is drawn once to decode its messages, then timed over several
// redraws; the median and the best are printed (the machine is shared: the
// best shows the code, the median what a busy machine gives).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/weather/grib_canvas.h"
#include "kvo/weather/grib_selection.h"
#include "kvo/weather/grib_viewer_form.h"
#include "platform/raster/dc.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int64_t kIssue = 1712404800;  // 6 April 2024 12:00 UTC

struct Times {
    std::vector<double> ms;
    double Median() {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double Best() { return *std::min_element(ms.begin(), ms.end()); }
};

void Centre(double lat, double lon, short level, double zoom) {
    ovSetPerspectiveView(0);
    ovSetChartRegion(0, 0, kWidth, kHeight);
    int north = 0, east = 0;
    ovDegree2Merc(lat, lon, &north, &east);
    ovHome(north, east);
    ovSetLevel(level);
    ovSetExpFactor(zoom);
    ovSetRotAngle(0);
}

// Every data type, the issue and the first forecast selected.
void SelectAll(GribViewerForm& viewer) {
    for (GribListEntry& e : viewer.m_Lists.m_DataTypes) e.m_Selected = true;
    viewer.OnSelchangeDataTypes();
    SelectGribIssueText(kIssue);
    viewer.OnSelchangeIssueDates();
    SelectFirstGribForecast();
}

double Time(const char* what, double target, int runs) {
    kvo::raster::Raster raster(kWidth, kHeight, kvo::raster::Rgb(170, 200, 230));
    kvo::raster::DC dc(raster);
    dc.SetYUpMapping(kHeight);
    GribDcCanvas canvas(dc, kWidth, kHeight);
    g_Grib.Draw(canvas);  // decodes the messages the first time
    Times t;
    for (int k = 0; k < runs; ++k) {
        const Clock::time_point start = Clock::now();
        g_Grib.Draw(canvas);
        t.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double median = t.Median();
    std::printf("%-58s median %7.2f ms, best %7.2f ms (target under %.0f ms%s)\n", what, median,
                t.Best(), target, median < target ? "" : ": MISSED");
    return median;
}

// A global 1 degree message of `parameter` with its value arrays, as the
// decoder leaves a checked message, put into the viewer's tree.
GribMessage* AddGlobal(GribViewerForm& viewer, GribTreeItem group, int parameter) {
    auto r = std::make_unique<GribMessage>();
    r->m_Parameter = r->m_Parameter16 = static_cast<uint16_t>(parameter);
    r->m_Parameter = parameter;
    r->m_Ni = 360;
    r->m_Nj = 181;
    r->m_NumberOfPoints = r->m_GridPoints = 360 * 181;
    r->m_FirstLat = r->m_North = 90;
    r->m_LastLat = -90;
    r->m_FirstLon = r->m_West = 0;
    r->m_LastLon = 359;
    r->m_LonSpan = 359;
    r->m_LatSpan = 180;
    r->m_Di = r->m_Dj = 1;
    r->m_RefTime = kIssue;
    r->m_ValidTime = kIssue;
    r->m_FilePath = "global.grb";
    r->m_FileOffset = parameter;
    const GribTreeItem item = viewer.m_Files.m_Tree.Insert(group, "global");
    r->m_TreeItem = item;
    GribMessage* record = r.get();
    viewer.m_Files.m_Tree.SetRecord(item, std::move(r));
    viewer.m_Files.m_Tree.SetChecked(item, true);
    viewer.m_Files.m_Items[static_cast<size_t>(++viewer.m_Files.m_ItemCount)] = item;
    return record;
}

}  // namespace

int main() {
    int failures = 0;
    {
        GribDisplaySettings viewerSettings;
        GribViewerForm viewer{viewerSettings};
        viewer.Attach(g_Grib);
        const std::filesystem::path tmp =
            std::filesystem::temp_directory_path() / "kvo-grib-overlay-bench";
        std::filesystem::create_directories(tmp);
        for (const char* f : {"tasman_wind.grb", "tasman_pressure.grb"})
            std::filesystem::copy_file(std::filesystem::path(KVO_TASMAN_GRIBS) / f, tmp / f,
                                       std::filesystem::copy_options::overwrite_existing);
        viewer.m_Files.m_Now = [] { return kIssue; };
        viewer.m_Files.BuildTree(tmp.string(), 0);
        const GribTreeItem group =
            viewer.m_Files.m_Tree.Children(viewer.m_Files.m_Tree.Roots()[0])[0];
        viewer.m_Files.ToggleTreeItem(group);
        SelectAll(viewer);
        Centre(-40, 140, 3, 0.45);
        std::printf("regional: %d messages, scale 1:%d\n", viewer.m_Files.m_ItemCount,
                    ovGetZoomedDisplayScale());
        failures += Time("regional 0.5 deg wind + pressure, near, default settings", 16, 41) >= 16;
        viewer.m_Settings.m_ShowFlags = 1;
        failures += Time("regional 0.5 deg wind + pressure, near, flags on barbs", 16, 41) >= 16;
        std::filesystem::remove_all(tmp);
        ClearGribLists();
    }
    {
        GribDisplaySettings viewerSettings;
        GribViewerForm viewer{viewerSettings};
        viewer.Attach(g_Grib);
        viewer.m_Files.BuildTree(std::filesystem::temp_directory_path().string(), 0);
        const GribTreeItem root = viewer.m_Files.m_Tree.Roots()[0];
        const GribTreeItem group = viewer.m_Files.m_Tree.Insert(root, "global");
        GribMessage* u = AddGlobal(viewer, group, 33);
        GribMessage* v = AddGlobal(viewer, group, 34);
        GribMessage* p = AddGlobal(viewer, group, 2);
        const size_t n = 360 * 181;
        u->m_FirstValues = std::make_shared<std::vector<float>>(n);
        u->m_SecondValues = std::make_shared<std::vector<float>>(n);
        p->m_FirstValues = std::make_shared<std::vector<float>>(n);
        for (size_t k = 0; k < n; ++k) {
            const double lon = static_cast<double>(k % 360),
                         lat = 90.0 - static_cast<double>(k / 360);
            (*u->m_FirstValues)[k] =
                static_cast<float>(12 * std::sin(lat * 0.05) + 4 * std::cos(lon * 0.1));
            (*u->m_SecondValues)[k] = static_cast<float>(9 * std::cos(lon * 0.07 + lat * 0.03));
            (*p->m_FirstValues)[k] =
                static_cast<float>(101300 + 2500 * std::sin(lon * 0.035) * std::cos(lat * 0.06));
        }
        v->m_FirstValues = u->m_FirstValues;
        v->m_SecondValues = u->m_SecondValues;
        GribGridToValues(*u);
        GribGridToValues(*p);
        viewer.m_Lists.m_DataTypes = {{"Wind", 33, true}, {"Pressure", 2, true}};
        viewer.m_Lists.m_IssueDates = {{FormatGribIssueText(kIssue), kIssue, true}};
        viewer.m_Lists.m_Forecasts = {{"000 hrs", 1, true}};
        Centre(0, 0, 0, 1.0);
        std::printf("global: %zu points a message, scale 1:%d\n", n, ovGetZoomedDisplayScale());
        failures += Time("global 1 deg wind + pressure, widest level", 100, 11) >= 100;
        ClearGribLists();
    }
    if (failures) std::printf("%d of 3 targets missed\n", failures);
    return 0;
}
