#pragma once
// The About box's window (CAboutDialog, template 100, "About KVO"), bound
// to CAboutDialogForm: the report in its edit 1115, the links 1149, 1145
// and 1151 (opened through the shell layer, never by the toolkit's own
// browser call), the charts button 1257, Pickwell 1034, the read-me 1211,
// the quick-start card 1212 and "&Close".

#include <string>

#include "kvo/view/dialogs/about/about_form.h"
#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/dlg_base.h"

// What the modal answerer gets: the About box's form.
class AboutDialogForm : public DialogForm {
  public:
    std::string Name() const override { return CAboutDialogForm::kCaption; }
    CAboutDialogForm m_About;
};

class CAboutDialog : public CDlgBase {
  public:
    explicit CAboutDialog(wxWindow* parent);
    CAboutDialogForm& About() { return m_Form.m_About; }
    int DoModal() { return RunModal(); }

  protected:
    void CreateControls() override;

  private:
    AboutDialogForm m_Form;
};
