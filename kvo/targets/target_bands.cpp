#include "kvo/targets/target_bands.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kvo/targets/trail_dot_map.h"
#include "kvo/targets/xor_plane.h"

namespace kvo::targetdraw {

using kvo::raster::Raster;
using kvo::raster::Rect;

namespace {

constexpr int kBandsPerThread = 2;

BandedPass* g_active = nullptr;  // UI thread only
const Raster* g_activeRaster = nullptr;

// `count` pixels copied from `from` to `to`, megabytes of them: stored past
// the cache, which then neither fetches the old pixels first nor keeps the
// new ones it would throw out soon anyway (the rows are laid later).
void StreamPixels(const uint32_t* from, uint32_t* to, size_t count) {
#if defined(__SSE2__)
    size_t k = 0;
    for (; k < count && (reinterpret_cast<uintptr_t>(to + k) & 15) != 0; ++k) to[k] = from[k];
    for (; k + 4 <= count; k += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + k),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
    for (; k < count; ++k) to[k] = from[k];
    // The streamed stores are seen by every thread before the copy returns.
    _mm_sfence();
#else
    std::copy(from, from + count, to);
#endif
}

}  // namespace

thread_local BandedPass::WriteList* BandedPass::m_Stretch = nullptr;

BandedPass::Buffers& BandedPass::Kept() {
    static Buffers kept;
    return kept;
}

BandedPass::BandedPass(Raster& raster, kvo::bands::BandPool* pool, bool inBands)
    : m_Raster(raster), m_Pool(pool), m_Recording(inBands && (pool || !Active(raster))) {
    if (!m_Recording) return;
    m_Outer = g_active;
    g_active = this;
    g_activeRaster = &m_Raster;
    // Every list the last pass left is empty: its Flush cleared them.
    m_KeptBuffers = !m_Outer;
    if (m_KeptBuffers) std::swap(m_Buffers, Kept());
}

BandedPass::~BandedPass() {
    if (!m_Recording) return;
    Flush();
    if (m_KeptBuffers) std::swap(m_Buffers, Kept());
    g_active = m_Outer;
    g_activeRaster = m_Outer ? &m_Outer->m_Raster : nullptr;
}

BandedPass* BandedPass::Active(const Raster& raster) {
    return g_activeRaster == &raster ? g_active : nullptr;
}

void BandedPass::WriteList::Count(const XorImage& image) {
    if (const uint32_t value = image.CommonValue()) ValueCount::Add(values, value, image.Pixels());
}

void BandedPass::WriteList::Clear() {
    writes.clear();
    put_values.clear();
    damage = {};
    values = {};
}

uint32_t BandedPass::PlaneValue(std::vector<WriteList>::const_iterator end) const {
    std::array<ValueCount, kValuesCounted * 2> total{};
    for (auto list = m_Buffers.lists.cbegin(); list != end; ++list) {
        for (const ValueCount& c : list->values)
            if (c.pixels) ValueCount::Add(total, c.value, c.pixels);
    }
    const auto most = std::max_element(
        total.begin(), total.end(),
        [](const ValueCount& a, const ValueCount& b) { return a.pixels < b.pixels; });
    return most->pixels ? most->value : 0;
}

BandedPass::WriteList& BandedPass::Recording() {
    return m_Stretch ? *m_Stretch : m_Buffers.lists[m_Used - 1];
}

void BandedPass::Xor(const XorImage& image, int x, int y, const Rect& clip) {
    const Rect area = image.Touched(m_Raster, x, y, clip);
    if (area.Empty()) return;
    WriteList& list = Recording();
    list.writes.push_back({Write::kXor, area, image, x, y, clip, 0});
    list.damage = list.damage.Union(area);
    list.Count(image);
}

void BandedPass::Fill(const Rect& pixels, uint32_t pixel) {
    const Rect area = pixels.Intersect(m_Raster.Bounds());
    if (area.Empty()) return;
    WriteList& list = Recording();
    list.writes.push_back({Write::kFill, area, {}, 0, 0, {}, pixel});
    list.damage = list.damage.Union(area);
}

void BandedPass::Put(const Rect& pixels, const uint32_t* values) {
    if (pixels.Empty()) return;
    WriteList& list = Recording();
    const uint32_t first = static_cast<uint32_t>(list.put_values.size());
    list.put_values.insert(
        list.put_values.end(), values,
        values + static_cast<size_t>(pixels.Width()) * static_cast<size_t>(pixels.Height()));
    list.writes.push_back({Write::kPut, pixels, {}, 0, 0, {}, first});
}

void BandedPass::Dots(const TrailDotMap& map, const Rect& area) {
    const Rect pixels = area.Intersect(m_Raster.Bounds());
    if (pixels.Empty()) return;
    Write w{Write::kDots, pixels, {}, 0, 0, {}, 0};
    w.dots = &map;
    Recording().writes.push_back(w);
}

void BandedPass::CopyFirst(const uint32_t* source, int top, int bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, m_Raster.Height());
    if (bottom <= top) return;
    if (!m_Recording) return CopyRows(source, m_Raster, top, bottom, m_Pool);
    m_Buffers.copies.push_back({source, top, bottom});
}

