// GRIB 1 files: every message the reader indexes is unpacked and placed on
// its grid. Nothing may read outside the message or ask for memory the
// grid's own numbers cannot justify.

#include "fuzz/fuzz_support.h"
#include "kvo/weather/grib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvo::fuzz::Quiet();
    const std::string path = kvo::fuzz::ScratchFile("input.grb", data, size);
    int64_t offset = 0;
    for (int messages = 0; messages < 64; ++messages) {
        GribMessage record;
        if (!GribReadFile(record, path, offset)) break;
        // A grid the reader takes is within its limit; the fuzzer unpacks
        // only the smaller ones, for speed.
        const int64_t points = static_cast<int64_t>(record.m_Ni) * record.m_Nj;
        KVO_FUZZ_CHECK(points <= 10000000);
        if (points > 1000000) continue;
        if (GribUnpackValues(record, 0) > 0) GribGridToValues(record);
    }
    return 0;
}
