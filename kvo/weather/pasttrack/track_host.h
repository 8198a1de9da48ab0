#pragma once
// What the past-track recorder and the PastTrack Settings form need of the
// windows around them: the settings window's progress bar, status line and
// file list, the Messages panel, message boxes, the chart view's redraw, the
// status bar and the periodic saves of the other data files.
//
// The chart view implements it; every call has a default that does nothing
// visible (messages go to the Messages panel sink, questions are not asked),
// so the recorder runs in tests and tools without a window.

#include <cstdint>
#include <string>

#include "kvo/core/util/panel_messages.h"

class PastTrackHost {
  public:
    virtual ~PastTrackHost() = default;

    // The PastTrack Settings window.
    virtual bool SettingsWindowExists() const { return false; }
    virtual bool SettingsWindowVisible() const { return false; }
    virtual void ShowProgress(bool /*shown*/) {}
    // 0 to 100; called only when the value changes, so a window that keeps
    // its events flowing during a long load can do so here.
    virtual void SetProgress(int /*percent*/) {}
    virtual std::string StatusLine() const { return {}; }
    virtual void SetStatusLine(const std::string& /*text*/) {}
    // Refills the window's list of track files (FillTrackFileList).
    virtual void RefillFileList() {}
    virtual void SetTitle(const std::string& /*title*/) {}

    // The Messages panel.
    virtual bool MessagesPanelExists() const { return true; }
    // A date and time line: UTC when `utc`, else local time with the zone.
    virtual void PostTimeStamp(bool /*utc*/) {}
    virtual void PostPanelMessage(const std::string& text, int size, Colour colour, bool bold) {
        PostMessagesPanel(text, size, colour, bold);
    }

    // A message box with an OK button.
    virtual void ShowMessage(const std::string& text, const std::string& caption) {
        PostMessagesPanel(caption + ": " + text, 8, 0x000000FF, false);
    }

    // The chart view: mark it for a full redraw and invalidate it; `now`
    // also repaints it at once.
    virtual void InvalidateView(bool /*fullRedraw*/, bool /*now*/) {}
    // The status bar pane of the periodic saves.
    virtual void SetSaveStatusText(const std::string& /*text*/) {}
    // The saves and the raw NMEA log handling that the one-minute timer
    // runs beside the track's.
    virtual void SaveWaypointsAndRoutes() {}
    virtual void FlushRawNmeaLog() {}
    virtual void RestartRawNmeaLog() {}
};

// The PastTrack Settings window's own part of the host: the chart view's
// host passes the window calls above to it while both live. Either may go
// first at exit, so each tells the other.
class PastTrackWindowHost : public PastTrackHost {
  public:
    // The chart view (and the recorder it owns) went: the window reaches
    // neither again.
    virtual void ViewGone() = 0;
};
