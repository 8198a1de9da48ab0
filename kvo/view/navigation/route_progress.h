#pragma once
// The destination panel's view of the whole active route: distances done
// and to go, average speed, time to go and arrival at the present speed,
// and the comparison with the route's arrival plan; at the last mark the
// end-of-route report instead.

#include "kvo/view/navigation/nav_context.h"

class CRoute;
class CTurnMark;

// No mark and position 0, 0: the end-of-route report; any other call the
// progress (the mark only chooses between the two). Returns 1.
int UpdateRouteProgress(NavContext& c, CRoute& route, const CTurnMark* mark, double lat,
                        double lon);
