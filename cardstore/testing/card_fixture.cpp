/*
 * Gives each card test a freshly reset library, a temporary folder for images and setup files, and
 * helpers that make cards and move files through the public calls. A test registers its cards with
 * Watch. When it ends, TearDown reads each watched image with the independent decoder and compares
 * the volume, the listing and the file contents with what the library reports. That comparison
 * needs the library state and the cards still alive, so it comes before the reset, and the cards
 * are released last.
 */
#include "cardstore/testing/card_fixture.h"

#include <cstdlib>
#include <fstream>

#include "cardstore/backends/backends.h"
#include "cardstore/core/core.h"
#include "cardstore/records/record_io.h"
#include "platform/cardsetup/card_setup.h"
#include "platform/rawdisk/raw_disk.h"

namespace cardstore::testing {

namespace {

// Strips blanks and zero bytes from the end only, so a blank inside a name stays.
std::string Trimmed(const std::string& name8) {
    std::string s = name8;
    while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
    return s;
}

void ResetLibrary() {
    ResetCoreForTests();
    records::ResetRecordsForTests();
    backends::ResetBackendsForTests();
    kvo::rawdisk::SetDiskMaker(nullptr);
}

}  // namespace

std::vector<uint8_t> FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

decoder::Layout LayoutOf(const Geometry& g) {
    // A geometry counts as flash when it has sectors; this decides where the decoder looks for the
    // header and how it reads the map.
    return decoder::Layout{g.blockSize, g.totalBlocks, g.dirBlocks, g.firstData, g.sectors > 0};
}

decoder::Layout LayoutOf(const DeviceDescr* d) {
    return decoder::Layout{d->blockSize, d->totalBlocks, d->dirBlocks, d->firstDataBlock,
                           d->flash != nullptr};
}

// Names come in directory order, which ExpectAgreement relies on when it compares them with the
// decoder's. A device that cannot be opened gives an empty list.
std::vector<std::string> Listing(DeviceDescr* device) {
    std::vector<std::string> names;
    DirContext ctx;
    if (FS_OpenDir(device, &ctx) != FS_OK) return names;
    while (FS_ReadDir(&ctx) == FS_OK) {
        DirEntry e;
        FS_GetDirEntry(&ctx, &e);
        if (e.type == 0 || (e.type & 0x8000)) continue;  // free, or not finished
        char text[FS_FILE_NAME_DUZ];
        BuildFileName(text, e.name, e.type);
        names.push_back(text);
    }
    return names;
}

void CardStoreTest::SetUp() {
    ResetLibrary();
    setenv("XDG_CONFIG_HOME", m_Dir.path().c_str(), 1);
    // No floppies and no readers until the test says otherwise.
    Setup("floppy.A =\nfloppy.B =\n");
}

void CardStoreTest::TearDown() {
    // After a fatal failure the test stopped midway, so the images are not compared.
    if (!HasFatalFailure())
        for (const Watched& w : m_Watched) ExpectAgreement(w);
    m_Watched.clear();
    // Done before the cards go, since the library's device table may still point at them.
    ResetLibrary();
    m_Cards.clear();
    unsetenv(kvo::cards::kCardSetupVariable);
}

void CardStoreTest::Setup(const std::string& text) {
    const auto file = m_Dir / "cards.ini";
    kvo::testing::WriteFileText(file, text);
    setenv(kvo::cards::kCardSetupVariable, file.c_str(), 1);
}

std::filesystem::path CardStoreTest::Image(const std::string& name, size_t bytes, uint8_t fill) {
    const auto file = m_Dir / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::vector<char> content(bytes, static_cast<char>(fill));
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
}

MemoryCard& CardStoreTest::NewCard(const Geometry& g, uint8_t fill) {
    // Each card is held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    m_Cards.push_back(std::make_unique<MemoryCard>(g, fill));
    return *m_Cards.back();
}

void CardStoreTest::UseTable(std::vector<DeviceDescr*> devices) {
    // Kept in a member so the array outlives this call; the null pointer added next ends the
    // table.
    m_Table = std::move(devices);
    m_Table.push_back(nullptr);
    ASSERT_EQ(FS_SetDeviceTable(m_Table.data()), FS_OK);
}

// Takes a function instead of bytes, because the image is wanted as it stands at the end of the
// test, not at registration.
void CardStoreTest::Watch(std::function<std::vector<uint8_t>()> image, decoder::Layout layout,
                          DeviceDescr* device) {
    m_Watched.push_back({std::move(image), layout, device});
}

void CardStoreTest::Watch(const std::filesystem::path& image, decoder::Layout layout,
                          DeviceDescr* device) {
    Watch([image] { return FileBytes(image); }, layout, device);
}

void CardStoreTest::Watch(MemoryCard& card) {
    // Captures the card by reference, which holds because m_Cards is cleared after m_Watched.
    Watch([&card] { return card.bytes(); }, LayoutOf(card.geometry()), card.device());
}

void CardStoreTest::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const int16_t h = FS_OpenW(path.c_str());
    ASSERT_GE(h, 0) << path;
    // An empty vector skips the write but still opens and closes the file, which leaves an empty
    // one.
    if (!bytes.empty()) {
        ASSERT_EQ(FS_WriteFileEx(h, bytes.data(), static_cast<uint32_t>(bytes.size())), FS_OK);
    }
    ASSERT_EQ(FS_CloseW(h), FS_OK) << path;
}

