#include "kvo/targets/target_bands.h"

#include <algorithm>

namespace kvo::targetdraw {

using kvo::raster::Raster;
using kvo::raster::Rect;

namespace {

constexpr int kBandsPerThread = 2;

BandedPass* g_active = nullptr;  // UI thread only
const Raster* g_activeRaster = nullptr;

}  // namespace

BandedPass::BandedPass(Raster& raster, kvo::bands::BandPool* pool)
    : raster_(raster), pool_(pool), outer_(g_active) {
    if (!pool_) return;
    g_active = this;
    g_activeRaster = &raster_;
}

BandedPass::~BandedPass() {
    if (!pool_) return;
    Flush();
    g_active = outer_;
    g_activeRaster = outer_ ? &outer_->raster_ : nullptr;
}

BandedPass* BandedPass::Active(const Raster& raster) {
    return g_activeRaster == &raster ? g_active : nullptr;
}

void BandedPass::Xor(const XorImage& image, int x, int y, const Rect& clip) {
    const Rect area = image.Touched(raster_, x, y, clip);
    if (area.Empty()) return;
    writes_.push_back({Write::kXor, area, image, x, y, clip, 0});
    raster_.AddDamage(area);
}

void BandedPass::Fill(const Rect& pixels, uint32_t pixel) {
    const Rect area = pixels.Intersect(raster_.Bounds());
    if (area.Empty()) return;
    writes_.push_back({Write::kFill, area, {}, 0, 0, {}, pixel});
    raster_.AddDamage(area);
}

void BandedPass::Put(const Rect& pixels, const uint32_t* values) {
    if (pixels.Empty()) return;
    const uint32_t first = static_cast<uint32_t>(putValues_.size());
    putValues_.insert(
        putValues_.end(), values,
        values + static_cast<size_t>(pixels.Width()) * static_cast<size_t>(pixels.Height()));
    writes_.push_back({Write::kPut, pixels, {}, 0, 0, {}, first});
}

void BandedPass::Replay(Rect band, Rect& damage) const {
    for (const Write& w : writes_) {
        const Rect area = w.area.Intersect(band);
        if (area.Empty()) continue;
        switch (w.kind) {
            case Write::kXor:
                w.image.Xor(raster_, w.x, w.y, w.clip.Intersect(band));
                break;
            case Write::kFill:
                for (int y = area.top; y < area.bottom; ++y)
                    std::fill(raster_.Row(y) + area.left, raster_.Row(y) + area.right, w.value);
                break;
            case Write::kPut:
                for (int y = area.top; y < area.bottom; ++y) {
                    uint32_t* row = raster_.Row(y);
                    const uint32_t* want =
                        putValues_.data() + w.value +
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
    if (writes_.empty()) return;
    // Several bands a thread: one the system is slow to start leaves its
    // share to the others.
    const int bands = pool_->Threads() * kBandsPerThread;
    const int height = raster_.Height();
    std::vector<Rect> damage(static_cast<size_t>(bands));
    // Bands of whole rows: no two threads write the same pixel, and each
    // replays the writes in their order.
    const std::function<void(int)> work = [&](int b) {
        const Rect band{0, height * b / bands, raster_.Width(), height * (b + 1) / bands};
        Replay(band, damage[static_cast<size_t>(b)]);
    };
    pool_->Run(bands, work);
    for (const Rect& d : damage) raster_.AddDamage(d);
    writes_.clear();
    putValues_.clear();
}

}  // namespace kvo::targetdraw
