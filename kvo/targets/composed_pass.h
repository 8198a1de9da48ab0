#pragma once
// A target pass whose pictures are composed by the band pool's threads. The
// caller decides on the UI thread, target by target and in order, what each
// target gets (an erase, a normal pass, a redraw); the pass keeps those
// decisions. At its end the pool's threads compose the pictures, each
// target by one thread in buffers of its own, while the UI thread waits;
// then the pool's threads record the targets' writes, each thread a run of
// targets in their order, the runs kept in order, as drawing them one by
// one would, and the bands lay them. In a pass that decides on each target
// once, the thread that composes a run also tells of each picture how it
// is laid, and records the run at once when all of it records writes only.
// What only the UI thread may compose (an outline to scale, CPA geometry)
// or draw through the dc (a track) it does there, in its place, between
// the runs.
//
// Made and used on the UI thread, one at a time: a pass made while another
// lives draws at once.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "kvo/targets/target_bands.h"
#include "platform/bandpool/band_pool.h"
#include "platform/raster/dc.h"

class CTargets;

namespace kvo::targetdraw {

struct PendingPicture;

class ComposedPass {
  public:
    // Fewer targets in a row than this are not worth waking the pool for:
    // the UI thread records their writes.
    static constexpr size_t kShortestShared = 64;

    // How the composed pictures are laid: their writes recorded and laid in
    // bands, or each target at once by the UI thread, in order (a pass that
    // draws tracks through the dc between its targets).
    enum class Laying { kBanded, kInOrder };

    // Draws on `dc`; without a pool the calls are drawn in their order at
    // the end, by this thread, each target's record asked for ahead, and
    // with kBanded their writes laid in bands by this thread. Runs
    // of targets shorter than `shortestShared` have their writes recorded
    // by the UI thread.
    ComposedPass(kvo::raster::DC& dc, kvo::bands::BandPool* pool,
                 size_t shortestShared = kShortestShared, Laying laying = Laying::kBanded);
    ~ComposedPass();
    ComposedPass(const ComposedPass&) = delete;
    ComposedPass& operator=(const ComposedPass&) = delete;

    // CTargets::Redraw and CTargets::Draw, later; the target stays alive
    // and untouched by others until the pass ends.
    void Redraw(CTargets& t, int inactive_minutes, int dangerous, int show_cpa, int large,
                int flash);
    void Draw(CTargets& t, int erase, int showTrack, int inactive_minutes, int dangerous,
              int show_cpa, int large, int flash);

    // BandedPass::CopyFirst on the pass's bands.
    void CopyFirst(const uint32_t* source, int top, int bottom) {
        m_Bands.CopyFirst(source, top, bottom);
    }

  private:
    struct Decision {
        enum Kind { kErase, kDraw, kDrawWithTrack, kRedraw } kind;
        CTargets* target;
        int inactive_minutes, dangerous, show_cpa, large, flash;
    };
    void Compose();
    void Lay();
    // Whether laying the decision only records writes (no dc drawing).
    bool ByWritesOnly(const Decision& d, const PendingPicture& p) const;
    void LayOne(const Decision& d, PendingPicture& p);
    // Decisions first .. end - 1, which only record writes.
    void LayStretch(size_t first, size_t end, std::vector<PendingPicture>& pending);

    kvo::raster::DC& m_Dc;
    bool m_Nested;                 // made while another pass lived
    kvo::bands::BandPool* m_Pool;  // null: composing at once
    BandedPass m_Bands;
    // The decisions, kept between passes by the outermost one (UI thread
    // only) with the flags below: nothing grows afresh each second.
    std::vector<Decision> m_Decisions;
    size_t m_ShortestShared;
    Laying m_Laying;
    std::unordered_set<const CTargets*> m_InStretch;  // the targets of the stretch laid next
    // Whether some target has more than one decision in the pass; while
    // none has, each decision's way of laying is known once it is composed.
    bool m_AnyTargetTwice = false;
    std::vector<uint8_t> m_WritesOnly;  // for each decision, while none is twice
    void NoteDecided(const CTargets* t);
    // The runs the pool's threads composed, and which of them they recorded
    // too (every decision in it recording writes only).
    int m_Runs = 0;
    std::vector<uint8_t> m_RecordedAhead;
    // Swaps the three with the kept ones.
    void SwapKept();
    // The pool's threads a stretch of the pass is shared out over.
    int ThreadsUsed() const;
    size_t RunFirst(int run) const;
    // Decisions first .. end - 1 laid in their order, by the flags; every
    // decision, by the runs recorded ahead and the flags.
    void LayByFlags(size_t first, size_t end, std::vector<PendingPicture>& pending);
    void LayByRuns(std::vector<PendingPicture>& pending);
    // Without a pool: the decisions drawn in their order, at the end.
    void DrawInOrder();
};

}  // namespace kvo::targetdraw
