// Writes the demo data root's default polar (PastTracks/Polars/!polars.txt)
// from the demo voyage's track, as "Make new Polar ..." with the default
// filters makes it, with its holes interpolated so the Wind panel and the
// diagram have a target speed at every angle of the winds sailed.
//
//   make_demo_polars <track file> <polar file>
#include <cstdio>
#include <string>

#include "kvo/weather/pasttrack/polar_from_track.h"
#include "kvo/weather/polars/polar_files.h"
#include "kvo/weather/polars/polar_interpolate.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo_polars <track file> <polar file>\n");
        return 2;
    }
    PolarTable table;
    if (!kvo::pasttrack::BuildPolarFromTrack(table, argv[1], kvo::polars::PolarFilters{},
                                             PastTrackSettings{})) {
        std::fprintf(stderr, "%s could not be read\n", argv[1]);
        return 1;
    }
    kvo::polars::InterpolatePass2(table);
    kvo::polars::ComputeSummaries(table, true);
    std::string error;
    if (!kvo::polars::SavePolarFile(table, argv[2], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
