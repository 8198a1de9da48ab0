// Card contents are outside input: damaged images are mounted, listed,
// read, deleted and written to, and every call must end with a result,
// never a crash (the sanitizers watch) or an endless walk.

#include <random>

#include "cardstore/core/core.h"
#include "cardstore/records/record_io.h"
#include "cardstore/testing/card_fixture.h"

namespace cardstore::testing {
namespace {

class Mutated : public CardStoreTest {
  public:
    // A card with marks, a track, an empty file, a deleted and a renamed one.
    std::vector<uint8_t> Pristine(MemoryCard& card) {
        UseTable({card.device()});
        FS_Init("A:");
        EXPECT_EQ(FS_Format("A:PRISTINE"), FS_OK);
        HeaderFileStructure header;
        P2C_InitHeaderFileStructure(&header);
        int16_t h = FS_OpenW("MARKS.3");
        P2C_Do_Save_Start(h, &header);
        for (int i = 0; i < 40; ++i) {
            MERStructure m;
            P2C_InitMERStructure(&m);
            m.x = i * 1000;
            m.y = -i * 1000;
            std::snprintf(m.Name, sizeof m.Name, "Mark %d", i);
            m.Type = 2;
            m.DateTime = 1700000000u + static_cast<uint32_t>(i) * 3600;
            P2C_MER_File_Add_Data(h, &m);
        }
        EXPECT_EQ(FS_CloseW(h), FS_OK);
        h = FS_OpenW("TRACK.8");
        P2C_Do_Save_Start(h, &header);
        for (int i = 0; i < 200; ++i) {
            TrackStructure p;
            P2C_InitTrackStructure(&p);
            p.x = i;
            p.y = i * 2;
            p.TrackPattern = i % 50 ? 1 : 0;
            P2C_Track_File_Add_Data(h, &p);
        }
        EXPECT_EQ(FS_CloseW(h), FS_OK);
        WriteFile("EMPTY", {});
        WriteFile("GONE.1", std::vector<uint8_t>(3000, 1));
        WriteFile("OLDNAME.4", std::vector<uint8_t>(700, 4));
        EXPECT_EQ(FS_Delete("GONE.1"), FS_OK);
        EXPECT_EQ(FS_Rename("OLDNAME.4", "ROUTE.4"), FS_OK);
        return card.bytes();
    }

    // Everything a caller may do with a card it was handed.
    void Exercise(MemoryCard& card) {
        const uint32_t bound = static_cast<uint32_t>(card.bytes().size());
        DoCd("A:");
        DirContext ctx;
        std::vector<FileDescr> files;
        if (FS_OpenDir(card.device(), &ctx) == FS_OK) {
            int entries = 0;
            while (FS_ReadDir(&ctx) == FS_OK) {
                ASSERT_LT(++entries, 4096) << "the directory walk does not end";
                DirEntry e;
                FS_GetDirEntry(&ctx, &e);
                FileDescr fd;
                if (e.type != 0 && FD_GetCurrFileDescr(&ctx, &fd) == FS_OK) files.push_back(fd);
            }
        }
        FS_FilesPresent(&ctx);
        FS_TotalBlocks();
        FS_BlocksUsed();
        FS_BlocksFree();
        FS_SpaceFree();
        for (FileDescr& fd : files) {
            for (bool checked : {false, true}) {
                const int16_t h = checked ? FD_OpenR(&fd) : FD_OpenR_NoIntegrityTest(&fd);
                if (h < 0) continue;
                uint32_t n = 0;
                while (FS_Getc(h) != 0xFFFF) ASSERT_LE(++n, bound) << "reading does not end";
                ASSERT_NE(FS_FileInfo(h), nullptr);
                FS_CloseR(h);
            }
            const int16_t h = FD_OpenR_NoIntegrityTest(&fd);
            if (h >= 0) {
                uint16_t family, pointClass;
                if (C2P_Do_Load_Start(h, 3, &family, &pointClass) == FS_OK) {
                    MERStructure m;
                    TrackStructure t;
                    for (uint32_t n = 0; C2P_LoadFileOfMER(h, &m) == FS_OK; ++n)
                        ASSERT_LE(n, bound) << "records do not end";
                    for (uint32_t n = 0; C2P_LoadFileOfTrack(h, &t) == FS_OK; ++n)
                        ASSERT_LE(n, bound) << "records do not end";
                }
                FS_CloseR(h);
            }
            char name[8];
            FD_GetNameOfFile(&fd, &ctx, name);
        }
        for (FileDescr& fd : files) FD_Delete(&fd);
        const int16_t w = FS_OpenW("NEW.5");
        if (w >= 0) {
            for (int i = 0; i < 3000; ++i) FS_Putc(static_cast<uint8_t>(i), w);
            FS_CloseW(w);
        }
        FS_Rename("ROUTE.4", "MOVED.4");
        FS_Delete("MARKS.3");
    }

