#include "kvo/weather/pasttrack/polar_from_track.h"

#include "kvo/weather/pasttrack/past_track_form.h"
#include "kvo/weather/pasttrack/poo.h"
#include "kvo/weather/pasttrack/track_files.h"

namespace kvo::pasttrack {

kvo::polars::PolarSample PolarSampleOf(const CPoo& p) {
    return {p.m_Sog, p.m_Cog, p.m_Spd, p.m_Hdg, p.m_Tws, p.m_Twd, p.m_Lat, p.m_Lon};
}

int BuildPolarFromTrack(PolarTable& table, const std::string& path,
                        const kvo::polars::PolarFilters& filters, const PastTrackSettings& settings,
                        const kvo::polars::PolarProgress& progress) {
    if (path.empty()) return 0;
    TrackFileReader file;
    if (!file.Open(path)) return 0;
    bool more = true;
    while (more) {
        auto point = PastTrackSettingsForm::ReadTrackPoint(settings, file, 0, &more);
        if (progress) progress(file.Position(), file.Length());
        if (!point) continue;
        const kvo::polars::PolarSample sample = PolarSampleOf(*point);
        if (kvo::polars::PassesFilters(sample, filters)) kvo::polars::AddSample(table, sample);
    }
    kvo::polars::ComputeSummaries(table, false);
    return 1;
}

}  // namespace kvo::pasttrack
