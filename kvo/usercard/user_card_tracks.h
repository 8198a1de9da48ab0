#pragma once
// A card track file, opened and its header read on a CUserCardIO, copied
// into the chart view's past track or into a route. A file that cannot be
// read to its end gives its error number (below 0) and changes neither.

#include <vector>

#include "cardstore/cardstore.h"

class CUserCardIO;
class CRoute;
class PastTrackRecorder;

namespace kvo::usercard {

// The points of the file, breaks left out: FS_OK, or the error number.
int ReadTrackPoints(CUserCardIO& card, std::vector<TrackStructure>& points);

// Every point of the file appended to the past track; the number appended.
int TrackToPastTrack(CUserCardIO& card, PastTrackRecorder& track);

// The file's first point, every 20th and its last as turn marks named
// "TM-%03i" by their running number; the number of marks appended.
int TrackToRoute(CUserCardIO& card, CRoute& route);
// The same of points already read.
int TrackPointsToRoute(const std::vector<TrackStructure>& points, CRoute& route);

}  // namespace kvo::usercard
