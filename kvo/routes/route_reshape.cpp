// Reshaping a route: inserting and deleting marks, reversing, and
// great-circle legs built from intermediate marks.

#include <cmath>
#include <vector>

#include "kvo/core/util/utils.h"
#include "kvo/routes/route.h"
#include "kvo/routes/text_lines.h"

namespace {

// The integer after the first "-" of a name, and whether the hyphen stands
// at position 1 or later.
bool HyphenNumber(const std::string& name, int* value) {
    size_t i = name.find('-');
    if (i == std::string::npos || i < 1) return false;
    *value = kvo::routes::LenientInt(std::string_view(name).substr(i + 1));
    return true;
}

}  // namespace

CTurnMark* CRoute::InsertTurnMark() {
    CTurnMark* s = GetSelectedTurnMark();
    if (!s) return nullptr;
    CTurnMark* x = m_pNextMark;
    auto mark = std::make_unique<CTurnMark>();
    if (x) {
        mark->m_Lat = CUtils::MeanOf(s->m_Lat, x->m_Lat);
        mark->m_Lon = CUtils::MidLongitude(s->m_Lon, x->m_Lon);
        mark->m_PassedTime = (s->m_PassedTime != 0 && x->m_PassedTime != 0)
                                 ? (s->m_PassedTime + x->m_PassedTime) / 2
                                 : 0;
    } else {
        mark->m_Lat = s->m_Lat;
        mark->m_Lon = s->m_Lon;
        mark->m_PassedTime = 0;
    }
    mark->m_Colour = s->m_Colour;
    mark->m_LegSpeed = s->m_LegSpeed;
    mark->m_Flag = s->m_Flag;
    mark->m_DuzXteStbd = s->m_DuzXteStbd;
    mark->m_DuzXtePort = s->m_DuzXtePort;

    int a = 0;
    if (!HyphenNumber(s->m_Name, &a)) {
        mark->m_Name = "INS-1";
    } else {
        int b = 0;
        if (x && HyphenNumber(x->m_Name, &b)) {
            if (b == a + 1) {
                mark->m_Name = "INS-" + std::to_string(a) + "1";
            } else if (b == 10 * a + 1) {
                mark->m_Name = "INS-" + std::to_string(10 * a) + "1";
            } else {
                mark->m_Name = "INS-" + std::to_string(a + 1);
            }
        } else {
            mark->m_Name = s->m_Name;
        }
    }

    ClearSelection();
    mark->m_State = 4;
    auto at = Find(s);
    auto inserted = m_TurnMarks.insert(std::next(at), std::move(mark));
    m_pCurrentMark = inserted->get();
    return m_pCurrentMark;
}

CTurnMark* CRoute::DeleteSelectedTurnMark() {
    CTurnMark* s = GetSelectedTurnMark();
    if (!s) {
        m_pCurrentMark = m_pNextMark = m_pPrevMark = nullptr;
        return nullptr;
    }
    auto it = Find(s);
    auto after = m_TurnMarks.erase(it);
    // No pointer field may keep the deleted mark.
    if (m_pTestedMark == s) m_pTestedMark = nullptr;
    if (m_pFollowingMark == s) m_pFollowingMark = nullptr;
    m_Cursor = m_TurnMarks.end();
    if (m_TurnMarks.empty()) {
        m_pCurrentMark = m_pNextMark = m_pPrevMark = nullptr;
        return nullptr;
    }
    CTurnMark* next = after != m_TurnMarks.end() ? after->get() : m_TurnMarks.back().get();
    next->m_State = 4;
    return GetSelectedTurnMark();
}

void CRoute::Reverse() {
    std::vector<CTurnMark*> marks;
    for (auto& m : m_TurnMarks) marks.push_back(m.get());
    const size_t n = marks.size();
    for (size_t i = 0; i < (n + 1) / 2; ++i) {
        CTurnMark* a = marks[i];
        CTurnMark* b = marks[n - 1 - i];
        std::swap(a->m_Name, b->m_Name);
        std::swap(a->m_Lat, b->m_Lat);
        std::swap(a->m_Lon, b->m_Lon);
    }
    ClearPassedTimes();
}

int CRoute::MakeGreatCircleLeg(int) {
    CTurnMark* s = GetSelectedTurnMark();
    if (!s) return 0;
    if (s->m_GreatCircle) {
        RemoveGreatCircleMarks();
        return 1;
    }
    CTurnMark* x = m_pNextMark;
    if (!x) return 0;
    constexpr double kDegToRad = 0.017453292519943295;
    constexpr double kRadToDeg = 57.29577951308232;
    const double f1 = s->m_Lat * kDegToRad, l1 = s->m_Lon * kDegToRad;
    const double f2 = x->m_Lat * kDegToRad, l2 = x->m_Lon * kDegToRad;
    double c = std::sin(f1) * std::sin(f2) + std::cos(f1) * std::cos(f2) * std::cos(l1 - l2);
    const double d = std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
    // One segment per 150 Nm, truncated; the small allowance keeps a leg of
    // exactly 450 Nm at three segments despite rounding in acos.
    const int n = static_cast<int>(d * kRadToDeg * 60.0 / 150.0 + 1e-9);
    if (n < 1) return 1;
    // Between antipodal points every great circle is one: no leg is defined.
    if (std::fabs(std::sin(d)) < 1e-12) return 0;
    for (int k = 1; k <= n; ++k) {
        const double f = static_cast<double>(k) / n;
        const double A = std::sin((1.0 - f) * d) / std::sin(d);
        const double B = std::sin(f * d) / std::sin(d);
        const double px = A * std::cos(f1) * std::cos(l1) + B * std::cos(f2) * std::cos(l2);
        const double py = A * std::cos(f1) * std::sin(l1) + B * std::cos(f2) * std::sin(l2);
        const double pz = A * std::sin(f1) + B * std::sin(f2);
        CTurnMark* m = InsertTurnMark();
        m->m_Lat = std::atan2(pz, std::sqrt(px * px + py * py)) * kRadToDeg;
        m->m_Lon = std::atan2(py, px) * kRadToDeg;
        m->m_GreatCircle = (k == n) ? 0 : 1;
        m->m_Flag = 0;
        size_t p;
        while ((p = m->m_Name.find("INS")) != std::string::npos) m->m_Name.replace(p, 3, "GC");
    }
    // The mark of k = n lies on X.
    DeleteSelectedTurnMark();
    return 1;
}

void CRoute::RemoveGreatCircleMarks() {
    for (;;) {
        CTurnMark* s = GetSelectedTurnMark();
        if (!s || !s->m_GreatCircle || !m_pNextMark) break;
        if (s == m_TurnMarks.front().get()) {
            s->m_GreatCircle = 0;
            s->m_State = 0;
            m_pNextMark->m_State = 4;
            continue;
        }
        DeleteSelectedTurnMark();
    }
}
