// The chart view's one-second tick with 2000 moving AIS targets on a
// 1920 x 1080 view, labels on (MMSI and call sign, name):
// 1. merge: 2000 decoded position reports merged into their targets, as the
//    hub's AIS intake merges them (the target found by MMSI, the point
//    added); the decoding itself has its own benchmark (ais_intake);
// 2. grade: every target's CPA and the dangerous-target test;
// 3. erase and draw: every target's last drawing erased and its new state
//    drawn with the XOR pen, as the target layer's one-second pass does it
//    (CTargets::Redraw: a target whose picture stayed where it was costs
//    only its dot's pixels); beside it the same tick by a separate erase
//    and normal pass for every target (CTargets::Draw twice), the way the
//    layer redrew them before, for a like-for-like ratio on a busy machine;
//    the Redraw pass banded: its raster writes recorded and laid in bands by
//    the shared pool's threads; the pass composed and banded: the decisions
//    made in order, the pictures composed by the pool's threads, then the
//    writes recorded in order by the calling thread and laid in bands; and
//    the pass as the layer does it, composed, recorded and banded: the
//    writes recorded by the pool's threads too, each a run of targets in
//    their order, the runs replayed in order by the bands; and the pass the
//    layer uses now, with the pool and on one thread: the rows the targets
//    drew on the second before copied back from the bare chart kept with
//    the position dots on it (no layer under the targets draws on them
//    here; rows such a layer draws on get the bare chart before it draws,
//    and the dots laid from the map of their lists), and every figure laid
//    once as a plain pass lays it, its writes recorded and laid in bands of
//    a few dozen rows (by the pool's threads, or a band after another on
//    one thread), each band copying its rows back just before it lays
//    them.
// On a chart scale at which every ship moves on the screen each second
// (every target redrawn), and on a coastal scale at which most move less
// than a pixel a second. The five ways run on copies of the same input,
// ticked in turn. Prints the median and the worst tick of each part
// and of the whole tick, in wall time, in the calling thread's processor
// time (which leaves out the time other processes took the processor) and
// in the whole process's (the bands' threads too). Targets: the whole tick
// under 10 ms, the erase and draw under 5 ms. Last, a whole view's raster
// copied over the view, the yardstick of what touching every pixel once
// costs, and the aims in one place: the pass the layer uses (the pool's) at
// most 5 ms wall and 8 ms of the whole process's processor time, the pass
// on one thread (Redraw) at most 12 times the copy, the whole tick at most
// 10 ms wall. The aims are judged on the layer's present pass (restored
// rows); the XOR-erasing passes stay beside it for comparison.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/labelled_targets.h"
#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/composed_pass.h"
#include "kvo/targets/target_bands.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/trail_dot_map.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/targets/dangerous_target_warning.h"
#include "platform/raster/dc.h"
#include "platform/raster/large_pages.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr int kTargets = 2000;
constexpr int kTicks = 60;
constexpr double kPi = 3.14159265358979323846;

// Wall time, the thread's and the process's processor time, in milliseconds.
struct Stamp {
    Clock::time_point wall;
    double cpu = 0, processCpu = 0;
};

double CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

Stamp Take() {
    return {Clock::now(), CpuMs(CLOCK_THREAD_CPUTIME_ID), CpuMs(CLOCK_PROCESS_CPUTIME_ID)};
}

double Median(std::vector<double> s) {
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
}

double Worst(const std::vector<double>& s) {
    return *std::max_element(s.begin(), s.end());
}

struct Series {
    std::vector<double> wall, cpu, processCpu;
    void Add(const Stamp& from, const Stamp& to) {
        wall.push_back(std::chrono::duration<double, std::milli>(to.wall - from.wall).count());
        cpu.push_back(to.cpu - from.cpu);
        processCpu.push_back(to.processCpu - from.processCpu);
    }
    void Print(const char* what, const char* aim) const {
        std::printf(
            "  %-30s median %6.2f ms, worst %6.2f ms; thread processor median %6.2f, worst "
            "%6.2f ms; process processor median %6.2f, worst %6.2f ms%s\n",
            what, Median(wall), Worst(wall), Median(cpu), Worst(cpu), Median(processCpu),
            Worst(processCpu), aim);
    }
};

enum class Passes {
    kRedraw,
    kBanded,
    kComposed,
    kRecorded,
    kSeparate,
    kRestored,
    kRestoredOneThread
};

const char* PassesName(Passes p) {
    switch (p) {
        case Passes::kRedraw:
            return "Redraw";
        case Passes::kBanded:
            return "Redraw, banded";
        case Passes::kComposed:
            return "Redraw, composed and banded";
        case Passes::kRecorded:
            return "Redraw, composed, recorded and banded";
        case Passes::kSeparate:
            return "separate passes";
        case Passes::kRestored:
            return "rows restored, laid once, pool";
        case Passes::kRestoredOneThread:
            return "rows restored, laid once, one thread";
    }
    return "";
}

