#pragma once
// Man overboard: marks the place where a person went overboard and makes it
// the destination at once, so that the navigation panel and the view's
// one-second tick guide the boat back. Started from the MOB command (after
// the user confirms) or by an instrument's alarm (at once); the command
// given again while the procedure runs offers to end it.
//
// This is the chart view's procedure without its window: the questions go
// through ManOverBoardPrompt, the waypoint list, the navigation panel and
// the redraw through ManOverBoardView. The hub's destination leg, the
// settings record and the chart level are set directly. UI thread only.

#include <cstdint>
#include <string>

class CWaypoint;
class kvoNMEA;

// The box that starts the procedure: no edit field, a "More" button that
// asks for the procedure's help text.
struct ManOverBoardBox {
    std::string caption;
    std::string frame_text;
    std::string prompt;
    std::string more_label;
};

class ManOverBoardPrompt {
  public:
    enum class Answer { kOk, kMore, kCancel };
    virtual ~ManOverBoardPrompt() = default;
    // The start box: OK, its "More" button (which ends the box with OK), or
    // any other way out.
    virtual Answer AskToStart(const ManOverBoardBox& box) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
};

// What the procedure needs of the chart view.
class ManOverBoardView {
  public:
    virtual ~ManOverBoardView() = default;
    // Switches the destination off on every waypoint.
    virtual void ClearWaypointDestination() = 0;
    // A new waypoint of the view's list at the position; its list position
    // (1 and up), 0 when none could be made.
    virtual int AddWaypoint(double lat, double lng, const std::string& name) = 0;
    // The waypoint at a list position; null when there is none (any more).
    virtual CWaypoint* GetWaypointAt(int position) = 0;
    virtual void SetCurrentWaypoint(CWaypoint* waypoint) = 0;
    // Draws the waypoint at once on the view.
    virtual void DrawWaypoint(CWaypoint& waypoint) = 0;
    virtual void ShowNavigationPanel(bool show) = 0;
    virtual void ClearNavigationPanel() = 0;
    virtual void SetNavigationPanelCaption(const std::string& caption) = 0;
    // The whole chart is drawn again (the view invalidated without erasing).
    virtual void RedrawAll() = 0;
};

class ManOverBoard {
  public:
    // Seconds since 1970 UTC; tests install their own.
    using Clock = int64_t (*)();

    // `hub` is the program's g_NMEA; its destination leg follows the procedure.
    ManOverBoard(ManOverBoardView& view, ManOverBoardPrompt& prompt, kvoNMEA& hub);

    // quiet 0 from the MOB command (asks first), 1 from an instrument's
    // alarm (starts at once). While the procedure runs, asks whether to end
    // it. Returns 1.
    int StartManOverBoard(int quiet);

    bool IsActive() const { return m_bActive != 0; }
    // The MOB waypoint; null when none is set or it has left the list.
    CWaypoint* Waypoint() const;
    int64_t Time() const { return m_Time; }
    // The instrument's own MOB position: moves the waypoint there and puts
    // `note_prefix` before its note. False without a MOB waypoint.
    bool MoveWaypoint(double lat, double lng, const std::string& note_prefix);

    Clock m_pClock;

  private:
    void AskToEnd();
    // False when the user did not confirm.
    bool ConfirmStart();
    void Start();

    ManOverBoardView& m_View;
    ManOverBoardPrompt& m_Prompt;
    kvoNMEA& m_Hub;
    int m_bActive = 0;
    int m_WaypointPosition = 0;  // in the view's list; 0 = none
    int64_t m_Time = 0;          // when it started, seconds since 1970 UTC
};
