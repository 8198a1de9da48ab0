#pragma once
// The chart view's life beyond its start-up, without its window: the one
// initial update, the cursor form brought up from the view's bottom border,
// and the orderly shut-down when the view's window is destroyed.

#include <array>
#include <cstdint>
#include <string>

#include "platform/raster/raster.h"

class ChartViewModel;
namespace kvo::profile {
class ProfileStore;
}

// The framework's initial update reaches the view once per process: any
// later one is swallowed.
class InitialUpdateGuard {
  public:
    bool Pass() {
        if (m_Seen) return false;
        m_Seen = true;
        return true;
    }

  private:
    bool m_Seen = false;
};

// The mouse over the view's bottom border (2 pixels above the window's
// bottom, within 100 pixels of its left edge, screen points) brings up the
// hidden cursor form with its lower left corner on the view's. The form's
// new rectangle, or false where nothing happens.
bool CursorFormPlace(int x, int y, const kvo::raster::Rect& view_window, bool form_shown,
                     int form_width, int form_height, kvo::raster::Rect* place);

// What the view's window-destroy does, in this order; the window runs it
// through its host. Every timer is stopped first, so that no tick runs on a
// view half taken apart.
class ViewShutdownHost {
  public:
    virtual ~ViewShutdownHost() = default;
    virtual void KillTimer(int id) = 0;
    virtual void RestoreSystemColours() = 0;
    // The past track: the points not yet logged, the last track, the flush.
    virtual void LogPastTrackOnExit() = 0;
    virtual void SaveLastTrack() = 0;
    virtual void FlushPastTrack() = 0;
    virtual void SaveWaypoints() = 0;
    virtual void DeleteAllWaypoints() = 0;
    // Each panel's window destroyed (the Messages panel's text to its log,
    // every panel's place kept) and the panel objects deleted.
    virtual void DestroyPanels() = 0;
    virtual void DestroyPanelMenu() = 0;
    // The view's window rectangle for the weather windows' placement.
    virtual void SaveCanvasWindow() = 0;
    virtual void SaveGribSettings() = 0;
    // Every route saved, then removed.
    virtual void RemoveAllRoutes() = 0;
};

struct ShutdownStep {
    const char* what;
    void (ViewShutdownHost::*run)();
};
// The steps after the timers, in their order.
const std::array<ShutdownStep, 11>& ViewShutdownSteps();
void RunViewShutdown(ViewShutdownHost& host);

// "Canvas Win" of "Settings\\GRIBS\\WindowPos": "%05i %05i %05i %05i" of
// left, right, top, bottom, as the weather windows' entries there are kept.
void SaveCanvasWindow(kvo::profile::ProfileStore& profile, const kvo::raster::Rect& window);