// No sound and no voice from a benchmark.
struct SilentWarnings : DangerWarningOutputs {
    void SoundCollisionAlarm() override {}
    bool TargetsChannelEnabled() override { return false; }
};

int64_t g_now = 1700000000;
int64_t Now() {
    return g_now;
}

// View pixels a nautical mile at the view's centre.
double PixelsPerNm() {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    DegreeToScreen(52.0, 4.0, &x0, &y0, 0);
    DegreeToScreen(52.0 + 1.0 / 60.0, 4.0, &x1, &y1, 0);
    return std::hypot(x1 - x0, y1 - y0);
}

void Centre(short level) {
    ovSetLevel(level);
    int north = 0, east = 0;
    ovDegree2Merc(52.0, 4.0, &north, &east);
    ovHome(north, east);
}

struct Motion {
    double lat, lon;
    float cog, sog;
};

// One copy of the view and its targets, ticked one way.
struct World {
    explicit World(Passes p) : passes(p), raster(kW, kH), dc(raster), radar(hub, display) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) raster.SetPixel(x, y, 0xC0A080 + ((x / 7 + y / 5) & 0x1F));
        dc.SetYUpMapping(kH);
        uint32_t seed = 12345;
        auto next = [&seed](int mod) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % static_cast<uint32_t>(mod));
        };
        hub.m_Lat = 52.0;
        hub.m_Lng = 4.0;
        hub.m_Cog = 45.0f;
        hub.m_Sog = 6.0f;
        for (int i = 0; i < kTargets; ++i) {
            double lat = 0, lon = 0;
            ScreenToDegree(40 + next(kW - 200), 40 + next(kH - 80), &lat, &lon, 0);
            auto t = LabelledAisTarget(i, lat, lon);
            motion.push_back({lat, lon, static_cast<float>(next(360)), 5.0f + next(15)});
            hub.m_TargetList.push_back(std::move(t));
        }
        // As the layer keeps it: in large pages where the system has them.
        const size_t pixels = static_cast<size_t>(kW) * kH;
        kvo::raster::MakeRoomInLargePages(clean, pixels);
        clean.assign(raster.Data(), raster.Data() + pixels);
        kvo::raster::MakeRoomInLargePages(dotted, pixels);
        dotted = clean;
        dots.KeepOn(dotted.data(), clean.data(), kW, kH);
    }
    // The layer's pass over the bare chart: the rows drawn on copied back,
    // the dots, every figure laid once.
    long RestoreAndLay(int tick) {
        kvo::bands::BandPool* pool =
            passes == Passes::kRestored ? kvo::bands::BandPool::Shared() : nullptr;
        raster.TakeDamage();
        {
            kvo::targetdraw::ComposedPass pass(dc, pool);
            dots.Follow(hub.m_TargetList, kW, kH, pool);
            // No layer draws under the targets here: the bands copy every
            // row back from the chart with the dots as they lay it, and the
            // dots are laid on the other rows only.
            pass.CopyFirst(dotted.data(), drawnArea.top, drawnArea.bottom);
            if (drawnArea.Empty()) dots.Lay(dc);
            for (const kvo::raster::Rect rows : {kvo::raster::Rect{0, 0, kW, drawnArea.top},
                                                 kvo::raster::Rect{0, drawnArea.bottom, kW, kH}}) {
                if (drawnArea.Empty() || rows.Empty()) continue;
                const int saved = dc.SaveDC();
                dc.SelectClipRect(rows);
                dots.Lay(dc);
                dc.RestoreDC(saved);
            }
            for (int i = 0; i < kTargets; ++i) {
                CTargets& t = *hub.m_TargetList[static_cast<size_t>(i)];
                kvo::targetdraw::ForgetFigure(t);
                pass.Draw(t, 0, 0, radar.m_Display.TRGTS_Inactive,
                          dangerous[static_cast<size_t>(i)], 1, 0, tick & 1);
            }
        }
        drawnArea = raster.TakeDamage();
        return kTargets;
    }

    void Tick(int tick) {
        const OwnShipMotion own{hub.m_Lat, hub.m_Lng, hub.m_Cog, hub.m_Sog};
        const Stamp t0 = Take();
        // 1. The second's position reports, merged as the intake merges them.
        for (int i = 0; i < kTargets; ++i) {
            Motion& m = motion[static_cast<size_t>(i)];
            const double nm = m.sog / 3600.0;
            CUtils::GreatCircleDestination(m.lat, m.lon, nm, m.cog, &m.lat, &m.lon);
            CTargets report;
            report.m_Mmsi = 211000000 + i;
            report.m_Lat = m.lat;
            report.m_Lon = m.lon;
            report.m_Cog = m.cog;
            report.m_Sog = m.sog;
            report.m_LastUpdate = g_now;
            report.m_KinematicsGiven = 1;
            if (CTargets* known = hub.FindTarget(report.m_Mmsi)) known->AddHistoryPoint(report);
        }
        const Stamp t1 = Take();
        // 2. Every target graded.
        for (int i = 0; i < kTargets; ++i)
            dangerous[static_cast<size_t>(i)] = WarnIfDangerous(
                *hub.m_TargetList[static_cast<size_t>(i)], own, radar.m_Display.TRGTS_CPA_dist,
                radar.m_Display.TRGTS_Stationary, warnings);
        const Stamp t2 = Take();
        // 3. The last drawing erased, the new one drawn.
        long redrawn = 0;
        if (passes == Passes::kRestored || passes == Passes::kRestoredOneThread) {
            redrawn = RestoreAndLay(tick);
        } else if (passes == Passes::kComposed || passes == Passes::kRecorded) {
            kvo::targetdraw::ComposedPass pass(
                dc, kvo::bands::BandPool::Shared(),
                passes == Passes::kComposed ? SIZE_MAX
                                            : kvo::targetdraw::ComposedPass::kShortestShared);
            for (int i = 0; i < kTargets; ++i)
                pass.Redraw(*hub.m_TargetList[static_cast<size_t>(i)],
                            radar.m_Display.TRGTS_Inactive, dangerous[static_cast<size_t>(i)], 1, 0,
                            tick & 1);
        } else {
            kvo::targetdraw::BandedPass pass(
                raster, passes == Passes::kBanded ? kvo::bands::BandPool::Shared() : nullptr);
            for (int i = 0; i < kTargets; ++i) {
                CTargets& t = *hub.m_TargetList[static_cast<size_t>(i)];
                const int d = dangerous[static_cast<size_t>(i)];
                if (passes != Passes::kSeparate) {
                    redrawn += t.Redraw(dc, radar.m_Display.TRGTS_Inactive, d, 1, 0, tick & 1);
                    continue;
                }
                t.Draw(dc, 1, 0, radar.m_Display.TRGTS_Inactive, d, 1, 0, tick & 1);
                t.Draw(dc, 0, 0, radar.m_Display.TRGTS_Inactive, d, 1, 0, tick & 1);
                ++redrawn;
            }
        }
        const Stamp t3 = Take();
        if (tick < 2) return;  // the first ticks compose the labels and images
        redrawnTotal += redrawn;
        merge.Add(t0, t1);
        grade.Add(t1, t2);
        draw.Add(t2, t3);
        whole.Add(t0, t3);
    }

    void Print(const char* title, short level) const {
        size_t pixels = 0, onView = 0;
        for (const auto& t : hub.m_TargetList) {
            onView += t->m_Drawn;
            pixels += t->m_DrawnPicture ? t->m_DrawnPicture->image.Pixels() : 0;
        }
        // The composed passes lay their targets at their end and do not count them.
        const std::string redrawn =
            passes == Passes::kComposed || passes == Passes::kRecorded
                ? std::string()
                : ", " + std::to_string(redrawnTotal / kTicks) + " redrawn a tick";
        std::printf(
            "%s, %s: level %d, %.0f pixels a mile; %zu of %d targets on the view, %zu pixels "
            "each%s\n",
            title, PassesName(passes), level, PixelsPerNm(), onView, kTargets,
            onView ? pixels / onView : 0, redrawn.c_str());
        merge.Print("merge 2000 position reports:", "");
        grade.Print("grade (CPA and danger test):", "");
        draw.Print("erase and draw:", " (target < 5)");
        whole.Print("whole tick:", " (target < 10)");
    }

    Passes passes;
    kvo::raster::Raster raster;
    kvo::raster::DC dc;
    kvoNMEA hub;
    TargetDisplaySettings display;
    CRadar radar;
    SilentWarnings warnings;
    std::vector<Motion> motion;
    std::vector<int> dangerous = std::vector<int>(kTargets, 0);
    Series merge, grade, draw, whole;
    long redrawnTotal = 0;
    std::vector<uint32_t> clean;   // the bare chart
    std::vector<uint32_t> dotted;  // the bare chart with the dots
    kvo::raster::Rect drawnArea;  // what the targets drew on it last
    kvo::targetdraw::TrailDotMap dots;
};

