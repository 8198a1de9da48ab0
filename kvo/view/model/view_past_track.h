#pragma once
// The chart view's side of the past track: the one PastTrack Settings form
// of the program (g_DlgPastTrack, whose settings and colour range the
// recorder and the drawing read) and what the recorder asks of the windows
// (PastTrackHost): the status pane of the periodic saves, the view's
// redraw, the saves of waypoints and routes, and the raw NMEA log that the
// one-minute timer flushes and restarts beside the track.

#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/past_track_form.h"
#include "kvo/weather/pasttrack/track_draw.h"
#include "kvo/weather/pasttrack/track_host.h"

class ChartViewModel;

extern PastTrackSettingsForm g_DlgPastTrack;

class ViewPastTrackHost : public PastTrackHost {
  public:
    explicit ViewPastTrackHost(ChartViewModel& view) : m_View(view) {}

    void PostTimeStamp(bool utc) override;
    void InvalidateView(bool fullRedraw, bool now) override;
    void SetSaveStatusText(const std::string& text) override;
    void SaveWaypointsAndRoutes() override;
    void FlushRawNmeaLog() override;
    void RestartRawNmeaLog() override;

  private:
    ChartViewModel& m_View;
};

// What the track drawing needs of the view: its conversions, client
// rectangle, display scale and switches.
PastTrackView PastTrackViewOf(const ChartViewModel& view, const kvo::raster::Rect& client);
