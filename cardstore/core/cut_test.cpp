// A card pulled out, or a write that fails, in the middle of an operation:
// each write of a commit, a delete, a rename and (on flash) a reclaim is cut
// in turn, and the card goes on being used. A fresh mount must then list
// and read whole every file that had closed with success, and the
// independent decoder must find no block shared by two files and no block
// of a file that the map gives away.

#include <algorithm>
#include <map>
#include <set>

#include "cardstore/core/core.h"
#include "cardstore/testing/card_fixture.h"

namespace cardstore::testing {
namespace {

std::vector<uint8_t> Pattern(size_t n, int seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 31 + seed);
    return v;
}

enum class Step { kCommit, kDelete, kRename, kReclaim };

const char* StepName(Step s) {
    switch (s) {
        case Step::kCommit:
            return "commit";
        case Step::kDelete:
            return "delete";
        case Step::kRename:
            return "rename";
        case Step::kReclaim:
            return "reclaim";
    }
    return "";
}

class Cut : public CardStoreTest {
  protected:
    using Files = std::map<std::string, std::vector<uint8_t>>;

    size_t Blocks(const MemoryCard& card, int n) const {
        return static_cast<size_t>(n) * static_cast<size_t>(card.geometry().blockSize - 2);
    }

    // The files on the card before the step; on flash with the reclaim the
    // card is left with one empty sector and freed blocks elsewhere.
    Files Prepare(MemoryCard& card, Step step) {
        Files files;
        auto put = [&](const std::string& name, std::vector<uint8_t> bytes) {
            WriteFile(name, bytes);
            files[name + ".999"] = std::move(bytes);
        };
        if (step == Step::kReclaim) {
            const int perSector = 65536 / card.geometry().blockSize;
            for (int i = 0; i < 8; ++i) put("S" + std::to_string(i), Pattern(Blocks(card, 16), i));
            for (int i = 0; i < 8; i += 2) {
                EXPECT_EQ(FS_Delete(("S" + std::to_string(i)).c_str()), FS_OK);
                files.erase("S" + std::to_string(i) + ".999");
            }
            const int dataSectors = card.geometry().sectors - 2;
            put("BIG", Pattern(Blocks(card, (dataSectors - 2) * perSector), 99));
            return files;
        }
        put("ALPHA", Pattern(Blocks(card, 3), 1));
        put("BRAVO", Pattern(5, 2));
        put("CHARLIE", Pattern(Blocks(card, 2) + 7, 3));
        return files;
    }

    // The step itself; true when it ended with success. `files` follows a
    // step that succeeded; after one that failed, the files it was about are
    // in `either`: each may be there or not, but whole when it is.
    bool Run(MemoryCard& card, Step step, Files& files, Files& either) {
        switch (step) {
            case Step::kCommit:
            case Step::kReclaim: {
                const std::vector<uint8_t> bytes = Pattern(Blocks(card, 4) + 3, 7);
                const int16_t h = FS_OpenW("DELTA");
                if (h >= 0) FS_WriteFileEx(h, bytes.data(), static_cast<uint32_t>(bytes.size()));
                if (h >= 0 && FS_CloseW(h) == FS_OK) {
                    files["DELTA.999"] = bytes;
                    return true;
                }
                either["DELTA.999"] = bytes;
                return false;
            }
            case Step::kDelete: {
                const bool done = FS_Delete("ALPHA") == FS_OK;
                if (!done) either["ALPHA.999"] = files["ALPHA.999"];
                files.erase("ALPHA.999");
                return done;
            }
            case Step::kRename: {
                const std::vector<uint8_t> bytes = files["BRAVO.999"];
                const bool done = FS_Rename("BRAVO", "ECHO") == FS_OK;
                files.erase("BRAVO.999");
                if (done)
                    files["ECHO.999"] = bytes;
                else
                    either = {{"BRAVO.999", bytes}, {"ECHO.999", bytes}};
                return done;
            }
        }
        return false;
    }

    // No block of a listed file is shared or free in the map.
    static void ExpectSoundImage(MemoryCard& card) {
        const auto volume = decoder::Decode(card.bytes(), LayoutOf(card.geometry()));
        ASSERT_TRUE(volume);
        std::set<int> taken;
        for (const decoder::File& f : volume->files) {
            if (f.type & 0x8000) continue;
            for (int block : f.chain) {
                EXPECT_TRUE(taken.insert(block).second)
                    << "block " << block << " of " << f.name << " is another file's too";
                const int field = volume->map.at(static_cast<size_t>(block));
                EXPECT_EQ(field, card.flash() ? 3 : 1)
                    << "block " << block << " of " << f.name << " is free in the map";
            }
        }
    }

