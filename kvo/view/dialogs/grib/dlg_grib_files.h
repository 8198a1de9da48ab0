#pragma once
// "GRIB File Management" (CDlgGribFiles, template 142): the modeless window
// of the GRIB files, bound to GribFilesForm (kvo/weather). Its upper pane
// shows the form's tree with check boxes, the form's item colours and the
// "Pica" font, with "Refresh Tree", "GRIB Info...", "Rename", "Archive" and
// "Delete" beside it; below a splitter ("Files_SplitHgt") the mailbox's GRIB
// replies and the outside folder's GRIB files. Files dropped on it are taken
// into the inbox. Closing hides the window; it lives until the program ends.

#include <wx/treectrl.h>

#include <functional>
#include <map>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/grib/dlg_grib_forms.h"
#include "kvo/weather/grib_files_form.h"

class wxButton;
class wxListBox;
class wxSplitterWindow;
class wxStaticBox;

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
        kIdSplitter = 1124,
        kIdInboxList = 1080,
        kIdInboxRefresh = 1083,
        kIdRequestNew = 1088,
        kIdInboxLoad = 1085,
        kIdFolderBox = 1087,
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
    // The form's lower panes into their lists, captions and buttons.
    void ShowPanes();
    // Files dropped on the window (the drop target calls it).
    void DropFiles(const std::vector<std::string>& paths);

    // After the checked messages changed (a double-click, a refresh): the
    // viewer's lists and the chart follow.
    std::function<void()> m_MessagesChanged;

    wxTreeCtrl* TreeControl() const { return m_TreeCtrl; }
    wxSplitterWindow* Splitter() const { return m_Splitter; }
    // The control's item of a tree item of the form (invalid for none).
    wxTreeItemId ControlItem(GribTreeItem item) const;

  protected:
    void CreateControls() override;

  private:
    GribTreeItem FormItem(const wxTreeItemId& id) const;
    void ShowColours();
    void ShowButtons();
    void OnSelChanged(wxTreeEvent& event);
    void OnActivated(wxTreeEvent& event);
    void OnTreeLeftDown(wxMouseEvent& event);
    // Runs a form operation with the busy cursor, then shows the tree and
    // the panes again and tells the viewer.
    void Run(const std::function<void()>& operation);
    void PlaceSash();

    GribFilesForm& m_Files;
    GribWindowForm m_Named{"GRIB File Management"};
    wxSplitterWindow* m_Splitter = nullptr;
    wxTreeCtrl* m_TreeCtrl = nullptr;
    wxButton *m_InfoButton = nullptr, *m_RenameButton = nullptr, *m_ArchiveButton = nullptr,
             *m_DeleteButton = nullptr;
    wxListBox *m_InboxList = nullptr, *m_FolderList = nullptr;
    wxButton *m_InboxRefresh = nullptr, *m_InboxLoad = nullptr, *m_FolderLoad = nullptr;
    wxStaticBox* m_FolderBox = nullptr;
    std::map<GribTreeItem, wxTreeItemId> m_ControlItems;
    bool m_Showing = false;  // ShowTree is filling the control
};
