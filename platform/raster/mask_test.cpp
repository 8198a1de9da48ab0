// Coverage masks from alpha images: the spans, bounds and per-pixel bytes
// against a pixel-by-pixel reading of the same image.
#include "platform/raster/mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvo::raster {
namespace {

// Each row a string: '#' fully covered, '+' just half (128), '-' just under
// (127), '.' none; rows are `stride` bytes apart, the bytes past the width
// fully covered (they must be ignored).
struct Image {
    // All rows of an image need the same length, since the test takes the width from the first.
    std::vector<std::string> rows;
    int stride;
};

std::vector<unsigned char> Bytes(const Image& image) {
    // Starting from 255 leaves the padding covered, so a scan running past the width would produce
    // extra or longer spans.
    std::vector<unsigned char> bytes(image.rows.size() * static_cast<size_t>(image.stride), 255);
    for (size_t y = 0; y < image.rows.size(); ++y)
        for (size_t x = 0; x < image.rows[y].size(); ++x) {
            const char c = image.rows[y][x];
            bytes[y * image.stride + x] = c == '#' ? 255 : c == '+' ? 128 : c == '-' ? 127 : 0;
        }
    return bytes;
}

// The expected result is built one pixel at a time, without the eight-pixel steps of the code
// under test, so a mistake at a group's edge shows up as a difference.
TEST(MaskFromCoverage, SpansBoundsAndBytesAreThePixelsAtLeastHalfCovered) {
    // 41 pixels are no multiple of eight: the first run ends inside a group, at 13, and the last,
    // from 32 to 41, leaves one pixel after a full group.
    const std::string wide = std::string(13, '#') + std::string(19, '.') + std::string(9, '+');
    // The cases include an empty image, a full row of exactly eight, alternating pixels that need
    // the per-pixel bytes, and values on either side of the threshold. The image built from the
    // wide row has 6 spans over 3 rows, exactly twice the height, so it must have no bytes.
    const Image images[] = {
        {{"........", "........"}, 8},
        {{"########"}, 8},
        {{"#.#.#.#.#.#.#.#.#.#", ".#-+-+-+-+-+-+-+-+-"}, 24},
        {{"...", "...", ".#.", "..."}, 5},
        {{wide, "." + wide.substr(1), wide.substr(0, 40) + "."}, 48},
        {{"-------+--------------##", "+.......................", ".......................+"}, 24},
        {{"....####", "........", "####...."}, 9},
    };
    for (const Image& image : images) {
        const int width = static_cast<int>(image.rows[0].size());
        const int height = static_cast<int>(image.rows.size());
        const std::vector<unsigned char> bytes = Bytes(image);
        const Mask mask = MaskFromCoverage(bytes.data(), width, height, image.stride);

        std::vector<Span> want;
        Rect bounds;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (bytes[y * image.stride + x] < 128) continue;
                // A pixel directly after the last span of the same row extends it; a new row
                // always starts a new span.
                if (!want.empty() && want.back().y == y && want.back().x1 == x)
                    ++want.back().x1;
                else
                    want.push_back({y, x, x + 1});
                bounds = bounds.Union({x, y, x + 1, y + 1});
            }
        const std::string name = image.rows[0];
        // Stops the test on a wrong count, as the loop below indexes both lists.
        ASSERT_EQ(mask.spans.size(), want.size()) << name;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(mask.spans[i].y, want[i].y) << name << " span " << i;
            EXPECT_EQ(mask.spans[i].x0, want[i].x0) << name << " span " << i;
            EXPECT_EQ(mask.spans[i].x1, want[i].x1) << name << " span " << i;
        }
        EXPECT_EQ(mask.bounds, bounds) << name;
        // Many short spans keep a byte a pixel of the bounds as well.
        if (want.size() > 2 * static_cast<size_t>(bounds.Height())) {
            ASSERT_EQ(mask.bits.size(), static_cast<size_t>(bounds.Width()) * bounds.Height())
                << name;
            for (int y = bounds.top; y < bounds.bottom; ++y)
                for (int x = bounds.left; x < bounds.right; ++x)
                    EXPECT_EQ(mask.bits[(y - bounds.top) * bounds.Width() + (x - bounds.left)],
                              bytes[y * image.stride + x] >= 128 ? 1 : 0)
                        << name << " at " << x << "," << y;
        } else {
            // This also covers the empty image, where the span count and the height are both 0.
            EXPECT_TRUE(mask.bits.empty()) << name;
        }
    }
}

}  // namespace
}  // namespace kvo::raster
