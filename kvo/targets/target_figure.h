#pragma once
// A target's symbol, vector, ring and labels as the chart shows them: a
// short list of figures in device pixels around the symbol's position,
// and what drawing them in the R2_NOTXORPEN mode (labels copied with
// SRCINVERT) does to the pixels they cover.
//
// Every part of such a drawing flips the bits of a pixel by a fixed value
// (NOT-XOR with colour c: d ^ ~c; a label copy: d ^ box), so the whole
// figure is one XOR image: drawn once on an empty scratch raster, kept as
// runs of non-zero values, and laid on the chart with d ^= value, which
// gives the very pixels drawing the parts one by one would give. Laying
// it again removes it. The figures are placed relative to the symbol, so
// a target that moves without turning keeps its image.
//
// Most of an image is a label box of one colour with the letters cut out:
// a run of one value is kept as that value and a bit a pixel, and only
// where values change within a few pixels (a symbol's edges) as a value a
// pixel, so that laying an image reads little besides the chart. The
// pixels of the value most of it flips by are kept a second time as rows of
// bits, which a band's plane (xor_plane.h) takes a few words a row; the
// rest, a symbol, as a small block of bits for each of its few colours,
// which a band lays row by row.
//
// An image may be built on any thread (each has a scratch raster of its
// own) and, once built, laid from any thread.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kvo/core/util/drawing_helpers.h"
#include "platform/largeheap/large_page_heap.h"
#include "platform/raster/dc.h"

namespace kvo::targetdraw {

class XorPlane;

// One figure, in device pixels relative to the symbol position.
struct FigureOp {
    enum Kind : uint8_t { kPolygon, kPolyline, kEllipse, kRectangle, kLabel };
    Kind kind = kPolygon;
    uint8_t count = 0;  // points used
    std::array<kvo::raster::Point, 8> points{};
    kvo::raster::Pen pen;
    kvo::raster::Brush brush = kvo::raster::Brush::None();
    // kLabel: the box, copied with its top-left corner at points[0].
    std::shared_ptr<const TextLabelBox> label;

    bool operator==(const FigureOp& o) const;
};

using Figure = std::vector<FigureOp>;

// The XOR image of a figure. Copies share the (unchanging) runs: a copy
// taken to lay the image later stays valid whatever is built meanwhile.
class XorImage {
  public:
    // Draws `figure` on the scratch raster and keeps what it changed.
    // False when the figure is too large to keep (draw it directly then).
    bool Build(const Figure& figure);
    // d ^= value for every covered pixel, the figure's origin at device
    // (x, y), inside `clip`; adds the touched area to the raster's damage.
    void Apply(kvo::raster::Raster& raster, int x, int y, const kvo::raster::Rect& clip) const;
    // The pixels Apply would touch, and its writes without the damage
    // (rows of the raster no other thread writes meanwhile). Without a
    // plane it asks for the rows of the runs ahead; with one (a band's, its
    // rows in the cache) the runs of the plane's value flip its bits
    // instead, and the rest is laid.
    kvo::raster::Rect Touched(const kvo::raster::Raster& raster, int x, int y,
                              const kvo::raster::Rect& clip) const;
    void Xor(kvo::raster::Raster& raster, int x, int y, const kvo::raster::Rect& clip,
             XorPlane* plane = nullptr) const;
    // The value most of the image's pixels are flipped by in runs of one
    // value (0: none), the one a plane best takes.
    uint32_t CommonValue() const { return m_Data ? m_Data->common_value : 0; }
    // Asks for what Xor reads of the image, for a caller that lays it a
    // little later: the image's own record, and one step later the share
    // of its runs, bits and values that its rows inside `clip` hold (laid
    // at origin row `y`). The parts are in row order, so the share is about
    // the rows' share: a band holding a third of the image asks for a third.
    void PrefetchRecord() const { __builtin_prefetch(m_Data.get()); }
    void PrefetchRows(int y, const kvo::raster::Rect& clip) const;
    // The value the image XORs into the pixel at (dx, dy) from its origin
    // (0 where it changes nothing).
    uint32_t ValueAt(int dx, int dy) const;
    bool Empty() const { return !m_Data || m_Data->runs.empty(); }
    // Pixels the image changes (with the short gaps its runs bridge).
    size_t Pixels() const { return m_Data ? m_Data->pixels : 0; }
    size_t Runs() const { return m_Data ? m_Data->runs.size() : 0; }
    // Bounds relative to the origin.
    kvo::raster::Rect Bounds() const { return m_Data ? m_Data->bounds : kvo::raster::Rect{}; }

