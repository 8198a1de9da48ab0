#include "platform/raster/text_mask.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kvo::raster {

namespace {

constexpr char kFirstPlain = 0x20, kLastPlain = 0x7E;

// A glyph as a line of text lays it: its hinted metrics and its coverage
// with its origin at (0, 0).
struct Glyph {
    // Laid from its image: every pixel fully covered or not at all, and
    // nothing of it cut off where it was drawn.
    bool usable = false;
    double advance = 0;
    // The ink box of Cairo's text extents (none for a blank).
    bool visible = false;
    double ink_left = 0, ink_width = 0;
    Rect box;                    // its covered pixels, relative to the origin
    std::vector<uint8_t> alpha;  // box.Width() x box.Height(), row by row
};

// A font as the dc draws text with it: Cairo's own choice by family, slant
// and weight.
class FontHandle {
  public:
    explicit FontHandle(const Font& font);
    ~FontHandle() {
        cairo_scaled_font_destroy(scaled);
        cairo_font_face_destroy(face);
    }
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;

    cairo_font_face_t* face = nullptr;
    cairo_scaled_font_t* scaled = nullptr;
    cairo_font_extents_t extents{};
};

std::string FontKey(const Font& font) {
    return font.face + '\x1f' + std::to_string(std::max(std::abs(font.height), 1)) +
           (font.weight >= 600 ? "b" : "") + (font.italic ? "i" : "");
}

FontHandle::FontHandle(const Font& font) {
    const int px = std::max(std::abs(font.height), 1);
    face = cairo_toy_font_face_create(
        font.face.c_str(), font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        font.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t fm, ctm;
    cairo_matrix_init_scale(&fm, px, px);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    scaled = cairo_scaled_font_create(face, &fm, &ctm, options);
    cairo_font_options_destroy(options);
    cairo_scaled_font_extents(scaled, &extents);
}

// A font, made once for the program, and its printable ASCII glyphs, each
// made once, by the first thread that needs it; once made a glyph never
// changes, and every thread reads it without a lock.
struct GlyphTable {
    explicit GlyphTable(const Font& f) : font(f) {}
    std::mutex drawing;  // held while the font draws (a glyph, or a line)
    FontHandle font;
    std::array<Glyph, kLastPlain - kFirstPlain + 1> glyphs;
    std::array<std::atomic<bool>, kLastPlain - kFirstPlain + 1> made{};
};

// Draws the glyph alone with Cairo, as a line draws it, and keeps what it covers.
void MakeGlyph(const FontHandle& f, char c, Glyph& g) {
    const char text[2] = {c, '\0'};
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
        f.scaled, 0, 0, text, 1, &glyphs, &count, nullptr, nullptr, nullptr);
    if (status != CAIRO_STATUS_SUCCESS || count != 1) {
        cairo_glyph_free(glyphs);
        return;
    }
    cairo_glyph_t glyph = glyphs[0];
    cairo_glyph_free(glyphs);
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(f.scaled, &glyph, 1, &e);
    g.advance = e.x_advance;
    g.visible = e.width != 0 && e.height != 0;
    g.ink_left = e.x_bearing;
    // The ink width exactly as the extents of a line add it to the glyph's
    // left edge: measured with that edge at 0, where right - left is exact.
    cairo_glyph_t at_left = glyph;
    at_left.x = -e.x_bearing;
    cairo_text_extents_t w;
    cairo_scaled_font_glyph_extents(f.scaled, &at_left, 1, &w);
    g.ink_width = w.width;
    // The ink box with a margin all round: a glyph that reaches the edge
    // may have been cut, and is not kept.
    constexpr int kMargin = 4;
    const int left = static_cast<int>(std::floor(e.x_bearing)) - kMargin;
    const int top = static_cast<int>(std::floor(e.y_bearing)) - kMargin;
    const int width = static_cast<int>(std::ceil(e.width)) + 1 + 2 * kMargin;
    const int height = static_cast<int>(std::ceil(e.height)) + 1 + 2 * kMargin;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    std::vector<unsigned char> pixels(static_cast<size_t>(stride) * height, 0);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_A8, width, height, stride);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_scaled_font(cr, f.scaled);
    glyph.x = -left;
    glyph.y = -top;
    cairo_show_glyphs(cr, &glyph, 1);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    Rect covered;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char a = pixels[static_cast<size_t>(y) * stride + x];
            if (a == 0) continue;
            if (a != 255 || x == 0 || y == 0 || x == width - 1 || y == height - 1) return;
            covered = covered.Union({x, y, x + 1, y + 1});
        }
    }
    g.box = {covered.left + left, covered.top + top, covered.right + left, covered.bottom + top};
    g.alpha.reserve(static_cast<size_t>(covered.Width()) * covered.Height());
    for (int y = covered.top; y < covered.bottom; ++y)
        g.alpha.insert(g.alpha.end(), pixels.begin() + y * stride + covered.left,
                       pixels.begin() + y * stride + covered.right);
    g.usable = true;
}