    // Every file read as it was closed, and nothing else listed but the
    // files of a failed step, whole.
    // The filler of the reclaim's card (twelve sectors, never moved by it)
    // is read by the decoder only, but for the last round: through the
    // library byte by byte it would take most of the test's time.
    void ExpectFiles(MemoryCard& card, const Files& files, const Files& either, bool all) {
        const auto volume = decoder::Decode(card.bytes(), LayoutOf(card.geometry()));
        ASSERT_TRUE(volume);
        for (const auto& [name, bytes] : files) {
            if (!all && bytes.size() > 65536) {
                const auto f = std::find_if(
                    volume->files.begin(), volume->files.end(), [&](const decoder::File& d) {
                        return name.rfind(d.name.substr(0, d.name.find(' ')) + ".", 0) == 0;
                    });
                ASSERT_NE(f, volume->files.end()) << name;
                EXPECT_TRUE(f->chainOk && f->contents == bytes) << name;
                continue;
            }
            FsResult r;
            EXPECT_EQ(ReadFile(name, &r), bytes) << name;
            EXPECT_EQ(r, FS_OK) << name;
        }
        for (const std::string& name : Listing(State().current)) {
            if (files.count(name)) continue;
            ASSERT_TRUE(either.count(name)) << name << " is listed";
            FsResult r;
            EXPECT_EQ(ReadFile(name, &r), either.at(name)) << name;
        }
    }

    // Cuts each write of `step` on a card of `row` in turn, until the step
    // runs through.
    void CutEveryWrite(const char* row, Step step) {
        MemoryCard& card = NewCard(Row(row));
        UseTable({card.device()});
        FS_Init("A:");
        ASSERT_EQ(FS_Format("A:CUT"), FS_OK);
        const Files before = Prepare(card, step);
        ASSERT_FALSE(HasFailure());
        const std::vector<uint8_t> image = card.bytes();
        bool completed = false;
        for (int cut = 1; !completed && cut < 400; ++cut) {
            SCOPED_TRACE(std::string(row) + ", " + StepName(step) + ", write " +
                         std::to_string(cut) + " fails");
            card.bytes() = image;
            Remount(card);
            Files files = before;
            Files either;

            card.failWriteAt = card.writes + cut;
            completed = Run(card, step, files, either);
            card.failWriteAt = 0;
            if (step == Step::kRename && !completed) {
                const std::vector<std::string> listed = Listing(card.device());
                EXPECT_EQ(std::count(listed.begin(), listed.end(), "BRAVO.999") +
                              std::count(listed.begin(), listed.end(), "ECHO.999"),
                          1)
                    << "the renamed file is there under one of its names";
            }

            // A cut: the card comes back and is mounted afresh.
            Remount(card);
            ExpectSoundImage(card);
            ExpectFiles(card, files, either, false);

            // A failed write: the card stays in and takes the next file,
            // which must not take the blocks of one listed.
            const std::vector<uint8_t> next = Pattern(Blocks(card, 3) + 1, 11);
            const int16_t h = FS_OpenW("FOXTROT");
            if (h >= 0) {
                FS_WriteFileEx(h, next.data(), static_cast<uint32_t>(next.size()));
                if (FS_CloseW(h) == FS_OK) files["FOXTROT.999"] = next;
            }
            Remount(card);
            ExpectSoundImage(card);
            ExpectFiles(card, files, either, completed);
            if (HasFailure()) return;
        }
        EXPECT_TRUE(completed) << row << " " << StepName(step);
    }

    void Remount(MemoryCard& card) {
        FS_Init(nullptr);
        ResetCoreForTests();
        UseTable({card.device()});
        ASSERT_EQ(DoCd("A:"), FS_OK);
    }
};

TEST_F(Cut, FloppyCommitDeleteAndRename) {
    for (Step step : {Step::kCommit, Step::kDelete, Step::kRename})
        CutEveryWrite("floppy 720 KB", step);
}

TEST_F(Cut, PeromCommitDeleteAndRename) {
    for (Step step : {Step::kCommit, Step::kDelete, Step::kRename})
        CutEveryWrite("PEROM 128 KB", step);
}

TEST_F(Cut, FlashCommitDeleteAndRename) {
    for (Step step : {Step::kCommit, Step::kDelete, Step::kRename})
        CutEveryWrite("flash 1 MB", step);
}

TEST_F(Cut, FlashReclaim) {
    CutEveryWrite("flash 1 MB", Step::kReclaim);
}

}  // namespace
}  // namespace cardstore::testing
