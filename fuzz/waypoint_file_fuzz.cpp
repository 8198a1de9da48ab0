// Waypoint records: the input is a waypoint file (tag line, then records).
// Every record read is written again and read back to the same position.

#include <cmath>

#include "fuzz/fuzz_support.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvo::fuzz::Quiet();
    kvo::routes::TextLines file(kvo::fuzz::Text(data, size));
    std::string tag;
    if (!file.Next(tag)) return 0;
    tag = kvo::routes::TrimBlanks(tag);
    for (int records = 0; records < 1000 && !file.RestIsBlank(); ++records) {
        CWaypoint w;
        CWaypoint::RecordProblem problem;
        if (!w.ReadRecord(tag, file, &problem)) {
            std::string line;
            if (!problem.ended)
                while (file.Next(line) && line != "---") {
                }
            continue;
        }
        const std::string again = w.WriteRecord("kVo.3");
        kvo::routes::TextLines lines(again);
        CWaypoint back;
        if (back.ReadRecord("kVo.3", lines) && std::isfinite(w.lat) && std::isfinite(w.lon)) {
            KVO_FUZZ_CHECK(std::fabs(back.lat - w.lat) < 1e-5 || std::fabs(w.lat) > 1e12);
            KVO_FUZZ_CHECK(std::fabs(back.lon - w.lon) < 1e-5 || std::fabs(w.lon) > 1e12);
        }
        (void)w.GpxWaypointText("kVo.3");
    }
    return 0;
}
