#include "kvo/targets/target_figure.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "kvo/targets/pixels4.h"
#include "kvo/targets/xor_plane.h"

namespace kvo::targetdraw {

using kvo::raster::DC;
using kvo::raster::Point;
using kvo::raster::Raster;
using kvo::raster::Rect;

namespace {

// Larger figures (a ship to scale, much zoomed in) are drawn directly.
constexpr int kMaxImageSide = 1024;
// A plane takes an image's rows of bits whole.
static_assert((kMaxImageSide + 63) / 64 <= XorPlane::kMostWords);
// Unchanged pixels a run may carry to reach the next changed one.
constexpr int kBridgedGap = 24;

bool SamePen(const kvo::raster::Pen& a, const kvo::raster::Pen& b) {
    return a.style == b.style && a.width == b.width && a.colour == b.colour;
}

bool SameBrush(const kvo::raster::Brush& a, const kvo::raster::Brush& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == kvo::raster::Brush::Hollow) return true;
    return a.colour == b.colour && (a.kind != kvo::raster::Brush::Hatched || a.hatch == b.hatch);
}

// The hot loops of the target layer, eight pixels a step, four at a time
// in the processor's vector registers. A run's last pixels are laid as one
// more step when the clip has room for it: the lanes past the run XOR with
// 0, which leaves them as they are, and the step costs less than a
// pixel-by-pixel loop whose end the processor cannot guess.
typedef int32_t Lanes4 __attribute__((vector_size(16)));
constexpr int kStep = 8;

// Eight pixels in two halves.
struct Pixels8 {
    Pixels4 lo, hi;
};

[[gnu::always_inline]] inline Pixels8 operator^(Pixels8 a, Pixels8 b) {
    return {a.lo ^ b.lo, a.hi ^ b.hi};
}

[[gnu::always_inline]] inline Pixels8 operator&(Pixels8 a, Pixels8 b) {
    return {a.lo & b.lo, a.hi & b.hi};
}

[[gnu::always_inline]] inline Pixels8 Splat(uint32_t value) {
    return {Pixels4{} + value, Pixels4{} + value};
}

[[gnu::always_inline]] inline Pixels8 Load8(const uint32_t* p) {
    return {Load4(p), Load4(p + 4)};
}

[[gnu::always_inline]] inline void Store8(uint32_t* p, Pixels8 v) {
    Store4(p, v.lo);
    Store4(p + 4, v.hi);
}

// All bits set in the lanes of the first `n` pixels of a step.
[[gnu::always_inline]] inline Pixels8 FirstLanes(int n) {
    const Lanes4 lo = {0, 1, 2, 3}, hi = {4, 5, 6, 7};
    return {reinterpret_cast<Pixels4>(lo < n), reinterpret_cast<Pixels4>(hi < n)};
}

// All bits set in the lanes whose bit of `byte` is set (the first pixel's
// in bit 0).
[[gnu::always_inline]] inline Pixels8 ByteLanes(unsigned byte) {
    const Pixels4 lo = {1, 2, 4, 8}, hi = {16, 32, 64, 128};
    return {reinterpret_cast<Pixels4>((lo & byte) == lo),
            reinterpret_cast<Pixels4>((hi & byte) == hi)};
}

bool BitAt(const uint8_t* bits, int i) {
    return (bits[i >> 3] >> (i & 7)) & 1;
}

// value where the pixel's bit is set, else 0.
uint32_t MaskedValue(const uint8_t* bits, int i, uint32_t value) {
    return value & (0u - static_cast<uint32_t>(BitAt(bits, i)));
}

// out[k] ^= values[k] for k < n; the values may be read a step past n.
// `room`: the pixels from `out` on that may be read and written back.
[[gnu::always_inline]] inline void XorInto(uint32_t* __restrict out,
                                           const uint32_t* __restrict values, int n, int room) {
    int k = 0;
    for (; k + kStep <= n; k += kStep) Store8(out + k, Load8(out + k) ^ Load8(values + k));
    if (k == n) return;
    if (k + kStep <= room) {
        Store8(out + k, Load8(out + k) ^ (Load8(values + k) & FirstLanes(n - k)));
        return;
    }
    for (; k < n; ++k) out[k] ^= values[k];
}

[[gnu::always_inline]] inline void XorFill(uint32_t* __restrict out, uint32_t value, int n,
                                           int room) {
    const Pixels8 v = Splat(value);
    int k = 0;
    for (; k + kStep <= n; k += kStep) Store8(out + k, Load8(out + k) ^ v);
    if (k == n) return;
    if (k + kStep <= room) {
        Store8(out + k, Load8(out + k) ^ (v & FirstLanes(n - k)));
        return;
    }
    for (; k < n; ++k) out[k] ^= value;
}

// out[k] ^= value for the pixels k whose bit from `bit` on is set. Letters
// set their bits in no pattern the processor could guess: no branch depends
// on them.
[[gnu::always_inline]] inline void XorMasked(uint32_t* __restrict out, uint32_t value,
                                             const uint8_t* __restrict bits, int bit, int n,
                                             int room) {
    int k = 0;
    for (; k < n && ((bit + k) & 7) != 0; ++k) out[k] ^= MaskedValue(bits, bit + k, value);
    const Pixels8 v = Splat(value);
    const uint8_t* byte = bits + ((bit + k) >> 3);
    for (; k + kStep <= n; k += kStep, ++byte)
        Store8(out + k, Load8(out + k) ^ (v & ByteLanes(*byte)));
    if (k == n) return;
    if (k + kStep <= room) {
        Store8(out + k, Load8(out + k) ^ (v & ByteLanes(*byte) & FirstLanes(n - k)));
        return;
    }
    for (; k < n; ++k) out[k] ^= MaskedValue(bits, bit + k, value);
}

// How far ahead Xor asks for the chart pixels of a run, and the pixels a
// cache line holds.
constexpr size_t kRunsAhead = 8;
constexpr int kLinePixels = 16;

// Runs of one value shorter than this, next to others, are kept together
// as a value a pixel: a symbol's edge and fill are a few pixels each.
constexpr int kShortestOneValueRun = 16;

// An image's other runs go into a tile when it holds no more than this
// many times the pixels they change, and when they lie within this many
// columns.
constexpr size_t kTileSpread = 4;
constexpr int kMostTileRuns = 256;

// The pixels an image flips by each of its few values; the value of most.
class PixelTally {
  public:
    void Add(uint32_t value, size_t pixels) {
        if (!value) return;
        auto it = std::find_if(m_Counts.begin(), m_Counts.end(),
                               [&](const auto& c) { return c.first == value; });
        if (it == m_Counts.end()) it = m_Counts.insert(m_Counts.end(), {value, 0});
        it->second += pixels;
    }
    uint32_t Most() const {
        const auto most =
            std::max_element(m_Counts.begin(), m_Counts.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        return most == m_Counts.end() ? 0 : most->first;
    }

  private:
    std::vector<std::pair<uint32_t, size_t>> m_Counts;
};

// One a thread: images may be built by several at once.
Raster& Scratch(int width, int height) {
    static thread_local Raster scratch;
    if (scratch.Width() < width || scratch.Height() < height)
        scratch.Resize(std::max(width, scratch.Width()), std::max(height, scratch.Height()), 0);
    return scratch;
}

}  // namespace

bool FigureOp::operator==(const FigureOp& o) const {
    if (kind != o.kind || count != o.count || label != o.label) return false;
    if (!SamePen(pen, o.pen) || !SameBrush(brush, o.brush)) return false;
    return std::equal(points.begin(), points.begin() + count, o.points.begin());
}

Rect FigureBounds(const Figure& figure) {
    Rect bounds;
    for (const FigureOp& op : figure) {
        if (op.kind == FigureOp::kLabel) {
            if (!op.label) continue;
            const Point c = op.points[0];
            bounds = bounds.Union({c.x, c.y, c.x + op.label->size.cx, c.y + op.label->size.cy});
            continue;
        }
        const int margin = std::max(op.pen.width, 1) + 2;
        for (int i = 0; i < op.count; ++i) {
            const Point p = op.points[static_cast<size_t>(i)];
            bounds = bounds.Union({p.x - margin, p.y - margin, p.x + margin + 1, p.y + margin + 1});
        }
    }
    return bounds;
}

void DrawFigure(DC& dc, const Figure& figure, int x, int y) {
    const int saved = dc.SaveDC();
    dc.SetMapMode(kvo::raster::MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(x, y);
    for (const FigureOp& op : figure) {
        dc.SelectPen(op.pen);
        dc.SelectBrush(op.brush);
        const Point* p = op.points.data();
        switch (op.kind) {
            case FigureOp::kPolygon:
                dc.Polygon(p, op.count);
                break;
            case FigureOp::kPolyline:
                dc.Polyline(p, op.count);
                break;
            case FigureOp::kEllipse:
                dc.Ellipse(p[0].x, p[0].y, p[1].x, p[1].y);
                break;
            case FigureOp::kRectangle:
                dc.Rectangle(p[0].x, p[0].y, p[1].x, p[1].y);
                break;
            case FigureOp::kLabel:
                if (op.label) {
                    // Read through a dc of its own; the box is never written.
                    DC source(const_cast<Raster&>(op.label->pixels));
                    dc.BitBlt(
                        p[0].x, p[0].y, op.label->size.cx, op.label->size.cy, source, 0, 0,
                        op.label->transparent ? kvo::raster::NOTSRCERASE : kvo::raster::SRCINVERT);
                }
                break;
        }
    }
    dc.RestoreDC(saved);
}

void XorImage::PrefetchRun(const Raster& raster, const Run& r, int x, int y, const Rect& clip) {
    const int py = r.dy + y;
    if (py < clip.top || py >= clip.bottom) return;
    const int x0 = std::max(r.dx + x, clip.left), x1 = std::min(r.dx + x + r.length, clip.right);
    if (x1 <= x0) return;
    const uint32_t* row = raster.Row(py);
    for (int px = x0; px < x1; px += kLinePixels) __builtin_prefetch(row + px, 1);
    __builtin_prefetch(row + x1 - 1, 1);
}

bool XorImage::Build(const Figure& figure) {
    m_Data.reset();
    // A transparent label's copy (NOTSRCERASE) is no XOR: draw such figures directly.
    for (const FigureOp& op : figure)
        if (op.kind == FigureOp::kLabel && op.label && op.label->transparent) return false;
    const Rect b = FigureBounds(figure);
    if (b.Empty()) return true;
    if (b.Width() > kMaxImageSide || b.Height() > kMaxImageSide) return false;
    Raster& scratch = Scratch(b.Width(), b.Height());
    {
        DC dc(scratch);
        dc.SelectClipRect({0, 0, b.Width(), b.Height()});
        dc.SetROP2(kvo::raster::R2_NOTXORPEN);
        dc.SetBkMode(kvo::raster::TRANSPARENT);
        DrawFigure(dc, figure, -b.left, -b.top);
    }
    // Thousands of images are laid a second: they come from the large-page heap.
    auto data = std::allocate_shared<Data>(kvo::largeheap::Allocator<Data>{});
    Data& d = *data;
    Parts& p = BuildParts();
    // Keep the changed pixels, and leave the scratch empty again. A run
    // bridges short gaps of unchanged pixels (a label's letters): XOR with 0
    // changes nothing, and long runs are what makes laying the image fast.
    const int width = b.Width();
    for (int y = 0; y < b.Height(); ++y) {
        uint32_t* row = scratch.Row(y);
        for (int i = 0; i < width; ++i) row[i] &= kvo::raster::kPixelMask;
        auto changed = [row](int i) { return row[i] != 0; };
        auto add = [&](Run::Kind kind, int start, int end) {
            Run r{static_cast<int16_t>(y + b.top),
                  static_cast<int16_t>(start + b.left),
                  static_cast<uint16_t>(end - start),
                  kind,
                  0,
                  0};
            if (kind == Run::kLiteral) {
                r.first = static_cast<uint32_t>(p.values.size());
                p.values.insert(p.values.end(), row + start, row + end);
            } else {
                r.value = row[start];
            }
            if (kind == Run::kMasked) {
                r.first = static_cast<uint32_t>(p.bits.size());
                p.bits.resize(p.bits.size() + static_cast<size_t>(end - start + 7) / 8, 0);
                uint8_t* bits = p.bits.data() + r.first;
                for (int i = start; i < end; ++i)
                    if (changed(i))
                        bits[(i - start) >> 3] |= static_cast<uint8_t>(1 << ((i - start) & 7));
            }
            p.runs.push_back(r);
            d.pixels += static_cast<size_t>(end - start);
            d.bounds = d.bounds.Union({start + b.left, y + b.top, end + b.left, y + b.top + 1});
        };
        // Pixels [from, end) holding one value and gaps: filled or masked.
        auto addOneValue = [&](int from, int end) {
            const bool gaps = std::find(row + from, row + end, 0u) != row + end;
            add(gaps ? Run::kMasked : Run::kFill, from, end);
        };
        int x = 0;
        while (x < width) {
            while (x < width && !changed(x)) ++x;
            if (x == width) break;
            const int start = x;
            int end = x;  // one past the last changed pixel of the stretch
            while (x < width) {
                if (changed(x)) {
                    end = ++x;
                    continue;
                }
                int gap = x;
                while (gap < width && !changed(gap) && gap - end < kBridgedGap) ++gap;
                if (gap == width || !changed(gap)) break;
                x = gap;
            }
            x = end;
            // The stretch in pieces of one value each (and gaps); short
            // pieces side by side go together as one literal run.
            int literal = -1, literalEnd = 0, literalPieces = 0;
            auto flushLiteral = [&] {
                if (literalPieces == 1) addOneValue(literal, literalEnd);
                if (literalPieces > 1) add(Run::kLiteral, literal, literalEnd);
                literal = -1;
                literalPieces = 0;
            };
            for (int from = start; from < end;) {
                const uint32_t value = row[from];
                int last = from, i = from + 1;  // last: the piece's last pixel of `value`
                for (; i < end && (row[i] == 0 || row[i] == value); ++i)
                    if (row[i] == value) last = i;
                const int to = last + 1;
                if (to - from >= kShortestOneValueRun) {
                    flushLiteral();
                    addOneValue(from, to);
                } else {
                    if (literal < 0) literal = from;
                    literalEnd = to;
                    ++literalPieces;
                }
                from = i;  // the next piece's first pixel (changed), or the end
            }
            flushLiteral();
        }
        std::fill(row, row + width, 0u);
    }
    // A literal run's last step reads past its values, a plane past a
    // masked run's bits.
    p.values.resize(p.values.size() + kStep, 0u);
    p.bits.resize(p.bits.size() + 8, 0u);
    d.common_value = CommonValueOf(p.runs);
    IndexRows(p.runs, d.bounds, p.row_runs);
    SplitCommon(p, d.bounds, d.common_value);
    if (d.common_value) MakeTile(p, d);
    d.common_words = d.common_value ? (d.bounds.Width() + 63) / 64 : 0;
    d.Pack(p);
    m_Data = std::move(data);
    return true;
}

namespace {

// Copies `from` into the block at `at` and moves `at` past it.
template <typename T>
std::span<const T> PackInto(std::byte* block, size_t& at, const std::vector<T>& from) {
    T* to = reinterpret_cast<T*>(block + at);
    if (!from.empty()) std::memcpy(to, from.data(), from.size() * sizeof(T));
    at += from.size() * sizeof(T);
    return {to, from.size()};
}

}  // namespace

XorImage::Parts& XorImage::BuildParts() {
    static thread_local Parts parts;
    parts.runs.clear();
    parts.other_runs.clear();
    parts.row_runs.clear();
    parts.other_row_runs.clear();
    parts.values.clear();
    parts.tile.clear();
    parts.tile_pixels.clear();
    parts.bits.clear();
    parts.common_bits.clear();
    return parts;
}

void XorImage::IndexRows(const std::vector<Run>& runs, const Rect& bounds,
                         std::vector<uint32_t>& index) {
    index.assign(static_cast<size_t>(bounds.Height()) + 1, 0);
    size_t k = 0;
    for (int dy = bounds.top; dy <= bounds.bottom; ++dy) {
        while (k < runs.size() && runs[k].dy < dy) ++k;
        index[static_cast<size_t>(dy - bounds.top)] = static_cast<uint32_t>(k);
    }
}

void XorImage::SplitCommon(Parts& p, const Rect& bounds, uint32_t common) {
    if (!common) return;  // the other runs are all of them (Pack)
    const size_t words = static_cast<size_t>(bounds.Width() + 63) / 64;
    p.common_bits.assign(words * static_cast<size_t>(bounds.Height()), 0);
    // A symbol's pixels flip by its fill's value, by the common one (its
    // edge beside the fill) or by both at once (its edge over the fill):
    // those flip the bits too, and the rest by the fill's value.
    const uint32_t fill = SecondValueOf(p, common);
    bool literals = false;
    for (const Run& r : p.runs) {
        uint64_t* row = p.common_bits.data() + static_cast<size_t>(r.dy - bounds.top) * words;
        if (r.kind == Run::kLiteral) {
            // Its flips by the common value go to the bits: the run keeps a
            // copy of its values without them.
            Run other = r;
            other.first = static_cast<uint32_t>(p.values.size());
            for (int i = 0; i < r.length; ++i) {
                uint32_t v = p.values[r.first + static_cast<size_t>(i)];
                if (v == common || (fill && v == (fill ^ common))) {
                    const int at = r.dx - bounds.left + i;
                    row[at >> 6] |= uint64_t{1} << (at & 63);
                    v ^= common;
                }
                p.values.push_back(v);
            }
            p.other_runs.push_back(other);
            literals = true;
            continue;
        }
        const bool both = fill && r.value == (fill ^ common);
        if (r.value != common && !both) {
            p.other_runs.push_back(r);
            continue;
        }
        if (both) {
            Run other = r;
            other.value = fill;
            p.other_runs.push_back(other);
        }
        const uint8_t* bits = p.bits.data() + r.first;
        for (int i = 0; i < r.length; ++i) {
            if (r.kind == Run::kMasked && !BitAt(bits, i)) continue;
            const int at = r.dx - bounds.left + i;
            row[at >> 6] |= uint64_t{1} << (at & 63);
        }
    }
    if (literals) p.values.resize(p.values.size() + kStep, 0u);
    IndexRows(p.other_runs, bounds, p.other_row_runs);
}

void XorImage::MakeTile(Parts& p, Data& d) {
    Rect runs;
    for (const Run& r : p.other_runs) runs = runs.Union({r.dx, r.dy, r.dx + r.length, r.dy + 1});
    if (runs.Empty() || runs.Width() > kMostTileRuns) return;
    // The runs' pixels, row by row over their bounds.
    const size_t stride = static_cast<size_t>(runs.Width());
    std::vector<uint32_t>& value = p.tile_pixels;
    value.assign(stride * static_cast<size_t>(runs.Height()), 0);
    for (const Run& r : p.other_runs) {
        uint32_t* row = value.data() + static_cast<size_t>(r.dy - runs.top) * stride +
                        static_cast<size_t>(r.dx - runs.left);
        for (int i = 0; i < r.length; ++i)
            row[i] = RunValueAt(r, p.values.data(), p.bits.data(), i);
    }
    // The pixels they change, their bounds and their few values.
    auto& values = d.tile_values;
    const auto valuesEnd = [&] { return values.begin() + d.tile_value_count; };
    Rect box;
    size_t pixels = 0;
    for (size_t at = 0; at < value.size(); ++at) {
        const uint32_t v = value[at];
        if (!v) continue;
        const int x = static_cast<int>(at % stride), y = static_cast<int>(at / stride);
        box = box.Union({x, y, x + 1, y + 1});
        ++pixels;
        if (std::find(values.begin(), valuesEnd(), v) != valuesEnd()) continue;
        if (d.tile_value_count == static_cast<int>(values.size())) {
            d.tile_value_count = 0;  // too many: the runs stay
            return;
        }
        values[static_cast<size_t>(d.tile_value_count++)] = v;
    }
    const int width = (box.Width() + 3) / 4 * 4;
    if (box.Empty() || width > 64 ||
        static_cast<size_t>(width) * static_cast<size_t>(box.Height()) > kTileSpread * pixels) {
        d.tile_value_count = 0;
        return;
    }
    const size_t count = static_cast<size_t>(d.tile_value_count);
    p.tile.assign(static_cast<size_t>(box.Height()) * count, 0);
    for (size_t at = 0; at < value.size(); ++at) {
        if (!value[at]) continue;
        const int x = static_cast<int>(at % stride), y = static_cast<int>(at / stride);
        const size_t which =
            static_cast<size_t>(std::find(values.begin(), valuesEnd(), value[at]) - values.begin());
        p.tile[static_cast<size_t>(y - box.top) * count + which] |= uint64_t{1} << (x - box.left);
    }
    d.tile_bounds = {runs.left + box.left, runs.top + box.top, runs.left + box.left + width,
                     runs.top + box.bottom};
}

void XorImage::Data::Pack(const Parts& p) {
    // The 8-byte words first, the runs, their 4-byte and 1-byte arrays
    // after them: every part stays aligned.
    const size_t bytes =
        p.common_bits.size() * sizeof(uint64_t) +
        (p.runs.size() + p.other_runs.size()) * sizeof(Run) +
        (p.row_runs.size() + p.other_row_runs.size() + p.values.size()) * sizeof(uint32_t) +
        p.tile.size() * sizeof(uint64_t) + p.bits.size();
    block.resize(bytes);
    size_t at = 0;
    std::byte* const to = block.data();
    common_bits = PackInto(to, at, p.common_bits);
    tile = PackInto(to, at, p.tile);
    runs = PackInto(to, at, p.runs);
    other_runs = PackInto(to, at, p.other_runs);
    row_runs = PackInto(to, at, p.row_runs);
    other_row_runs = PackInto(to, at, p.other_row_runs);
    values = PackInto(to, at, p.values);
    bits = PackInto(to, at, p.bits);
    if (p.common_bits.empty()) {
        other_runs = runs;
        other_row_runs = row_runs;
    }
}

namespace {
template <typename T>
void PrefetchShare(std::span<const T> part, int from, int to, int of) {
    if (part.empty()) return;
    const std::byte* first = reinterpret_cast<const std::byte*>(part.data());
    const size_t bytes = part.size_bytes();
    const size_t a = bytes * static_cast<size_t>(from) / static_cast<size_t>(of);
    const size_t b =
        std::min(bytes, bytes * static_cast<size_t>(to) / static_cast<size_t>(of) + 64);
    for (size_t at = a & ~size_t{63}; at < b; at += 64) __builtin_prefetch(first + at);
}
}  // namespace

void XorImage::PrefetchRows(int y, const Rect& clip) const {
    if (!m_Data) return;
    const Data& d = *m_Data;
    const int rows = d.bounds.Height();
    if (rows <= 0) return;
    const int from = std::clamp(clip.top - y - d.bounds.top, 0, rows);
    const int to = std::clamp(clip.bottom - y - d.bounds.top, 0, rows);
    if (to <= from) return;
    // A band's plane takes the common value's bits and leaves the other
    // runs to the pixels.
    PrefetchShare(d.common_bits, from, to, rows);
    if (!d.tile.empty()) {
        // The tile's own rows among the clip's.
        const Rect& t = d.tile_bounds;
        const int first = std::clamp(from + d.bounds.top - t.top, 0, t.Height());
        const int end = std::clamp(to + d.bounds.top - t.top, 0, t.Height());
        if (end > first) PrefetchShare(d.tile, first, end, t.Height());
        return;
    }
    PrefetchShare(d.other_runs, from, to, rows);
    PrefetchShare(d.other_row_runs, from, to, rows);
    PrefetchShare(d.values, from, to, rows);
    PrefetchShare(d.bits, from, to, rows);
}

uint32_t XorImage::SecondValueOf(const Parts& p, uint32_t common) {
    PixelTally tally;
    for (const Run& r : p.runs) {
        if (r.kind != Run::kLiteral) {
            if (r.value != common) tally.Add(r.value, r.length);
            continue;
        }
        for (int i = 0; i < r.length; ++i) {
            const uint32_t v = p.values[r.first + static_cast<size_t>(i)];
            if (v != common) tally.Add(v, 1);
        }
    }
    return tally.Most();
}

uint32_t XorImage::CommonValueOf(std::span<const Run> runs) {
    PixelTally tally;
    for (const Run& r : runs)
        if (r.kind != Run::kLiteral) tally.Add(r.value, r.length);
    return tally.Most();
}

uint32_t XorImage::ValueAt(int dx, int dy) const {
    if (!m_Data) return 0;
    const Data& d = *m_Data;
    const Rect& b = d.bounds;
    if (dy < b.top || dy >= b.bottom || dx < b.left || dx >= b.right) return 0;
    const size_t row = static_cast<size_t>(dy - b.top);
    for (uint32_t k = d.row_runs[row]; k < d.row_runs[row + 1]; ++k) {
        const Run& r = d.runs[k];
        if (dx >= r.dx && dx < r.dx + r.length)
            return RunValueAt(r, d.values.data(), d.bits.data(), dx - r.dx);
    }
    return 0;
}

uint32_t XorImage::RunValueAt(const Run& r, const uint32_t* values, const uint8_t* bits, int i) {
    switch (r.kind) {
        case Run::kFill:
            return r.value;
        case Run::kMasked:
            return BitAt(bits + r.first, i) ? r.value : 0;
        case Run::kLiteral:
            return values[r.first + static_cast<size_t>(i)];
    }
    return 0;
}

Rect XorImage::Touched(const Raster& raster, int x, int y, const Rect& clip) const {
    if (!m_Data) return {};
    const Rect& b = m_Data->bounds;
    return Rect{b.left + x, b.top + y, b.right + x, b.bottom + y}.Intersect(
        clip.Intersect(raster.Bounds()));
}

void XorImage::Xor(Raster& raster, int x, int y, const Rect& clipIn, XorPlane* plane) const {
    const Rect clip = clipIn.Intersect(raster.Bounds());
    if (Touched(raster, x, y, clip).Empty()) return;
    const Data& d = *m_Data;
    // Only the rows inside the clip (a band of the raster may hold a few
    // rows of the image).
    const Rect& b = d.bounds;
    const int first_row = std::max(clip.top - y, b.top) - b.top;
    const int endRow = std::min(clip.bottom - y, b.bottom) - b.top;
    if (!plane || !d.common_value || plane->Value() != d.common_value) {
        XorRuns(raster, x, y, clip, plane, d.runs, d.row_runs[static_cast<size_t>(first_row)],
                d.row_runs[static_cast<size_t>(endRow)]);
        return;
    }
    const size_t words = static_cast<size_t>(d.common_words);
    plane->FlipWordRows(y + b.top + first_row, endRow - first_row, x + b.left,
                        d.common_bits.data() + static_cast<size_t>(first_row) * words,
                        d.common_words, clip.left, clip.right);
    if (!d.tile.empty() && XorTile(raster, x, y, clip)) return;
    XorRuns(raster, x, y, clip, plane, d.other_runs,
            d.other_row_runs[static_cast<size_t>(first_row)],
            d.other_row_runs[static_cast<size_t>(endRow)]);
}

namespace {

// Rows top .. bottom - 1 of a tile, `width` pixels from `left` on: each
// flipped by each of `N` values where the value's bits of the row are set,
// four pixels a step.
template <int N>
void XorTileRows(Raster& raster, int left, int top, int bottom, int width, const uint64_t* bits,
                 const uint32_t* values) {
    Pixels4 value[N];
    for (int n = 0; n < N; ++n) value[n] = Pixels4{} + values[n];
    for (int y = top; y < bottom; ++y, bits += N) {
        uint32_t* out = raster.Row(y) + left;
        uint64_t row[N];
        for (int n = 0; n < N; ++n) row[n] = bits[n];
        for (int k = 0; k < width; k += 4) {
            Pixels4 flip = {};
            for (int n = 0; n < N; ++n) {
                flip |= value[n] & Load4(kNibbleMasks.m[row[n] & 15]);
                row[n] >>= 4;
            }
            Store4(out + k, Load4(out + k) ^ flip);
        }
    }
}

}  // namespace

bool XorImage::XorTile(Raster& raster, int x, int y, const Rect& clip) const {
    const Data& d = *m_Data;
    const Rect& t = d.tile_bounds;
    const int left = x + t.left;
    if (left < clip.left || left + t.Width() > clip.right) return false;
    const int top = std::max(y + t.top, clip.top), bottom = std::min(y + t.bottom, clip.bottom);
    if (bottom <= top) return true;
    const int count = d.tile_value_count;
    const uint64_t* bits = d.tile.data() + static_cast<size_t>(top - (y + t.top)) * count;
    const uint32_t* values = d.tile_values.data();
    switch (count) {
        case 1:
            XorTileRows<1>(raster, left, top, bottom, t.Width(), bits, values);
            break;
        case 2:
            XorTileRows<2>(raster, left, top, bottom, t.Width(), bits, values);
            break;
        default:
            XorTileRows<3>(raster, left, top, bottom, t.Width(), bits, values);
            break;
    }
    return true;
}

void XorImage::XorRuns(Raster& raster, int x, int y, const Rect& clip, XorPlane* plane,
                       std::span<const Run> runs, size_t first, size_t count) const {
    const uint32_t* values = m_Data->values.data();
    const uint8_t* bits = m_Data->bits.data();
    for (size_t k = first; k < count; ++k) {
        const Run& r = runs[k];
        // Each run starts on another row of the chart, which the processor
        // does not guess: ask for a run's chart pixels some runs ahead,
        // while this one is done (its values and bits are few).
        if (!plane && k + kRunsAhead < count) PrefetchRun(raster, runs[k + kRunsAhead], x, y, clip);
        const int py = r.dy + y;
        const int x0 = std::max(r.dx + x, clip.left);
        const int x1 = std::min(r.dx + x + r.length, clip.right);
        if (x1 <= x0) continue;
        const int skipped = x0 - (r.dx + x);
        if (plane && r.kind != Run::kLiteral && r.value == plane->Value()) {
            if (r.kind == Run::kFill) {
                plane->FlipAll(py, x0, x1 - x0);
            } else {
                plane->FlipBits(py, x0, bits + r.first, skipped, x1 - x0);
            }
            continue;
        }
        const int room = clip.right - x0;
        uint32_t* out = raster.Row(py) + x0;
        switch (r.kind) {
            case Run::kFill:
                XorFill(out, r.value, x1 - x0, room);
                break;
            case Run::kMasked:
                XorMasked(out, r.value, bits + r.first, skipped, x1 - x0, room);
                break;
            case Run::kLiteral:
                XorInto(out, values + r.first + skipped, x1 - x0, room);
                break;
        }
    }
}

void XorImage::Apply(Raster& raster, int x, int y, const Rect& clip) const {
    const Rect touched = Touched(raster, x, y, clip);
    if (touched.Empty()) return;
    Xor(raster, x, y, clip);
    raster.AddDamage(touched);
}

}  // namespace kvo::targetdraw
