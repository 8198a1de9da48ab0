// The world chart file's reader on small hand-made files: a sound one, and
// damaged ones that must be refused before anything is drawn from them.

#include "chartlib/world_chart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "testing/test_support.h"

namespace {

using kvo::chartlib::WorldChart;

// Builds small chart files in memory, writes each to a temporary directory and hands it to the
// chart reader. The integer writers feed OneRing, which lays out one fixed three-point ring, so a
// case differs from the sound file only in the bounds or steps it passes. Load puts the bytes on
// disk and returns what the reader made of them: a null pointer with a reason in the error text,
// or a chart.
void PutU32(std::string* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Seven bits to a byte, lowest first, with the top bit set on all but the last: 1000 becomes 0xE8
// 0x07.
void PutVarint(std::string* out, uint64_t z) {
    for (; z >= 0x80; z >>= 7) out->push_back(static_cast<char>((z & 0x7f) | 0x80));
    out->push_back(static_cast<char>(z));
}

// The sign goes to the lowest bit: 0, -1, 1 become 0, 1, 2. Shifting unsigned lets INT64_MIN
// through without overflow.
uint64_t ZigZag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

// One ring of three points from (1000, 2000): the given bounds and deltas.
std::string OneRing(const int32_t (&bounds)[4], const std::vector<uint64_t>& deltas) {
    std::string f = "KVOWLD01";
    PutU32(&f, 1);
    PutU32(&f, 3);
    PutU32(&f, 3);
    for (int32_t b : bounds) PutU32(&f, static_cast<uint32_t>(b));
    PutU32(&f, 1000);
    PutU32(&f, 2000);
    for (uint64_t d : deltas) PutVarint(&f, d);
    return f;
}

std::shared_ptr<const WorldChart> Load(const kvo::testing::TempDir& dir, const std::string& bytes,
                                       std::string* error) {
    const auto file = dir / "world-land.kvw";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the reader opens them.
    std::ofstream(file, std::ios::binary) << bytes;
    return WorldChart::Load(file, error);
}

TEST(WorldChartFile, DamagedFilesAreRefusedWithTheirReason) {
    kvo::testing::TempDir dir;
    // East and north steps from (1000, 2000) to (1500, 2000) and (1500, 2500), which gives the
    // bounds 1000, 2000, 1500, 2500.
    const std::vector<uint64_t> triangle = {ZigZag(500), ZigZag(0), ZigZag(0), ZigZag(500)};
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"a step far beyond the world",
         OneRing({1000, 2000, 1500, 2500}, {ZigZag(INT64_MAX), ZigZag(0), ZigZag(0), ZigZag(500)}),
         "point outside the projection"},
        {"a step back far beyond the world",
         OneRing({1000, 2000, 1500, 2500}, {ZigZag(0), ZigZag(INT64_MIN), ZigZag(0), ZigZag(500)}),
         "point outside the projection"},
        {"ring bounds beyond the world", OneRing({INT32_MIN, 2000, INT32_MAX, 2500}, triangle),
         "ring bounds outside the projection"},
        {"ring bounds the wrong way round", OneRing({1500, 2000, 1000, 2500}, triangle),
         "ring bounds outside the projection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(Load(dir, c.bytes, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    // The same builder with nothing altered must load; otherwise the refusals above could come
    // from the layout itself.
    ASSERT_NE(Load(dir, OneRing({1000, 2000, 1500, 2500}, triangle), &error), nullptr) << error;
}

}  // namespace
