#include "kvo/usercard/user_card_tracks.h"

#include <cstdio>

#include "kvo/routes/route.h"
#include "kvo/usercard/user_card_io.h"
#include "kvo/weather/pasttrack/past_track.h"

namespace kvo::usercard {

namespace {

constexpr int kRouteEvery = 20;

// A break between segments carries no point.
bool IsBreak(const TrackStructure& p) {
    return p.TrackPattern == 0;
}

}  // namespace

int TrackToPastTrack(CUserCardIO& card, PastTrackRecorder& track) {
    int n = 0;
    TrackStructure p;
    while (card.LoadTrack(p) == FS_OK) {
        if (IsBreak(p)) continue;
        CUserCardIO::TrackToPastTrackPoint(p, track.AddPastTrackPoint());
        ++n;
    }
    return n;
}

int TrackToRoute(CUserCardIO& card, CRoute& route) {
    int read = 0, kept = 0;
    TrackStructure p, last;
    bool lastKept = true;
    auto keep = [&](const TrackStructure& point) {
        CUserCardIO::TrackToTurnMark(point, route);
        char name[16];
        std::snprintf(name, sizeof name, "TM-%03i", ++kept);
        route.GetLastTurnMark()->m_Name = name;
    };
    while (card.LoadTrack(p) == FS_OK) {
        if (IsBreak(p)) continue;
        lastKept = read % kRouteEvery == 0;
        if (lastKept) keep(p);
        last = p;
        ++read;
    }
    if (!lastKept) keep(last);
    return kept;
}

}  // namespace kvo::usercard
