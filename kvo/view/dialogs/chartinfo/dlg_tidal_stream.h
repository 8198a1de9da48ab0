#pragma once
// The "Tidal Stream Predictions" form (template 232): a small modeless
// window, made hidden at start-up, that chooses the moment of the chart's
// tidal-stream arrows. Its moment and texts are g_DlgTidalStream's (the
// CDlgTidalStreamForm); the chart's paint reads the moment.

#include "kvo/view/dialogs/chartinfo/tidal_stream_form.h"
#include "kvo/view/dialogs/dlg_base.h"

class CDlgTidalStream : public CDlgBase {
  public:
    static constexpr const char* kCaption = "Tidal Stream Predictions";

    CDlgTidalStream(wxWindow* parent, CDlgTidalStreamForm& form);

    CDlgTidalStreamForm& Stream() { return m_Stream; }
    // Shown, the moment starts at the present; hidden, it is 0 again.
    bool Show(bool show = true) override;

  protected:
    void CreateControls() override;

  private:
    void OnButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    // The two statics from the form.
    void ShowTexts();

    CDlgTidalStreamForm& m_Stream;
};
