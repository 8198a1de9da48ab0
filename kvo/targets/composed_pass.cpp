#include "kvo/targets/composed_pass.h"

#include <algorithm>

#include "chartlib/ovlib.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/targets.h"

namespace kvo::targetdraw {

namespace {

// Several runs of targets a thread: one the system is slow to start leaves
// its share to the others.
constexpr int kRunsPerThread = 8;

bool g_passActive = false;  // UI thread only

// A target's slot in a table of `size` (a power of two).
size_t Slot(const CTargets* t, size_t size) {
    const uint64_t bits = reinterpret_cast<uintptr_t>(t) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(bits >> 32) & (size - 1);
}

// The targets the pass decided on, an open-addressing table twice as large
// as the decisions, kept between passes (UI thread only): a pass of
// thousands of targets tells repeats in a few microseconds, without a node
// allocated a target and, once the table has grown, without growing it.
std::vector<const CTargets*>& DecidedTable() {
    static std::vector<const CTargets*> table;
    return table;
}

// The pictures of the pass, one for each decision, kept between passes (UI
// thread only) so that a pass of unchanged targets allocates nothing.
std::vector<PendingPicture>& Pending(size_t decisions) {
    static std::vector<PendingPicture> pending;
    if (pending.size() < decisions) pending.resize(decisions);
    return pending;
}

}  // namespace

ComposedPass::ComposedPass(kvo::raster::DC& dc, kvo::bands::BandPool* pool, size_t shortestShared,
                           Laying laying)
    : m_Dc(dc),
      m_Nested(g_passActive),
      m_Pool(m_Nested ? nullptr : pool),
      m_Bands(dc.Target(), laying == Laying::kBanded ? m_Pool : nullptr,
              laying == Laying::kBanded && !m_Nested),
      m_ShortestShared(shortestShared),
      m_Laying(laying) {
    if (m_Nested) return;
    g_passActive = true;
    if (m_Pool) std::fill(DecidedTable().begin(), DecidedTable().end(), nullptr);
    // The last pass's flags are not this one's.
    SwapKept();
    m_Decisions.clear();
    m_WritesOnly.clear();
    m_RecordedAhead.clear();
}

ComposedPass::~ComposedPass() {
    if (m_Nested) return;
    if (m_Pool) {
        Compose();
        Lay();
    } else {
        DrawInOrder();
    }
    SwapKept();
    g_passActive = false;
    // The bands are laid as m_Bands ends.
}

void ComposedPass::SwapKept() {
    // UI thread only, like the pass.
    static std::vector<Decision> decisions;
    static std::vector<uint8_t> writesOnly, recordedAhead;
    m_Decisions.swap(decisions);
    m_WritesOnly.swap(writesOnly);
    m_RecordedAhead.swap(recordedAhead);
}

void ComposedPass::Redraw(CTargets& t, int inactive_minutes, int dangerous, int show_cpa, int large,
                          int flash) {
    if (m_Nested) {
        t.Redraw(m_Dc, inactive_minutes, dangerous, show_cpa, large, flash);
        return;
    }
    if (m_Pool) NoteDecided(&t);
    m_Decisions.push_back(
        {Decision::kRedraw, &t, inactive_minutes, dangerous, show_cpa, large, flash});
}

void ComposedPass::Draw(CTargets& t, int erase, int showTrack, int inactive_minutes, int dangerous,
                        int show_cpa, int large, int flash) {
    if (m_Nested) {
        t.Draw(m_Dc, erase, showTrack, inactive_minutes, dangerous, show_cpa, large, flash);
        return;
    }
    const Decision::Kind kind = erase       ? Decision::kErase
                                : showTrack ? Decision::kDrawWithTrack
                                            : Decision::kDraw;
    if (m_Pool) NoteDecided(&t);
    m_Decisions.push_back({kind, &t, inactive_minutes, dangerous, show_cpa, large, flash});
}

void ComposedPass::NoteDecided(const CTargets* t) {
    if (m_AnyTargetTwice) return;
    std::vector<const CTargets*>& decided = DecidedTable();
    if (decided.size() < 2 * (m_Decisions.size() + 1)) {
        std::vector<const CTargets*> table(std::max<size_t>(64, decided.size() * 2), nullptr);
        for (const CTargets* kept : decided) {
            if (!kept) continue;
            size_t at = Slot(kept, table.size());
            while (table[at]) at = (at + 1) & (table.size() - 1);
            table[at] = kept;
        }
        decided.swap(table);
    }
    size_t at = Slot(t, decided.size());
    while (decided[at]) {
        if (decided[at] == t) {
            m_AnyTargetTwice = true;
            return;
        }
        at = (at + 1) & (decided.size() - 1);
    }
    decided[at] = t;
}

void ComposedPass::Compose() {
    const size_t count = m_Decisions.size();
    std::vector<PendingPicture>& pending = Pending(count);
    if (count == 0) return;
    // The recorder keeps its calls in one list, in their order: with it on,
    // every picture is composed as it is laid.
    if (kvo::chartlib::Recording()) {
        for (size_t i = 0; i < count; ++i) pending[i].composed.deferred = true;
        return;
    }
    // The view is asked for its bottom here, once: the helpers read it.
    const HeldChartViewBottom bottom;
    // With every target decided on once, the thread that composes a picture
    // also tells how it is laid, while what that reads is in its cache.
    const bool flags = !m_AnyTargetTwice && m_Laying == Laying::kBanded;
    m_WritesOnly.assign(flags ? count : 0, 0);
    const int runs =
        static_cast<int>(std::min(count, static_cast<size_t>(ThreadsUsed()) * kRunsPerThread));
    m_Runs = runs;
    // A run of pictures that all record writes only is recorded by the
    // thread that composed it, at once: the pictures are in its cache, and
    // no other thread need fetch them.
    const bool ahead = flags && count >= m_ShortestShared;
    m_RecordedAhead.assign(ahead ? static_cast<size_t>(runs) : 0, 0);
    if (ahead) m_Bands.PrepareAhead(runs);
    // Each target in one run, composed by the one thread that takes the run;
    // what they read (the chart's state, the dc, the settings) does not
    // change while the UI thread waits.
    const std::function<void(int)> work = [&](int run) {
        const size_t first = count * static_cast<size_t>(run) / static_cast<size_t>(runs);
        const size_t end = count * static_cast<size_t>(run + 1) / static_cast<size_t>(runs);
        for (size_t i = first; i < end; ++i) {
            const Decision& d = m_Decisions[i];
            PendingPicture& p = pending[i];
            if (d.kind == Decision::kErase) {
                p.composed.deferred = true;
            } else {
                ComposePending(*d.target, m_Dc, d.kind == Decision::kRedraw, d.inactive_minutes,
                               d.dangerous, d.show_cpa, d.large, d.flash, true, p);
            }
            if (flags) m_WritesOnly[i] = ByWritesOnly(d, p);
        }
        if (!ahead || !std::all_of(m_WritesOnly.begin() + static_cast<std::ptrdiff_t>(first),
                                   m_WritesOnly.begin() + static_cast<std::ptrdiff_t>(end),
                                   [](uint8_t only) { return only != 0; }))
            return;
        m_Bands.RecordAhead(run, [&] {
            for (size_t i = first; i < end; ++i) LayOne(m_Decisions[i], pending[i]);
        });
        m_RecordedAhead[static_cast<size_t>(run)] = 1;
    };
    // The UI thread waits only for this bounded computation, never for
    // input or output.
    m_Pool->Run(runs, work, ThreadsUsed());
}

bool ComposedPass::ByWritesOnly(const Decision& d, const PendingPicture& p) const {
    switch (d.kind) {
        case Decision::kErase:
            return ErasedByWritesOnly(*d.target);
        case Decision::kDrawWithTrack:
            return false;
        case Decision::kDraw:
            return LaidByWritesOnly(*d.target, false, p);
        case Decision::kRedraw:
            return LaidByWritesOnly(*d.target, true, p);
    }
    return false;
}

void ComposedPass::LayOne(const Decision& d, PendingPicture& p) {
    CTargets& t = *d.target;
    switch (d.kind) {
        case Decision::kErase:
            t.Draw(m_Dc, 1, 0, d.inactive_minutes, d.dangerous, d.show_cpa, d.large, d.flash);
            break;
        case Decision::kDrawWithTrack:
            if (p.composed.deferred) {
                t.Draw(m_Dc, 0, 1, d.inactive_minutes, d.dangerous, d.show_cpa, d.large, d.flash);
            } else {
                LayPendingWithTrack(t, m_Dc, d.large, p);
            }
            break;
        case Decision::kDraw:
            if (p.composed.deferred) {
                t.Draw(m_Dc, 0, 0, d.inactive_minutes, d.dangerous, d.show_cpa, d.large, d.flash);
            } else {
                LayPending(t, m_Dc, false, p);
            }
            break;
        case Decision::kRedraw:
            if (p.composed.deferred) {
                t.Redraw(m_Dc, d.inactive_minutes, d.dangerous, d.show_cpa, d.large, d.flash);
            } else {
                LayPending(t, m_Dc, true, p);
            }
            break;
    }
}

void ComposedPass::LayStretch(size_t first, size_t end, std::vector<PendingPicture>& pending) {
    const size_t count = end - first;
    if (count < m_ShortestShared) {
        for (size_t i = first; i < end; ++i) LayOne(m_Decisions[i], pending[i]);
        return;
    }
    const int parts =
        static_cast<int>(std::min(count, static_cast<size_t>(ThreadsUsed()) * kRunsPerThread));
    // Each part a run of targets in their order, recorded by one thread;
    // the parts are replayed in their order. Nothing in a stretch draws
    // through the dc, and no target is in it twice. The UI thread waits only
    // for this bounded computation, never for input or output.
    m_Bands.RecordStretches(parts, [&](int part) {
        const size_t from = first + count * static_cast<size_t>(part) / static_cast<size_t>(parts);
        const size_t to =
            first + count * static_cast<size_t>(part + 1) / static_cast<size_t>(parts);
        for (size_t i = from; i < to; ++i) LayOne(m_Decisions[i], pending[i]);
    });
}

void ComposedPass::DrawInOrder() {
    // Thousands of targets, each record and kept picture elsewhere in
    // memory: a target's are asked for while the two before it are drawn.
    constexpr size_t kRecordsAhead = 2, kPicturesAhead = 1;
    const size_t count = m_Decisions.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kRecordsAhead < count) PrefetchTarget(*m_Decisions[i + kRecordsAhead].target);
        if (i + kPicturesAhead < count) PrefetchPicture(*m_Decisions[i + kPicturesAhead].target);
        const Decision& d = m_Decisions[i];
        CTargets& t = *d.target;
        if (d.kind == Decision::kRedraw) {
            t.Redraw(m_Dc, d.inactive_minutes, d.dangerous, d.show_cpa, d.large, d.flash);
        } else {
            t.Draw(m_Dc, d.kind == Decision::kErase, d.kind == Decision::kDrawWithTrack,
                   d.inactive_minutes, d.dangerous, d.show_cpa, d.large, d.flash);
        }
    }
    m_Decisions.clear();
}

