#pragma once
// The chart view's side of the past track: the one PastTrack Settings form
// of the program (g_DlgPastTrack, whose settings and colour range the
// recorder and the drawing read) and what the recorder asks of the windows
// (PastTrackHost): the status pane of the periodic saves, the view's
// redraw, the saves of waypoints and routes, and the raw NMEA log that the
// one-minute timer flushes and restarts beside the track. The settings
// window's own parts (its progress bar, status line, file list and title)
// are the window's: it attaches itself when it is made.

#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/past_track_form.h"
#include "kvo/weather/pasttrack/track_draw.h"
#include "kvo/weather/pasttrack/track_host.h"

class ChartViewModel;

extern PastTrackSettingsForm g_DlgPastTrack;

class ViewPastTrackHost : public PastTrackHost {
  public:
    explicit ViewPastTrackHost(ChartViewModel& view) : m_View(view) {}
    ~ViewPastTrackHost() override;
    ViewPastTrackHost(const ViewPastTrackHost&) = delete;
    ViewPastTrackHost& operator=(const ViewPastTrackHost&) = delete;

    // The PastTrack Settings window's half; null detaches it (the calls
    // below then do nothing visible). A window still attached when the view
    // goes is told so.
    void AttachSettingsWindow(PastTrackWindowHost* window) { m_Window = window; }

    bool SettingsWindowExists() const override { return m_Window != nullptr; }
    bool SettingsWindowVisible() const override;
    void ShowProgress(bool shown) override;
    void SetProgress(int percent) override;
    std::string StatusLine() const override;
    void SetStatusLine(const std::string& text) override;
    void RefillFileList() override;
    void SetTitle(const std::string& title) override;
    void ShowMessage(const std::string& text, const std::string& caption) override;

    void PostTimeStamp(bool utc) override;
    void InvalidateView(bool fullRedraw, bool now) override;
    void SetSaveStatusText(const std::string& text) override;
    void SaveWaypointsAndRoutes() override;
    void FlushRawNmeaLog() override;
    void RestartRawNmeaLog() override;

  private:
    ChartViewModel& m_View;
    PastTrackWindowHost* m_Window = nullptr;
};

// What the track drawing needs of the view: its conversions, client
// rectangle, display scale and switches.
PastTrackView PastTrackViewOf(const ChartViewModel& view, const kvo::raster::Rect& client);

// The track is drawn (and hovered): shown by the options sheet and the
// settings window, and recorded (not in base-station mode).
bool PastTrackShown(const ChartViewModel& view);
// The hover text of the track point under `p` (view pixels) as the last
// drawing left it, or empty.
std::string PastTrackHoverText(ChartViewModel& view, kvo::raster::Point p);
// A left click on the colour-scale legend, when it is shown, toggles the
// PastTrack Settings window; true when the click was the legend's.
bool PastTrackLegendClicked(ChartViewModel& view, kvo::raster::Point p);
