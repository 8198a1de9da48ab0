#pragma once
// The raster writes of a target pass, laid in horizontal bands. While a
// BandedPass lives, the target drawing records each image laid, each dot
// filled and each dot put back on its raster, and the dots of a
// TrailDotMap, instead of writing them; at the end (or before anything is
// drawn directly through the dc) every band replays the recorded writes
// that reach its rows, cut to them, in the recorded order, so each pixel
// sees the writes in the order drawing them one by one would give. Damage
// is the same as drawing them one by one. Stretches of the pass may be
// recorded by the pool's threads at once, each in a list of its own; the
// lists are replayed one after another in their order, which is the pass's.
//
// Two thousand labels laid one after another in the order of their targets
// jump all over the picture, and each run of pixels waits for its rows to
// come from memory. A band is a few dozen rows, which stay in the
// processor's cache while every write that reaches them is laid: so bands
// pay even on one thread, and the pool's threads take them one at a time.
// Within a band, the flips of the pass's most common image value (the label
// boxes' white) wait in a bit plane and are laid once (xor_plane.h).
//
// Made and used on the UI thread; the bands are its fork-join helpers.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "kvo/targets/target_figure.h"
#include "platform/bandpool/band_pool.h"
#include "platform/raster/raster.h"

namespace kvo::targetdraw {

class TrailDotMap;

// The threads that compose, record or lay a pass, at most: that work waits
// on memory (each target's record and picture were written by another
// core), and more threads only wait longer each, so that the processor
// time, which a laptop on battery pays for, grows while the wall time
// hardly falls: with 2000 labelled targets a fourth thread took a tenth
// off the pass's wall time for a tenth more processor time. Copying the
// bare chart back is bound by the memory's bandwidth, which two threads
// nearly fill.
constexpr int kLayingThreads = 3;
constexpr int kCopyingThreads = 2;

class BandedPass {
  public:
    // Records writes on `raster` and lays them in bands, by the pool's
    // threads or, without a pool, a band after another on this thread.
    // With `inBands` false, or while another pass records on `raster` (its
    // writes then take this pass's in their order), the pass writes at once,
    // as without it.
    BandedPass(kvo::raster::Raster& raster, kvo::bands::BandPool* pool, bool inBands = true);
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
    // TrailDotMap::Lay inside `area`, later.
    void Dots(const TrailDotMap& map, const kvo::raster::Rect& area);
    // Rows top .. bottom - 1 of the raster copied from `source` (a picture
    // of its size, row after row) before anything recorded is laid on
    // them: each band's share by the thread that lays the band, just
    // before, which then finds its rows in the cache. Without recording:
    // at once. `source` stays as it is until the pass is laid. The copy
    // is no damage: the caller knows the rows.
    void CopyFirst(const uint32_t* source, int top, int bottom);
    // Lays what is recorded now (UI thread).
    void Flush();
    // record(stretch) for stretch 0 .. stretches - 1 on the pool's threads;
    // what each records goes to a list of its own, the lists placed in
    // stretch order after what was recorded before, and what the UI thread
    // records next after them. The work records only (never flushes).
    void RecordStretches(int stretches, const std::function<void(int stretch)>& record);
    // Lists recorded ahead on the pool's threads, each placed in the pass's
    // order later by the UI thread: `stretches` empty ones (UI thread);
    // record() on the calling pool thread, its writes into ahead list
    // `stretch` (it records only, never flushes); ahead lists first .. end - 1
    // placed after what was recorded before, and what the UI thread records
    // next after them (UI thread, before the lists are made ready again).
    void PrepareAhead(int stretches);
    void RecordAhead(int stretch, const std::function<void()>& record);
    void PlaceAhead(int first, int end);

