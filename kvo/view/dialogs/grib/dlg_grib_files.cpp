#include "kvo/view/dialogs/grib/dlg_grib_files.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include <algorithm>
#include <set>

#include "kvo/view/dialogs/dlg_colours.h"
#include "kvo/view/dialogs/grib/dlg_grib_request.h"
#include "kvo/weather/grib_viewer_form.h"
#include "platform/profile/profile_store.h"

namespace {

const char* kWindowPos = "Settings\\GRIBS\\WindowPos";

// The form's handle of a control item.
class ItemHandle : public wxTreeItemData {
  public:
    explicit ItemHandle(GribTreeItem item) : m_Item(item) {}
    GribTreeItem m_Item;
};

// The two check-box pictures of the tree, state 0 clear and 1 checked, as
// the toolkit's renderer draws a check box.
wxImageList* MakeCheckImages(wxWindow* window) {
    const wxSize size = wxRendererNative::Get().GetCheckBoxSize(window);
    auto* images = new wxImageList(size.x, size.y, true, 2);
    for (int checked = 0; checked < 2; ++checked) {
        wxBitmap bitmap(size.x, size.y, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxRendererNative::Get().DrawCheckBox(window, dc, wxRect(size),
                                             checked ? static_cast<int>(wxCONTROL_CHECKED) : 0);
        dc.SelectObject(wxNullBitmap);
        images->Add(bitmap);
    }
    return images;
}

// Files dropped from the file manager.
class FileDrop : public wxFileDropTarget {
  public:
    explicit FileDrop(CDlgGribFiles* window) : m_Window(window) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        std::vector<std::string> paths;
        for (const wxString& name : names) paths.push_back(name.utf8_string());
        m_Window->DropFiles(paths);
        return true;
    }

  private:
    CDlgGribFiles* m_Window;
};

// The lower panes never shrink below this, and leave the tree's buttons room.
constexpr int kLeastSplit = 58;

}  // namespace