std::vector<uint8_t> CardStoreTest::ReadFile(const std::string& path, FsResult* result) {
    std::vector<uint8_t> out;
    const int16_t h = FS_OpenR(path.c_str());
    if (result) *result = h < 0 ? h : FS_OK;
    if (h < 0) return out;
    // The wider type keeps a data byte of 0xFF apart from the 0xFFFF that stops the loop.
    for (uint16_t c; (c = FS_Getc(h)) != 0xFFFF;) out.push_back(static_cast<uint8_t>(c));
    // Fetched before the close, so that it tells why FS_Getc stopped: CS_E_END is the normal end,
    // and other codes go to the caller along with the bytes read so far.
    const int32_t end = GetErrno();
    if (result && end != CS_E_END) *result = static_cast<FsResult>(end);
    FS_CloseR(h);
    return out;
}

void CardStoreTest::ExpectAgreement(const Watched& w) {
    const std::vector<uint8_t> image = w.image();
    const auto volume = decoder::Decode(image, w.layout);
    DirContext ctx;
    const FsResult opened = FS_OpenDir(w.device, &ctx);
    // Both sides must agree on a missing volume too: where the decoder finds no header, the
    // library has to refuse the device.
    if (!volume) {
        EXPECT_NE(opened, FS_OK) << "the library finds a volume the decoder does not";
        return;
    }
    ASSERT_EQ(opened, FS_OK) << "the decoder finds a volume the library does not";
    EXPECT_EQ(ctx.firstDirBlock, volume->headerBlock);
    std::vector<std::string> decoded;
    for (const decoder::File& f : volume->files) {
        if (f.type & 0x8000) continue;
        char text[FS_FILE_NAME_DUZ];
        BuildFileName(text, f.name.c_str(), static_cast<uint16_t>(f.type));
        decoded.push_back(text);
    }
    EXPECT_EQ(Listing(w.device), decoded);
    // Every file reads the same through the library as the decoder reads it.
    DeviceDescr* saved = State().current;
    // The paths below carry no drive, so the watched device is made current for the reads and the
    // former one is put back afterwards.
    State().current = w.device;
    for (const decoder::File& f : volume->files) {
        if (f.type & 0x8000) continue;
        // The directory's blank-padded name and number become a path: "MARKS   " with type 3 gives
        // MARKS.3.
        const std::string path = Trimmed(f.name) + "." + std::to_string(f.type);
        FsResult r;
        const std::vector<uint8_t> read = ReadFile(path, &r);
        if (f.chainOk) {
            EXPECT_EQ(r, FS_OK) << path;
            EXPECT_EQ(read, f.contents) << path;
        } else {
            // A chain the decoder rejects must make the library report an error, not return short
            // contents as if they were complete.
            EXPECT_EQ(r, CS_E_CHAIN) << path;
        }
    }
    State().current = saved;
}

}  // namespace cardstore::testing
