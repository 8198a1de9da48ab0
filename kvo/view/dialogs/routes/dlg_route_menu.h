#pragma once
// The small windows of route editing on the chart: the "Route Menu" pop-up
// beside a clicked mark (template 280: the action buttons end it at once
// with their flag, the check boxes are read back on every click, Close
// reads every field) and the "Confirm Turn Mark Delete" question
// (template 271: YES 6, NO 7, Cancel Mark Deleting 2, "Don't ask again").

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/routes/route_prompt_forms.h"

class CRouteMenuBar : public CDlgBase {
  public:
    enum ControlId : int {
        kIdDetails = 1259,
        kIdDelete = 1260,
        kIdInsert = 1261,
        kIdGreatCircle = 1262,
        kIdMarkName = 1676,
        kIdAftABeam = 1770,
        kIdLegLabels = 1771,
        kIdMarkLabels = 1772,
    };
    CRouteMenuBar(wxWindow* parent, RouteMenuDialogForm& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    RouteMenuDialogForm& m_Dialog;
    RouteMenuForm& m_Menu;
};

class CDlgConfirmTurnMarkDelete : public CDlgBase {
  public:
    enum ControlId : int { kIdText = 1785, kIdDontAskAgain = 1159 };
    CDlgConfirmTurnMarkDelete(wxWindow* parent, TurnMarkDeleteForm& form);

  protected:
    void CreateControls() override;
    std::string QuestionText() const override { return m_Question.m_Text; }
    void AfterRun(int result) override;

  private:
    TurnMarkDeleteForm& m_Question;
};
