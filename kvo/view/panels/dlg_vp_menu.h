#pragma once
// The panel menu's window (CDlgVPMenu, "Data Display"): a small floating
// tool window of switches for the seven View Panels and the navigation
// panel's four sections, with "Show All", "Hide All" and "Close". Its
// decisions are the PanelMenuForm; the window shows its checks and states,
// forwards the clicks and runs its 100 ms timer.

#include <wx/frame.h>
#include <wx/timer.h>

#include "kvo/view/panels/panel_menu.h"

class CDlgVPMenu : public wxFrame {
  public:
    // The window binds itself to `form` (form.m_pWindow) until it goes; it
    // is made hidden.
    CDlgVPMenu(wxWindow* parent, PanelMenuForm& form);
    ~CDlgVPMenu() override;

  private:
    class Link : public PanelMenuWindow {
      public:
        explicit Link(CDlgVPMenu& window) : m_Window(window) {}
        bool Shown() const override { return m_Window.IsShown(); }
        void Show(bool show) override;
        void Move(int x, int y) override { m_Window.wxFrame::Move(x, y); }
        void SetTimer(int id, int period_ms) override;
        void KillTimer(int id) override;
        void SetCheck(int id, bool checked) override;
        void EnableItem(int id, bool enable) override;
        void SetItemText(int id, const std::string& text) override;

      private:
        CDlgVPMenu& m_Window;
    };

    void MakeControls();

    PanelMenuForm& m_Form;
    Link m_Link{*this};
    wxTimer m_Timer;
};