// The width and the room a line needs left of its origin and right of its
// advance, from its extents as Cairo gives them.
struct LineBox {
    int width = 0, pad_left = 0, pad_right = 0;
};

LineBox BoxOf(double x_advance, double x_bearing, double ink_width) {
    LineBox b;
    b.width = static_cast<int>(std::ceil(x_advance));
    // Glyphs may reach a little left of the origin or past the advance.
    b.pad_left = std::max(0, static_cast<int>(std::ceil(-x_bearing)));
    b.pad_right = std::max(0, static_cast<int>(std::ceil(x_bearing + ink_width)) - b.width);
    return b;
}

// The mask drawn with its origin pad_left pixels in, moved to the origin.
void ShiftLeft(Mask& m, int by) {
    for (Span& s : m.spans) {
        s.x0 -= by;
        s.x1 -= by;
    }
    m.bounds.left -= by;
    m.bounds.right -= by;
}

TextMask Started(const FontHandle& f) {
    TextMask out;
    out.ascent = static_cast<int>(std::ceil(f.extents.ascent));
    out.height = out.ascent + static_cast<int>(std::ceil(f.extents.descent));
    return out;
}

// Every font's table, for the program. Made before any function's own
// objects, and so ended after them: the thread that prepares fonts is
// joined before the tables go.
std::mutex g_tablesLock;
std::map<std::string, std::unique_ptr<GlyphTable>> g_tables;

// The font's table, made by the first thread that asks (the others wait
// for it) and then found by each thread without a lock.
GlyphTable& TableFor(const Font& font) {
    static thread_local std::map<std::string, GlyphTable*> known;
    const std::string key = FontKey(font);
    if (auto it = known.find(key); it != known.end()) return *it->second;
    const std::lock_guard<std::mutex> held(g_tablesLock);
    std::unique_ptr<GlyphTable>& table = g_tables[key];
    if (!table) table = std::make_unique<GlyphTable>(font);
    known[key] = table.get();
    return *table;
}

const Glyph& GlyphOf(GlyphTable& table, char c) {
    const size_t i = static_cast<size_t>(c - kFirstPlain);
    if (!table.made[i].load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> held(table.drawing);
        if (!table.made[i].load(std::memory_order_relaxed)) {
            MakeGlyph(table.font, c, table.glyphs[i]);
            table.made[i].store(true, std::memory_order_release);
        }
    }
    return table.glyphs[i];
}

TextMask ByCairo(GlyphTable& table, const std::string& text) {
    const std::lock_guard<std::mutex> held(table.drawing);
    const FontHandle& f = table.font;
    TextMask out = Started(f);
    cairo_text_extents_t te;
    cairo_scaled_font_text_extents(f.scaled, text.c_str(), &te);
    const LineBox b = BoxOf(te.x_advance, te.x_bearing, te.width);
    out.width = b.width;
    if (text.empty()) return out;
    const int ascent = out.ascent;
    out.mask = RenderMask(b.width + b.pad_left + b.pad_right + 1, out.height, [&](cairo_t* cr) {
        cairo_set_scaled_font(cr, f.scaled);
        cairo_move_to(cr, b.pad_left, ascent);
        cairo_show_text(cr, text.c_str());
    });
    ShiftLeft(out.mask, b.pad_left);
    return out;
}

