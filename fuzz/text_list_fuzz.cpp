// Waypoint lists of other programs: the input's first line is the heading,
// every further line a data line. A line read as a waypoint has a position
// on the globe and the columns its heading names.

#include "fuzz/fuzz_support.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvo::fuzz::Quiet();
    kvo::routes::TextLines file(kvo::fuzz::Text(data, size));
    std::string heading;
    if (!file.Next(heading)) return 0;
    const kvo::routes::TextListColumns columns = kvo::routes::ReadTextListHeading(heading);
    if (!columns.error.empty()) return 0;
    KVO_FUZZ_CHECK(columns.name >= 0 && columns.lat >= 0 && columns.lon >= 0);
    std::string line;
    for (int lines = 0; lines < 1000 && file.Next(line); ++lines) {
        CWaypoint wp;
        std::string why;
        if (!kvo::routes::TextListLineToWaypoint(line, columns, wp, &why)) {
            KVO_FUZZ_CHECK(!why.empty());
            continue;
        }
        KVO_FUZZ_CHECK(wp.lat >= -90 && wp.lat <= 90 && wp.lon >= -180 && wp.lon <= 180);
    }
    return 0;
}