CDlgGribFiles::CDlgGribFiles(wxWindow* parent, GribFilesForm& form)
    : CDlgBase(parent, m_Named, "GRIB File Management", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Files(form) {
    EnsureControls();
    SetSize(wxSize(720, 560));
    GribWindowRect placed;
    if (!ParseGribWindowRect(
            kvo::profile::AppProfile().GetString(kWindowPos, "F Win", "no default"), placed))
        return;
    const wxRect saved(placed.m_Left, placed.m_Top, placed.m_Right - placed.m_Left,
                       placed.m_Bottom - placed.m_Top);
    if (IsOnADisplay(saved)) SetSize(saved);
}

CDlgGribFiles::~CDlgGribFiles() {
    m_Files.m_RunRequest = nullptr;
    const wxRect r = GetRect();
    kvo::profile::AppProfile().WriteString(
        kWindowPos, "F Win", FormatGribWindowRect({r.x, r.y, r.x + r.width, r.y + r.height}));
}

void CDlgGribFiles::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_Splitter = new wxSplitterWindow(this, kIdSplitter, wxDefaultPosition, wxDefaultSize,
                                      wxSP_3D | wxSP_LIVE_UPDATE);
    m_Splitter->SetSashGravity(1.0);  // the lower panes keep their height
    m_Splitter->SetMinimumPaneSize(kLeastSplit);
    auto* upper = new wxPanel(m_Splitter);
    auto* lowerPanel = new wxPanel(m_Splitter);

    // The upper pane: the tree and its buttons.
    auto* upperSizer = new wxBoxSizer(wxVERTICAL);
    auto* loaded = new wxStaticBoxSizer(wxHORIZONTAL, upper, "Loaded GRIB Data");
    wxWindow* box = loaded->GetStaticBox();
    m_TreeCtrl = new wxTreeCtrl(box, kIdTree, wxDefaultPosition, wxDefaultSize,
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT |
                                    wxTR_SINGLE | wxTR_FULL_ROW_HIGHLIGHT | wxBORDER_SUNKEN);
    m_TreeCtrl->SetFont(
        wxFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_MODERN).FaceName("Pica")));
    m_TreeCtrl->AssignStateImageList(MakeCheckImages(m_TreeCtrl));
    loaded->Add(m_TreeCtrl, 1, wxALL | wxEXPAND, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* refresh = new wxButton(box, kIdRefreshTree, "Refresh Tree");
    m_InfoButton = new wxButton(box, kIdGribInfo, "GRIB Info...");
    m_RenameButton = new wxButton(box, kIdRename, "Rename");
    m_ArchiveButton = new wxButton(box, kIdArchive, "Archive");
    m_DeleteButton = new wxButton(box, kIdDelete, "Delete");
    for (wxButton* b : {refresh, m_InfoButton, m_RenameButton, m_ArchiveButton, m_DeleteButton})
        buttons->Add(b, 0, wxBOTTOM | wxEXPAND, 5);
    loaded->Add(buttons, 0, wxTOP | wxRIGHT, 5);
    upperSizer->Add(loaded, 1, wxALL | wxEXPAND, 5);
    upper->SetSizer(upperSizer);

    // The lower panes: the mail inbox and the outside folder.
    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    auto pane = [&](const char* caption, int boxId, int listId,
                    std::initializer_list<std::pair<const char*, int>> row) {
        auto* frame = new wxStaticBoxSizer(new wxStaticBox(lowerPanel, boxId, caption), wxVERTICAL);
        wxWindow* parent = frame->GetStaticBox();
        auto* items = new wxListBox(parent, listId);
        frame->Add(items, 1, wxALL | wxEXPAND, 5);
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        size_t i = 0;
        for (auto [label, id] : row) {
            if (++i == row.size()) line->AddStretchSpacer();
            line->Add(new wxButton(parent, id, label), 0, wxRIGHT, 2);
        }
        frame->Add(line, 0, wxALL | wxEXPAND, 5);
        lower->Add(frame, 1, wxALL | wxEXPAND, 2);
        return frame;
    };
    pane("Files in Inbox (MAPI)", wxID_ANY, kIdInboxList,
         {{"Refresh ...", kIdInboxRefresh},
          {"Request New ...", kIdRequestNew},
          {"Load ...", kIdInboxLoad}});
    m_FolderBox = pane("Files in Folder : ", kIdFolderBox, kIdFolderList,
                       {{"Change Folder ...", kIdChangeFolder},
                        {"Refresh ...", kIdFolderRefresh},
                        {"Load ...", kIdFolderLoad}})
                      ->GetStaticBox();
    lowerPanel->SetSizer(lower);
    m_Splitter->SplitHorizontally(upper, lowerPanel);
    column->Add(m_Splitter, 1, wxALL | wxEXPAND, 3);

    m_InboxList = static_cast<wxListBox*>(FindWindow(kIdInboxList));
    m_FolderList = static_cast<wxListBox*>(FindWindow(kIdFolderList));
    m_InboxRefresh = static_cast<wxButton*>(FindWindow(kIdInboxRefresh));
    m_InboxLoad = static_cast<wxButton*>(FindWindow(kIdInboxLoad));
    m_FolderLoad = static_cast<wxButton*>(FindWindow(kIdFolderLoad));

    auto* close = new wxButton(this, wxID_OK, "Close");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    cancel->Hide();
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->AddStretchSpacer();
    bottom->Add(cancel, 0);
    bottom->Add(close, 0);
    column->Add(bottom, 0, wxALL | wxEXPAND, 5);
    SetSizer(column);
    SetDropTarget(new FileDrop(this));

    // Close, Cancel, Esc and the close box end in the dialog base's hiding.
    refresh->Bind(wxEVT_BUTTON,
                  [this](wxCommandEvent&) { Run([this] { m_Files.OnRefreshTree(); }); });
    m_InfoButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_Files.OnGribInfo(); });
    m_TreeCtrl->Bind(wxEVT_TREE_SEL_CHANGED, &CDlgGribFiles::OnSelChanged, this);
    m_TreeCtrl->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CDlgGribFiles::OnActivated, this);
    m_TreeCtrl->Bind(wxEVT_LEFT_DOWN, &CDlgGribFiles::OnTreeLeftDown, this);
    m_RenameButton->Bind(wxEVT_BUTTON,
                         [this](wxCommandEvent&) { Run([this] { m_Files.OnRename(); }); });
    m_ArchiveButton->Bind(wxEVT_BUTTON,
                          [this](wxCommandEvent&) { Run([this] { m_Files.OnArchive(); }); });
    m_DeleteButton->Bind(wxEVT_BUTTON,
                         [this](wxCommandEvent&) { Run([this] { m_Files.OnDelete(); }); });
    m_InboxRefresh->Bind(wxEVT_BUTTON,
                         [this](wxCommandEvent&) { Run([this] { m_Files.RefreshInboxList(); }); });
    FindWindow(kIdRequestNew)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_Files.OnRequestNew(kvo::profile::AppProfile());
    });
    m_InboxLoad->Bind(wxEVT_BUTTON,
                      [this](wxCommandEvent&) { Run([this] { m_Files.OnLoadInbox(); }); });
    FindWindow(kIdChangeFolder)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Run([this] { m_Files.OnChangeFolder(); });
    });
    FindWindow(kIdFolderRefresh)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Run([this] { m_Files.RefreshFolderList(); });
    });
    m_FolderLoad->Bind(wxEVT_BUTTON,
                       [this](wxCommandEvent&) { Run([this] { m_Files.OnLoadFolder(); }); });
    m_FolderList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        m_Files.OnFolderClick(m_FolderList->GetSelection());
        ShowButtons();
    });
    m_FolderList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        m_Files.OnFolderClick(m_FolderList->GetSelection());
        Run([this] { m_Files.OnLoadFolder(); });
    });
    m_Splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [this](wxSplitterEvent& e) {
        // The lower panes between 58 pixels and 12 below the "Delete" button.
        const int height = m_Splitter->GetClientSize().y;
        const int most = height - (m_DeleteButton->GetRect().GetBottom() + 12);
        const int split =
            std::clamp(height - e.GetSashPosition(), kLeastSplit, std::max(kLeastSplit, most));
        e.SetSashPosition(height - split);
    });
    m_Splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& e) {
        m_Files.m_SplitHeight = m_Splitter->GetClientSize().y - e.GetSashPosition();
    });
    m_Splitter->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        CallAfter([this] { PlaceSash(); });
    });
    // A double-click on the sash would unsplit the window.
    m_Splitter->Bind(wxEVT_SPLITTER_DOUBLECLICKED, [](wxSplitterEvent& e) { e.Veto(); });
    m_Files.m_RunRequest = [this](GribRequestForm& request) {
        CDlgGribRequest dialog(this, request);
        dialog.RunModal();
    };
}

