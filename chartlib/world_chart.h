#pragma once
// The world background chart: land polygons in Mercator metres, read once
// from "world-land.kvw" (see world/make_world_chart.py), simplified to the
// scale on demand and filled onto a raster.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/raster.h"

namespace kvo::chartlib {

inline constexpr const char* kWorldChartFile = "world-land.kvw";

struct ChartColours {
    uint32_t sea, land, grid;  // colour values (0x00BBGGRR)
};

class WorldChart {
  public:
    // Reads the file; on failure the error names the file and what is wrong.
    static std::shared_ptr<const WorldChart> Load(const std::filesystem::path& file,
                                                  std::string* error);

    size_t RingCount() const { return m_Bounds.size(); }
    size_t PointCount() const { return m_Points.size() / 2; }

    // The screen transform of one drawing: library pixels from Mercator.
    struct View {
        int width = 0, height = 0;  // pixels of the surface
        double homeEast = 0, homeNorth = 0;
        double metresPerPixel = 1;
        int rotation = 0;  // degrees clockwise
        bool perspective = false;
        // Drawn positions are the chart's plus this datum offset (metres).
        double datumEast = 0, datumNorth = 0;
    };
    // Fills the land of the view onto the raster (which is sea already).
    void DrawLand(kvo::raster::Raster& raster, const View& view, uint32_t colour) const;

  private:
    // The rings simplified to one tolerance, each when it is first drawn: a
    // view shows few of the world's rings.
    struct Simplified {
        struct Ring {
            enum State : uint8_t { kNotYet, kKept, kLeftOut } state = kNotYet;
            uint32_t first = 0, count = 0;  // its pairs in `points`
        };
        double tolerance = 0;         // metres
        std::vector<Ring> rings;      // one per ring of the chart
        std::vector<int32_t> points;  // east, north pairs
    };
    Simplified& ForTolerance(int bucket) const;
    // Ring `r` simplified into `s` when it is not yet.
    const Simplified::Ring& Simplify(Simplified& s, size_t r) const;

    std::vector<int32_t> m_Points;
    std::vector<uint32_t> m_RingStart;
    std::vector<int32_t> m_Bounds;
    mutable std::map<int, Simplified> m_Simplified;
};

}  // namespace kvo::chartlib
