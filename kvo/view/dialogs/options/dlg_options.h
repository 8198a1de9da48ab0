#pragma once
// The "Ship's Form" options sheet's window (CDlgOptions): the dialog base
// with the pages as tabs, in the form's tab order, and OK and Cancel (no
// Apply, no Help). Each page is a thin panel on its page form; a page's
// controls are filled when the user first opens it and read when the user
// leaves it and before the sheet applies it, so a page never opened changes
// nothing. The sheet's form (CDlgOptionsForm) is the caller's: it copies
// the settings in before RunModal and finishes with the result after.

#include <wx/panel.h>

#include <array>
#include <string>

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/options/options_sheet.h"
#include "platform/raster/raster.h"

class wxNotebook;
class wxBookCtrlEvent;

// What the modal answerer gets: the sheet's form, under the sheet's name.
class OptionsSheetDialogForm : public DialogForm {
  public:
    explicit OptionsSheetDialogForm(CDlgOptionsForm& sheet) : m_Sheet(sheet) {}
    std::string Name() const override { return CDlgOptionsForm::kCaption; }
    CDlgOptionsForm& Sheet() { return m_Sheet; }

  private:
    CDlgOptionsForm& m_Sheet;
};

// A page's panel: the sheet tells it when it becomes the shown page.
class COptionsPageWindow : public wxPanel {
  public:
    explicit COptionsPageWindow(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}
    // The page's own set-up as it is shown (its OnSetActive), before its
    // controls are filled.
    virtual void OnActivate() {}
    // The last picture of the page's preview (an empty raster for a page
    // without one).
    virtual const kvo::raster::Raster& PreviewPicture() const {
        static const kvo::raster::Raster kNone;
        return kNone;
    }
};

class CDlgOptions : public CDlgBase {
  public:
    CDlgOptions(wxWindow* parent, CDlgOptionsForm& sheet);

    // The page windows, by the form's page number.
    COptionsPageWindow* PageWindow(int page) const { return m_Pages[page]; }
    // Shows a page as the user's click on its tab does; false when the
    // shown page refuses to be left.
    bool ShowPage(int page);
    wxNotebook* Book() const { return m_Book; }

    // The shown page's values as well as the dialog's own.
    bool Validate() override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    void Activate(int page);
    int TabPage(int tab) const;
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);

    CDlgOptionsForm& m_Sheet;
    OptionsSheetDialogForm m_Answerable;
    wxNotebook* m_Book = nullptr;
    std::array<COptionsPageWindow*, CDlgOptionsForm::kPageCount> m_Pages{};
    // Pages whose controls were filled in this window.
    std::array<bool, CDlgOptionsForm::kPageCount> m_Filled{};
};