constexpr Passes kAllPasses[] = {Passes::kRedraw,           Passes::kBanded,   Passes::kComposed,
                                 Passes::kRecorded,         Passes::kSeparate, Passes::kRestored,
                                 Passes::kRestoredOneThread};

// What the summary needs of one way: the erase and draw's wall and process
// medians, and the whole tick's wall median.
struct PassMedians {
    double wall = 0, processCpu = 0, wholeWall = 0;
};

// A whole view's raster copied over the view, kTicks times: the wall median.
double WholeViewCopyMs() {
    kvo::raster::Raster clean(kW, kH, 0xC0A080), view(kW, kH, 0);
    std::vector<double> ms;
    for (int i = 0; i < kTicks; ++i) {
        clean.SetPixel(i, 0, static_cast<uint32_t>(i));  // not the same bytes each time
        const auto t0 = Clock::now();
        std::copy(clean.Data(), clean.Data() + static_cast<size_t>(kW) * kH, view.Data());
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return Median(ms);
}

// The five ways ticked in turn, tick by tick, so that a busy machine weighs
// on each alike; the medians of each.
std::vector<PassMedians> Run(const char* title, short level) {
    Centre(level);
    std::vector<std::unique_ptr<World>> worlds;
    for (Passes p : kAllPasses) worlds.push_back(std::make_unique<World>(p));
    for (int tick = 0; tick < kTicks + 2; ++tick) {
        ++g_now;
        for (auto& w : worlds) w->Tick(tick);
    }
    std::vector<PassMedians> medians;
    for (const auto& w : worlds) {
        w->Print(title, level);
        medians.push_back(
            {Median(w->draw.wall), Median(w->draw.processCpu), Median(w->whole.wall)});
    }
    return medians;
}

}  // namespace

