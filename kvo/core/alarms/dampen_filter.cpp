#include "kvo/core/alarms/dampen_filter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "kvo/core/settings/profile_codec.h"
#include "platform/profile/profile_store.h"

DampenFilters g_DlgDampen;

namespace {

constexpr const char* kSection = "Settings\\Customise";
constexpr double kTurn = 360.0;  // period of every wrapped quantity, degrees

// The range check's single wrap: a value at most one span outside the range
// comes back inside it; anything further stays outside and is refused.
double WrapOnce(double v, double lo, double hi) {
    const double span = hi - lo;
    if (v > hi) {
        v -= span;
    } else if (v < lo) {
        v += span;
    }
    return v;
}

// An average of unwrapped samples can lie a turn outside [lo, hi); bring it
// back so that 359 and 1 average to 0, not 360.
double WrapAverage(double a, double lo, double hi) {
    const double span = hi - lo;
    if (!(span > 0) || !std::isfinite(a)) return a;
    while (a >= hi) a -= span;
    while (a < lo) a += span;
    return a;
}

}  // namespace

double CDampenFilter::DampenValue(double x, int kind) {
    if (kind == kPassThrough) return x;

    const bool second = (kind == kSecond);
    double& sum = second ? m_Sum2 : m_Sum1;
    double& last = second ? m_Last2 : m_Last1;
    int& cnt = second ? m_Cnt2 : m_Cnt1;
    int& elapsed = second ? m_Elapsed2 : m_Elapsed1;
    bool& primed = second ? m_bPrimed2 : m_bPrimed1;
    const double cal = second ? m_Cal2 : m_Cal1;
    // Longitudes have fixed limits; the filter's own limits are the latitude's.
    const double lo = second ? -180.0 : m_Min;
    const double hi = second ? 180.0 : m_Duz;

    double v = m_bCalibrate ? x + cal : x;
    if (kind == kAngle) v = WrapOnce(v, lo, hi);
    if (!(v <= hi && v >= lo)) return x;  // also refuses NaN

    auto accumulate = [&] {
        if (kind == kPlain || cnt == 0) {
            sum = (kind == kPlain) ? sum + v : v;
            return;
        }
        // Circular quantities: unwrap the sample to the side of the running
        // mean, so a window across north (or across 180 of longitude) averages
        // to the middle of the samples, not to the opposite direction.
        const double mean = sum / cnt;
        double s = v;
        if (s - mean > kTurn / 2) {
            s -= kTurn;
        } else if (s - mean < -kTurn / 2) {
            s += kTurn;
        }
        sum += s;
    };
    auto window_average = [&] {
        double a = sum / cnt;
        if (kind != kPlain) a = WrapAverage(a, lo, hi);
        last = a;
        primed = true;
        sum = 0;
        cnt = 0;
        elapsed = 0;
        return a;
    };

    if (m_nMode == kModeCount) {
        if (cnt == 0) {
            last = v;
            primed = true;
        }
        accumulate();
        ++cnt;
        if (cnt < m_nCount) return last;
        return window_average();
    }
    if (m_nMode == kModeSeconds) {
        // Until the first window of the run has ended there is no average yet:
        // hand out the first sample rather than 0.0 (a ship at 0,0).
        if (cnt == 0 && !primed) {
            last = v;
            primed = true;
        }
        accumulate();
        ++cnt;
        if (elapsed > m_nSeconds) return window_average();
        return last;
    }
    return v;
}

void CDampenFilter::ApplyResetValues() {
    m_bCalibrate = m_DefCalibrate;
    m_nMode = m_DefMode;
    m_nSeconds = m_DefSeconds;
    m_nCount = m_DefCount;
    m_Cal1 = m_DefCal1;
    m_Cal2 = m_DefCal2;
}

void CDampenFilter::Load(const kvo::profile::ProfileStore& profile, const Keys& keys) {
    auto read = [&](const std::string& key, const char* def) {
        return std::atoi(profile.GetString(kSection, key, def).c_str());
    };
    auto read_cal = [&](const std::string& key) {
        std::string def = "0";
        if (!keys.fallback_cal.empty()) def = profile.GetString(kSection, keys.fallback_cal, "0");
        return std::atoi(profile.GetString(kSection, key, def).c_str()) * 0.001;
    };
    m_bCalibrate = read(keys.calibrate, "0");
    m_nMode = read(keys.mode, "-1");
    m_nSeconds = read(keys.seconds, "3");
    m_nCount = read(keys.count, "1");
    m_Cal1 = read_cal(keys.cal1);
    m_Cal2 = read_cal(keys.cal2);
}

