// The displayed past track as a list: adding, walking, finding and selecting.

#include "kvo/core/util/utils.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/track_host.h"

// Keeps the displayed track as an ordered list with one shared cursor, m_PastTrackPos, whose end()
// value stands for null. Adding a point, or asking for the first or last one, places the cursor;
// the next and previous calls hand out its point before moving it, so a walk starts with one of
// the former. The selection is separate state, a raw pointer that FlushPastTrack has to clear
// before it erases that point.
PastTrackRecorder::PastTrackRecorder(std::string dataRoot, PastTrackSettings& settings,
                                     ColourScaleRange& range, PastTrackHost& host, Clock clock)
    : m_PastTrackPos(m_PastTrack.end()),
      m_Restart(clock()),
      m_Settings(settings),
      m_Range(range),
      m_Host(host),
      m_DataRoot(std::move(dataRoot)),
      m_Clock(std::move(clock)) {
    // Paths are built by appending to the root, so "/data" becomes "/data/"; an empty root stays
    // empty and means there is no folder.
    if (!m_DataRoot.empty() && m_DataRoot.back() != '/') m_DataRoot += '/';
}

std::string PastTrackRecorder::PastTracksFolder() const {
    if (m_DataRoot.empty()) return {};
    std::string folder = CUtils::ResolveNoCase(m_DataRoot, "PastTracks");
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string PastTrackRecorder::TrackFilePath(const std::string& name) const {
    const std::string folder = PastTracksFolder();
    if (folder.empty()) return {};
    return CUtils::ResolveNoCase(folder, name);
}

// The selection keeps this address while more points are added, so the container must not move its
// elements when it grows.
CPoo* PastTrackRecorder::AddPastTrackPoint() {
    m_PastTrack.emplace_back(m_Clock());
    m_PastTrackPos = std::prev(m_PastTrack.end());
    return &m_PastTrack.back();
}

CPoo* PastTrackRecorder::GetFirstPastTrackPoint() {
    m_PastTrackPos = m_PastTrack.begin();
    return m_PastTrack.empty() ? nullptr : &*m_PastTrackPos;
}

CPoo* PastTrackRecorder::GetLastPastTrackPoint() {
    if (m_PastTrack.empty()) {
        m_PastTrackPos = m_PastTrack.end();
        return nullptr;
    }
    m_PastTrackPos = std::prev(m_PastTrack.end());
    return &*m_PastTrackPos;
}

// After GetFirstPastTrackPoint this returns that same head once more, then the points behind it,
// then null.
CPoo* PastTrackRecorder::GetNextPastTrackPoint() {
    if (m_PastTrackPos == m_PastTrack.end()) return nullptr;
    CPoo* p = &*m_PastTrackPos;
    ++m_PastTrackPos;
    return p;
}

CPoo* PastTrackRecorder::GetPrevPastTrackPoint() {
    if (m_PastTrackPos == m_PastTrack.end()) return nullptr;
    CPoo* p = &*m_PastTrackPos;
    // Before the head the cursor becomes null, as the list's own does.
    m_PastTrackPos =
        m_PastTrackPos == m_PastTrack.begin() ? m_PastTrack.end() : std::prev(m_PastTrackPos);
    return p;
}

CPoo* PastTrackRecorder::GetPastTrackPointAt(Position pos) {
    if (m_PastTrackPos == m_PastTrack.end() || pos == m_PastTrack.end()) return nullptr;
    return &*pos;
}

// Where marks overlap, the point nearest the head of the list wins.
PastTrackRecorder::Position PastTrackRecorder::FindPastTrackPointAt(int x, int y) {
    for (auto it = m_PastTrack.begin(); it != m_PastTrack.end(); ++it)
        if (it->HitTest(x, y)) return it;
    return m_PastTrack.end();
}

bool PastTrackRecorder::PastTrackContainsPosition(double lat, double lon) const {
    for (const CPoo& p : m_PastTrack)
        if (p.m_Lat == lat && p.m_Lon == lon) return true;
    return false;
}

void PastTrackRecorder::SelectPastTrackPoint(Position pos) {
    if (pos == m_PastTrack.end()) return;
    m_CurrentPastTrackPoint = &*pos;
    m_Host.InvalidateView(true, false);
}
