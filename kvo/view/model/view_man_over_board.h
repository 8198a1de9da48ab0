#pragma once
// The chart view's side of the man-overboard procedure (ManOverBoard,
// kvo/view/mob): the "M.O.B." waypoint goes into the view's waypoint list
// and is drawn at once on the window's picture; the questions are the
// window's (ViewWindow). The procedure itself is the view's one
// ManOverBoard, started by the MOB command and by the hub's parser.

#include "kvo/view/mob/man_over_board.h"

class ChartViewModel;

class ViewManOverBoard : public ManOverBoardView, public ManOverBoardPrompt {
  public:
    explicit ViewManOverBoard(ChartViewModel& view);
    ManOverBoard& Procedure() { return m_Mob; }
    const ManOverBoard& Procedure() const { return m_Mob; }

    // ManOverBoardView
    void ClearWaypointDestination() override;
    int AddWaypoint(double lat, double lng, const std::string& name) override;
    CWaypoint* GetWaypointAt(int position) override;
    void SetCurrentWaypoint(CWaypoint* waypoint) override;
    void DrawWaypoint(CWaypoint& waypoint) override;
    void ShowNavigationPanel(bool show) override;
    void ClearNavigationPanel() override;
    void SetNavigationPanelCaption(const std::string& caption) override;
    void RedrawAll() override;

    // ManOverBoardPrompt: the window's questions.
    Answer AskToStart(const ManOverBoardBox& box) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;

  private:
    ChartViewModel& m_View;
    ManOverBoard m_Mob;
};
