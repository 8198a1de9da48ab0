#pragma once
// How a target is drawn on the chart (CTargets::Draw): the rules that pick
// its fill colour, symbol, direction, course vector and labels, and what a
// target keeps of its last drawing so that the erase pass of the next
// second removes exactly that.
//
// Coordinates: the chart view's logical units (y upward from the bottom
// of the view) for positions and screen angles (degrees counter-clockwise
// from east, the chart rotation subtracted); the kept drawing is in device
// pixels.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kvo/targets/target_figure.h"

class CTargets;

namespace kvo::targetdraw {

inline constexpr uint32_t kRed = 0x0000FF;     // RGB(255, 0, 0)
inline constexpr uint32_t kBlue = 0xFF0000;    // RGB(0, 0, 255)
inline constexpr uint32_t kYellow = 0x00FFFF;  // RGB(255, 255, 0)
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kInactiveGrey = 0x646464;  // RGB(100, 100, 100)
inline constexpr uint32_t kTrackGrey = 0x323232;     // RGB(50, 50, 50)
inline constexpr uint32_t kCpaBrown = 0x282880;      // RGB(128, 40, 40)

// Half the view's symbol hit size of 25 pixels (integer halves).
inline constexpr int kHalfHitSize = 25 / 2;

enum class SymbolKind { kCircle, kOutlineToScale, kTriangle, kSquare };

// The fill colour, first match wins: dangerous (blue in flash phase 1, red
// in 0), an aid to navigation off position (red), inactive (grey, white
// under declutter), a friend (its colour), manual or approximate DSC
// (black), anything else yellow (white under declutter).
uint32_t FillColour(const CTargets& t, int dangerous, int flash, int inactive_minutes,
                    bool declutter);

// Anything but a target with no course (COG 511, 360 or 0), no heading
// (511, 360 or 0) and no speed (0 or 102.3).
bool IsMoving(float cog, float heading, float sog);

// The compass direction the symbol points to: the heading, or the COG when
// the heading is 0 or less or 511 or when "Only use COG" is on.
float SymbolDirection(float heading, float cog, bool useCogOnly);

// Radar range markers, base stations and aids to navigation are circles.
bool IsCircleTarget(const CTargets& t);

// Length of the course vector in pixels: 15 below 0.5 kn (and for a speed
// not known); with vector style 2, 15 ln SOG but at least 10; otherwise
// 30 ln SOG but at least 20 with large symbols, 20 without.
double CourseVectorLength(float sog, bool large, int vectorStyle);
// The vector ends in an arrow head above 1.4 kn.
bool CourseVectorHasHead(float sog);

// The label lines, top first: the friend's nick name (when it differs from
// the ship's name), the MMSI and call sign joined by " : ", and the name
// (once static data has been received). `static_received` is the drawn
// state's flag.
std::vector<std::string> LabelTexts(const CTargets& t, int static_received);

// Everything a figure depends on besides the symbol's position, for a
// figure that moves with its symbol unchanged: the fill, the symbol's kind
// and direction, the vector, the label texts and their place, the switches
// that show them, and the direction of the dc's unit-scale axes. Two
// passes with the same key compose the same figure around the position.
struct FigureKey {
    // Everything but the label texts, compared at once.
    struct Shape {
        uint32_t fill = 0;
        bool circle = false;
        bool large = false;
        int8_t axis_x = 0, axis_y = 0;  // +1 or -1
        short rotation = 0;
        float heading = 0, cog = 0, sog = 0;
        int32_t mmsi = 0;
        int32_t static_received = 0;
        int32_t is_friend = 0;
        std::array<int, 8> switches{};  // the drawing switches of the settings

