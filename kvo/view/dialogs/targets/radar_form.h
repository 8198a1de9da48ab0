#pragma once
// The plain half of the modeless "Acquired Targets (AIS/DSC/ARPA/RADAR/
// Manual/WAN)" dialog (CRadar, template 273), and at the same time the
// keeper of the program-wide target settings of "Settings\\AIS" (the
// g_TargetDisplay record of kvo/targets, which the settings store loads and
// saves; the form gives them their defaults). It lists the hub's
// targets with range, bearing, age and collision grade, sorts them, shows
// the details of the selected row, purges inactive targets and trims
// their tracks, writes removed targets to the AIS data log, keeps the
// seven display switches the chart drawing reads, and runs the command
// buttons and the manual-target flow.
//
// The window binds its controls to these members (reading them in before
// each timer tick) and forwards its events. UI thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kvo/core/settings/stored_values.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/target_display.h"
#include "kvo/view/dialogs/dialog_form.h"

class CTargets;
class CDlgFriends;
class CDlgManualTarget;

// What the form needs of the chart view.
class RadarViewLink {
  public:
    virtual ~RadarViewLink() = default;
    // Centres the chart on the chart library's Mercator point and redraws.
    virtual void CentreChartAt(int north, int east) = 0;
    // The view's mouse mode: 245 and 246 pick position 1 or 2 of a manual
    // target with the next click; 206 is the normal mode after a run.
    virtual void SetMouseMode(int mode) = 0;
    // Erases and resets the range-and-bearing rubber band.
    virtual void ResetRubberBand() = 0;
    // A full redraw of the chart with its overlays.
    virtual void RedrawChart() = 0;
    // The Cursor form shown (a base station reads its position there).
    virtual void ShowCursorForm() = 0;
    // The selected target (or none) is the one the Targets panel shows.
    virtual void ShowSelectedTarget(CTargets* /*target*/) {}
    // The man-over-board button's picture (260 in base-station mode, 261 else).
    virtual void SetManOverBoardButtonImage(int /*icon*/) {}
    // The coordinate conversions ("Con&versions"), run modally.
    virtual void RunConversions() {}
};

// The modal runs the commands start; the window layer runs the windows.
class RadarDialogs {
  public:
    virtual ~RadarDialogs() = default;
    virtual void RunFriends(CDlgFriends& form) = 0;
    // CDlgManualTarget's result (1 OK, 2 Cancel, -1, -2, -3).
    virtual int RunManualTarget(CDlgManualTarget& form) = 0;
    // True for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
};

class CRadar : public DialogForm, public RemovedTargetLog {
  public:
    static constexpr int kColumnCount = 11;
    struct Column {
        const char* header;
        int string_id;  // 0: the fixed header
        enum Align { kLeft, kRight, kCentre } align;
        int width;
    };
    static const Column kColumns[kColumnCount];

    // One row of the list: its target's MMSI and the eleven texts.
    struct Row {
        int32_t mmsi = 0;
        std::array<std::string, kColumnCount> texts;
    };

    // The enabled states and texts of the command buttons.
    struct Buttons {
        bool target_buttons = false;          // 1058, 1057, 1074, 1090
        bool send_message = false;            // 1061
        bool add_to_friends = false;          // 1090
        bool pan_to_cpa = false;              // 1083
        std::string hide_show = "Show/Hide";  // 1058
        std::string alarms;                   // 1092
    };

    // The manual-target pick states.
    static constexpr int kPickNone = 0;
    static constexpr int kPickPosition1 = -1;
    static constexpr int kPickPosition2 = -2;
    static constexpr int kAfterPanToTarget = -3;
    // The chart view's mouse modes of the manual-target flow.
    static constexpr int kMousePickPosition1 = 245;
    static constexpr int kMousePickPosition2 = 246;
    static constexpr int kMouseNormal = 206;

    // `display` takes the defaults of "Settings\\AIS"; the program's form
    // keeps g_TargetDisplay.
    CRadar(kvoNMEA& hub, TargetDisplaySettings& display);
    ~CRadar() override;
    CRadar(const CRadar&) = delete;
    CRadar& operator=(const CRadar&) = delete;

    std::string Name() const override { return "Acquired Targets"; }
    kvoNMEA& Hub() { return m_Hub; }
    const kvoNMEA& Hub() const { return m_Hub; }

    // --- the program-wide part -------------------------------------------------
    // -99999 while "Log AIS Data" is off, 0 for no target (or a closed log),
    // 1 after the target's line went to the AIS data log.
    int LogTargetToAisLog(const CTargets* target) override;
    // The one target selected on the chart (its m_Selected set), or none.
    int SetSelectedTarget(CTargets* target);
    CTargets* GetSelectedTarget() const { return m_pChartSelection; }

