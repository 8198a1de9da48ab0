// Every row of the volume table on a card in memory: format, write, list,
// read, rename, delete and the destructive test, with the image checked
// byte for byte against the on-card format.

#include <cstring>

#include "cardstore/core/core.h"
#include "cardstore/testing/card_fixture.h"

namespace cardstore::testing {
namespace {

class VolumeRow : public CardStoreTest, public ::testing::WithParamInterface<Geometry> {
  protected:
    const uint8_t* BlockAt(MemoryCard& card, int block) {
        return card.bytes().data() + static_cast<size_t>(block) * card.geometry().blockSize;
    }
    static unsigned Word(const uint8_t* p) { return p[0] | (p[1] << 8); }
    // The map field of a block as the card holds it, from the area at `h`.
    static int MapOf(MemoryCard& card, int h, int block) {
        const Geometry& g = card.geometry();
        const uint8_t* map =
            card.bytes().data() + static_cast<size_t>(h + g.dirBlocks) * g.blockSize;
        if (g.sectors) return (map[block / 4] >> (2 * (block % 4))) & 3;
        return (map[block / 8] >> (block % 8)) & 1;
    }
};

TEST_P(VolumeRow, FormatsWritesListsReadsRenamesDeletesAndTests) {
    const Geometry g = GetParam();
    MemoryCard& card = NewCard(g, g.sectors ? 0xFF : 0x5A);
    UseTable({card.device()});
    Watch(card);
    const int used = g.sectors ? 3 : 1;
    const int step = g.dirBlocks + 1;

    ASSERT_EQ(FS_Init("A:"), CS_E_NO_VOLUME);  // nothing there yet, but selected
    ASSERT_EQ(FS_Format("A:DemoCard"), FS_OK);
    const uint8_t* h = BlockAt(card, 0);
    EXPECT_EQ(std::memcmp(h, "ODOSDemoCard", 12), 0);
    EXPECT_EQ(Word(h + 12), static_cast<unsigned>(g.totalBlocks));
    EXPECT_EQ(h[14], 1);
    EXPECT_EQ(h[15], (g.totalBlocks * g.blockSize / 16384) & 0xFF);
    for (int i = 16; i < g.blockSize * g.dirBlocks; ++i) ASSERT_EQ(h[i], 0) << i;
    for (int b = 0; b < g.totalBlocks; ++b)
        ASSERT_EQ(MapOf(card, 0, b), b < g.firstData ? used : 0) << b;
    if (g.sectors) {  // the rest of the system sectors stays erased
        EXPECT_EQ(BlockAt(card, step)[0], 0xFF);
    }

    // Three blocks, the last holding ten bytes; then an empty file.
    const int payload = g.blockSize - 2;
    std::vector<uint8_t> data(static_cast<size_t>(2 * payload + 10));
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    WriteFile("route1.4", data);
    WriteFile("A:EMPTY", {});

    const int area = g.sectors ? 2 * step : 0;  // two commits moved it on flash
    const uint8_t* dir = BlockAt(card, area);
    EXPECT_EQ(Word(dir + 16), 4u);
    EXPECT_EQ(Word(dir + 18), static_cast<unsigned>(g.firstData));
    EXPECT_EQ(std::memcmp(dir + 20, "route1  ", 8), 0);
    EXPECT_EQ(Word(dir + 28), 3u);
    EXPECT_EQ(Word(dir + 32), 999u);
    EXPECT_EQ(Word(dir + 44), 1u);
    const int f = g.firstData;
    EXPECT_EQ(Word(BlockAt(card, f)), static_cast<unsigned>(f + 1));
    EXPECT_EQ(Word(BlockAt(card, f + 1)), static_cast<unsigned>(f + 2));
    EXPECT_EQ(Word(BlockAt(card, f + 2)), 0x8000u + 12);
    EXPECT_EQ(std::memcmp(BlockAt(card, f) + 2, data.data(), static_cast<size_t>(payload)), 0);
    for (int i = 12; i < g.blockSize; ++i) ASSERT_EQ(BlockAt(card, f + 2)[i], 0) << i;
    EXPECT_EQ(Word(BlockAt(card, f + 3)), 0x8002u);  // an empty file keeps one block
    for (int b = f; b < f + 4; ++b) EXPECT_EQ(MapOf(card, area, b), used) << b;
    if (g.sectors) {
        for (int old : {0, step}) {  // headers given up: bytes 1 to 3 cleared
            EXPECT_EQ(BlockAt(card, old)[0], 'O');
            EXPECT_EQ(BlockAt(card, old)[1] | BlockAt(card, old)[2] | BlockAt(card, old)[3], 0);
        }
    }

    EXPECT_EQ(Listing(card.device()), (std::vector<std::string>{"route1.004", "EMPTY.999"}));
    EXPECT_EQ(ReadFile("A:ROUTE1.004"), data);
    FsResult r;
    EXPECT_TRUE(ReadFile("empty.999", &r).empty());
    EXPECT_EQ(r, FS_OK);

    ASSERT_EQ(FS_Rename("ROUTE1.004", "A:TRACK1.8"), FS_OK);
    ASSERT_EQ(FS_Delete("EMPTY.999"), FS_OK);
    const int last = g.sectors ? 4 * step : 0;
    dir = BlockAt(card, last);
    EXPECT_EQ(Word(dir + 16), 8u);
    EXPECT_EQ(std::memcmp(dir + 20, "TRACK1  ", 8), 0);
    EXPECT_EQ(Word(dir + 32), 0u);
    EXPECT_EQ(std::memcmp(dir + 36, "EMPTY   ", 8), 0);      // a free entry keeps its name
    EXPECT_EQ(MapOf(card, last, f + 3), g.sectors ? 2 : 0);  // flash: freed until erased
    EXPECT_EQ(ReadFile("TRACK1.008"), data);
    DirContext ctx;
    EXPECT_EQ(FS_FilesPresent(&ctx), 1);

    ASSERT_EQ(FS_Test("A:TESTED"), FS_OK);
    EXPECT_EQ(std::memcmp(BlockAt(card, 0), "ODOSTESTED  ", 12), 0);
    EXPECT_TRUE(Listing(card.device()).empty());
    // Test patterns stay in the data blocks 1, 2, 4 ... of a card written
    // block by block; a flash card is erased again before it is formatted.
    const int probe = g.firstData <= 16 ? 16 : 2048;
    if (!g.sectors && probe < g.totalBlocks) {
        const int k = probe == 16 ? 5 : 12;
        EXPECT_EQ(BlockAt(card, probe)[0], k % 256);
        EXPECT_EQ(BlockAt(card, probe)[9], (9 + k) % 256);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, VolumeRow, ::testing::ValuesIn(VolumeRows()),
                         [](const ::testing::TestParamInfo<Geometry>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
}  // namespace cardstore::testing
