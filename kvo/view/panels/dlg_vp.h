#pragma once
// A View Panel's window (CDlgVP): a small floating tool window beside the
// chart with the panel's coloured text and its row of buttons. The panel's
// text, buttons, sizes and decisions are its ViewPanelForm; the window
// shows them, forwards its buttons, close box and size changes to it, and
// is what the form asks through ViewPanelWindow.

#include <wx/frame.h>

#include <array>

#include "kvo/view/panels/view_panel.h"

class CWindDial;
class wxButton;
class wxTextCtrl;

class CDlgVP : public wxFrame {
  public:
    // The window binds itself to `form` (form.m_pWindow) until it goes.
    // It is made hidden; the form's set-up (OnInitDialog) runs here.
    CDlgVP(wxWindow* parent, ViewPanelForm& form);
    ~CDlgVP() override;

    // The Hide button's height as made: the panel's button row.
    int ButtonHeight() const;
    // Everything the form holds shown afresh: the title, the buttons, the
    // background and the text (the panels' creation sets them directly).
    void ShowForm();

    wxTextCtrl* TextArea() const { return m_Text; }
    // The Wind panel's dial in place of the text area; null for the others.
    CWindDial* WindDial() const { return m_Dial; }
    wxButton* ButtonOf(int id) const;

  private:
    // The form's requests, kept apart from wxWindow's own Show and Refresh.
    class Link : public ViewPanelWindow {
      public:
        explicit Link(CDlgVP& window) : m_Window(window) {}
        void Show(bool show) override;
        void Resize(int width, int height) override;
        void ButtonsChanged() override;
        void TextAppended(const TextRun& run) override;
        void TextReplaced() override;
        void BackgroundChanged(Colour colour) override;
        int RunLogMessages(LogMessagesForm& form) override;
        void CopyToClipboard(const std::string& text) override;
        void Repaint() override;

      private:
        CDlgVP& m_Window;
    };

    void ShowButtons();
    void LayOut();
    void Append(const TextRun& run);
    void OnButton(wxCommandEvent& event);

    ViewPanelForm& m_Form;
    Link m_Link{*this};
    wxTextCtrl* m_Text = nullptr;
    CWindDial* m_Dial = nullptr;
    // Button 1, Extra, Extra2 and Hide, by their template ids.
    std::array<wxButton*, 4> m_Buttons{};
};
