#pragma once
// The base of every dialog window of the program. A dialog is a plain form
// (dialog_form.h) and a window of this kind bound to it: the window makes
// its controls once (CreateControls), binds each to a form value with a
// validator (dlg_validators.h) and keeps the template's control ids;
// RunModal moves the values in, runs the dialog and moves them back out on
// OK. The base also keeps the window's placement when the dialog names a
// profile value for it, and is where the night colours of the chart view
// will apply to every dialog.
//
// With a modal answerer (modal_answerer.h) RunModal asks it once, with the
// dialog's name and its form, instead of showing the window: the answerer
// sets form values as the user would type them and picks the result. On OK
// the values pass through the controls and their validators, as the user's
// OK would take them; any other result takes back the values the controls
// held before the question, as a cancelled dialog keeps nothing typed.
//
// A modeless dialog (created hidden at start-up and shown and hidden by its
// opener) makes its controls in its constructor with EnsureControls, or,
// when nothing needs them while it is hidden, as it is first shown (Show),
// so that the start-up does not wait for controls nobody has seen yet; its
// OK and Cancel end in EndModeless instead of a modal result.

#include <wx/dialog.h>

#include <string>

#include "kvo/view/dialogs/dialog_form.h"

class CDlgBase : public wxDialog {
  public:
    CDlgBase(wxWindow* parent, DialogForm& form, const std::string& caption,
             long style = wxDEFAULT_DIALOG_STYLE);

    // The result code (modal_answerer.h's kResult* or the dialog's own).
    int RunModal();

    DialogForm& Form() { return m_Form; }

    // Makes the controls first when they are not made yet.
    bool Show(bool show = true) override;

  protected:
    // Makes the controls, bound to the form's values; called once, before
    // the first run.
    virtual void CreateControls() = 0;
    // The dialog's main text for the answerer's question (its message).
    virtual std::string QuestionText() const { return {}; }
    // Before each run: the form's set-up (its OnInitDialog), then the
    // values go to the controls.
    virtual void BeforeRun() {}
    // After each run, whatever the result: values read whatever ends the
    // dialog (a check box read on Cancel too).
    virtual void AfterRun(int /*result*/) {}
    // Where the window's placement is kept: a profile section and value
    // ("left right top bottom" as "%05i %05i %05i %05i"); empty section:
    // not kept, the dialog opens centred on its parent.
    virtual std::string PlacementSection() const { return {}; }
    virtual std::string PlacementValue() const { return {}; }

    // Ends the modal run with a result (the buttons call it). OK first
    // takes the values from the controls and asks the form's Check; a
    // refused OK says why and keeps the dialog open. A dialog that is not
    // running modally goes to EndModeless with the result.
    void EndWith(int result);
    // OK or Cancel of a modeless dialog (OK's values already taken from the
    // controls): hides it.
    virtual void EndModeless(int /*result*/) { Hide(); }

    // Makes the controls once (CreateControls); RunModal calls it, a
    // modeless dialog calls it from its constructor.
    void EnsureControls();
    bool ControlsMade() const { return m_ControlsMade; }

    // Whether a window placed at `r` can be seen: not empty, and with its
    // top-left corner on a display attached now. A place kept from a display
    // no longer there is not used.
    static bool IsOnADisplay(const wxRect& r);

  private:
    void RestorePlacement();
    void StorePlacement();

    DialogForm& m_Form;
    bool m_ControlsMade = false;
};
