#pragma once
// The quick-info pop-up's window (template 113): a small tool window with a
// caption and one read-only edit (1100) in the style's colours and font.
// Its text, style and place are the view's cQuickInfoForm's; the window
// only shows them beside a point of the chart, without taking the focus
// from the chart.

#include <wx/frame.h>
#include <wx/textctrl.h>

#include <string>

#include "kvo/view/quickinfo/quick_info_form.h"

class cQuickInfo : public wxFrame {
  public:
    cQuickInfo(wxWindow* owner, cQuickInfoForm& form);

    // Sizes the window to the form's text as `dc` measures it and shows it
    // beside `anchor` (a point of `view`), within the view.
    void ShowNear(const std::string& caption, kvo::raster::DC& dc, wxWindow* view,
                  kvo::raster::Point anchor);
    wxTextCtrl* Edit() const { return m_Edit; }

  private:
    cQuickInfoForm& m_Form;
    wxTextCtrl* m_Edit = nullptr;
};
