#pragma once
// A card track file, opened and its header read on a CUserCardIO, copied
// into the chart view's past track or into a route.

class CUserCardIO;
class CRoute;
class PastTrackRecorder;

namespace kvo::usercard {

// Every point of the file appended to the past track; the number appended.
int TrackToPastTrack(CUserCardIO& card, PastTrackRecorder& track);

// The file's first point, every 20th and its last as turn marks named
// "TM-%03i" by their running number; the number of marks appended.
int TrackToRoute(CUserCardIO& card, CRoute& route);

}  // namespace kvo::usercard
