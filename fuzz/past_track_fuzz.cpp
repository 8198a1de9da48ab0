// Past-track files: every line of any file read as a track line either is
// refused or gives a point on the globe whose written line reads back as
// the same point.

#include <cmath>

#include "fuzz/fuzz_support.h"
#include "kvo/weather/pasttrack/poo.h"
#include "kvo/weather/pasttrack/track_files.h"
#include "kvo/weather/pasttrack/track_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = kvo::fuzz::ScratchFile("input.trk", data, size);
    kvo::pasttrack::TrackFileReader reader;
    if (!reader.Open(path)) return 0;
    std::string_view line;
    bool unterminated = false, overlong = false;
    while (reader.Next(&line, &unterminated, &overlong)) {
        KVO_FUZZ_CHECK(line.size() <= kvo::pasttrack::TrackFileReader::kMaxLineBytes);
        if (overlong || kvo::pasttrack::IsTrackCommentOrBlank(line)) continue;
        CPoo point(1700000000);
        if (!point.ParseTextLine(line)) continue;
        if (!kvo::pasttrack::IsPlausibleTrackTime(point.m_Time)) continue;
        if (!(std::fabs(point.m_Lat) <= 90 && std::fabs(point.m_Lon) <= 180)) continue;
        // What is kept is written again at the next save: it must read back.
        const std::string written = point.FormatTextLine();
        CPoo again(1700000000);
        KVO_FUZZ_CHECK(again.ParseTextLine(written.substr(0, written.size() - 1)));
        KVO_FUZZ_CHECK(again.m_Time == point.m_Time);
        KVO_FUZZ_CHECK(std::fabs(again.m_Lat - point.m_Lat) < 1e-5 || point.m_Lat == 0);
        KVO_FUZZ_CHECK(std::fabs(again.m_Lon - point.m_Lon) < 1e-5 || point.m_Lon == 0);
    }
    return 0;
}
