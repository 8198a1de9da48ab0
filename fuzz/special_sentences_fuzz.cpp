// The special sentences: waypoint downloads (WPL and the Magellan and
// Furuno forms), route announcements, the leg sentences with their
// man-overboard waypoint, distress and alarm sentences. The input is a run
// of lines; each gets one of the special addresses in front, chosen by its
// first byte, while both capture switches are on. Nothing may crash, and no
// position off the globe may be taken.

#include <cmath>

#include "fuzz/fuzz_support.h"
#include "kvo/core/alarms/dampen_filter.h"
#include "kvo/hub/hub.h"

namespace {

// A chart view that records where the man-overboard waypoint is put.
class View : public NmeaViewLink {
  public:
    bool CommChecksums(int) const override { return false; }
    bool IsManOverBoardActive() const override { return active; }
    void StartManOverBoard(int) override { active = true; }
    bool MoveManOverBoardWaypoint(double lat, double lng, const std::string&) override {
        KVO_FUZZ_CHECK(std::fabs(lat) <= 90.0 && std::fabs(lng) <= 180.0);
        return true;
    }
    bool active = false;
};

const char* const kAddresses[] = {"$GPWPL,", "$PMGNWPL,", "$PFEC,GPwpl,",    "$GPRTE,",
                                  "$GPRMB,", "$GPBWC,",   "$PMGNVER,",       "$CDDSC,",
                                  "$CDDSE,", "$PMOB,",    "$GPRMB,A,,,,MOB,"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvo::fuzz::Quiet();
    DampenFilters filters;
    View view;
    kvoNMEA hub;
    hub.m_pFilters = &filters;
    hub.m_pView = &view;
    hub.SwitchGpsRouteCapture(true);
    hub.SwitchGpsWaypointCapture(true);
    const std::string text = kvo::fuzz::Text(data, size);
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string::npos ? text.size() : end + 1;
        const unsigned char pick = static_cast<unsigned char>(text[start]);
        const char* address = kAddresses[pick % (sizeof kAddresses / sizeof *kAddresses)];
        hub.ReceiveText(address + text.substr(start + 1, stop - start - 1) + "\r\n", 1);
        start = stop;
    }
    for (const auto& w : hub.m_GpsWaypoints)
        KVO_FUZZ_CHECK(std::fabs(w->m_Lat) <= 90.0 && std::fabs(w->m_Lng) <= 180.0);
    KVO_FUZZ_CHECK(std::fabs(hub.m_WptLat) <= 90.0 && std::fabs(hub.m_WptLng) <= 180.0);
    KVO_FUZZ_CHECK(hub.m_GpsWaypoints.size() <= 1001);
    return 0;
}
