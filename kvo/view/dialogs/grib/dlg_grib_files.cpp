#include "kvo/view/dialogs/grib/dlg_grib_files.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include <set>

#include "kvo/view/dialogs/dlg_colours.h"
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

wxButton* DisabledButton(wxWindow* parent, int id, const char* label) {
    auto* button = new wxButton(parent, id, label);
    button->Disable();
    return button;
}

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
    const wxRect r = GetRect();
    kvo::profile::AppProfile().WriteString(
        kWindowPos, "F Win", FormatGribWindowRect({r.x, r.y, r.x + r.width, r.y + r.height}));
}

void CDlgGribFiles::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);

    // The upper pane: the tree and its buttons.
    auto* loaded = new wxStaticBoxSizer(wxHORIZONTAL, this, "Loaded GRIB Data");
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
    m_InfoButton = DisabledButton(box, kIdGribInfo, "GRIB Info...");
    buttons->Add(refresh, 0, wxBOTTOM | wxEXPAND, 5);
    buttons->Add(m_InfoButton, 0, wxBOTTOM | wxEXPAND, 5);
    // Renaming, archiving and deleting files come with the file operations.
    buttons->Add(DisabledButton(box, kIdRename, "Rename"), 0, wxBOTTOM | wxEXPAND, 5);
    buttons->Add(DisabledButton(box, kIdArchive, "Archive"), 0, wxBOTTOM | wxEXPAND, 5);
    buttons->Add(DisabledButton(box, kIdDelete, "Delete"), 0, wxBOTTOM | wxEXPAND, 5);
    loaded->Add(buttons, 0, wxTOP | wxRIGHT, 5);
    column->Add(loaded, 1, wxALL | wxEXPAND, 5);

    // The lower panes: the mail inbox and the outside folder come with the
    // e-mail service.
    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    auto pane = [&](const char* caption, int list, const char* first, int firstId,
                    const char* second, int secondId, const char* third, int thirdId) {
        auto* frame = new wxStaticBoxSizer(wxVERTICAL, this, caption);
        wxWindow* parent = frame->GetStaticBox();
        auto* items = new wxListBox(parent, list);
        items->Disable();
        frame->Add(items, 1, wxALL | wxEXPAND, 5);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(DisabledButton(parent, firstId, first), 0, wxRIGHT, 2);
        row->Add(DisabledButton(parent, secondId, second), 0, wxRIGHT, 2);
        row->AddStretchSpacer();
        row->Add(DisabledButton(parent, thirdId, third), 0);
        frame->Add(row, 0, wxALL | wxEXPAND, 5);
        lower->Add(frame, 1, wxALL | wxEXPAND, 2);
    };
    pane("Files in Inbox (MAPI)", kIdInboxList, "Refresh ...", kIdInboxRefresh, "Request New ...",
         kIdRequestNew, "Load ...", kIdInboxLoad);
    pane("Files in Folder : ", kIdFolderList, "Change Folder ...", kIdChangeFolder, "Refresh ...",
         kIdFolderRefresh, "Load ...", kIdFolderLoad);
    column->Add(lower, 0, wxLEFT | wxRIGHT | wxEXPAND, 3);

    auto* close = new wxButton(this, wxID_OK, "Close");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    cancel->Hide();
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->AddStretchSpacer();
    bottom->Add(cancel, 0);
    bottom->Add(close, 0);
    column->Add(bottom, 0, wxALL | wxEXPAND, 5);
    SetSizer(column);

    // Close, Cancel, Esc and the close box end in the dialog base's hiding.
    refresh->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRefreshTree(); });
    m_InfoButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnGribInfo(); });
    m_TreeCtrl->Bind(wxEVT_TREE_SEL_CHANGED, &CDlgGribFiles::OnSelChanged, this);
    m_TreeCtrl->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CDlgGribFiles::OnActivated, this);
    m_TreeCtrl->Bind(wxEVT_LEFT_DOWN, &CDlgGribFiles::OnTreeLeftDown, this);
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
    m_InfoButton->Enable(m_Files.m_InfoEnabled);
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
    m_InfoButton->Enable(m_Files.m_InfoEnabled);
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

void CDlgGribFiles::OnRefreshTree() {
    {
        wxBusyCursor busy;
        m_Files.OnRefreshTree();
    }
    ShowTree();
    if (m_MessagesChanged) m_MessagesChanged();
}

void CDlgGribFiles::OnGribInfo() {
    m_Files.OnGribInfo();
}