  private:
    struct Run {
        // kFill: every pixel gets `value`; kMasked: the pixels whose bit is
        // set (bits from byte `first`, the run's first pixel in bit 0);
        // kLiteral: a value a pixel, from index `first`.
        enum Kind : uint8_t { kFill, kMasked, kLiteral };
        int16_t dy, dx;
        uint16_t length;
        Kind kind;
        uint32_t value;
        uint32_t first;
    };
    // What Build finds, before it is packed into one block.
    struct Parts {
        std::vector<Run> runs, other_runs;
        std::vector<uint32_t> row_runs, other_row_runs, values, tile_pixels;
        std::vector<uint8_t> bits;
        std::vector<uint64_t> common_bits, tile;
    };
    static Parts& BuildParts();
    // The parts of an image in one block of memory: a band lays a few rows
    // of hundreds of images, each read once, and one block comes from
    // memory in one go.
    struct Data {
        std::span<const Run> runs;
        // For each row of bounds, the index of its first run (one more
        // entry at the end), so that ValueAt finds a row at once.
        std::span<const uint32_t> row_runs;
        std::span<const uint32_t> values;
        std::span<const uint8_t> bits;
        // The pixels the runs of the common value flip, a bit a pixel,
        // `common_words` words a row of bounds (bit 0 of a row's first word
        // the bounds' left pixel); and the other runs, with their own row
        // index (without a common value, all the runs): a band's plane flips
        // a label row a few words at a time.
        std::span<const uint64_t> common_bits;
        int common_words = 0;
        std::span<const Run> other_runs;
        std::span<const uint32_t> other_row_runs;
        // The other runs again as a small block, `tile_bounds` (relative to
        // the origin, at most 64 pixels wide), when they lie close together
        // and flip by few values (a symbol's fill and edges): for each row a
        // word of bits for each of `tile_values`, the pixels it flips. A
        // band lays a row of it in a few steps, where each of the runs would
        // cost a step and a guess of its length.
        std::span<const uint64_t> tile;
        std::array<uint32_t, 3> tile_values{};
        int tile_value_count = 0;
        kvo::raster::Rect tile_bounds;
        size_t pixels = 0;
        kvo::raster::Rect bounds;
        uint32_t common_value = 0;
        std::vector<std::byte, kvo::largeheap::Allocator<std::byte>> block;
        void Pack(const Parts& parts);
    };
    // The value run `r` flips its pixel `i` by (its values and bits from
    // `values` and `bits`).
    static uint32_t RunValueAt(const Run& r, const uint32_t* values, const uint8_t* bits, int i);
    // The common value's bits and the other runs, of the parts' runs.
    static void SplitCommon(Parts& p, const kvo::raster::Rect& bounds, uint32_t common);
    // The other runs' tile, if they lie close enough together and flip by
    // few enough values.
    static void MakeTile(Parts& p, Data& d);
    // The tile's rows inside the clip laid at (x, y); false (nothing laid)
    // when the clip cuts its columns.
    bool XorTile(kvo::raster::Raster& raster, int x, int y, const kvo::raster::Rect& clip) const;
    // Runs' rows, for each row of bounds the index of its first run.
    static void IndexRows(const std::vector<Run>& runs, const kvo::raster::Rect& bounds,
                          std::vector<uint32_t>& index);
    // Runs first .. end - 1 laid at (x, y) inside the clip, those of the
    // plane's value on the plane.
    void XorRuns(kvo::raster::Raster& raster, int x, int y, const kvo::raster::Rect& clip,
                 XorPlane* plane, std::span<const Run> runs, size_t first, size_t end) const;
    static uint32_t CommonValueOf(std::span<const Run> runs);
    // The value the runs flip most pixels by after `common`.
    static uint32_t SecondValueOf(const Parts& p, uint32_t common);
    static void PrefetchRun(const kvo::raster::Raster& raster, const Run& r, int x, int y,
                            const kvo::raster::Rect& clip);
    std::shared_ptr<const Data> m_Data;
};

// Draws the figure on `dc` (device pixels, origin at device (x, y)) in the
// dc's present raster mode; labels are copied with SRCINVERT (NOTSRCERASE
// for transparent ones), as DrawTextLabelBox copies them.
void DrawFigure(kvo::raster::DC& dc, const Figure& figure, int x, int y);

// The device bounds of a figure relative to its origin, pens included.
kvo::raster::Rect FigureBounds(const Figure& figure);

}  // namespace kvo::targetdraw
