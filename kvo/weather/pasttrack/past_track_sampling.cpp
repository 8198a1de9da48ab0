// Sampling the ship state into new past-track points (the 5050 ms tick).

#include <cmath>
#include <limits>

#include "kvo/hub/hub.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/track_host.h"

namespace {

// value x scale truncated toward zero; values beyond the int range (a
// garbage reading) saturate instead of overflowing.
int64_t Scaled(double value, double scale) {
    const double v = std::trunc(value * scale);
    if (!(std::fabs(v) < 2e9)) return std::isnan(v) ? 0 : (v < 0 ? INT32_MIN : INT32_MAX);
    return int64_t(int32_t(v));
}

// The single-precision product of a float and 1000, as the values are held.
int64_t Thousandths(float value) {
    return Scaled(double(value * 1000.0f), 1.0);
}

float FirstKnownDepth(const kvoNMEA& hub) {
    for (float d : {hub.m_DepthWater, hub.m_DepthTransducer, hub.m_DepthKeel})
        if (d != 0.0f && d != kNoDepth) return d;
    return 0.0f;
}

}  // namespace

int64_t PastTrackSignature(const kvoNMEA& hub) {
    int64_t s = 0;
    for (float v : {hub.m_DepthWater, hub.m_WindTrueAngle, hub.m_WindTrueSpeed, hub.m_WindAppAngle,
                    hub.m_WindAppSpeed, hub.m_Sog, hub.m_Cog})
        s ^= Thousandths(v);
    s ^= Scaled(hub.m_Lng, 10000.0);
    s ^= Scaled(hub.m_Lat, 10000.0);
    s ^= hub.m_GpsTime;
    return s;
}

void PastTrackRecorder::SamplePastTrack(const kvoNMEA& hub) {
    RefreshPcZoneSettings();
    const int64_t signature = PastTrackSignature(hub);
    if (signature != m_PastTrackSignature) {
        CPoo* prev = m_PastTrack.empty() ? nullptr : &m_PastTrack.back();
        CPoo* p = AddPastTrackPoint();
        m_CurrentPastTrackPoint = p;
        p->m_Mode = hub.m_DeadReckoning ? 1 : (hub.m_ReplayState == 2 ? 2 : 0);
        // The fix time is UTC already; dead reckoning has no fix of its own.
        p->m_Time = hub.m_DeadReckoning || hub.m_GpsTime == 0 ? m_Clock() : hub.m_GpsTime;
        p->m_Lat = hub.m_Lat;
        p->m_Lon = hub.m_Lng;
        p->m_Cog = hub.m_Cog;
        p->m_Sog = std::fabs(hub.m_Sog);
        p->m_Aws = hub.m_WindAppSpeed;
        p->m_Awd = hub.m_WindAppAngle;
        p->m_Tws = hub.m_WindTrueSpeed;
        p->m_Twd = hub.m_WindTrueAngle;
        p->m_Hdg = hub.m_Hdg;
        p->m_Spd = hub.m_Stw;
        p->m_Temp = hub.m_WaterTemp;
        p->m_Alt = hub.m_Altitude;
        p->m_Depth = FirstKnownDepth(hub);
        m_Range.Widen(*p);
        if (prev) {
            double distance = 0;
            CUtils::DistanceBearing(prev->m_Lat, prev->m_Lon, p->m_Lat, p->m_Lon, &distance,
                                    nullptr);
            p->m_Trip = float(prev->m_Trip + distance);
        } else {
            p->m_Trip = 0;
        }
        m_PastTrackSignature = signature;
    }

    if (m_PastTrack.size() > kMaxPoints) {
        const int removed = FlushPastTrack(true, true);
        // With no log to take them the points stay: nothing was logged.
        if (removed > 0) ShowLimitMessages(removed);
    }
}

void PastTrackRecorder::ShowLimitMessages(int removed) {
    m_Host.PostTimeStamp(true);
    m_Host.PostPanelMessage("500,000 PastTrack marks visible,\n", 10, 0, false);
    m_Host.PostPanelMessage(StrPrintf("%i were logged to '!PastTrack.txt',\n and cleared from the "
                                      "screen.\n",
                                      removed),
                            10, 0, false);
}
