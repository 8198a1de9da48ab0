#include "kvo/weather/pasttrack/track_settings.h"

#include <cmath>
#include <string>

#include "kvo/routes/text_lines.h"
#include "kvo/weather/pasttrack/poo.h"
#include "platform/profile/profile_store.h"

int g_ShowPastTrack = 1;
PastTrackSettings g_PastTrackSettings;

void ColourScaleRange::Widen(const CPoo& p) {
    if (p.m_Sog >= m_DuzSog) m_DuzSog = p.m_Sog;
    if (p.m_Sog <= m_MinSog) m_MinSog = p.m_Sog;
    if (p.m_Tws >= m_DuzTws) m_DuzTws = p.m_Tws;
    if (p.m_Tws <= m_MinTws) m_MinTws = p.m_Tws;
    if (p.m_Depth >= m_DuzDepth) m_DuzDepth = p.m_Depth;
    if (p.m_Depth <= m_MinDepth) m_MinDepth = p.m_Depth;
}

int PastTrackSettings::AutosaveMinutes() const {
    return kvo::routes::LenientInt(m_AutosaveMinutes);
}

double PastTrackSettings::RestartHours() const {
    return kvo::routes::LenientDouble(m_RestartHours);
}

void PastTrackSettings::Load(const kvo::profile::ProfileStore& p) {
    auto flag = [&](const char* key, int def) {
        return p.GetInt(kTracksSection, key, def) ? 1 : 0;
    };
    auto value = [&](const char* key, int def) { return p.GetInt(kTracksSection, key, def); };
    m_Visible = flag("Visible", 1);
    m_WindTails = flag("WindTails", 0);
    m_TimeStamps = value("TimeStamps", 0);
    m_DepthStamp = value("DepthStamp", 0);
    m_ShowScale = flag("ShowScale", 0);
    m_Colour = value("Colour", 0);
    m_Size = value("Size", 0);
    m_Autosave = flag("Autosave", 1);
    m_AutosaveMinutes = std::to_string(value("AutosaveMinutes", 30));
    m_RestartMidnight = flag("RestartMidnight", 1);
    // Written without the C locale: a window layer's locale must not turn
    // the point into a comma that the number reader then stops at.
    m_RestartHours =
        kvo::routes::FormatFixed(value("RestartHours", kDefaultRestartTenths) * 0.1, 1);
    m_FilterSpeed = value("FilterSpeed", 20);
}

void PastTrackSettings::Save(kvo::profile::ProfileStore& p) const {
    kvo::profile::ProfileBatch batch(p);
    p.WriteInt(kTracksSection, "Visible", m_Visible);
    p.WriteInt(kTracksSection, "WindTails", m_WindTails);
    p.WriteInt(kTracksSection, "TimeStamps", m_TimeStamps);
    p.WriteInt(kTracksSection, "DepthStamp", m_DepthStamp);
    p.WriteInt(kTracksSection, "ShowScale", m_ShowScale);
    p.WriteInt(kTracksSection, "Colour", m_Colour);
    p.WriteInt(kTracksSection, "Size", m_Size);
    p.WriteInt(kTracksSection, "Autosave", m_Autosave);
    p.WriteInt(kTracksSection, "AutosaveMinutes", AutosaveMinutes());
    p.WriteInt(kTracksSection, "RestartMidnight", m_RestartMidnight);
    // Tenths, truncated; the small allowance keeps 2.3 (2.29999...) at 23.
    const double tenths = std::trunc(RestartHours() * 10.0 + 1e-9);
    p.WriteInt(kTracksSection, "RestartHours",
               std::fabs(tenths) < 2e9 ? int(tenths) : kDefaultRestartTenths);
    p.WriteInt(kTracksSection, "FilterSpeed", m_FilterSpeed);
    p.WriteInt(kTracksSection, "FilterInterval", m_FilterInterval);
}
