/*
 * Reads a card track completely into memory and only then copies it to its target, so a read error
 * leaves the past track or route untouched. Both targets share the same reading loop, and thinning
 * for routes works on the finished list because it must know which point is last.
 */
#include "kvo/usercard/user_card_tracks.h"

#include <cstdio>
#include <vector>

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

int ReadTrackPoints(CUserCardIO& card, std::vector<TrackStructure>& points) {
    TrackStructure p;
    FsResult r;
    // Points are appended, so after an error the list still holds those read before it.
    while ((r = card.LoadTrack(p)) == FS_OK)
        if (!IsBreak(p)) points.push_back(p);
    // A reader's own result other than the end means a record it could not take.
    return r == CS_R_NO_MORE ? FS_OK : (r < 0 ? r : CS_E_END);
}

int TrackToPastTrack(CUserCardIO& card, PastTrackRecorder& track) {
    std::vector<TrackStructure> points;
    if (const int r = ReadTrackPoints(card, points); r != FS_OK) return r;
    for (const TrackStructure& p : points)
        CUserCardIO::TrackToPastTrackPoint(p, track.AddPastTrackPoint());
    return static_cast<int>(points.size());
}

int TrackToRoute(CUserCardIO& card, CRoute& route) {
    std::vector<TrackStructure> points;
    if (const int r = ReadTrackPoints(card, points); r != FS_OK) return r;
    return TrackPointsToRoute(points, route);
}

int TrackPointsToRoute(const std::vector<TrackStructure>& points, CRoute& route) {
    int kept = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // Of 45 points, indexes 0, 20, 40 and 44 are kept; of 41, index 40 is both a 20th and the
        // last but is kept once.
        if (i % kRouteEvery != 0 && i + 1 != points.size()) continue;
        CUserCardIO::TrackToTurnMark(points[i], route);
        char name[16];
        std::snprintf(name, sizeof name, "TM-%03i", ++kept);
        // The new mark is reached as the route's last, so this must directly follow
        // TrackToTurnMark.
        route.GetLastTurnMark()->m_Name = name;
    }
    return kept;
}

}  // namespace kvo::usercard