void BandedPass::CopyBandRows(const Rect& band) const {
    const size_t width = static_cast<size_t>(m_Raster.Width());
    for (const RowsCopy& c : m_Buffers.copies) {
        const int top = std::max(c.top, band.top), bottom = std::min(c.bottom, band.bottom);
        if (bottom <= top) continue;
        // Plain stores: the band's writes follow at once, on these rows.
        const uint32_t* from = c.source + static_cast<size_t>(top) * width;
        std::copy(from, from + static_cast<size_t>(bottom - top) * width, m_Raster.Row(top));
    }
}

void BandedPass::SortIntoBands(std::vector<WriteList>::const_iterator end, int bandRows) {
    const size_t bands = static_cast<size_t>((m_Raster.Height() + bandRows - 1) / bandRows);
    if (m_Buffers.bands.size() < bands) m_Buffers.bands.resize(bands);
    for (size_t b = 0; b < bands; ++b) m_Buffers.bands[b].clear();
    for (auto list = m_Buffers.lists.cbegin(); list != end; ++list) {
        for (const Write& w : list->writes) {
            const int top = std::max(w.area.top, 0);
            const int bottom = std::min(w.area.bottom, m_Raster.Height());
            if (bottom <= top) continue;
            const size_t last = static_cast<size_t>((bottom - 1) / bandRows);
            for (size_t b = static_cast<size_t>(top / bandRows); b <= last; ++b)
                m_Buffers.bands[b].push_back({&*list, &w});
        }
    }
}

// How many writes ahead a band asks for the write, an image's record, and
// its runs.
constexpr size_t kWritesAhead = 12, kRecordsAhead = 6, kRunsAhead = 3;

void BandedPass::Replay(const std::vector<Entry>& writes, Rect band, uint32_t planeValue,
                        Rect& damage) const {
    static thread_local XorPlane planes;
    XorPlane* plane = planeValue ? &planes : nullptr;
    if (plane) plane->Begin(m_Raster, band, planeValue);
    // The images are scattered over the heap, and each is read once a
    // band: what a write reads first is asked for some writes ahead.
    auto ahead = [&](size_t i, auto ask) {
        if (i < writes.size() && writes[i].write->kind == Write::kXor) ask(*writes[i].write);
    };
    for (size_t i = 0; i < writes.size(); ++i) {
        if (i + kWritesAhead < writes.size()) __builtin_prefetch(writes[i + kWritesAhead].write);
        ahead(i + kRecordsAhead, [](const Write& w) { w.image.PrefetchRecord(); });
        ahead(i + kRunsAhead,
              [&](const Write& w) { w.image.PrefetchRows(w.y, w.clip.Intersect(band)); });
        const auto& [list, write] = writes[i];
        const Write& w = *write;
        const Rect area = w.area.Intersect(band);
        if (area.Empty()) continue;
        switch (w.kind) {
            case Write::kXor:
                w.image.Xor(m_Raster, w.x, w.y, w.clip.Intersect(band), plane);
                break;
            case Write::kFill:
                if (plane) plane->Drop(area);
                for (int y = area.top; y < area.bottom; ++y)
                    std::fill(m_Raster.Row(y) + area.left, m_Raster.Row(y) + area.right, w.value);
                break;
            case Write::kDots:
                if (plane) plane->Lay(m_Raster, area.top, area.bottom);
                w.dots->LayInside(m_Raster, area, damage);
                break;
            case Write::kPut:
                for (int y = area.top; y < area.bottom; ++y) {
                    uint32_t* row = m_Raster.Row(y);
                    const uint32_t* want =
                        list->put_values.data() + w.value +
                        static_cast<size_t>(y - w.area.top) * static_cast<size_t>(w.area.Width());
                    for (int x = area.left; x < area.right; ++x) {
                        const uint32_t v = want[x - w.area.left];
                        const uint32_t now = row[x] ^ (plane ? plane->Take(x, y) : 0);
                        row[x] = v;
                        if (now != v) damage = damage.Union({x, y, x + 1, y + 1});
                    }
                }
                break;
        }
    }
    if (plane) plane->Lay(m_Raster, band.top, band.bottom);
}

