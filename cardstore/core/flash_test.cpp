// The flash bookkeeping: the system area stepping through its two erase
// sectors, allocation that never hands out a written block, and reclaim of
// freed blocks through the spare sector.

#include <cstring>

#include "cardstore/core/core.h"
#include "cardstore/testing/card_fixture.h"

namespace cardstore::testing {
namespace {

class Flash : public CardStoreTest {
  protected:
    MemoryCard& Formatted(const char* row) {
        MemoryCard& card = NewCard(Row(row));
        UseTable({card.device()});
        Watch(card);
        EXPECT_EQ(FS_Init("A:"), CS_E_NO_VOLUME);
        EXPECT_EQ(FS_Format("A:FLASH"), FS_OK);
        return card;
    }
    static uint16_t AreaOf(MemoryCard& card) {
        DirContext ctx;
        EXPECT_EQ(FS_OpenDir(card.device(), &ctx), FS_OK);
        return ctx.firstDirBlock;
    }
    static std::vector<uint8_t> Pattern(size_t n, int seed) {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 31 + seed);
        return v;
    }
    // Bytes filling `blocks` blocks of `card`.
    static size_t Fill(MemoryCard& card, int blocks) {
        return static_cast<size_t>(blocks) * static_cast<size_t>(card.geometry().blockSize - 2);
    }
};

TEST_F(Flash, SystemAreaStepsThroughBothSectorsAndErasesTheOtherAtTheTurn) {
    struct Case {
        const char* row;
        std::vector<int> positions;  // of one system sector, from block 0
    } cases[] = {
        {"flash 1 MB", {0, 17, 34, 51, 68, 85, 102}},
        {"flash 4 MB", {0, 9, 18, 27, 36, 45, 54}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        MemoryCard& card = Formatted(c.row);
        const int perSector = 65536 / card.geometry().blockSize;
        std::vector<int> expected;
        for (int sector : {0, 1, 0})
            for (int p : c.positions) expected.push_back(sector * perSector + p);
        expected.resize(c.positions.size() * 2 + 1);
        std::vector<int> seen{AreaOf(card)};
        std::vector<int> erases{card.erases};
        for (size_t i = 1; i < expected.size(); ++i) {
            WriteFile("F" + std::to_string(i), {static_cast<uint8_t>(i)});
            seen.push_back(AreaOf(card));
            erases.push_back(card.erases);
        }
        EXPECT_EQ(seen, expected);
        // Erases only at the turns: into sector 1, then back into sector 0.
        const size_t turn1 = c.positions.size(), turn2 = 2 * c.positions.size();
        for (size_t i = 1; i < erases.size(); ++i)
            EXPECT_EQ(erases[i] - erases[i - 1], i == turn1 || i == turn2 ? 1 : 0) << i;
        // Every file survived the moves.
        for (size_t i = 1; i < expected.size(); ++i)
            EXPECT_EQ(ReadFile("F" + std::to_string(i) + ".999"),
                      std::vector<uint8_t>{static_cast<uint8_t>(i)});
        FS_Init(nullptr);
        ResetCoreForTests();
    }
}

TEST_F(Flash, GivenUpHeadersAndErasedSectorsAreSkipped) {
    MemoryCard& card = Formatted("flash 1 MB");
    for (int i = 0; i < 8; ++i) WriteFile("F" + std::to_string(i), {1, 2, 3});
    ASSERT_EQ(AreaOf(card), 128 + 17);  // sector 1, second position
    // Sector 0 still holds given-up headers ("O" and zeros) at every position.
    EXPECT_EQ(card.bytes()[0], 'O');
    EXPECT_EQ(card.bytes()[1], 0);
    int before = card.byteReads;
    AreaOf(card);
    EXPECT_EQ(card.byteReads - before, 7 + 2);  // all of sector 0, then two of sector 1

    std::memset(card.bytes().data(), 0xFF, 65536);  // sector 0 erased
    before = card.byteReads;
    AreaOf(card);
    EXPECT_EQ(card.byteReads - before, 1 + 2);  // its first position tells it is empty
    EXPECT_EQ(Listing(card.device()).size(), 8u);
}

TEST_F(Flash, AWrittenBlockIsNeverHandedOutAndIsMarkedFreed) {
    MemoryCard& card = Formatted("flash 1 MB");
    WriteFile("FIRST", {1});         // block 256: its sector is in use now, and not erased again
    card.bytes()[257 * 512] = 0x00;  // the next block was written behind our back
    WriteFile("NEXT", {9, 9, 9});
    DirContext ctx;
    ASSERT_EQ(FS_OpenDir(card.device(), &ctx), FS_OK);
    ASSERT_EQ(FS_ReadDir(&ctx), FS_OK);
    ASSERT_EQ(FS_ReadDir(&ctx), FS_OK);
    DirEntry e;
    FS_GetDirEntry(&ctx, &e);
    EXPECT_EQ(e.firstBlock, 258);
    const uint8_t* map = card.bytes().data() + (ctx.firstDirBlock + 16) * 512;
    EXPECT_EQ((map[257 / 4] >> 2) & 3, 2);  // freed
    EXPECT_EQ((map[258 / 4] >> 4) & 3, 3);  // in use
}

TEST_F(Flash, ReclaimCopiesLiveBlocksThroughTheSpareAndKeepsTheirNumbers) {
    MemoryCard& card = Formatted("flash 1 MB");
    // Sector 2 gets eight files of 16 blocks; every other one is deleted.
    for (int i = 0; i < 8; ++i) WriteFile("S" + std::to_string(i), Pattern(Fill(card, 16), i));
    for (int i = 0; i < 8; i += 2) ASSERT_EQ(FS_Delete(("S" + std::to_string(i)).c_str()), FS_OK);
    // Sectors 3 to 14 fill up: only the spare (15) stays empty.
    WriteFile("BIG", Pattern(Fill(card, 12 * 128), 99));
    const int before = card.erases;
    const std::vector<uint8_t> fresh = Pattern(Fill(card, 10), 7);
    const int16_t h = FS_OpenW("FRESH");
    ASSERT_GE(h, 0);
    ASSERT_EQ(FS_WriteFileEx(h, fresh.data(), static_cast<uint32_t>(fresh.size())), FS_OK);
    EXPECT_EQ(card.erases - before, 2);  // the source sector, then the spare once more
    ASSERT_EQ(FS_CloseW(h), FS_OK);
    for (int i = 1; i < 8; i += 2)
        EXPECT_EQ(ReadFile("S" + std::to_string(i) + ".999"), Pattern(Fill(card, 16), i)) << i;
    EXPECT_EQ(ReadFile("BIG.999"), Pattern(Fill(card, 12 * 128), 99));
    EXPECT_EQ(ReadFile("FRESH.999"), fresh);
    // The fresh file took the erased room of sector 2; the spare is blank again.
    DirContext ctx;
    ASSERT_EQ(FS_OpenDir(card.device(), &ctx), FS_OK);
    while (FS_ReadDir(&ctx) == FS_OK) {
        DirEntry e;
        FS_GetDirEntry(&ctx, &e);
        if (e.type == 999 && std::memcmp(e.name, "FRESH   ", 8) == 0) {
            EXPECT_GE(e.firstBlock, 256);
            EXPECT_LT(e.firstBlock, 384);
        }
    }
    for (size_t i = 15 * 65536; i < 16 * 65536; ++i) ASSERT_EQ(card.bytes()[i], 0xFF) << i;
}

TEST_F(Flash, WithoutFreedBlocksTheSpareIsNeverFilled) {
    MemoryCard& card = Formatted("flash 1 MB");
    ASSERT_EQ(FS_TotalBlocks(), 2048 - 256 - 128);
    const std::vector<uint8_t> full = Pattern(Fill(card, FS_TotalBlocks()), 3);
    WriteFile("FULL", full);
    EXPECT_EQ(FS_BlocksFree(), 0);
    const int16_t h = FS_OpenW("MORE");
    EXPECT_EQ(h, CS_E_FULL);
    EXPECT_EQ(ReadFile("FULL.999"), full);
    for (size_t i = 15 * 65536; i < 16 * 65536; ++i) ASSERT_EQ(card.bytes()[i], 0xFF) << i;
}

TEST_F(Flash, AFullCardWrittenDeletedAndWrittenAgainReclaimsEverySector) {
    MemoryCard& card = Formatted("flash 2 MB");
    const size_t full = Fill(card, FS_TotalBlocks());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        WriteFile("CHURN", Pattern(full, round));
        EXPECT_EQ(ReadFile("CHURN.999"), Pattern(full, round));
        ASSERT_EQ(FS_Delete("CHURN"), FS_OK);
        EXPECT_EQ(FS_BlocksUsed(), 0);
    }
}

TEST_F(Flash, ACommitCutShortLeavesTheLastCompleteArea) {
    MemoryCard& card = Formatted("flash 1 MB");
    WriteFile("FIRST.3", {1, 2, 3});
    const int16_t w = FS_OpenW("SECOND.3");
    ASSERT_EQ(FS_Putc(9, w), FS_OK);
    // Closing writes the last block, the directory and the map of the next
    // area, then gives up the old header: that last write fails.
    card.failWriteAt = card.writes + 3 + 16;
    EXPECT_EQ(FS_CloseW(w), CS_E_DEVICE);
    card.failWriteAt = 0;
    // Both areas are complete; the older one, found first, is taken.
    ASSERT_EQ(DoCd("A:"), FS_OK);
    EXPECT_EQ(AreaOf(card), 17);
    EXPECT_EQ(Listing(card.device()), std::vector<std::string>{"FIRST.003"});
    EXPECT_EQ(FS_BlocksUsed(), 1);
    WriteFile("THIRD.3", {3});
    EXPECT_EQ(ReadFile("FIRST.3"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(Flash, ACommitCutShortAtTheSectorTurnLeavesOneCompleteDirectory) {
    // The commit that moves the area into the other system sector, with the
    // changed entry in the header block (file 7 and 14) or in a later block
    // (file 42), cut at every write it makes.
    struct Case {
        int filesBefore;
        uint16_t areaBefore, areaAfter;
    } cases[] = {{6, 102, 128}, {13, 128 + 102, 0}, {41, 128 + 102, 0}};
    for (const Case& c : cases) {
        bool completed = false;
        for (int cut = 1; !completed && cut < 64; ++cut) {
            SCOPED_TRACE("files " + std::to_string(c.filesBefore) + ", cut at write " +
                         std::to_string(cut));
            MemoryCard& card = Formatted("flash 1 MB");
            std::vector<std::string> before;
            for (int i = 1; i <= c.filesBefore; ++i) {
                WriteFile("F" + std::to_string(i), {static_cast<uint8_t>(i)});
                before.push_back("F" + std::to_string(i) + ".999");
            }
            ASSERT_EQ(AreaOf(card), c.areaBefore);
            std::vector<std::string> after = before;
            after.push_back("LAST.999");
            const int16_t w = FS_OpenW("LAST");
            ASSERT_GE(w, 0);
            ASSERT_EQ(FS_Putc(7, w), FS_OK);
            card.failWriteAt = card.writes + cut;
            completed = FS_CloseW(w) == FS_OK;
            card.failWriteAt = 0;

            ASSERT_EQ(DoCd("A:"), FS_OK);
            const std::vector<std::string> listed = Listing(card.device());
            ASSERT_TRUE(listed == before || listed == after) << listed.size();
            if (completed) {
                EXPECT_EQ(AreaOf(card), c.areaAfter);
            }
            EXPECT_EQ(FS_BlocksUsed(), static_cast<int16_t>(listed.size()));
            // The card still takes files, and none of the old ones is lost.
            WriteFile("MORE", {9});
            for (int i = 1; i <= c.filesBefore; ++i)
                EXPECT_EQ(ReadFile("F" + std::to_string(i) + ".999"),
                          std::vector<uint8_t>{static_cast<uint8_t>(i)});
            EXPECT_EQ(ReadFile("MORE.999"), std::vector<uint8_t>{9});
            FS_Init(nullptr);
            ResetCoreForTests();
        }
        EXPECT_TRUE(completed) << c.filesBefore;
    }
}

}  // namespace
}  // namespace cardstore::testing