int ComposedPass::ThreadsUsed() const {
    return std::min(m_Pool->Threads(), kLayingThreads);
}

size_t ComposedPass::RunFirst(int run) const {
    return m_Decisions.size() * static_cast<size_t>(run) / static_cast<size_t>(m_Runs);
}

void ComposedPass::LayByFlags(size_t first, size_t end, std::vector<PendingPicture>& pending) {
    size_t from = first;
    for (size_t i = first; i < end; ++i) {
        if (m_WritesOnly[i]) continue;
        LayStretch(from, i, pending);
        LayOne(m_Decisions[i], pending[i]);
        from = i + 1;
    }
    LayStretch(from, end, pending);
}

void ComposedPass::LayByRuns(std::vector<PendingPicture>& pending) {
    // The runs the pool's threads recorded as they composed them take their
    // place in the order; in the others, what records writes only goes to
    // the pool in stretches, and the rest is laid by this thread in its place.
    if (m_RecordedAhead.empty()) return LayByFlags(0, m_Decisions.size(), pending);
    for (int run = 0; run < m_Runs;) {
        int end = run;
        while (end < m_Runs && m_RecordedAhead[static_cast<size_t>(end)]) ++end;
        if (end > run) {
            m_Bands.PlaceAhead(run, end);
            run = end;
            continue;
        }
        LayByFlags(RunFirst(run), RunFirst(run + 1), pending);
        ++run;
    }
}