  private:
    struct Write {
        enum Kind : uint8_t { kXor, kFill, kPut, kDots } kind = kXor;
        kvo::raster::Rect area;  // the pixels it may change
        XorImage image;          // kXor: laid at (x, y) inside clip
        int x = 0, y = 0;
        kvo::raster::Rect clip;
        uint32_t value = 0;                 // kFill: the pixel; kPut: index of its first value
        const TrailDotMap* dots = nullptr;  // kDots
    };
    // The pixels the images recorded flip by each of the first few values
    // they mostly flip by: the most flipped goes to the bands' planes.
    struct ValueCount {
        uint32_t value = 0;
        size_t pixels = 0;
        // `pixels` more for `value` in its count, or in the first free one
        // (none when all are taken by other values).
        template <size_t N>
        static void Add(std::array<ValueCount, N>& counts, uint32_t value, size_t pixels) {
            for (ValueCount& c : counts) {
                if (c.pixels && c.value != value) continue;
                c.value = value;
                c.pixels += pixels;
                return;
            }
        }
    };
    static constexpr size_t kValuesCounted = 4;
    // The writes of one stretch of the pass, in their order, the damage
    // known as they were recorded, and the values their images flip by.
    struct WriteList {
        std::vector<Write> writes;
        std::vector<uint32_t> put_values;
        kvo::raster::Rect damage;
        std::array<ValueCount, kValuesCounted> values{};
        void Count(const XorImage& image);
        void Clear();
    };
    uint32_t PlaneValue(std::vector<WriteList>::const_iterator end) const;
    // The list this thread records into: its stretch's on a pool thread,
    // else the UI thread's.
    WriteList& Recording();
    static thread_local WriteList* m_Stretch;
    // A recorded write, and the list that holds its values.
    struct Entry {
        const WriteList* list;
        const Write* write;
    };
    // Rows copied from a picture before the writes are laid.
    struct RowsCopy {
        const uint32_t* source;
        int top, bottom;
    };
    void CopyBandRows(const kvo::raster::Rect& band) const;
    // Each band's writes, in the pass's order.
    void SortIntoBands(std::vector<WriteList>::const_iterator end, int bandRows);
    void Replay(const std::vector<Entry>& writes, kvo::raster::Rect band, uint32_t planeValue,
                kvo::raster::Rect& damage) const;

    kvo::raster::Raster& m_Raster;
    kvo::bands::BandPool* m_Pool;
    bool m_Recording;
    BandedPass* m_Outer = nullptr;
    // The buffers of a pass, which the outermost pass takes over from the
    // one before and leaves to the next (UI thread only): a second's pass
    // of thousands of writes allocates nothing once they have grown.
    struct Buffers {
        // In the pass's order; the last is the UI thread's. Lists past
        // `m_Used` are spare, kept for their buffers.
        std::vector<WriteList> lists = std::vector<WriteList>(1);
        std::vector<WriteList> ahead;           // recorded ahead, not placed yet
        std::vector<std::vector<Entry>> bands;  // each band's writes
        std::vector<kvo::raster::Rect> damage;  // each band's
        std::vector<RowsCopy> copies;           // not laid yet
    };
    static Buffers& Kept();
    bool m_KeptBuffers = false;
    Buffers m_Buffers;
    size_t m_Used = 1;  // lists of m_Buffers.lists in use
};

// The rows of a band of a picture `width` pixels wide: about 240 KB of
// pixels, which the cache of the processor laying them keeps.
constexpr int BandRows(int width) {
    constexpr int kBandPixels = 60000;
    const int rows = kBandPixels / (width > 0 ? width : 1);
    return rows < 8 ? 8 : rows > 256 ? 256 : rows;
}

// `rows` rows of `width` pixels copied from `from` to `to` (row after row),
// in bands by at most `threads` of the pool's threads (0: all) when there
// is a pool (UI thread).
void CopyPixelRows(const uint32_t* from, uint32_t* to, size_t width, int rows,
                   kvo::bands::BandPool* pool, int threads);

// The rows top .. bottom - 1 of `raster` copied from `source` (a picture of
// its size, row after row), in bands by the pool's threads when there is a
// pool (UI thread).
void CopyRows(const uint32_t* source, kvo::raster::Raster& raster, int top, int bottom,
              kvo::bands::BandPool* pool);

}  // namespace kvo::targetdraw