void CDampenFilter::Save(kvo::profile::ProfileStore& profile, const Keys& keys) const {
    auto write = [&](const std::string& key, long long value) {
        profile.WriteString(kSection, key, std::to_string(value));
    };
    write(keys.calibrate, m_bCalibrate);
    write(keys.mode, m_nMode);
    write(keys.seconds, m_nSeconds);
    write(keys.count, m_nCount);
    // Thousandths, truncated toward zero (0.0015 is kept as 1); an offset
    // loaded as whole thousandths saves as the same number, although the
    // binary product can miss it by a hair (-8.19 * 1000 = -8189.999...).
    write(keys.cal1, kvo::settings::ScaledForSave(m_Cal1, 1000));
    write(keys.cal2, kvo::settings::ScaledForSave(m_Cal2, 1000));
}

CDampenFilter::Keys DampenFilters::KeysFor(const std::string& q) {
    CDampenFilter::Keys k;
    k.calibrate = "D" + q;
    k.mode = "D" + q + "sec_or_cnt";
    k.seconds = "D" + q + "sec";
    k.count = "D" + q + "cnt";
    k.cal1 = "D" + q + "cal1";
    k.cal2 = "D" + q + "cal2";
    // Heading and log offsets were once kept together under one shared key,
    // where they overwrote each other; older profiles still hold them there.
    if (q == "hdg" || q == "spd") k.fallback_cal = "NA";
    return k;
}

namespace {

struct FilterRow {
    CDampenFilter DampenFilters::*filter;
    const char* letters;
    double min, duz;
};

// Load and save order, with each filter's limits.
constexpr FilterRow kFilterRows[] = {
    {&DampenFilters::m_FilterFix, "fix", -80, 80},
    {&DampenFilters::m_FilterCog, "cog", 0, 360},
    {&DampenFilters::m_FilterSog, "sog", 0, 1000},
    {&DampenFilters::m_FilterWindSpeed, "wnds", 0, 500},
    {&DampenFilters::m_FilterWindAngle, "wnda", -180, 180},
    {&DampenFilters::m_FilterHdg, "hdg", 0, 360},
    {&DampenFilters::m_FilterStw, "spd", 0, 1000},
};

}  // namespace

DampenFilters::DampenFilters() {
    for (const FilterRow& row : kFilterRows) {
        CDampenFilter& f = this->*row.filter;
        f.m_Min = row.min;
        f.m_Duz = row.duz;
        f.m_DefCalibrate = 0;
        f.m_DefMode = CDampenFilter::kModeOff;
        f.m_DefSeconds = 1;
        f.m_DefCount = 1;
        f.m_DefCal1 = 0.0;
        f.m_DefCal2 = 0.0;
        f.ApplyResetValues();
    }
}

void DampenFilters::LoadSettings(const kvo::profile::ProfileStore& profile) {
    for (const FilterRow& row : kFilterRows)
        (this->*row.filter).Load(profile, KeysFor(row.letters));
}

void DampenFilters::SaveSettings(kvo::profile::ProfileStore& profile) const {
    kvo::profile::ProfileBatch batch(profile);
    for (const FilterRow& row : kFilterRows)
        (this->*row.filter).Save(profile, KeysFor(row.letters));
}

void DampenFilters::LoadSettings() {
    LoadSettings(kvo::profile::AppProfile());
}
void DampenFilters::SaveSettings() const {
    SaveSettings(kvo::profile::AppProfile());
}

void DampenFilters::TickSeconds(int seconds) {
    // A counter only has to pass the window's length; saturating keeps a
    // machine that slept for days from overflowing it.
    auto advance = [seconds](int elapsed) {
        return static_cast<int>(
            std::min<long long>(static_cast<long long>(elapsed) + std::max(seconds, 0), INT_MAX));
    };
    for (const FilterRow& row : kFilterRows) {
        CDampenFilter& f = this->*row.filter;
        const bool counting = (f.m_nMode == CDampenFilter::kModeSeconds);
        f.m_Elapsed1 = counting ? advance(f.m_Elapsed1) : 0;
        if (row.filter == &DampenFilters::m_FilterFix)
            f.m_Elapsed2 = counting ? advance(f.m_Elapsed2) : 0;
    }
}

void DampenFilters::ResetAll() {
    for (const FilterRow& row : kFilterRows) (this->*row.filter).ApplyResetValues();
}