    // --- the window's life ---------------------------------------------------------
    void OnInitDialog();
    // Showing loads the seven display switches from their program-wide
    // copies and rebuilds the list; hiding stores them.
    void OnShow();
    void OnHide();
    // A click on one of the seven display switches, by its profile key
    // ("TRGTSpointer", ... "TRGTStracksJoin").
    void OnDisplaySwitch(const std::string& key, int checked);
    void UpdateSliderLabels();
    void OnTimer500();
    void OnTimer4000();

    // --- the list --------------------------------------------------------------------
    void RebuildList();
    void AddRow(const CTargets& target);
    void UpdateRow(size_t row);
    void OnHeaderClick(int column);
    // direction x the column's comparison of the two targets.
    int CompareTargets(const CTargets& a, const CTargets& b, int column) const;
    void PurgeInactive();
    void PruneTracks();
    void UpdateDetails();
    void OnRowSelected(int row);
    void OnRowDoubleClick(int row);
    // The "Crash" letter of a target's stored CPA: "-", "V", "H" or "L".
    std::string CrashLetter(const CTargets& target) const;

    // --- the commands ----------------------------------------------------------------
    // The MMSI of the row with the selection mark, -1 for none.
    int32_t GetSelectedMmsi() const;
    CTargets* FindTargetByMmsi(int32_t mmsi) const;
    void EnableTargetButtons(const CTargets* target, bool enable);
    void OnDeleteTarget();
    void OnClearAll();
    void OnHideTarget();
    void OnRefresh();
    void OnPanToTarget();
    void OnPanToCpa();
    void OnSendMessage();
    void OnFriends();
    void OnAddToFriends();
    void OnAlarms();
    void OnConversions();
    void OnMore();
    void OnLess();
    void OnShowAisLog();
    // The manual-target flow: the dialog, then a new or updated target, a
    // position to pick on the chart, or the chart centred on a position.
    void OnManualAddTarget();
    // The chart view's click in mouse mode 245 or 246: the picked position.
    void OnChartPick(double lat, double lon);

    // --- settings ---------------------------------------------------------------------
    TargetDisplaySettings& m_Display;
    int m_ShowCpaGeometry = 1;  // "Show Tracked Target Vectors", not saved
    // The dialog's own copies of the seven display switches.
    int m_Pointer = 1, m_UseCog = 1, m_DrawLabel = 1, m_ShowName = 1, m_ShowMmsi = 1,
        m_ShowCallsign = 1, m_Join = 0;
    int m_TrackLengthDuz = 120;  // 30 in base-station mode

    // --- state ---------------------------------------------------------------------------
    int m_Busy = 0;  // sorting
    // Modal target forms open: they hold targets of the list, so no purge
    // removes one meanwhile (the timers keep running under them).
    int m_FormsOpen = 0;
    std::array<int, kColumnCount> m_SortDirection{};
    std::vector<Row> m_Rows;
    int m_SelectionMark = -1;
    bool m_Shown = false;
    int m_AlarmSwitch = 0;
    Buttons m_Buttons;
    // Texts of the window.
    std::string m_StatusText;   // 1059
    std::string m_DetailsText;  // 1060
    std::string m_FriendText;   // 1104
    std::string m_TrackLengthLabel, m_InactiveLabel, m_StationaryLabel, m_CpaTimeLabel,
        m_CpaDistanceLabel;                                         // 1075, 1076, 1093, 1077, 1078
    std::string m_RadarCursorScaleText, m_RadarCursorPositionText;  // 1260, 1258

    // The manual-target flow.
    std::unique_ptr<CTargets> m_PendingManual;
    int m_PickState = kPickNone;
    double m_PickedLat[2] = {0.0, 0.0};
    double m_PickedLon[2] = {0.0, 0.0};

    RadarViewLink* m_pView = nullptr;
    RadarDialogs* m_pDialogs = nullptr;

  private:
    std::string RowText(const CTargets& target, int column) const;
    void RemoveTarget(CTargets* target);
    void ApplyFriendMarks();
    void SortRows();
    void FillRowTexts(Row& row, const CTargets& target);

    kvoNMEA& m_Hub;
    CTargets* m_pChartSelection = nullptr;
};

// The program's Acquired Targets form: the hub's, never destroyed (the hub
// hands it its removed targets up to the process's end).
extern CRadar& g_Radar;