        bool operator==(const Shape&) const = default;
    } shape;
    // The label texts, compared with the target's own where they are and
    // copied only into a key that is kept.
    std::string friend_name, call_sign, name;
};

// A position's dot as a normal pass filled it: its device pixels and the
// raster's pixel value.
struct TrailDot {
    kvo::raster::Rect pixels;
    uint32_t pixel = 0;
    bool operator==(const TrailDot&) const = default;
};

// What a target keeps of its last normal pass.
struct DrawnPicture {
    // What a pass of a kept figure reads and writes comes first, in a few
    // cache lines: thousands of pictures are read a second, each elsewhere.
    bool drawn = false;
    bool image_kept = false;    // false: the figure is drawn directly
    bool keyed = false;         // `key` is the figure's
    kvo::raster::Point origin;  // device pixels of the symbol position
    XorImage image;             // the figure's XOR image
    Figure figure;              // around the origin
    Figure cpa;                 // CPA geometry, device pixels from (0, 0)
    // The dots its positions left, oldest first, kept until the chart is
    // drawn anew: a picture restored from the bare chart gets them back.
    std::vector<TrailDot, kvo::largeheap::Allocator<TrailDot>> dots;
    // How often `dots` was cleared: who follows the list knows it began anew.
    uint64_t dots_clearings = 0;
    // The key of `figure`, when its figure is one that moves unchanged.
    FigureKey key;
    // The figure before, for a picture that alternates (a flashing target),
    // with its key; never the same as `figure` (a figure is taken for the
    // one before only when it differs from the kept one).
    bool previous_image_kept = false;
    bool previous_keyed = false;
    XorImage previous_image;
    Figure previous_figure;
    FigureKey previous_key;
    // Label boxes composed from their texts, reused while a text stays.
    struct Label {
        std::string text;
        bool large = false;
        std::shared_ptr<const TextLabelBox> box;
    };
    std::vector<Label> labels;
};

// The present state's picture as a pass composes it before it touches the
// raster: the symbol's position, the figure around it, the position dot's
// colour and the CPA geometry.
struct ComposedPicture {
    kvo::raster::Point origin;   // device pixels of the symbol
    kvo::raster::Point logical;  // the same in the dc's units
    uint32_t dot_colour = kBlack;
    Figure* figure = nullptr;
    Figure cpa;  // device pixels from (0, 0)
    // The kept figure (`reused`) or the one before it (`reused_previous`)
    // is this pass's: `figure` was left empty, and so were the key's texts.
    bool reused = false;
    bool reused_previous = false;
    FigureKey* key = nullptr;  // filled when keyed
    bool keyed = false;
    // Composed on any thread: what only the UI thread may compose (an
    // outline to scale, CPA geometry) is left to it, and `deferred` says so.
    bool any_thread = false;
    bool deferred = false;
};

// A target's picture composed ahead of laying it, in buffers of its own,
// with what laying it takes: the pass's decision and a new figure's image.
struct PendingPicture {
    ComposedPicture composed;
    Figure figure;
    FigureKey key;
    bool visible = false;
    // Redraw: the same picture in the same place, only its dot put back.
    bool in_place = false;
    // What the laying does with the kept figures: nothing (the kept one is
    // this pass's), take the one before (a flashing target), or take
    // `figure` with `image`.
    enum class Change : uint8_t { kNone, kPrevious, kNew } change = Change::kNone;
    XorImage image;
    bool image_kept = false;
};

// The composing half of a normal pass (`redraw`: of CTargets::Redraw): the
// target's picture, its decision and a new figure's image, touching
// nothing but the target and `pending` and reading nothing that changes
// meanwhile. With `any_thread` it may run on a helper while the UI thread
// waits; a `deferred` result is composed again on the UI thread.
void ComposePending(CTargets& t, kvo::raster::DC& dc, bool redraw, int inactive_minutes,
                    int dangerous, int show_cpa, int large, int flash, bool any_thread,
                    PendingPicture& pending);
// The laying half, on the UI thread in the pass's order: CTargets::Redraw's
// result for `redraw`, else that of CTargets::Draw's normal pass without
// track (always 1).
int LayPending(CTargets& t, kvo::raster::DC& dc, bool redraw, PendingPicture& pending);
// CTargets::Draw's normal pass with its track: the track in the dc's own
// mode (unless decluttered), then LayPending.
void LayPendingWithTrack(CTargets& t, kvo::raster::DC& dc, int large, PendingPicture& pending);
// Whether LayPending (ErasedByWritesOnly: CTargets::Draw's erase) writes
// nothing through the dc, only what a banded pass records: then, during
// such a pass, a pool thread may lay it, the dc left as it is.
bool LaidByWritesOnly(const CTargets& t, bool redraw, const PendingPicture& pending);
bool ErasedByWritesOnly(const CTargets& t);
// A target's kept picture, made at its first drawing. Thousands are visited
// a second, with their images and dots: they come from the large-page heap.
std::shared_ptr<DrawnPicture> NewDrawnPicture();

// Asks for what drawing the target reads first, for a pass that draws it
// a little later: its record; its kept picture (found through the record,
// which should be here by then).
void PrefetchTarget(const CTargets& t);
void PrefetchPicture(const CTargets& t);

// The chart under the target was drawn anew, which took the target's last
// drawing and its dots with it: the next erase pass has nothing to remove.
void ForgetDrawing(CTargets& t);
// The target's figure was taken away by the bare chart copied back over it;
// its dots are put back from a TrailDotMap.
void ForgetFigure(CTargets& t);

}  // namespace kvo::targetdraw
