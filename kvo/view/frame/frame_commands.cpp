// The main frame's side of the commands: the accelerator table from the
// key tables, every command of the tool bars and accelerators handed to
// the chart view, and the toolkit's update-UI requests answered from the
// command table.

#include <wx/accel.h>
#include <wx/aui/auibar.h>

#include <algorithm>
#include <vector>

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/wx_key_codes.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/keys/key_table.h"

namespace {

int AcceleratorFlags(int modifiers) {
    int flags = wxACCEL_NORMAL;
    if (modifiers & kModCtrl) flags |= wxACCEL_CTRL;
    if (modifiers & kModShift) flags |= wxACCEL_SHIFT;
    if (modifiers & kModAlt) flags |= wxACCEL_ALT;
    return flags;
}

}  // namespace

void CMainFrame::BindCommands() {
    std::vector<wxAcceleratorEntry> entries;
    for (const AcceleratorRow& a : AcceleratorTable())
        entries.emplace_back(AcceleratorFlags(a.modifiers), WxKeyOf(a.key), a.command);
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));

    // One binding over the whole range of command numbers; the handlers
    // look each number up in the table.
    int first = 0, last = 0;
    for (const CommandRow& row : CommandTable()) {
        first = first ? std::min(first, row.first) : row.first;
        last = std::max(last, row.last);
    }
    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this, first, last);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this, first, last);
}

void CMainFrame::OnCommand(wxCommandEvent& event) {
    if (!m_pView || !FindCommand(event.GetId())) {
        event.Skip();
        return;
    }
    // A tool bar names itself as the event's object; an accelerator does not.
    const CommandSource source = dynamic_cast<wxAuiToolBar*>(event.GetEventObject())
                                     ? CommandSource::kToolBar
                                     : CommandSource::kAccelerator;
    m_pView->OnCommand(event.GetId(), source);
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    const CommandRow* row = FindCommand(event.GetId());
    if (!m_pView || !row) {
        event.Skip();
        return;
    }
    const CommandState state = m_pView->OnUpdateCommand(event.GetId());
    event.Enable(state.enabled);
    if (row->check_button) event.Check(state.checked);
}
