// Route files: a route read from any text gives its distances, times and
// texts with every sum defined (times saturate at the largest value).

#include "fuzz/fuzz_support.h"
#include "kvo/routes/route.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvo::fuzz::Quiet();
    const std::string path = kvo::fuzz::ScratchFile("input.rte", data, size);
    CRoute route;
    if (route.GetFromFile(path) < 0) return 0;
    double covered = 0;
    (void)route.GetTotalDistance(&covered, 50.0, -4.0);
    (void)route.GetEstimatedArrival(0.0f, 0);
    (void)route.GetEstimatedArrival(5.0f, route.m_PlannedDeparture);
    (void)route.GetEstimatedDuration(5.0f);
    (void)route.GetRequiredSpeed(route.m_PlannedDeparture, route.m_PlannedArrival);
    double west, east, north, south;
    route.GetBounds(&west, &east, &north, &south);
    (void)route.ToText("kvo.4");
    return 0;
}
