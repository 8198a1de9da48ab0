#pragma once
// The window-free half of the "GRIB Viewer" (CDlgGribViewer, template 141),
// the modeless control window of the weather overlay: the display settings
// record, the Show / Hide GRIBS switch, the three selection lists (data
// types, issue dates, forecasts) and their rules, the mouse wheel through the
// forecasts, the redraw flag the chart view reads, and the embedded GRIB
// File Management tree. The window binds its controls to these members and
// forwards its events to the handlers; `m_InvalidateView` repaints the chart
// view without erasing it.
//
// One object for the whole program, g_DlgGribViewer. UI thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kvo/weather/grib.h"
#include "kvo/weather/grib_files_form.h"
#include "kvo/weather/grib_request_form.h"

namespace kvo::profile {
class ProfileStore;
}

// A window rectangle as the GRIB windows keep it in "Settings\\GRIBS\\WindowPos".
struct GribWindowRect {
    int m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
    bool operator==(const GribWindowRect&) const = default;
};
// "%05i %05i %05i %05i": left, right, top, bottom.
std::string FormatGribWindowRect(const GribWindowRect& r);
// Left from characters 0 to 4, right 6 to 10, top 12 to 16, bottom the last
// five; false for "no default" (nothing saved) or a text too short.
bool ParseGribWindowRect(const std::string& text, GribWindowRect& r);

class GribViewerForm {
  public:
    // Control ids of the template.
    enum : int {
        kDataTypes = 1076,
        kForecasts = 1077,
        kIssueDates = 1078,
        kSettings = 1079,
        kLoadFiles = 1080,
        kRequestData = 1081,
        kShowHide = 1088,
        kAnimate = 1125,
    };
    // Which list gets the focus after a handler (the window gives it).
    enum class Focus { kNone, kDataTypes, kIssueDates, kForecasts, kDialog };

    // `settings` is the record the form shows and edits; the program's
    // viewer keeps g_GribDisplay.
    explicit GribViewerForm(GribDisplaySettings& settings);
    ~GribViewerForm();
    GribViewerForm(const GribViewerForm&) = delete;
    GribViewerForm& operator=(const GribViewerForm&) = delete;

    // Hands the lists, the settings record and the Show / Hide GRIBS switch
    // (and through the file form, the tree) to the GRIB data object.
    void Attach(CGrib& grib);

    // The window's creation: its placement from "V Win" (false: it keeps its
    // template rectangle), the settings from "Set_Display", "Set_polelen",
    // "Set_flaglen" and "Set_flagangle".
    bool OnInitDialog(const kvo::profile::ProfileStore& profile, GribWindowRect& placement);
    // The window's destruction: its rectangle as "V Win".
    void SavePlacement(kvo::profile::ProfileStore& profile, const GribWindowRect& rect) const;

    void RefreshDateAndForecastLists();
    void OnSelchangeIssueDates();
    void OnSelchangeDataTypes();
    void OnSelchangeForecasts();
    // `away` is true when the wheel turns away from the user.
    void OnMouseWheel(bool away);
    void OnShowHide();
    // Runs the settings dialog (`m_RunSettings`) on the record, then redraws.
    void OnSettings();
    // Shows or hides the File Management window; the first showing with an
    // empty tree fills it from the inbox folder, lists the mailbox's GRIB
    // replies (guarded by "MAPI_OK" against a scan that never ended) and
    // the outside folder's GRIB files.
    void OnLoadGribFiles(kvo::profile::ProfileStore& profile);
    // "Request New Data...": the request dialog (`m_RunRequest`) on the file
    // form's request area and mail flag, which it gives back.
    void OnRequestNewData(kvo::profile::ProfileStore& profile);
    // "&Hide" and the close box: the window hides, nothing else changes.
    void OnHide() { m_Visible = false; }
    // The chart view's command "GRIB Weather Overlays [G]": the overlay and
    // the viewer on or off together, and the chart redrawn.
    void OnGribWeatherOverlays();
    // The chart view's first update: attached to g_Grib, the settings and
    // placement read (OnInitDialog), the inbox folder set below the data
    // root (ending in '/') when empty, the look-up tables loaded, and the
    // viewer shown when the overlay is on. The placement as OnInitDialog.
    bool OnViewInitialUpdate(const kvo::profile::ProfileStore& profile, const std::string& dataRoot,
                             GribWindowRect& placement);

    struct ToolTip {
        int m_Control;
        const char* m_Text;
    };
    static const std::vector<ToolTip>& ToolTips();

    GribFilesForm m_Files;
    GribDisplaySettings& m_Settings;
    GribViewerLists m_Lists;
    // Set to 1 before the chart view is invalidated; the view clears it
    // when it renders the charts anew.
    int m_RedrawFlag = 0;

    std::function<void()> m_InvalidateView;
    std::function<void(GribDisplaySettings&)> m_RunSettings;
    std::function<void(GribRequestForm&)> m_RunRequest;
    // The window shows the lists again after the slide-show or a key chose
    // another forecast without it.
    std::function<void()> m_ShowLists;
    // Shows the window with the form's state (a file dropped on the chart
    // brought its messages).
    std::function<void()> m_ShowWindow;
    Focus m_Focus = Focus::kNone;
    bool m_Visible = false;
    bool m_FilesVisible = false;
    std::string m_Title = "GRIB Viewer";
    std::string m_FilesTitle = "GRIB File Management";

  private:
    void Redraw();
};

extern GribViewerForm g_DlgGribViewer;

// After a file was added: the viewer shows the issue `t` with every data
// type and its first forecast. 1 when an issue date of `t` was listed.
int SelectGribIssue(int64_t t);

// One step of the forecast slide-show, called by the chart view every second
// while Show / Hide GRIBS and animate are set: 1 when the selected forecast
// changed (the view redraws). Each forecast shows for "Animate (seconds)"
// ticks, and the first one a tick longer after the show wraps round.
int GribAnimationStep();

// The slide-show's counters and step, on any viewer (GribAnimationStep uses
// one process-wide on g_DlgGribViewer).
class GribAnimation {
  public:
    int Step(GribViewerForm& viewer);

  private:
    int m_Pause = 0;
    int m_Tick = 1;
};
