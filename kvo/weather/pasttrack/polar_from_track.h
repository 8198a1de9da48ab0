#pragma once
// Building the wind polar table from a past-track file: every point the
// PastTrack Settings' reading filters keep goes through the polar filters
// and the sample rules, then the row summaries are made. Runs on any thread
// on a table the UI does not read meanwhile.

#include <string>

#include "kvo/weather/pasttrack/track_settings.h"
#include "kvo/weather/polars/polar_build.h"

namespace kvo::pasttrack {

// The values of a track point the polars read (-99999 where unknown).
kvo::polars::PolarSample PolarSampleOf(const class ::CPoo& point);

// 1 when the file was read, 0 when the path is empty or the file cannot be
// opened (the table is then as it was). The caller clears the table first.
int BuildPolarFromTrack(PolarTable& table, const std::string& path,
                        const kvo::polars::PolarFilters& filters, const PastTrackSettings& settings,
                        const kvo::polars::PolarProgress& progress = {});

}  // namespace kvo::pasttrack
