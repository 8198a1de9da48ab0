// Typed positions: any text gives a number, and a position read from it
// is written back in every style as a text that reads back to it.

#include <cmath>

#include "fuzz/fuzz_support.h"
#include "kvo/core/util/utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = kvo::fuzz::Text(data, size < 256 ? size : 256);
    const double v = CUtils::ParseLatLong(text);
    (void)CUtils::ParseLatLongDecimalMinutes(text);
    if (!std::isfinite(v) || std::fabs(v) > 180.0) return 0;
    for (int style = 0; style <= 2; ++style) {
        const std::string written = CUtils::FormatCoordinate(v, "lng", style, 4);
        const double back = CUtils::ParseLatLong(written);
        const double tolerance = style == 0 ? 0.5e-4 : style == 1 ? 1e-5 : 0.5 / 3600 + 2e-6;
        if (v != 0.0) KVO_FUZZ_CHECK(std::fabs(back - v) <= tolerance);
    }
    return 0;
}
