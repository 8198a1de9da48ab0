#include "kvo/targets/target_bands.h"

#include <algorithm>

#include "kvo/targets/trail_dot_map.h"

namespace kvo::targetdraw {

using kvo::raster::Raster;
using kvo::raster::Rect;

namespace {

constexpr int kBandsPerThread = 2;

BandedPass* g_active = nullptr;  // UI thread only
const Raster* g_activeRaster = nullptr;

}  // namespace

thread_local BandedPass::WriteList* BandedPass::m_Stretch = nullptr;

BandedPass::BandedPass(Raster& raster, kvo::bands::BandPool* pool)
    : m_Raster(raster), m_Pool(pool), m_Outer(g_active), m_Lists(1) {
    if (!m_Pool) return;
    g_active = this;
    g_activeRaster = &m_Raster;
}

BandedPass::~BandedPass() {
    if (!m_Pool) return;
    Flush();
    g_active = m_Outer;
    g_activeRaster = m_Outer ? &m_Outer->m_Raster : nullptr;
}

BandedPass* BandedPass::Active(const Raster& raster) {
    return g_activeRaster == &raster ? g_active : nullptr;
}

void BandedPass::WriteList::Clear() {
    writes.clear();
    put_values.clear();
    damage = {};
}

BandedPass::WriteList& BandedPass::Recording() {
    return m_Stretch ? *m_Stretch : m_Lists[m_Used - 1];
}

void BandedPass::Xor(const XorImage& image, int x, int y, const Rect& clip) {
    const Rect area = image.Touched(m_Raster, x, y, clip);
    if (area.Empty()) return;
    WriteList& list = Recording();
    list.writes.push_back({Write::kXor, area, image, x, y, clip, 0});
    list.damage = list.damage.Union(area);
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

void BandedPass::Replay(const WriteList& list, Rect band, Rect& damage) const {
    for (const Write& w : list.writes) {
        const Rect area = w.area.Intersect(band);
        if (area.Empty()) continue;
        switch (w.kind) {
            case Write::kXor:
                w.image.Xor(m_Raster, w.x, w.y, w.clip.Intersect(band));
                break;
            case Write::kFill:
                for (int y = area.top; y < area.bottom; ++y)
                    std::fill(m_Raster.Row(y) + area.left, m_Raster.Row(y) + area.right, w.value);
                break;
            case Write::kDots:
                w.dots->LayInside(m_Raster, area, damage);
                break;
            case Write::kPut:
                for (int y = area.top; y < area.bottom; ++y) {
                    uint32_t* row = m_Raster.Row(y);
                    const uint32_t* want =
                        list.put_values.data() + w.value +
                        static_cast<size_t>(y - w.area.top) * static_cast<size_t>(w.area.Width());
                    for (int x = area.left; x < area.right; ++x) {
                        const uint32_t v = want[x - w.area.left];
                        if (row[x] == v) continue;
                        row[x] = v;
                        damage = damage.Union({x, y, x + 1, y + 1});
                    }
                }
                break;
        }
    }
}

void BandedPass::Flush() {
    const auto lists = m_Lists.begin() + static_cast<std::ptrdiff_t>(m_Used);
    const bool any = std::any_of(m_Lists.begin(), lists,
                                 [](const WriteList& list) { return !list.writes.empty(); });
    if (any) {
        // Several bands a thread: one the system is slow to start leaves
        // its share to the others.
        const int bands = m_Pool->Threads() * kBandsPerThread;
        const int height = m_Raster.Height();
        std::vector<Rect> damage(static_cast<size_t>(bands));
        // Bands of whole rows: no two threads write the same pixel, and each
        // replays the lists, and the writes in each, in their order.
        const std::function<void(int)> work = [&](int b) {
            const Rect band{0, height * b / bands, m_Raster.Width(), height * (b + 1) / bands};
            for (auto list = m_Lists.begin(); list != lists; ++list)
                Replay(*list, band, damage[static_cast<size_t>(b)]);
        };
        m_Pool->Run(bands, work);
        for (const Rect& d : damage) m_Raster.AddDamage(d);
    }
    for (auto list = m_Lists.begin(); list != lists; ++list) {
        m_Raster.AddDamage(list->damage);
        list->Clear();
    }
    m_Used = 1;
}

void BandedPass::RecordStretches(int stretches, const std::function<void(int)>& record) {
    if (stretches <= 0) return;
    const size_t first = m_Used;
    m_Used += static_cast<size_t>(stretches) + 1;
    if (m_Lists.size() < m_Used) m_Lists.resize(m_Used);
    const std::function<void(int)> work = [&](int stretch) {
        m_Stretch = &m_Lists[first + static_cast<size_t>(stretch)];
        record(stretch);
        m_Stretch = nullptr;
    };
    m_Pool->Run(stretches, work);
}

void CopyRows(const uint32_t* source, Raster& raster, int top, int bottom,
              kvo::bands::BandPool* pool) {
    top = std::max(top, 0);
    bottom = std::min(bottom, raster.Height());
    if (bottom <= top) return;
    const size_t width = static_cast<size_t>(raster.Width());
    auto copy = [&](int from, int to) {
        std::copy(source + static_cast<size_t>(from) * width,
                  source + static_cast<size_t>(to) * width, raster.Row(from));
    };
    if (!pool) return copy(top, bottom);
    const int bands = pool->Threads() * kBandsPerThread;
    const int rows = bottom - top;
    pool->Run(bands, [&](int b) { copy(top + rows * b / bands, top + rows * (b + 1) / bands); });
}

}  // namespace kvo::targetdraw
