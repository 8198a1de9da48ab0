#pragma once
// The targets' position dots as laying every target's dot list again, the
// targets in list order and each list oldest first, leaves them on a
// picture: for every pixel a dot covers, the colour of the last dot laid
// there. The one-second pass lays them over the bare chart copied back;
// kept as a map of the view, that costs the pixels the dots cover however
// many dots a ship has left on them (an anchored ship leaves the same few
// again and again), and the map takes each new dot once.
//
// Made and followed on the UI thread (its pool's threads folding dots in
// meanwhile); laid by the bands of its pass.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/raster/raster.h"

namespace kvo::raster {
class DC;
}
namespace kvo::bands {
class BandPool;
}
namespace kvo::targetdraw {
struct DrawnPicture;
}
class CTargets;

namespace kvo::targetdraw {

class TrailDotMap {
  public:
    // The map brought up to the targets' dot lists on a picture of
    // width x height: the dots added at the end of each list folded in;
    // after any other change (a target gone or put before others, a list
    // cleared, the picture's size) made anew from every list. With a pool,
    // its threads fold them in, each a band of rows, once there are
    // `shortestShared` new dots.
    void Follow(const std::vector<std::unique_ptr<CTargets>>& targets, int width, int height,
                kvo::bands::BandPool* pool = nullptr, size_t shortestShared = kShortestShared);
    // A second's dots of thousands of ships are folded in on the calling
    // thread sooner than the pool's threads would share them out (0.3 ms
    // against 0.8, at three times the processor time); a map made anew
    // from every list, minutes of dots, is worth the threads.
    static constexpr size_t kShortestShared = 16384;
    // Every dot pixel inside the dc's clip set to its colour, the pixels
    // set added to the raster's damage; recorded by the banded pass in
    // progress, if any (the map stays as it is until the pass is laid).
    void Lay(kvo::raster::DC& dc) const;
    // The dot pixels inside `area` of `raster` set, their bounds added to
    // `damage` (rows of the raster no other thread writes meanwhile).
    void LayInside(kvo::raster::Raster& raster, const kvo::raster::Rect& area,
                   kvo::raster::Rect& damage) const;
    // No dots (the chart under them was drawn anew).
    void Clear();
    // A picture of width x height kept with the dots on (`withDots`) over
    // its bare chart (`bare`), both row after row: every dot folded in
    // from now on is set on it as laying the map would set it, and a
    // cleared map puts the bare pixels back under its dots. Null: none.
    // Its rows are written by the threads that fold the dots in.
    void KeepOn(uint32_t* withDots, const uint32_t* bare, int width, int height);

  private:
    // What the map holds of a target's list.
    struct Folded {
        const CTargets* target = nullptr;
        const DrawnPicture* picture = nullptr;
        uint64_t clearings = 0;
        size_t dots = 0;
    };
    // A dot to fold in, cut to the picture, and its target's list index + 1.
    struct NewDot {
        kvo::raster::Rect pixels;
        uint32_t pixel = 0;
        uint32_t owner = 0;
    };
    bool Holds(const std::vector<std::unique_ptr<CTargets>>& targets) const;
    // The target's dots not folded in yet, to `m_New`; every target's.
    void Gather(const CTargets& t, size_t index, Folded& folded);
    void GatherAll(const std::vector<std::unique_ptr<CTargets>>& targets);
    // `m_New` folded into rows top .. bottom - 1.
    void FoldRows(int top, int bottom);
    // What FoldRows will change of the dot in those rows, asked for.
    void AskForRows(const NewDot& dot, int top, int bottom) const;

    int m_Width = 0, m_Height = 0;
    size_t m_Words = 0;  // 64-pixel words a row of `m_Dotted`
    std::vector<Folded> m_Folded;
    // While every dot has one colour, that colour; else for every pixel the
    // colour of its last dot, and the list index + 1 of the target that laid
    // it (0: none).
    bool m_AnyColour = false, m_ManyColours = false;
    uint32_t m_OneColour = 0;
    std::vector<uint32_t> m_Colour, m_Owner;
    std::vector<uint64_t> m_Dotted;  // a bit for each pixel with a dot
    std::vector<NewDot> m_New;       // this Follow's, in the lists' order
    kvo::raster::Rect m_Bounds;      // of every dot pixel
    // The picture kept with the dots, while it is of the map's size.
    struct KeptPicture {
        uint32_t* with_dots = nullptr;
        const uint32_t* bare = nullptr;
        int width = 0, height = 0;
    };
    KeptPicture m_Kept;
    uint32_t* KeptRows() const {
        return m_Kept.width == m_Width && m_Kept.height == m_Height ? m_Kept.with_dots : nullptr;
    }
};

}  // namespace kvo::targetdraw
