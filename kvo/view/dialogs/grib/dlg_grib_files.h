#pragma once
// "GRIB File Management" (CDlgGribFiles, template 142): the modeless window
// of the loaded GRIB messages. Its tree pane shows the form's tree
// (GribFilesForm, kvo/weather) with check boxes, the form's item colours and
// the "Pica" font; "Refresh Tree" rebuilds it from the inbox folder, a
// double-click checks or unchecks a message or a whole group, and "GRIB
// Info..." describes the selected message. The file operations and the
// inbox and folder panes come with the e-mail service: shown, disabled.
// Closing hides the window; it lives until the program ends.

#include <wx/treectrl.h>

#include <functional>
#include <map>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/grib/dlg_grib_forms.h"
#include "kvo/weather/grib_files_form.h"

class wxButton;

class CDlgGribFiles : public CDlgBase {
  public:
    // Control ids of the template.
    enum : int {
        kIdTree = 1082,
        kIdRefreshTree = 1102,
        kIdGribInfo = 1098,
        kIdRename = 1099,
        kIdArchive = 1100,
        kIdDelete = 1101,
        kIdInboxList = 1080,
        kIdInboxRefresh = 1083,
        kIdRequestNew = 1088,
        kIdInboxLoad = 1085,
        kIdFolderList = 1081,
        kIdChangeFolder = 1084,
        kIdFolderRefresh = 1089,
        kIdFolderLoad = 1086,
    };

    CDlgGribFiles(wxWindow* parent, GribFilesForm& form);
    ~CDlgGribFiles() override;

    // The form's tree into the control: texts, check boxes, expanded
    // groups, colours and the buttons' enabled states.
    void ShowTree();

    // After the checked messages changed (a double-click, a refresh): the
    // viewer's lists and the chart follow.
    std::function<void()> m_MessagesChanged;

    wxTreeCtrl* TreeControl() const { return m_TreeCtrl; }
    // The control's item of a tree item of the form (invalid for none).
    wxTreeItemId ControlItem(GribTreeItem item) const;

  protected:
    void CreateControls() override;

  private:
    GribTreeItem FormItem(const wxTreeItemId& id) const;
    void ShowColours();
    void OnSelChanged(wxTreeEvent& event);
    void OnActivated(wxTreeEvent& event);
    void OnTreeLeftDown(wxMouseEvent& event);
    void OnRefreshTree();
    void OnGribInfo();

    GribFilesForm& m_Files;
    GribWindowForm m_Named{"GRIB File Management"};
    wxTreeCtrl* m_TreeCtrl = nullptr;
    wxButton* m_InfoButton = nullptr;
    std::map<GribTreeItem, wxTreeItemId> m_ControlItems;
    bool m_Showing = false;  // ShowTree is filling the control
};
