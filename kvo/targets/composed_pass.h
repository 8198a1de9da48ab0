#pragma once
// A target pass whose pictures are composed by the band pool's threads. The
// caller decides on the UI thread, target by target and in order, what each
// target gets (an erase, a normal pass, a redraw); the pass keeps those
// decisions. At its end the pool's threads compose the pictures, each
// target by one thread in buffers of its own, while the UI thread waits;
// then the UI thread records every target's writes in the decisions' order,
// as drawing them one by one would, and the bands lay them. What only the
// UI thread may compose (a track, a new label, an outline to scale, CPA
// geometry) it composes there, in its place.
//
// Made and used on the UI thread, one at a time: a pass made while another
// lives draws at once.

#include <vector>

#include "kvo/targets/target_bands.h"
#include "platform/bandpool/band_pool.h"
#include "platform/raster/dc.h"

class CTargets;

namespace kvo::targetdraw {

class ComposedPass {
  public:
    // Draws on `dc`; without a pool every call draws at once, as
    // CTargets::Draw and CTargets::Redraw do.
    ComposedPass(kvo::raster::DC& dc, kvo::bands::BandPool* pool);
    ~ComposedPass();
    ComposedPass(const ComposedPass&) = delete;
    ComposedPass& operator=(const ComposedPass&) = delete;

    // CTargets::Redraw and CTargets::Draw, later; the target stays alive
    // and untouched by others until the pass ends.
    void Redraw(CTargets& t, int inactiveMinutes, int dangerous, int showCpa, int large, int flash);
    void Draw(CTargets& t, int erase, int showTrack, int inactiveMinutes, int dangerous,
              int showCpa, int large, int flash);

  private:
    struct Decision {
        enum Kind { kErase, kDraw, kDrawWithTrack, kRedraw } kind;
        CTargets* target;
        int inactiveMinutes, dangerous, showCpa, large, flash;
    };
    void Compose();
    void Lay();

    kvo::raster::DC& dc_;
    kvo::bands::BandPool* pool_;  // null: drawing at once
    BandedPass bands_;
    std::vector<Decision> decisions_;
};

}  // namespace kvo::targetdraw