void CDlgGribFiles::PlaceSash() {
    const int height = m_Splitter->GetClientSize().y;
    if (height <= 0) return;
    const int split = std::max(kLeastSplit, m_Files.m_SplitHeight);
    m_Splitter->SetSashPosition(std::max(kLeastSplit, height - split));
}

void CDlgGribFiles::Run(const std::function<void()>& operation) {
    {
        wxBusyCursor busy;
        operation();
    }
    ShowTree();
    ShowPanes();
    if (m_MessagesChanged) m_MessagesChanged();
}

void CDlgGribFiles::DropFiles(const std::vector<std::string>& paths) {
    Run([this, &paths] { m_Files.OnDropFiles(paths); });
}

void CDlgGribFiles::ShowPanes() {
    auto fill = [](wxListBox* list, const std::vector<std::string>& items) {
        list->Freeze();
        list->Clear();
        for (const std::string& item : items) list->Append(wxString::FromUTF8(item));
        list->Thaw();
    };
    fill(m_InboxList, m_Files.m_InboxList);
    m_InboxList->Enable(m_Files.m_InboxEnabled);
    fill(m_FolderList, m_Files.m_FolderList);
    if (m_Files.m_FolderSelection >= 0 &&
        m_Files.m_FolderSelection < static_cast<int>(m_FolderList->GetCount()))
        m_FolderList->SetSelection(m_Files.m_FolderSelection);
    m_FolderBox->SetLabel(wxString::FromUTF8(m_Files.FolderCaption()));
    ShowButtons();
}

void CDlgGribFiles::ShowButtons() {
    m_InfoButton->Enable(m_Files.m_InfoEnabled);
    m_RenameButton->Enable(m_Files.m_RenameEnabled);
    m_ArchiveButton->Enable(m_Files.m_ArchiveEnabled);
    m_DeleteButton->Enable(m_Files.m_DeleteEnabled);
    m_InboxRefresh->Enable(m_Files.m_InboxRefreshEnabled);
    m_InboxLoad->Enable(m_Files.m_InboxLoadEnabled);
    m_FolderLoad->Enable(m_Files.m_FolderLoadEnabled);
}

