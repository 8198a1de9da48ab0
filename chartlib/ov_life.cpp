// Start-up and shut-down, chart folders, the library's custom functions.

#include <cstdio>
#include <filesystem>
#include <map>

#include "chartlib/chart_objects.h"
#include "chartlib/chart_state.h"
#include "chartlib/ov_readers.h"
#include "chartlib/world_chart.h"
#include "platform/raster/dc.h"

namespace kvo::chartlib {

ChartState::ChartState() = default;
ChartState::~ChartState() = default;
ChartState::ChartState(ChartState&&) noexcept = default;
ChartState& ChartState::operator=(ChartState&&) noexcept = default;

namespace {

// World charts read so far, by file: a restart of the library does not read
// the file again.
std::shared_ptr<const WorldChart> ReadWorldOnce(const std::filesystem::path& file,
                                                std::string* error) {
    static std::map<std::string, std::shared_ptr<const WorldChart>> read;
    const std::string key = file.lexically_normal().string();
    auto it = read.find(key);
    if (it != read.end()) return it->second;
    auto chart = WorldChart::Load(file, error);
    if (chart) read[key] = chart;
    return chart;
}

}  // namespace

bool WorldChartLoaded() {
    return State().world != nullptr;
}

void ResetForTests() {
    State() = ChartState{};
    UnloadChartObjects();
}

void SetScaleForTests(uint32_t scale) {
    State().testScale = scale;
}

}  // namespace kvo::chartlib

using namespace kvo::chartlib;

int ovInit() {
    Record("ovInit");
    ChartState& s = State();
    s.libraryOpen = true;
    s.world.reset();
    s.worldError.clear();
    // The world background chart comes from the first chart folder holding one.
    for (const std::string& folder : s.chartFolders) {
        const std::filesystem::path file = std::filesystem::path(folder) / kWorldChartFile;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        std::string error;
        s.world = ReadWorldOnce(file, &error);
        if (!s.world) {
            s.worldError = error;
            std::fprintf(stderr, "chartlib: world chart unreadable: %s\n", error.c_str());
            return OV_INIT_NO_WORLD;
        }
        LoadChartObjects(s.chartFolders, true);
        return OV_INIT_OK;
    }
    s.worldError = "no " + std::string(kWorldChartFile) + " in the chart folders";
    std::fprintf(stderr, "chartlib: %s: only the sea is drawn\n", s.worldError.c_str());
    LoadChartObjects(s.chartFolders, false);
    return OV_INIT_NO_CHARTS;
}

int ovClose() {
    Record("ovClose");
    ChartState& s = State();
    s.libraryOpen = false;
    s.world.reset();
    UnloadChartObjects();
    return 0;
}

int ovgInit() {
    Record("ovgInit");
    State().graphicsOpen = true;
    // The chart's texts need the fonts: they are ready before the first
    // picture, which would otherwise wait for them.
    kvo::raster::PrepareTextDrawing();
    return 0;
}

int ovgiWinInit(void* window) {
    Record("ovgiWinInit");
    State().window = window;
    return 0;
}

int ovgClose() {
    Record("ovgClose");
    ChartState& s = State();
    // Nothing handed to the library outlives this: the surface goes, and the
    // caller's dc and window are forgotten.
    s.surfaceDc.reset();
    s.surface.reset();
    s.surfaceWanted = false;
    s.surfacePrepared = false;
    s.dc = nullptr;
    s.window = nullptr;
    s.graphicsOpen = false;
    return 0;
}

int ovInitSwapLibState() {
    Record("ovInitSwapLibState");
    return 0;
}

int ovGetLibraryReleaseInfo(ovReleaseInfo* info) {
    Record("ovGetLibraryReleaseInfo");
    if (!info) return 1;
    *info = ovReleaseInfo{};
    info->version[0] = 1;
    info->version[1] = 0;
    info->version[2] = 0;
    info->version[3] = 0;
    info->state = 4;  // release
    info->date[0] = 19;
    info->date[1] = 12;
    info->date[2] = 2026;
    return 0;
}

int ovcCustomFunction(int selector, const char* text) {
    Record("ovcCustomFunction", selector, text ? text : "");
    ChartState& s = State();
    switch (selector) {
        case OV_CF_DEST_FOLDER:
            s.destFolder = text ? text : "";
            return 0;
        case OV_CF_ADD_CHART_FOLDER:
            if (!text || !*text) return 1;
            s.chartFolders.emplace_back(text);
            return 0;
        default:
            std::fprintf(stderr, "chartlib: custom function %d with a text is not known\n",
                         selector);
            return 1;
    }
}

int ovcCustomFunction(int selector, intptr_t value) {
    Record("ovcCustomFunction", selector, value);
    switch (selector) {
        case OV_CF_CHART_AUTOLOAD:
            SetSwitch("ovcCustomFunction.45", static_cast<int>(value));
            return 0;
        case OV_CF_READER_COUNT:
            // The readers are those the card set-up names.
            if (value)
                *reinterpret_cast<int16_t*>(value) =
                    static_cast<int16_t>(PresentReaderKinds().size());
            return 0;
        case OV_CF_READER_SELECT: {
            auto* query = reinterpret_cast<ovReaderKindQuery*>(value);
            const std::vector<uint16_t> kinds = PresentReaderKinds();
            if (!query || !query->kind || query->index >= kinds.size()) return 1;
            *query->kind = kinds[query->index];
            return 0;
        }
        case OV_CF_READER_OBJECT: {
            auto* request = reinterpret_cast<ovReaderRequest*>(value);
            if (!request) return 1;
            request->result = ReaderObject(request->kind);
            return 0;
        }
        default:
            std::fprintf(stderr, "chartlib: custom function %d is not known\n", selector);
            return 1;
    }
}

int ovInitMagvar() {
    Record("ovInitMagvar");
    // The model's coefficients are compiled in; a damaged copy makes every
    // variation 0, which a sailor must hear about.
    if (!kvo::wmm::ModelComplete()) {
        std::fprintf(stderr, "chartlib: the magnetic model %s is incomplete: variation reads 0\n",
                     kvo::wmm::ModelName().c_str());
        return 1;
    }
    return 0;
}

int ovPointInCharts(int east, int north) {
    Record("ovPointInCharts", east, north);
    // The world chart covers every point of the projection.
    return State().world ? 1 : 0;
}
