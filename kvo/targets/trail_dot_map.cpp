#include "kvo/targets/trail_dot_map.h"

#include <algorithm>

#include "kvo/targets/pixels4.h"
#include "kvo/targets/target_bands.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/targets.h"
#include "platform/bandpool/band_pool.h"
#include "platform/raster/dc.h"
#include "platform/raster/large_pages.h"

namespace kvo::targetdraw {

using kvo::raster::Rect;

namespace {

// Several bands a thread: one the system is slow to start leaves its share
// to the others.
constexpr int kBandsPerThread = 2;

// The 64 pixels from `row` on whose bit of `word` is set, to the colour
// (one for all) or to theirs, four at a time: over a minute a ship's dots
// cover half the view or so, too many to set one by one. Dots leave their
// bits in no pattern the processor could guess: no branch depends on them.
// Sixteen pixels (a cache line's worth) without a dot are laid on `spare`
// instead: the row's memory there is not read nor written.
void LayWord(uint32_t* row, uint64_t word, Pixels4 colour, uint32_t* spare) {
    for (int q = 0; q < 64; q += 16, word >>= 16) {
        uint32_t* at = (word & 0xFFFF) ? row + q : spare;
        uint64_t bits = word;
        for (int k = 0; k < 16; k += 4, bits >>= 4) {
            const Pixels4 mask = Load4(kNibbleMasks.m[bits & 15]);
            const Pixels4 laid = (Load4(at + k) & ~mask) | (colour & mask);
            Store4(at + k, laid);
        }
    }
}

void LayWord(uint32_t* row, uint64_t word, const uint32_t* colours, uint32_t* spare) {
    for (int q = 0; q < 64; q += 16, word >>= 16) {
        const bool any = word & 0xFFFF;
        uint32_t* at = any ? row + q : spare;
        const uint32_t* from = any ? colours + q : spare;
        uint64_t bits = word;
        for (int k = 0; k < 16; k += 4, bits >>= 4) {
            const Pixels4 mask = Load4(kNibbleMasks.m[bits & 15]);
            const Pixels4 laid = (Load4(at + k) & ~mask) | (Load4(from + k) & mask);
            Store4(at + k, laid);
        }
    }
}

// How many dots ahead FoldRows asks for the map's words it will change.
constexpr size_t kDotsAhead = 8;

}  // namespace

void TrailDotMap::AskForRows(const NewDot& dot, int top, int bottom) const {
    const int y0 = std::max(dot.pixels.top, top), y1 = std::min(dot.pixels.bottom, bottom);
    for (int y = y0; y < y1; ++y) {
        __builtin_prefetch(
            m_Dotted.data() + static_cast<size_t>(y) * m_Words + (dot.pixels.left >> 6), 1);
        if (!m_ManyColours) continue;
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(m_Width) +
                          static_cast<size_t>(dot.pixels.left);
        __builtin_prefetch(m_Owner.data() + at, 1);
        __builtin_prefetch(m_Colour.data() + at, 1);
    }
}

void TrailDotMap::KeepOn(uint32_t* withDots, const uint32_t* bare, int width, int height) {
    m_Kept = withDots && bare ? KeptPicture{withDots, bare, width, height} : KeptPicture{};
}

void TrailDotMap::Clear() {
    m_Folded.clear();
    uint32_t* kept = KeptRows();
    for (int y = m_Bounds.top; y < m_Bounds.bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(m_Width);
        if (kept)
            std::copy(m_Kept.bare + row + m_Bounds.left, m_Kept.bare + row + m_Bounds.right,
                      kept + row + m_Bounds.left);
        if (m_ManyColours) {
            std::fill(m_Owner.begin() + static_cast<std::ptrdiff_t>(row + m_Bounds.left),
                      m_Owner.begin() + static_cast<std::ptrdiff_t>(row + m_Bounds.right), 0u);
        }
        const size_t words = static_cast<size_t>(y) * m_Words;
        std::fill(m_Dotted.begin() + static_cast<std::ptrdiff_t>(words),
                  m_Dotted.begin() + static_cast<std::ptrdiff_t>(words + m_Words), 0u);
    }
    m_Bounds = {};
    m_ManyColours = false;
    m_AnyColour = false;
}

bool TrailDotMap::Holds(const std::vector<std::unique_ptr<CTargets>>& targets) const {
    if (targets.size() < m_Folded.size()) return false;
    for (size_t i = 0; i < m_Folded.size(); ++i) {
        const Folded& f = m_Folded[i];
        const CTargets* t = targets[i].get();
        if (f.target != t) return false;
        // Nothing folded in from a target without a picture then.
        if (!t || !f.picture) continue;
        const DrawnPicture* pic = t->m_DrawnPicture.get();
        if (f.picture != pic) return false;
        if (pic && (pic->dots_clearings != f.clearings || pic->dots.size() < f.dots)) return false;
        // After a pass has been laid, the newest dots are likely out of the
        // processor's cache: asked for here, where nothing waits on them, the
        // waits for all the targets' overlap.
        if (pic && pic->dots.size() > f.dots) __builtin_prefetch(pic->dots.data() + f.dots);
    }
    return true;
}

void TrailDotMap::Gather(const CTargets& t, size_t index, Folded& folded) {
    const DrawnPicture* pic = t.m_DrawnPicture.get();
    folded.picture = pic;
    if (!pic) return;
    folded.clearings = pic->dots_clearings;
    const uint32_t owner = static_cast<uint32_t>(index) + 1;
    const Rect view{0, 0, m_Width, m_Height};
    for (size_t k = folded.dots; k < pic->dots.size(); ++k) {
        const TrailDot& dot = pic->dots[k];
        const Rect r = dot.pixels.Intersect(view);
        if (r.Empty()) continue;
        m_Bounds = m_Bounds.Union(r);
        m_New.push_back({r, dot.pixel, owner});
    }
    folded.dots = pic->dots.size();
}

void TrailDotMap::FoldRows(int top, int bottom) {
    uint32_t* kept = KeptRows();
    for (size_t k = 0; k < m_New.size(); ++k) {
        if (k + kDotsAhead < m_New.size()) AskForRows(m_New[k + kDotsAhead], top, bottom);
        const NewDot& dot = m_New[k];
        const int y0 = std::max(dot.pixels.top, top), y1 = std::min(dot.pixels.bottom, bottom);
        for (int y = y0; y < y1; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(m_Width);
            uint64_t* bits = m_Dotted.data() + static_cast<size_t>(y) * m_Words;
            if (!m_ManyColours) {
                for (int x = dot.pixels.left; x < dot.pixels.right; ++x)
                    bits[x >> 6] |= uint64_t{1} << (x & 63);
                if (kept)
                    std::fill(kept + row + dot.pixels.left, kept + row + dot.pixels.right,
                              dot.pixel);
                continue;
            }
            for (int x = dot.pixels.left; x < dot.pixels.right; ++x) {
                // A dot of a target later in the list stays over this one.
                if (m_Owner[row + x] > dot.owner) continue;
                m_Owner[row + x] = dot.owner;
                m_Colour[row + x] = dot.pixel;
                bits[x >> 6] |= uint64_t{1} << (x & 63);
                if (kept) kept[row + x] = dot.pixel;
            }
        }
    }
}

void TrailDotMap::GatherAll(const std::vector<std::unique_ptr<CTargets>>& targets) {
    m_New.clear();
    m_Folded.resize(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        Folded& f = m_Folded[i];
        f.target = targets[i].get();
        if (f.target) Gather(*f.target, i, f);
    }
}

void TrailDotMap::Follow(const std::vector<std::unique_ptr<CTargets>>& targets, int width,
                         int height, kvo::bands::BandPool* pool, size_t shortestShared) {
    if (width != m_Width || height != m_Height) {
        m_Folded.clear();
        m_Bounds = {};
        m_Width = std::max(width, 0);
        m_Height = std::max(height, 0);
        m_Words = (static_cast<size_t>(m_Width) + 63) / 64;
        m_Colour.clear();
        m_Owner.clear();
        m_Dotted.assign(m_Words * static_cast<size_t>(m_Height), 0);
        m_ManyColours = m_AnyColour = false;
    } else if (!Holds(targets)) {
        Clear();
    }
    GatherAll(targets);
    // Dots all of one colour (most often so) need no colours nor the order
    // they came in. The first of another: made anew keeping both.
    if (!m_ManyColours) {
        for (const NewDot& dot : m_New) {
            if (!m_AnyColour) m_OneColour = dot.pixel;
            m_AnyColour = true;
            if (dot.pixel == m_OneColour) continue;
            Clear();
            m_ManyColours = true;
            const size_t pixels = static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height);
            for (std::vector<uint32_t>* map : {&m_Colour, &m_Owner}) {
                kvo::raster::MakeRoomInLargePages(*map, pixels);
                map->resize(pixels, 0);
            }
            GatherAll(targets);
            break;
        }
    }
    if (m_New.empty()) return;
    if (!pool || m_New.size() < shortestShared) {
        FoldRows(0, m_Height);
        return;
    }
    // Each band of rows by one thread, the new dots in their order: no two
    // threads write the same pixel. The caller waits only for this bounded
    // computation.
    const int bands = pool->Threads() * kBandsPerThread;
    pool->Run(bands,
              [this, bands](int b) { FoldRows(m_Height * b / bands, m_Height * (b + 1) / bands); });
}

