// The profile file: whatever a file holds, what the store makes of it
// survives a save and a reload unchanged.

#include "fuzz/fuzz_support.h"
#include "platform/profile/profile_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = kvo::fuzz::ScratchFile("input.ini", data, size);
    const kvo::profile::ProfileStore read(path);
    const std::string saved = read.Serialise();
    const std::string again = kvo::fuzz::ScratchFile(
        "again.ini", reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
    const kvo::profile::ProfileStore reread(again);
    KVO_FUZZ_CHECK(reread.Serialise() == saved);
    return 0;
}