void ComposedPass::Lay() {
    std::vector<PendingPicture>& pending = Pending(m_Decisions.size());
    if (m_Laying == Laying::kInOrder) {
        for (size_t i = 0; i < m_Decisions.size(); ++i) LayOne(m_Decisions[i], pending[i]);
        m_Decisions.clear();
        return;
    }
    if (!m_WritesOnly.empty()) {
        LayByRuns(pending);
        m_Decisions.clear();
        return;
    }
    // Stretches of decisions that only record writes go to the pool; one
    // that draws through the dc, or a target's second decision (which reads
    // what its first left), is laid after all before it.
    m_InStretch.clear();
    size_t first = 0;
    for (size_t i = 0; i < m_Decisions.size(); ++i) {
        const Decision& d = m_Decisions[i];
        if (!m_InStretch.insert(d.target).second) {
            LayStretch(first, i, pending);
            first = i;
            m_InStretch.clear();
            m_InStretch.insert(d.target);
        }
        if (ByWritesOnly(d, pending[i])) continue;
        LayStretch(first, i, pending);
        LayOne(d, pending[i]);
        first = i + 1;
        m_InStretch.clear();
    }
    LayStretch(first, m_Decisions.size(), pending);
    m_Decisions.clear();
}

}  // namespace kvo::targetdraw
