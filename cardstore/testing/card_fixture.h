#pragma once
// The base of the library's tests: every test starts from a freshly loaded
// library with a set-up file of its own (no readers, no floppies until the
// test writes one), and at its end the independent decoder must agree with
// the library on every card image the test asked to be watched.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cardstore/cardstore.h"
#include "cardstore/testing/card_decoder.h"
#include "cardstore/testing/memory_card.h"
#include "testing/test_support.h"

namespace cardstore::testing {

class CardStoreTest : public ::testing::Test {
  public:
    void SetUp() override;
    void TearDown() override;

    // Writes the set-up file and names it in the environment.
    void Setup(const std::string& text);
    // A file of `bytes` bytes of `fill` in the test's folder.
    std::filesystem::path Image(const std::string& name, size_t bytes, uint8_t fill = 0xFF);
    // A card in memory that lives as long as the test (and its last checks).
    MemoryCard& NewCard(const Geometry& g, uint8_t fill = 0xFF);
    // The device table of the test ("A:" is the first device).
    void UseTable(std::vector<DeviceDescr*> devices);

    // At the end of the test the decoder's reading of the image must match
    // what the library lists and reads on `device`.
    void Watch(std::function<std::vector<uint8_t>()> image, decoder::Layout layout,
               DeviceDescr* device);
    void Watch(const std::filesystem::path& image, decoder::Layout layout, DeviceDescr* device);
    void Watch(MemoryCard& card);

    // Writes a file through the library (the handle closed; FS_OK expected).
    void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> ReadFile(const std::string& path, FsResult* result = nullptr);

    kvo::testing::TempDir m_Dir;

  private:
    struct Watched {
        std::function<std::vector<uint8_t>()> image;
        decoder::Layout layout;
        DeviceDescr* device;
    };
    void ExpectAgreement(const Watched& w);
    std::vector<Watched> m_Watched;
    std::vector<std::unique_ptr<MemoryCard>> m_Cards;
    std::vector<DeviceDescr*> m_Table;
};

std::vector<uint8_t> FileBytes(const std::filesystem::path& file);
decoder::Layout LayoutOf(const Geometry& g);
decoder::Layout LayoutOf(const DeviceDescr* d);
// A mounted volume as the library lists it: "NAME.TYP" of each file.
std::vector<std::string> Listing(DeviceDescr* device);

}  // namespace cardstore::testing
