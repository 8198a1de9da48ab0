#pragma once
// "Wind Polars" (CDlgPolars, template 233): the modeless window of the
// PastTrack Settings form's Wind Polars half (WindPolarsForm): the tree of
// rows and cells on the left, the polar diagram on the right, the switches
// and file buttons above, a progress bar while the form's job runs. Made by
// "Wind Polars..." on first use with the PastTrack Settings window as its
// parent; closing hides it. "Create Wind Polars" (CDlgPolarsCreate,
// template 244) is its modal question for a new polar.

#include <wx/timer.h>
#include <wx/treectrl.h>

#include <string>

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/weather/pasttrack/wind_polars_form.h"

class RasterPanel;
class wxButton;
class wxCheckBox;
class wxGauge;
class wxStaticText;
class wxTextCtrl;

class WindPolarsDialogForm : public DialogForm {
  public:
    explicit WindPolarsDialogForm(WindPolarsForm& form) : m_Polars(form) {}
    std::string Name() const override { return WindPolarsForm::kTitle; }
    WindPolarsForm& m_Polars;
};

class CDlgPolars : public CDlgBase {
  public:
    enum : int {
        kIdHide = 1,
        kIdCancel = 2,
        kIdUseBeaufort = 1647,
        kIdRealTime = 1648,
        kIdSpeedFilter = 1649,
        kIdHeadingFilter = 1650,
        kIdTree = 1651,
        kIdDrawing = 1652,
        kIdLabel = 1653,
        kIdTrackPath = 1654,
        kIdSavePolar = 1656,
        kIdPolarPath = 1657,
        kIdExportDuzSea = 1658,
        kIdFixScale = 1659,
        kIdShowShadow = 1660,
        kIdShowOwnShip = 1661,
        kIdMakeNewPolar = 1662,
        kIdLoadDefault = 1663,
        kIdLoadOther = 1664,
        kIdRingStep = 1665,
        kIdInterpolate = 1666,
        kIdSummaries = 1667,
        kIdSummariesOptimums = 1668,
        kIdPrint = 1669,
        kIdNoGo = 1670,
        kIdShowOptimums = 1672,
        kIdSplitter = 1124,
        kIdProgress = 1568,
        kIdRealTimeTimer = 2000,
    };
    static constexpr int kRealTimeMs = 3000;

    CDlgPolars(wxWindow* parent, WindPolarsForm& form);
    ~CDlgPolars() override;

    // Draws the selected row (or 10) again.
    void Repaint();
    // The row drawn last.
    int DrawnRow() const { return m_DrawnRow; }
    // What the diagram shows now.
    const kvo::raster::Raster& Picture() const;

  protected:
    void CreateControls() override;
    void EndModeless(int result) override;

  private:
    wxCheckBox* Check(int id, const char* label, bool* value);
    wxButton* Button(int id, const char* label, void (CDlgPolars::*handler)());
    void TakeValues();
    void FillTree();
    void OnTreeExpanding(wxTreeEvent& event);
    void OnTreeSelection(wxTreeEvent& event);
    void DrawPolar(int row);
    void LayoutControls();
    void OnSplitterMouse(wxMouseEvent& event);
    void OnProgressTick();
    void OnRealTimeTick();
    void OnChanged();
    void RestorePlacements();
    void SavePlacements();
    wxWindow* Placed(int index);

    void OnUseBeaufort();
    void OnRealTime();
    void OnMakeNewPolar();
    void OnLoadDefault();
    void OnLoadOther();
    void OnSavePolar();
    void OnExportDuzSea();
    void OnInterpolate();
    void OnSummaries();
    void OnSummariesOptimums();

    WindPolarsForm& m_Form;
    WindPolarsDialogForm m_Named;
    wxTreeCtrl* m_Tree = nullptr;
    RasterPanel* m_Drawing = nullptr;
    wxStaticText* m_Label = nullptr;
    wxWindow* m_Splitter = nullptr;
    wxGauge* m_Progress = nullptr;
    wxButton* m_Hide = nullptr;
    wxButton* m_Save = nullptr;
    wxButton* m_Export = nullptr;
    wxButton* m_Print = nullptr;
    wxButton* m_Interpolate = nullptr;
    wxButton* m_Summaries = nullptr;
    wxButton* m_SummariesOptimums = nullptr;
    wxTextCtrl* m_PolarPath = nullptr;
    wxTimer m_RealTimeTimer;
    wxTimer m_ProgressTimer;
    bool m_Dragging = false;
    bool m_Filling = false;
    int m_DrawnRow = -1;
};

// The Create Wind Polars question, bound to a CreateWindPolarsForm.
class CreatePolarsDialogForm : public DialogForm {
  public:
    std::string Name() const override { return "Create Wind Polars"; }
    CreateWindPolarsForm m_Values;
};

class CDlgPolarsCreate : public CDlgBase {
  public:
    enum : int {
        kIdCreate = 1,
        kIdCancel = 2,
        kIdSpeed = 1649,
        kIdHeading = 1650,
        kIdTrackPath = 1654,
        kIdSelectTrack = 1662,
        kIdMaximumSog = 1666,
    };
    CDlgPolarsCreate(wxWindow* parent, CreatePolarsDialogForm& form);

  protected:
    void CreateControls() override;

  private:
    void OnSelectTrackFile();
    CreatePolarsDialogForm& m_Form;
    wxTextCtrl* m_Path = nullptr;
};

// Makes the Wind Polars window hidden, child of `parent`.
CDlgPolars* MakeWindPolarsWindow(wxWindow* parent, WindPolarsForm& form);