    void Run(const char* row, int rounds, uint32_t seed) {
        MemoryCard& card = NewCard(Row(row), 0xFF);
        const std::vector<uint8_t> pristine = Pristine(card);
        const Geometry g = card.geometry();
        const size_t system =
            static_cast<size_t>(g.sectors ? 2 * 65536 : g.firstData * g.blockSize);
        const size_t used =
            static_cast<size_t>(g.firstData + 40) * g.blockSize;  // the files' blocks
        std::mt19937 random(seed);
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(std::string(row) + " round " + std::to_string(round));
            card.bytes() = pristine;
            const int changes = 1 + static_cast<int>(random() % 24);
            for (int i = 0; i < changes; ++i) {
                // Mostly the directory, map and link words; sometimes the data.
                const size_t at = random() % 3 ? random() % system : random() % used;
                const bool link = random() % 4 == 0;
                const size_t to = link ? at - at % g.blockSize : at;
                card.bytes()[to] = static_cast<uint8_t>(random());
                if (link)
                    card.bytes()[to + 1] =
                        static_cast<uint8_t>(random() % 3 ? random() % 32 : random());
            }
            ResetCoreForTests();
            records::ResetRecordsForTests();
            UseTable({card.device()});
            Exercise(card);
            if (HasFatalFailure()) return;
        }
    }
};

TEST_F(Mutated, FloppyImagesGiveErrorsNeverACrash) {
    Run("floppy 720 KB", 300, 1);
}

TEST_F(Mutated, PeromCardsGiveErrorsNeverACrash) {
    Run("PEROM 128 KB", 300, 2);
}

TEST_F(Mutated, FlashCardsGiveErrorsNeverACrash) {
    Run("flash 1 MB", 150, 3);
}

TEST_F(Mutated, RecordFilesOfAnyBytesEndTheirReaders) {
    MemoryCard& card = NewCard(Row("PEROM 512 KB 1F5B"), 0);
    UseTable({card.device()});
    FS_Init("A:");
    ASSERT_EQ(FS_Format("A:RANDOM"), FS_OK);
    std::mt19937 random(4);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint8_t> bytes(1 + random() % 400);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % 5 ? random() % 8 : random());
        bytes[0] = static_cast<uint8_t>(random() % 7);
        FS_Delete("R.3");
        WriteFile("R.3", bytes);
        const int16_t h = FS_OpenR("R.3");
        uint16_t family, pointClass;
        const FsResult start =
            C2P_Do_Load_Start(h, static_cast<uint16_t>(1 + random() % 16), &family, &pointClass);
        if (start == FS_OK) {
            int calls = 0;
            FsResult r;
            do {
                ASSERT_LE(++calls, static_cast<int>(bytes.size()) + 2);
                switch (random() % 6) {
                    case 0: {
                        MERStructure m;
                        r = C2P_LoadFileOfMER(h, &m);
                        break;
                    }
                    case 1: {
                        TrackStructure t;
                        r = C2P_LoadFileOfTrack(h, &t);
                        break;
                    }
                    case 2: {
                        AreaHeader a;
                        r = FS_LoadAreaHeader(h, &a);
                        break;
                    }
                    case 3: {
                        ObjectPoint p;
                        r = FS_LoadLineData(h, &p);
                        break;
                    }
                    case 4: {
                        RawHeader raw;
                        FS_InitRawHeader(&raw);
                        r = FS_RawReadHeader(h, &raw);
                        break;
                    }
                    default: {
                        Tag t;
                        FS_InitTag(&t);
                        r = FS_ReadTag(h, &t);
                        break;
                    }
                }
            } while (r == FS_OK || r == CS_R_NO_POSITION || r == CS_E_TAG_RANGE ||
                     r == CS_R_BAD_COUNT);
        }
        uint16_t t[5];
        FS_CloseR(h);
        const int16_t again = FS_OpenR("R.3");
        C2P_Get_DateTime(again, &t[0], &t[1], &t[2], &t[3], &t[4]);
        FS_CloseR(again);
    }
}

}  // namespace
}  // namespace cardstore::testing
