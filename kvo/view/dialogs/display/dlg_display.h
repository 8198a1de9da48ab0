#pragma once
// The windows of "Night Mode Settings" (CDlgNightMode) and "Coverage
// Borders Settings" (CDlgCoverageBorders), on the dialog base, bound to
// their forms. The night mode's choices act the moment they are clicked;
// its caller ends the form with the result (CDlgNightModeForm::OnEnd), and
// the coverage borders' caller runs the form's AfterRun.

#include <string>

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/display/coverage_borders_form.h"
#include "kvo/view/dialogs/display/night_mode_form.h"
#include "kvo/view/dialogs/dlg_base.h"

class wxCheckBox;

// What the modal answerer gets of each.
class NightModeDialogForm : public DialogForm {
  public:
    static constexpr const char* kName = "Night Mode Settings";
    explicit NightModeDialogForm(CDlgNightModeForm& night) : m_Night(night) {}
    std::string Name() const override { return kName; }
    CDlgNightModeForm& m_Night;
};

class CoverageBordersDialogForm : public DialogForm {
  public:
    static constexpr const char* kName = "Coverage Borders Settings";
    explicit CoverageBordersDialogForm(CDlgCoverageBordersForm& borders) : m_Borders(borders) {}
    std::string Name() const override { return kName; }
    CDlgCoverageBordersForm& m_Borders;
};

class CDlgNightMode : public CDlgBase {
  public:
    enum ControlId : int { kFirstLevel = 2801, kFirstScheme = 2821, kCustom = 2831 };
    CDlgNightMode(wxWindow* parent, CDlgNightModeForm& night);

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    CDlgNightModeForm& m_Night;
    NightModeDialogForm m_Answerable;
};

class CDlgCoverageBorders : public CDlgBase {
  public:
    enum ControlId : int {
        kManual = 2901,
        kAutomatic,
        kFirstLevel,  // "Level A" to "Level G"
        kLevelsBelow = 2911,
        kHideAll,
        kAllOn,
        kAllOff,
    };
    CDlgCoverageBorders(wxWindow* parent, CDlgCoverageBordersForm& borders);

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    void EnableByHideAll();

    CDlgCoverageBordersForm& m_Borders;
    CoverageBordersDialogForm m_Answerable;
};
