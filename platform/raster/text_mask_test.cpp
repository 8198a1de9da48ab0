#include "platform/raster/text_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace kvo::raster {
namespace {

void ExpectSameMask(const TextMask& got, const TextMask& want, const std::string& what) {
    EXPECT_EQ(got.width, want.width) << what;
    EXPECT_EQ(got.height, want.height) << what;
    EXPECT_EQ(got.ascent, want.ascent) << what;
    EXPECT_EQ(got.mask.bounds, want.mask.bounds) << what;
    ASSERT_EQ(got.mask.spans.size(), want.mask.spans.size()) << what;
    for (size_t i = 0; i < got.mask.spans.size(); ++i) {
        const Span& a = got.mask.spans[i];
        const Span& b = want.mask.spans[i];
        ASSERT_TRUE(a.y == b.y && a.x0 == b.x0 && a.x1 == b.x1) << what << " span " << i;
    }
    EXPECT_EQ(got.mask.bits, want.mask.bits) << what;
}

// Lines that show a fault of laying glyphs side by side: every printable
// character, glyphs that reach past their advance or left of the origin,
// pairs a kerning text engine would move, blanks at either end, and the
// labels the chart shows by the thousand.
std::vector<std::string> Lines() {
    std::vector<std::string> lines = {"",
                                      " ",
                                      "  A  ",
                                      "j",
                                      "fj ffi AV WA Te yj",
                                      "Wq,;",
                                      "_|_~^",
                                      "\"'`{}",
                                      "0123456789",
                                      "211000042 : DA1042",
                                      "VESSEL 1999",
                                      "NORTHERN LIGHTS"};
    std::string all;
    for (char c = 0x20; c <= 0x7E; ++c) all += c;
    lines.push_back(all);
    uint32_t seed = 7;
    for (int i = 0; i < 60; ++i) {
        std::string line;
        const int length = 1 + i % 23;
        for (int k = 0; k < length; ++k) {
            seed = seed * 1664525u + 1013904223u;
            line += static_cast<char>(0x20 + (seed >> 8) % 95);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<Font> Fonts() {
    std::vector<Font> fonts;
    for (const char* face : {"Tahoma", "Arial"})
        for (int height : {8, 10, 12, 14, 20})
            for (int weight : {400, 900})
                for (bool italic : {false, true}) fonts.push_back({face, height, weight, italic});
    return fonts;
}

TEST(TextMask, LineLaidFromGlyphsIsTheLineCairoDraws) {
    const std::vector<std::string> lines = Lines();
    for (const Font& font : Fonts())
        for (const std::string& line : lines)
            ExpectSameMask(RenderTextMask(font, line), RenderTextMaskByCairo(font, line),
                           font.face + " " + std::to_string(font.height) + " " +
                               std::to_string(font.weight) + (font.italic ? " italic" : "") +
                               ": \"" + line + "\"");
}

TEST(TextMask, LinesDrawnOnSeveralThreadsAtOnceGiveOneThreadsPixels) {
    std::vector<std::string> lines = Lines();
    lines.push_back("\xC3\x86r\xC3\xB8 \xE2\x82\xAC");  // not plain ASCII: drawn by Cairo
    const Font label{"Tahoma", 10, 500, false};
    std::vector<TextMask> want;
    for (const std::string& line : lines) want.push_back(RenderTextMask(label, line));
    constexpr int kThreads = 4;
    std::vector<std::vector<TextMask>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (const std::string& line : lines) got[t].push_back(RenderTextMask(label, line));
        });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t)
        for (size_t i = 0; i < lines.size(); ++i)
            ExpectSameMask(got[t][i], want[i], "thread " + std::to_string(t) + ": " + lines[i]);
}

TEST(TextMask, LinesDrawnWhileTheirFontsArePreparedAreTheLinesCairoDraws) {
    // Fonts of this test alone: their glyphs are made by the preparing
    // thread and by this one at the same time.
    const std::vector<Font> fonts = {{"Serif", 11, 400, false}, {"Serif", 17, 700, true}};
    PrepareFonts(fonts);
    const std::vector<std::string> lines = Lines();
    for (const Font& font : fonts)
        for (const std::string& line : lines)
            ExpectSameMask(RenderTextMask(font, line), RenderTextMaskByCairo(font, line),
                           std::to_string(font.height) + ": \"" + line + "\"");
    // Preparing them again, or none, changes nothing.
    PrepareFonts(fonts);
    PrepareFonts({});
    ExpectSameMask(RenderTextMask(fonts[1], "VESSEL 7"),
                   RenderTextMaskByCairo(fonts[1], "VESSEL 7"), "again");
}

}  // namespace
}  // namespace kvo::raster