int main() {
    SetTargetClock(&Now);
    SetActiveChartViewBottom([] { return kH; });
    ovSetChartRegion(0, 0, kW, kH);
    g_NavTools.TRGTSdrawlabel = 1;
    g_NavTools.TRGTSshowmmsi = 1;
    g_NavTools.TRGTSshowcallsign = 1;
    g_NavTools.TRGTSshowname = 1;
    g_NavTools.TRGTSpointer = 1;
    g_NavTools.TRGTSusecog = 1;
    g_NavTools.Vector = 2;
    // The first level at which a ship at 5 kn moves a pixel a second.
    short moving = 0;
    for (short level = 0; level <= OV_LEVEL_DUZ; ++level) {
        Centre(level);
        moving = level;
        if (PixelsPerNm() * 5.0 / 3600.0 >= 1.0) break;
    }
    std::printf("target layer tick, %d moving AIS targets on a %dx%d view, labels on, %d ticks\n",
                kTargets, kW, kH, kTicks);
    const short coastal = static_cast<short>(std::max(0, moving - 3));
    const kvo::bands::BandPool* pool = kvo::bands::BandPool::Shared();
    std::printf("band threads: %d (%u processors)\n", pool ? pool->Threads() : 1,
                std::thread::hardware_concurrency());
    const std::vector<PassMedians> everyShip =
        Run("every ship moves on the screen each second", moving);
    const std::vector<PassMedians> coastalScale = Run("coastal scale", coastal);
    std::printf(
        "erase and draw wall medians, Redraw / banded / composed and banded / composed, recorded "
        "and banded / separate passes / restored, pool / restored, one thread: every ship moves "
        "%.2f / %.2f / %.2f / %.2f / %.2f / %.2f / %.2f ms, coastal %.2f / %.2f / %.2f / %.2f / "
        "%.2f / %.2f / %.2f ms\n",
        everyShip[0].wall, everyShip[1].wall, everyShip[2].wall, everyShip[3].wall,
        everyShip[4].wall, everyShip[5].wall, everyShip[6].wall, coastalScale[0].wall,
        coastalScale[1].wall, coastalScale[2].wall, coastalScale[3].wall, coastalScale[4].wall,
        coastalScale[5].wall, coastalScale[6].wall);
    const double copy = WholeViewCopyMs();
    std::printf("whole-view raster copy (%dx%d, the yardstick): median %.2f ms\n", kW, kH, copy);
    const auto index = [](Passes p) { return static_cast<size_t>(p); };
    for (const auto& [title, m] :
         {std::pair{"every ship moves", &everyShip}, std::pair{"coastal", &coastalScale}}) {
        const PassMedians& pool = (*m)[index(Passes::kRestored)];
        const PassMedians& one = (*m)[index(Passes::kRestoredOneThread)];
        std::printf(
            "aims, %s: the pool's pass %.2f ms wall (aim <= 5: %s), %.2f ms process processor "
            "(aim <= 8: %s); one thread %.2f ms = %.1f x the copy (aim <= 12: %s); whole tick "
            "%.2f ms wall (aim <= 10: %s)\n",
            title, pool.wall, pool.wall <= 5 ? "met" : "NOT met", pool.processCpu,
            pool.processCpu <= 8 ? "met" : "NOT met", one.wall, one.wall / copy,
            one.wall <= 12 * copy ? "met" : "NOT met", pool.wholeWall,
            pool.wholeWall <= 10 ? "met" : "NOT met");
    }
    SetActiveChartViewBottom(nullptr);
    return 0;
}