// The line laid from its glyphs: false when one of them is not plain or
// not usable.
bool FromGlyphs(GlyphTable& table, const std::string& text, TextMask& out) {
    static thread_local std::vector<const Glyph*> line;
    line.clear();
    for (const char c : text) {
        if (c < kFirstPlain || c > kLastPlain) return false;
        const Glyph& g = GlyphOf(table, c);
        if (!g.usable) return false;
        line.push_back(&g);
    }
    // The extents as cairo_scaled_font_text_extents sums them up.
    double x = 0, min_x = 0, max_x = 0;
    bool visible = false;
    for (const Glyph* g : line) {
        if (g->visible) {
            const double left = g->ink_left + x, right = left + g->ink_width;
            min_x = visible ? std::min(min_x, left) : left;
            max_x = visible ? std::max(max_x, right) : right;
            visible = true;
        }
        x += g->advance;
    }
    const double x_bearing = visible ? min_x : 0, ink_width = visible ? max_x - min_x : 0;
    const LineBox b = BoxOf(x, x_bearing, ink_width);
    out = Started(table.font);
    out.width = b.width;
    if (text.empty()) return true;
    // The glyphs' images at their origins on the line, cut to the pixels
    // Cairo draws the line in.
    const int width = b.width + b.pad_left + b.pad_right + 1, height = out.height;
    static thread_local std::vector<unsigned char> pixels;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    // Each glyph at its position on the line rounded to the pixel, the
    // positions summed from the line's origin as Cairo sums them.
    double position = b.pad_left;
    for (const Glyph* g : line) {
        const double below = std::floor(position);
        if (std::fabs(position - below - 0.5) < 1e-6) return false;  // either way
        const int origin = static_cast<int>(position - below < 0.5 ? below : below + 1);
        position += g->advance;
        const Rect at{g->box.left + origin, g->box.top + out.ascent, g->box.right + origin,
                      g->box.bottom + out.ascent};
        const Rect cut = at.Intersect({0, 0, width, height});
        for (int y = cut.top; y < cut.bottom; ++y) {
            const uint8_t* from = g->alpha.data() + static_cast<size_t>(y - at.top) * at.Width() +
                                  (cut.left - at.left);
            unsigned char* to = pixels.data() + static_cast<size_t>(y) * width + cut.left;
            for (int i = 0; i < cut.Width(); ++i) to[i] |= from[i];
        }
    }
    out.mask = MaskFromCoverage(pixels.data(), width, height, width);
    ShiftLeft(out.mask, b.pad_left);
    return true;
}

}  // namespace

void PrepareTextDrawing() {
    FcInit();
}

void PrepareFonts(std::vector<Font> fonts) {
    // The thread of the last call; the one before is joined first, and the
    // last one as the program ends.
    static struct Preparing {
        std::thread thread;
        ~Preparing() {
            if (thread.joinable()) thread.join();
        }
    } preparing;
    if (preparing.thread.joinable()) preparing.thread.join();
    preparing.thread = std::thread([fonts = std::move(fonts)] {
        for (const Font& font : fonts) {
            GlyphTable& table = TableFor(font);
            for (char c = kFirstPlain; c <= kLastPlain; ++c) GlyphOf(table, c);
        }
    });
}

TextMask RenderTextMask(const Font& font, const std::string& text) {
    GlyphTable& table = TableFor(font);
    TextMask out;
    if (FromGlyphs(table, text, out)) return out;
    return ByCairo(table, text);
}

TextMask RenderTextMaskByCairo(const Font& font, const std::string& text) {
    return ByCairo(TableFor(font), text);
}

}  // namespace kvo::raster