void TrailDotMap::Lay(kvo::raster::DC& dc) const {
    kvo::raster::Raster& raster = dc.Target();
    if (raster.Width() != m_Width || raster.Height() != m_Height) return;
    const Rect area = dc.ClipBox().Intersect(m_Bounds);
    if (area.Empty()) return;
    if (BandedPass* pass = BandedPass::Active(raster)) {
        pass->Dots(*this, area);
        return;
    }
    Rect damage;
    LayInside(raster, area, damage);
    raster.AddDamage(damage);
}

void TrailDotMap::LayInside(kvo::raster::Raster& raster, const Rect& inside, Rect& damage) const {
    const Rect area = inside.Intersect(m_Bounds).Intersect(raster.Bounds());
    if (area.Empty()) return;
    const size_t firstWord = static_cast<size_t>(area.left) >> 6;
    const size_t endWord = (static_cast<size_t>(area.right) + 63) >> 6;
    // A word of the row's last 64 pixels or fewer: past them, no pixels.
    const size_t endOfWholeWords = static_cast<size_t>(raster.Width()) >> 6;
    const Pixels4 one = {m_OneColour, m_OneColour, m_OneColour, m_OneColour};
    alignas(64) uint32_t spare[16] = {};
    int left = area.right, right = area.left, top = area.bottom, bottom = area.top;
    for (int y = area.top; y < area.bottom; ++y) {
        const uint64_t* bits = m_Dotted.data() + static_cast<size_t>(y) * m_Words;
        const uint32_t* colour =
            m_ManyColours ? m_Colour.data() + static_cast<size_t>(y) * m_Width : nullptr;
        uint32_t* row = raster.Row(y);
        bool any = false;
        for (size_t w = firstWord; w < endWord; ++w) {
            uint64_t word = bits[w];
            if (!word) continue;
            // Only the pixels inside the clip.
            const int base = static_cast<int>(w) * 64;
            word &= ColumnsMask(base, area.left, area.right);
            if (!word) continue;
            any = true;
            left = std::min(left, base + __builtin_ctzll(word));
            right = std::max(right, base + 64 - __builtin_clzll(word));
            if (w < endOfWholeWords) {
                if (m_ManyColours)
                    LayWord(row + base, word, colour + base, spare);
                else
                    LayWord(row + base, word, one, spare);
                continue;
            }
            do {
                const int x = base + __builtin_ctzll(word);
                row[x] = m_ManyColours ? colour[x] : m_OneColour;
                word &= word - 1;
            } while (word);
        }
        if (any) {
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    if (left < right) damage = damage.Union({left, top, right, bottom});
}

}  // namespace kvo::targetdraw
