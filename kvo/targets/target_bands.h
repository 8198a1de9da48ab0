#pragma once
// The raster writes of a target pass, laid in horizontal bands by a few
// threads. While a BandedPass lives, the target drawing records each image
// laid, each dot filled and each dot put back on its raster instead of
// writing it; at the end (or before anything is drawn directly through the
// dc) every band replays every recorded write cut to its rows, in the
// recorded order, so each pixel sees the writes in the order drawing them
// one by one would give. Damage is the same as drawing them one by one.
//
// Made and used on the UI thread; the bands are its fork-join helpers.

#include <cstdint>
#include <vector>

#include "kvo/targets/target_figure.h"
#include "platform/bandpool/band_pool.h"
#include "platform/raster/raster.h"

namespace kvo::targetdraw {

class BandedPass {
  public:
    // Records writes on `raster` when there is a pool (null: the pass
    // writes at once, as without it).
    BandedPass(kvo::raster::Raster& raster, kvo::bands::BandPool* pool);
    ~BandedPass();
    BandedPass(const BandedPass&) = delete;
    BandedPass& operator=(const BandedPass&) = delete;

    // The pass recording writes on `raster`, or null.
    static BandedPass* Active(const kvo::raster::Raster& raster);

    // XorImage::Apply, later.
    void Xor(const XorImage& image, int x, int y, const kvo::raster::Rect& clip);
    // Every pixel of `pixels` (inside the raster) set to `pixel`.
    void Fill(const kvo::raster::Rect& pixels, uint32_t pixel);
    // The pixels of `pixels` set to `values` (row by row); only those that
    // change count as damage.
    void Put(const kvo::raster::Rect& pixels, const uint32_t* values);
    // Lays what is recorded now.
    void Flush();

  private:
    struct Write {
        enum Kind : uint8_t { kXor, kFill, kPut } kind = kXor;
        kvo::raster::Rect area;  // the pixels it may change
        XorImage image;          // kXor: laid at (x, y) inside clip
        int x = 0, y = 0;
        kvo::raster::Rect clip;
        uint32_t value = 0;  // kFill: the pixel; kPut: index of its first value
    };
    void Replay(kvo::raster::Rect band, kvo::raster::Rect& damage) const;

    kvo::raster::Raster& raster_;
    kvo::bands::BandPool* pool_;
    BandedPass* outer_;
    std::vector<Write> writes_;
    std::vector<uint32_t> putValues_;
};

}  // namespace kvo::targetdraw