void BandedPass::Flush() {
    const auto lists = m_Buffers.lists.begin() + static_cast<std::ptrdiff_t>(m_Used);
    const bool any = std::any_of(m_Buffers.lists.begin(), lists,
                                 [](const WriteList& list) { return !list.writes.empty(); });
    if (any) {
        const int rows = BandRows(m_Raster.Width());
        SortIntoBands(lists, rows);
        const uint32_t planeValue = PlaneValue(lists);
        const int bands = (m_Raster.Height() + rows - 1) / rows;
        std::vector<Rect>& damage = m_Buffers.damage;
        damage.assign(static_cast<size_t>(bands), Rect{});
        // Bands of whole rows: no two threads write the same pixel, and each
        // replays its writes in their order.
        const std::function<void(int)> work = [&](int b) {
            const Rect band{0, rows * b, m_Raster.Width(),
                            std::min(rows * (b + 1), m_Raster.Height())};
            CopyBandRows(band);
            Replay(m_Buffers.bands[static_cast<size_t>(b)], band, planeValue,
                   damage[static_cast<size_t>(b)]);
        };
        if (m_Pool) {
            // An image lies on two or three bands: the next band's thread
            // finds its runs and bits in its cache.
            m_Pool->RunInRegions(bands, work, kLayingThreads);
        } else {
            for (int b = 0; b < bands; ++b) work(b);
        }
        for (const Rect& d : damage) m_Raster.AddDamage(d);
    } else {
        for (const RowsCopy& c : m_Buffers.copies)
            CopyRows(c.source, m_Raster, c.top, c.bottom, m_Pool);
    }
    m_Buffers.copies.clear();
    for (auto list = m_Buffers.lists.begin(); list != lists; ++list) {
        m_Raster.AddDamage(list->damage);
        list->Clear();
    }
    m_Used = 1;
}

void BandedPass::RecordStretches(int stretches, const std::function<void(int)>& record) {
    if (stretches <= 0) return;
    const size_t first = m_Used;
    m_Used += static_cast<size_t>(stretches) + 1;
    if (m_Buffers.lists.size() < m_Used) m_Buffers.lists.resize(m_Used);
    const std::function<void(int)> work = [&](int stretch) {
        m_Stretch = &m_Buffers.lists[first + static_cast<size_t>(stretch)];
        record(stretch);
        m_Stretch = nullptr;
    };
    m_Pool->Run(stretches, work, kLayingThreads);
}

void BandedPass::PrepareAhead(int stretches) {
    if (m_Buffers.ahead.size() < static_cast<size_t>(stretches))
        m_Buffers.ahead.resize(static_cast<size_t>(stretches));
    for (int k = 0; k < stretches; ++k) m_Buffers.ahead[static_cast<size_t>(k)].Clear();
}

void BandedPass::RecordAhead(int stretch, const std::function<void()>& record) {
    m_Stretch = &m_Buffers.ahead[static_cast<size_t>(stretch)];
    record();
    m_Stretch = nullptr;
}

void BandedPass::PlaceAhead(int first, int end) {
    if (end <= first) return;
    const size_t placed = static_cast<size_t>(end - first);
    if (m_Buffers.lists.size() < m_Used + placed + 1) m_Buffers.lists.resize(m_Used + placed + 1);
    // The spare lists taken in exchange are empty, and keep their buffers
    // for the next pass's ahead lists.
    for (size_t k = 0; k < placed; ++k)
        std::swap(m_Buffers.lists[m_Used + k], m_Buffers.ahead[static_cast<size_t>(first) + k]);
    m_Used += placed + 1;
}

void CopyPixelRows(const uint32_t* from, uint32_t* to, size_t width, int rows,
                   kvo::bands::BandPool* pool, int threads) {
    if (rows <= 0) return;
    auto copy = [&](int first, int end) {
        StreamPixels(from + static_cast<size_t>(first) * width,
                     to + static_cast<size_t>(first) * width,
                     static_cast<size_t>(end - first) * width);
    };
    if (!pool) return copy(0, rows);
    const int bands = std::min(rows, pool->Threads() * kBandsPerThread);
    pool->Run(
        bands, [&](int b) { copy(rows * b / bands, rows * (b + 1) / bands); }, threads);
}

void CopyRows(const uint32_t* source, Raster& raster, int top, int bottom,
              kvo::bands::BandPool* pool) {
    top = std::max(top, 0);
    bottom = std::min(bottom, raster.Height());
    if (bottom <= top) return;
    const size_t width = static_cast<size_t>(raster.Width());
    CopyPixelRows(source + static_cast<size_t>(top) * width, raster.Row(top), width, bottom - top,
                  pool, kCopyingThreads);
}

}  // namespace kvo::targetdraw
