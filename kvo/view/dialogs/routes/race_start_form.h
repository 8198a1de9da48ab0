#pragma once
// "Race Start" without its window: a countdown to the start signal, the
// start line between two waypoints, and each second, for four ways of
// approaching the line (on the present course, close-hauled on either tack,
// straight to its nearest point), the distance from the bow to the line,
// the time to it at the present speed and the speed that would reach it on
// the signal; and the line and the tracks drawn on the chart. One
// program-wide form, g_DlgRaceStart; its window is modeless. UI thread
// only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kvo/view/dialogs/dialog_form.h"
#include "platform/raster/dc.h"

class CWaypoint;
class CWaypointList;

class CDlgRaceStartForm : public DialogForm {
  public:
    std::string Name() const override { return "Race Start"; }

    enum Strategy { kUseCog = 1, kPortTack = 2, kStarboardTack = 3, kClosestPoint = 4 };

    // The window opens: marks chosen, the line and tracks off, the countdown
    // stopped at 0, "Use COG".
    void Init();

    // ---- The start line ----------------------------------------------------
    // Both mark lists: every waypoint not deleted; mark 1 and 2 the first two
    // whose names hold "Start", else the last two of the list.
    void FillMarkLists();
    // When the list changed since the marks were listed (the window shown).
    void OnShow();
    const std::vector<CWaypoint*>& MarkChoices() const { return m_Choices; }
    void SelectMark(int which, int index);
    int MarkIndex(int which) const;
    const std::string& LengthText() const { return m_LengthText; }
    void OnDrawStartLine(bool on);

    // ---- The countdown -----------------------------------------------------
    void StartCountdown(int seconds);  // 600, 300, 240, 180, 120 or 60
    void OnReset();
    void OnZeroSec();  // to the nearest whole minute
    void OnPause(bool paused);
    bool Running() const { return m_Running; }
    // The 1000 ms tick while running: one second less, and the figures.
    void OnTimer();
    // The figures from the ship's state now.
    void Calculate();
    void SelectStrategy(int strategy);
    int GetStrategy() const { return m_Strategy; }

    // ---- What the window shows ---------------------------------------------
    // "N/A" below -1000 s; "-mm:ss", or "NNNmin" from 100 minutes on.
    static std::string FormatCountdown(int seconds);
    std::string CountdownText() const { return FormatCountdown(m_Countdown); }  // 1618
    std::string ActiveText() const { return FormatCountdown(m_Time); }          // 1619
    std::string FastSlowText() const;                                           // 1613
    std::string BearingText() const;                                            // 1635
    std::string DistanceText() const;                                           // 1610
    std::string CurrentSpeedText() const;                                       // 1611
    std::string OptimumText() const;                                            // 1612
    std::string StrategyTitle() const;                                          // 1584
    // A strategy's row: distance and heading, optimum speed, time to go.
    struct Row {
        std::string course, optimum, time;
    };
    Row StrategyRow(int strategy) const;
    std::string AtSpeedText() const;  // "TTG @ <speed>"
    bool Early() const { return m_Early; }
    bool Late() const { return m_Late; }
    bool Paused() const { return m_Paused; }
    int Countdown() const { return m_Countdown; }

    // The line and the strategy tracks on the chart (the view's picture in
    // its logical units); nothing without both marks.
    void DrawStartLine(kvo::raster::DC& dc);

    // The chart view's list of waypoints; null while there is no view.
    CWaypointList* m_pWaypoints = nullptr;
    // The view goes: its list, the marks taken from it and its redraw.
    void Detach();
    // The four beeps of the start signal (frequency, milliseconds).
    std::function<void(int, int)> m_Beep;
    // Repaints the chart (the line or a track changed).
    std::function<void()> m_Redraw;

  private:
    struct Figures {
        double heading = 0;
        double distance = 0;  // Nm; NaN when the course never meets the line
        double time = 0;      // seconds
        double optimum = 0;   // knots; -999 for none
    };
    void RefreshMarkPositions();
    void ShowLineLength();
    void UpdateColours();
    int TimeSeconds(const Figures& f) const;

    std::vector<CWaypoint*> m_Choices;
    CWaypoint* m_pMark1 = nullptr;
    CWaypoint* m_pMark2 = nullptr;
    double m_Mark1Lat = 0, m_Mark1Lon = 0, m_Mark2Lat = 0, m_Mark2Lon = 0;
    double m_BowLat = 0, m_BowLon = 0;
    double m_Cog = 0, m_Sog = 0, m_Twd = 0, m_Perp = 0;
    Figures m_Figures[5];  // by strategy, 1 to 4
    bool m_Calculated = false;
    int m_Countdown = 0;
    bool m_Running = false;
    bool m_Paused = false;
    int m_Strategy = kUseCog;
    bool m_Early = false, m_Late = false;
    int m_Time = 0;  // the chosen strategy's time to the line, seconds
    std::string m_LengthText;
};

extern CDlgRaceStartForm g_DlgRaceStart;