GribTreeItem CDlgGribFiles::FormItem(const wxTreeItemId& id) const {
    if (!id.IsOk()) return 0;
    auto* handle = dynamic_cast<ItemHandle*>(m_TreeCtrl->GetItemData(id));
    return handle ? handle->m_Item : 0;
}

wxTreeItemId CDlgGribFiles::ControlItem(GribTreeItem item) const {
    auto it = m_ControlItems.find(item);
    return it == m_ControlItems.end() ? wxTreeItemId() : it->second;
}

void CDlgGribFiles::ShowTree() {
    m_Showing = true;
    // Groups the user opened stay open.
    std::set<GribTreeItem> open;
    for (const auto& [item, id] : m_ControlItems)
        if (m_TreeCtrl->IsExpanded(id)) open.insert(item);
    const GribTreeItem selected = m_Files.m_Selected;

    m_TreeCtrl->Freeze();
    m_TreeCtrl->DeleteAllItems();
    m_ControlItems.clear();
    const GribFileTree& tree = m_Files.m_Tree;
    // The tree has several roots: the control's own hidden root holds them.
    const wxTreeItemId top = m_TreeCtrl->AddRoot("");
    std::vector<std::pair<GribTreeItem, wxTreeItemId>> todo;
    for (GribTreeItem root : tree.Roots()) todo.emplace_back(root, top);
    for (size_t i = 0; i < todo.size(); ++i) {
        const auto [item, parent] = todo[i];
        const wxTreeItemId id = m_TreeCtrl->AppendItem(parent, wxString::FromUTF8(tree.Text(item)),
                                                       -1, -1, new ItemHandle(item));
        m_TreeCtrl->SetItemState(id, tree.IsChecked(item) ? 1 : 0);
        m_ControlItems[item] = id;
        for (GribTreeItem child : tree.Children(item)) todo.emplace_back(child, id);
    }
    for (const auto& [item, id] : m_ControlItems)
        if (m_TreeCtrl->ItemHasChildren(id) &&
            (tree.IsExpanded(item) || open.count(item) || tree.Parent(item) == 0))
            m_TreeCtrl->Expand(id);
    if (const wxTreeItemId id = ControlItem(selected); id.IsOk()) m_TreeCtrl->SelectItem(id);
    ShowColours();
    m_TreeCtrl->Thaw();
    ShowButtons();
    m_Showing = false;
}

void CDlgGribFiles::ShowColours() {
    for (const auto& [item, id] : m_ControlItems) {
        const GribFilesForm::ItemColours c =
            m_Files.DrawTreeItemColours(item, item == m_Files.m_Selected);
        m_TreeCtrl->SetItemBackgroundColour(id, ColourOf(c.m_Band));
        m_TreeCtrl->SetItemTextColour(id, ColourOf(c.m_Text));
    }
}

void CDlgGribFiles::OnSelChanged(wxTreeEvent& event) {
    if (m_Showing) return;
    m_Files.OnTreeSelChanged(FormItem(event.GetItem()));
    ShowButtons();
    ShowColours();
}

void CDlgGribFiles::OnActivated(wxTreeEvent& event) {
    m_Files.OnTreeSelChanged(FormItem(event.GetItem()));
    {
        wxBusyCursor busy;  // decoding a group takes a moment
        m_Files.OnDblClkTree();
    }
    ShowTree();
    if (m_MessagesChanged) m_MessagesChanged();
}

// A click on a check box changes only that box, as a tree with check boxes does.
void CDlgGribFiles::OnTreeLeftDown(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId id = m_TreeCtrl->HitTest(event.GetPosition(), flags);
    if (!id.IsOk() || !(flags & wxTREE_HITTEST_ONITEMSTATEICON)) {
        event.Skip();
        return;
    }
    const GribTreeItem item = FormItem(id);
    m_Files.m_Tree.SetChecked(item, !m_Files.m_Tree.IsChecked(item));
    m_TreeCtrl->SetItemState(id, m_Files.m_Tree.IsChecked(item) ? 1 : 0);
    ShowColours();
    if (m_MessagesChanged) m_MessagesChanged();
}
