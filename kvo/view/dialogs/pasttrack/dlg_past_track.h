#pragma once
// "PastTrack Settings" (CDlgPastTrack, template 154): the modeless window of
// the program's one PastTrackSettingsForm (g_DlgPastTrack). Its controls
// are bound to the form's settings; it lists the track files, loads, saves,
// renames, restarts and turns the track into a route through the form, and
// is the settings-window part of the recorder's host (progress bar, status
// line, file list, title). Made hidden at start-up, shown and hidden by
// Backspace, the legend and the options sheet; it lives until the end.
//
// The chart view links it to its recorder and route list (Link); a window
// without them (or after the view went) shows its settings only.

#include <wx/listctrl.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/weather/pasttrack/past_track_form.h"
#include "kvo/weather/pasttrack/track_host.h"

class CDlgPolars;
class CRouteList;
class wxButton;
class wxGauge;
class wxStaticText;
class wxTextCtrl;

// The window as the dialog base knows it: its name and the form's check.
class PastTrackDialogForm : public DialogForm {
  public:
    explicit PastTrackDialogForm(PastTrackSettingsForm& form) : m_Settings(form) {}
    std::string Name() const override { return PastTrackSettingsForm::kTitle; }
    std::string Check() const override { return m_Settings.Validate(); }
    PastTrackSettingsForm& m_Settings;
};

class CDlgPastTrack : public CDlgBase, public PastTrackWindowHost {
  public:
    // Control ids of the template.
    enum : int {
        kIdFileList = 1126,
        kIdLoad = 1140,
        kIdNotepad = 1144,
        kIdExcel = 1146,
        kIdQuickSave = 1213,
        kIdAutosave = 1138,
        kIdAutosaveMinutes = 1141,
        kIdStartNewTrack = 1214,
        kIdRestartMidnight = 1139,
        kIdRestartHours = 1145,
        kIdSaveToRoute = 1127,
        kIdVisible = 1129,
        kIdWindTails = 1130,
        kIdColourDefault = 1131,  // to 1134, one per shading source
        kIdSizeDefault = 1135,    // to 1137
        kIdShowScale = 1143,
        kIdTimeStamps = 1150,
        kIdDepthStamp = 1151,
        kIdFilterSpeed = 1147,
        kIdFilterInterval = 1148,
        kIdRecreateTrip = 1570,
        kIdIgnoreDuplicates = 1571,
        kIdStatusLine = 1565,
        kIdProgress = 1568,
        kIdSummary = 1142,
        kIdWindPolars = 1149,
        kIdApply = 3,
        kIdClose = 1,
        kIdCancel = 2,
    };

    CDlgPastTrack(wxWindow* parent, PastTrackSettingsForm& form);
    ~CDlgPastTrack() override;

    // The chart view's recorder and route list; `detach` is called when
    // this window goes first.
    void Link(PastTrackRecorder* track, CRouteList* routes, std::function<void()> detach);

    // The control values into the form's settings; false (the settings kept
    // as they were) when the form refuses them, said in a box when `report`.
    bool TakeValues(bool report);
    // The dialog timer's work: the summary, the values, the Load button.
    void OnTick();
    // The buttons, as their clicks run them.
    void OnLoad();
    void OnQuickSave();
    void OnStartNewTrack();
    void OnSaveToRoute();
    void OnOpenInNotepad();
    void OnApply();
    void OnClose();
    // The names of the selected files, in list order.
    std::vector<std::string> SelectedNames() const;
    // "Wind Polars...": the Wind Polars window, with the selected track file.
    void OnWindPolars();
    wxListCtrl* FileList() const { return m_List; }

    // PastTrackWindowHost
    using wxDialog::SetTitle;
    bool SettingsWindowVisible() const override { return IsShown(); }
    void ShowProgress(bool shown) override;
    void SetProgress(int percent) override;
    std::string StatusLine() const override;
    void SetStatusLine(const std::string& text) override;
    void RefillFileList() override;
    void SetTitle(const std::string& title) override;
    void ViewGone() override;

  protected:
    void CreateControls() override;
    void EndModeless(int result) override;

  private:
    void CreateListPane(wxSizer* column);
    wxSizer* CreateSaveOptions();
    wxSizer* CreateProperties();
    wxSizer* CreateLoadOptions();
    void ShowLoadButton();
    void OnEndLabelEdit(wxListEvent& event);
    void OnShown(bool shown);
    // The chart view drawn again: fully, or the track only.
    void RedrawView(bool full);

    PastTrackSettingsForm& m_Form;
    PastTrackDialogForm m_Named;
    PastTrackRecorder* m_Track = nullptr;
    CRouteList* m_Routes = nullptr;
    std::function<void()> m_Detach;
    wxTimer m_Timer;
    wxListCtrl* m_List = nullptr;
    wxButton* m_Load = nullptr;
    wxButton* m_Notepad = nullptr;
    wxButton* m_Excel = nullptr;
    CDlgPolars* m_Polars = nullptr;
    wxTextCtrl* m_Summary = nullptr;
    wxGauge* m_Progress = nullptr;
    wxStaticText* m_Status = nullptr;
};
