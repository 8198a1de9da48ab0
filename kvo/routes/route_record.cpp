// Turn marks, the route's mark list and the walk over it.

#include "kvo/routes/route.h"

void CTurnMark::Set(double latitude, double longitude, std::string name) {
    m_Lat = latitude;
    m_Lon = longitude;
    if (!name.empty()) m_Name = std::move(name);
    m_PassedTime = 0;
    m_Flag = 1;
    m_Flag2 = 1;
    m_State = 0;
    m_LegSpeed = 0.0;
    m_Colour = 16711680;
    m_GreatCircle = 0;
    m_DuzXteStbd = 200.0f;
    m_DuzXtePort = 200.0f;
}

CRoute::~CRoute() {
    DeleteAllTurnMarks();
}

CRoute::MarkList::iterator CRoute::Find(const CTurnMark* mark) {
    for (auto it = m_TurnMarks.begin(); it != m_TurnMarks.end(); ++it) {
        if (it->get() == mark) return it;
    }
    return m_TurnMarks.end();
}

CTurnMark* CRoute::AddTurnMark(double latitude, double longitude, const std::string& name) {
    auto mark = std::make_unique<CTurnMark>();
    mark->Set(latitude, longitude, name);
    mark->m_State = 4;
    m_TurnMarks.push_back(std::move(mark));
    m_Cursor = std::prev(m_TurnMarks.end());
    m_pCurrentMark = m_Cursor->get();
    return m_pCurrentMark;
}

CTurnMark* CRoute::GetFirstTurnMark() {
    m_Cursor = m_TurnMarks.begin();
    return m_Cursor == m_TurnMarks.end() ? nullptr : m_Cursor->get();
}

CTurnMark* CRoute::GetLastTurnMark() {
    if (m_TurnMarks.empty()) {
        m_Cursor = m_TurnMarks.end();
        return nullptr;
    }
    m_Cursor = std::prev(m_TurnMarks.end());
    return m_Cursor->get();
}

CTurnMark* CRoute::GetNextTurnMark() {
    if (m_Cursor == m_TurnMarks.end()) return nullptr;
    CTurnMark* mark = m_Cursor->get();
    ++m_Cursor;
    return mark;
}

CTurnMark* CRoute::GetPrevTurnMark() {
    if (m_Cursor == m_TurnMarks.end()) return nullptr;
    CTurnMark* mark = m_Cursor->get();
    // Moving back from the first mark leaves no position.
    m_Cursor = (m_Cursor == m_TurnMarks.begin()) ? m_TurnMarks.end() : std::prev(m_Cursor);
    return mark;
}

CTurnMark* CRoute::GetTurnMarkAt(int index, int setNeighbours) {
    const int count = GetTurnMarkCount();
    if (index < 0 || index > count) return nullptr;
    CTurnMark* found = nullptr;
    CTurnMark* before = nullptr;
    CTurnMark* after = nullptr;
    int i = 0;
    for (auto& m : m_TurnMarks) {
        if (i == index - 1) before = m.get();
        if (i == index) found = m.get();
        if (i == index + 1) after = m.get();
        ++i;
    }
    if (setNeighbours) {
        m_pPrevMark = before;
        m_pNextMark = after;
    }
    return found;
}

CTurnMark* CRoute::GetSelectedTurnMark() {
    if (m_TurnMarks.empty()) {
        m_pNextMark = nullptr;
        m_pPrevMark = nullptr;
        return nullptr;
    }
    for (auto it = m_TurnMarks.begin(); it != m_TurnMarks.end(); ++it) {
        if ((*it)->m_State != 4) continue;
        CTurnMark* selected = it->get();
        m_pPrevMark = (it == m_TurnMarks.begin()) ? selected : std::prev(it)->get();
        m_Cursor = std::next(it);
        m_pNextMark = (m_Cursor == m_TurnMarks.end()) ? nullptr : m_Cursor->get();
        m_pCurrentMark = selected;
        return selected;
    }
    auto last = std::prev(m_TurnMarks.end());
    m_pNextMark = nullptr;
    m_pCurrentMark = last->get();
    m_pPrevMark = (last == m_TurnMarks.begin()) ? last->get() : std::prev(last)->get();
    return nullptr;
}

CTurnMark* CRoute::ClearSelection() {
    CTurnMark* last = nullptr;
    for (auto& m : m_TurnMarks) {
        if (m->m_State == 4) {
            m->m_State = 0;
            last = m.get();
        }
    }
    return last;
}

void CRoute::DeleteAllTurnMarks() {
    m_TurnMarks.clear();
    m_Cursor = m_TurnMarks.end();
    m_pCurrentMark = m_pNextMark = m_pPrevMark = m_pTestedMark = m_pFollowingMark = nullptr;
}

void CRoute::ClearPassedTimes() {
    for (auto& m : m_TurnMarks) m->m_PassedTime = 0;
}
