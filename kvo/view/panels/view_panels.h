#pragma once
// The chart view's seven View Panels (index = kind), their creation with
// titles, colours, buttons and first texts, and their places on the screen:
// the saved rectangles of the last run, or a default cascade.

#include <array>
#include <memory>

#include "kvo/view/panels/message_log.h"
#include "kvo/view/panels/view_panel.h"

namespace kvo::profile {
class ProfileStore;
}

// Where a panel's window goes: screen pixels.
struct PanelPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PanelPlacement&) const = default;
};
using PanelPlacements = std::array<PanelPlacement, kPanelCount>;

class ViewPanels {
  public:
    // `text_scale` is "VPScaleFactor" / 100 of "Settings\\Windows".
    ViewPanels(MessageLog& log, float text_scale);

    ViewPanelForm& operator[](int kind) { return *m_Panels[kind]; }
    const ViewPanelForm& operator[](int kind) const { return *m_Panels[kind]; }

    // Fills the panels as the view's start-up creates them: `width` and
    // `height` are a panel window's size as created, `button_height` its
    // Hide button's. The Messages panel starts with its start-up stamps.
    // Returns 1.
    int CreateDataPanels(int width, int height, int button_height);

    // The places of the panels at start: each saved rectangle of
    // "Settings\\Windows" ("VP%i_left" ...), unless it is less than 50
    // pixels wide or high, when the panel takes its default place beside
    // `main_window` (the main window's screen rectangle). Also the ship's
    // data panel's scale and compact form of the last run.
    PanelPlacements RestorePanelLayout(const kvo::profile::ProfileStore& profile,
                                       const PanelRect& main_window);
    // Every panel at its default place, the ship's data panel at scale 1.
    PanelPlacements ArrangePanels(const PanelRect& main_window);

  private:
    PanelRect DefaultPlace(int kind, const PanelRect& main_window) const;

    std::array<std::unique_ptr<ViewPanelForm>, kPanelCount> m_Panels;
};
