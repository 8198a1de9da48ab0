#include "kvo/view/dialogs/alarms/dlg_alarm_settings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "kvo/view/dialogs/dlg_file_chooser.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/modal_answerer.h"

namespace {

using S = AlarmSettingsForm;

// The controls the enable rules govern.
constexpr int kRuled[] = {S::kBrowse,
                          S::kText,
                          S::kModule,
                          S::kVolume,
                          S::kFrequency,
                          S::kDuration,
                          S::kBeepDelay,
                          S::kBeepRepeat,
                          S::kBeepRepeatSpin,
                          S::kFindModule,
                          S::kTestFileOrSentence,
                          S::kTestBeepOrModule,
                          S::kAdd,
                          S::kRemove,
                          S::kTestSelected};

// The combo boxes and the label before each.
struct Combo {
    int id;
    const char* label;
};
constexpr Combo kModuleCombos[] = {{S::kModule, "Module"},
                                   {S::kVolume, "Volume"},
                                   {S::kFrequency, "Frequency"},
                                   {S::kDuration, "Duration"},
                                   {S::kBeepDelay, "Delay"}};

constexpr int kButtons[] = {S::kAdd, S::kRemove, S::kBrowse, S::kTestFileOrSentence,
                            S::kTestBeepOrModule};

}  // namespace

CDlgAlarmSettings::CDlgAlarmSettings(wxWindow* parent, AlarmSettingsForm& form)
    : CDlgBase(parent, form, form.m_strTitle), m_Settings(form) {
    // A test reports on the UI thread; the window shows it while it lives.
    m_Settings.m_OnTextChanged = [this](int id) {
        if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id)))
            edit->ChangeValue(wxString::FromUTF8(m_Settings.m_strComposed));
    };
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        m_Closed = true;
        if (IsModal()) EndModal(kvo::view::kResultCancel);
    });
}

CDlgAlarmSettings::~CDlgAlarmSettings() {
    m_Settings.m_OnTextChanged = nullptr;
}

void CDlgAlarmSettings::CreateControls() {
    AlarmSettingsForm& f = m_Settings;
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* kinds = new wxListBox(this, S::kKinds, wxDefaultPosition, wxSize(140, 90));
    for (const std::string& name : S::KindNames()) kinds->Append(wxString::FromUTF8(name));
    kinds->SetValidator(FormSelectionValidator([&f] { return f.Kind(); }));
    kinds->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { ChooseKind(e.GetSelection()); });
    left->Add(kinds, 0, wxALL | wxEXPAND, 4);

    // The file or the sentence.
    auto* file = new wxStaticBoxSizer(wxVERTICAL, this, "Sound File or TTS Sentence");
    file->Add(new wxButton(this, S::kBrowse, wxString::FromUTF8(f.m_strBrowseCaption)), 0,
              wxALL | wxEXPAND, 2);
    auto* text = new wxTextCtrl(this, S::kText, wxEmptyString, wxDefaultPosition, wxSize(260, -1));
    text->SetValidator(FormTextValidator([&f] { return f.m_strText; }));
    text->Bind(wxEVT_TEXT, [this, text](wxCommandEvent&) {
        Act([this, value = text->GetValue().utf8_string()] { m_Settings.OnTextEdited(value); });
    });
    file->Add(text, 0, wxALL | wxEXPAND, 2);
    file->Add(new wxButton(this, S::kTestFileOrSentence, "Test"), 0, wxALL, 2);
    left->Add(file, 0, wxALL | wxEXPAND, 4);

    // The beeps and the alarm module.
    auto* module = new wxStaticBoxSizer(wxVERTICAL, this, "KVO Alarm Module");
    auto* grid = new wxFlexGridSizer(2, wxSize(4, 2));
    for (const Combo& c : kModuleCombos) {
        grid->Add(new wxStaticText(this, wxID_ANY, c.label), 0, wxALIGN_CENTER_VERTICAL);
        auto* choice = new wxChoice(this, c.id);
        for (const S::Item& item : S::Items(c.id)) choice->Append(wxString::FromUTF8(item.text));
        const int id = c.id;
        choice->SetValidator(FormSelectionValidator([&f, id] { return f.Selection(id); }));
        choice->Bind(wxEVT_CHOICE,
                     [this, id](wxCommandEvent& e) { ChooseItem(id, e.GetSelection()); });
        grid->Add(choice, 1, wxEXPAND);
    }
    module->Add(grid, 0, wxALL | wxEXPAND, 2);
    auto repeat = [this](int edit_id, int spin_id, int* value, wxSizer* sizer) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, "Repeat #"), 0, wxALL | wxALIGN_CENTER_VERTICAL,
                 2);
        auto* edit =
            new wxTextCtrl(this, edit_id, wxEmptyString, wxDefaultPosition, wxSize(50, -1));
        // The form keeps the count within its range; a text that is no
        // number gives the count back (an empty edit is left to the typing).
        edit->SetValidator(FormTextValidator([value] { return std::to_string(*value); }));
        edit->Bind(wxEVT_TEXT, [this, edit, edit_id](wxCommandEvent&) {
            long typed = 0;
            if (!edit->GetValue().ToLong(&typed)) {
                if (!edit->GetValue().empty()) ShowForm();
                return;
            }
            Act([this, edit_id, typed] {
                m_Settings.OnRepeatEdited(edit_id, static_cast<int>(typed));
            });
        });
        row->Add(edit, 0, wxALL, 2);
        auto* spin =
            new wxSpinButton(this, spin_id, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        spin->SetRange(-1000, 1000);  // the form keeps the count; the buttons only step
        spin->Bind(wxEVT_SPIN_UP, [this, spin_id](wxSpinEvent&) { Spin(spin_id, true); });
        spin->Bind(wxEVT_SPIN_DOWN, [this, spin_id](wxSpinEvent&) { Spin(spin_id, false); });
        row->Add(spin, 0, wxALL, 2);
        sizer->Add(row, 0);
    };
    repeat(S::kBeepRepeat, S::kBeepRepeatSpin, &f.m_nBeepRepeat, module);
    auto* composed = new wxTextCtrl(this, S::kComposed, wxEmptyString, wxDefaultPosition,
                                    wxSize(260, -1), wxTE_READONLY);
    composed->SetValidator(FormTextValidator([&f] { return f.m_strComposed; }));
    module->Add(composed, 0, wxALL | wxEXPAND, 2);
    auto* module_buttons = new wxBoxSizer(wxHORIZONTAL);
    module_buttons->Add(new wxButton(this, S::kTestBeepOrModule, "Test"), 0, wxALL, 2);
    module_buttons->Add(new wxButton(this, S::kFindModule, "Find K.A.M."), 0, wxALL, 2);
    module->Add(module_buttons, 0);
    left->Add(module, 0, wxALL | wxEXPAND, 4);

    // The rows and the settings of the selected one.
    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* add_remove = new wxBoxSizer(wxHORIZONTAL);
    add_remove->Add(new wxButton(this, S::kAdd, "Add >>>"), 0, wxALL, 2);
    add_remove->Add(new wxButton(this, S::kRemove, "X Remove"), 0, wxALL, 2);
    add_remove->Add(new wxButton(this, S::kTestSelected, "Test"), 0, wxALL, 2);
    right->Add(add_remove, 0);
    m_Rows = new wxListView(this, S::kSelected, wxDefaultPosition, wxSize(320, 160),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    m_Rows->AppendColumn("Type", wxLIST_FORMAT_LEFT, 50);
    m_Rows->AppendColumn("Definition", wxLIST_FORMAT_LEFT, 250);
    m_Rows->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        if (!m_ShowingRows) SelectRow(e.GetIndex());
    });
    m_Rows->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) {
        if (!m_ShowingRows && m_Rows->GetFirstSelected() < 0) SelectRow(-1);
    });
    right->Add(m_Rows, 1, wxALL | wxEXPAND, 4);
    auto* settings = new wxStaticBoxSizer(wxVERTICAL, this, "Settings");
    // The handler is chosen by the box's id: a pointer to a member function
    // carried through the nested closures reads outside its frame in the
    // sanitized build.
    auto check = [this](int id, const char* label, int* value) {
        auto* box = new wxCheckBox(this, id, label);
        box->SetValidator(FormCheckValidator([value] { return *value != 0; }));
        box->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent& e) {
            const int on = e.IsChecked() ? 1 : 0;
            Act([this, id, on] {
                if (id == S::kEnable)
                    m_Settings.OnEnableChanged(on);
                else
                    m_Settings.OnAutoCancelChanged(on);
            });
        });
        return box;
    };
    settings->Add(check(S::kEnable, "Enable", &f.m_bEnable), 0, wxALL, 2);
    settings->Add(check(S::kAutoCancel, "Auto Cancel", &f.m_bAutoCancel), 0, wxALL, 2);
    repeat(S::kRepeat, S::kRepeatSpin, &f.m_nRepeat, settings);
    auto* delay = new wxBoxSizer(wxHORIZONTAL);
    delay->Add(new wxStaticText(this, wxID_ANY, "Repeat Delay"), 0, wxALL | wxALIGN_CENTER_VERTICAL,
               2);
    auto* delays = new wxChoice(this, S::kRepeatDelay);
    for (const S::Item& item : S::Items(S::kRepeatDelay)) delays->Append(item.text);
    delays->SetValidator(FormSelectionValidator([&f] { return f.Selection(S::kRepeatDelay); }));
    delays->Bind(wxEVT_CHOICE,
                 [this](wxCommandEvent& e) { ChooseItem(S::kRepeatDelay, e.GetSelection()); });
    delay->Add(delays, 0, wxALL, 2);
    settings->Add(delay, 0);
    right->Add(settings, 0, wxALL | wxEXPAND, 4);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 0, wxEXPAND);
    columns->Add(right, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(columns, 1, wxALL | wxEXPAND, 4);
    outer->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(outer);
    for (int id : kButtons)
        Bind(
            wxEVT_BUTTON, [this, id](wxCommandEvent&) { ClickButton(id); }, id);
}

void CDlgAlarmSettings::BeforeRun() {
    m_Closed = false;
    m_Settings.OnInitDialog();
    ShowRows();
    ShowForm();
}

void CDlgAlarmSettings::AfterRun(int result) {
    if (result == kvo::view::kResultOk || m_Closed) m_Settings.WriteRowsToAlarm();
}

template <class Event>
void CDlgAlarmSettings::Act(Event event) {
    event();
    ShowForm();
}

void CDlgAlarmSettings::ChooseKind(int kind) {
    Act([this, kind] { m_Settings.OnKindChanged(kind); });
}

void CDlgAlarmSettings::ChooseItem(int combo_id, int index) {
    Act([this, combo_id, index] { m_Settings.OnComboChanged(combo_id, index); });
}

void CDlgAlarmSettings::Spin(int spin_id, bool up) {
    Act([this, spin_id, up] { m_Settings.OnSpin(spin_id, up); });
}

void CDlgAlarmSettings::SelectRow(int row) {
    if (row == m_Settings.SelectedRow()) return;
    Act([this, row] { m_Settings.OnRowSelected(row); });
}

void CDlgAlarmSettings::ClickButton(int id) {
    switch (id) {
        case S::kAdd:
            Act([this] { m_Settings.OnAdd(); });
            ShowRows();
            break;
        case S::kRemove:
            Act([this] { m_Settings.OnRemove(); });
            ShowRows();
            break;
        case S::kBrowse:
            Browse();
            break;
        case S::kTestFileOrSentence:
            Act([this] { m_Settings.OnTestFileOrSentence(); });
            break;
        case S::kTestBeepOrModule:
            Act([this] { m_Settings.OnTestBeepOrModule(); });
            break;
        default:
            break;
    }
}

void CDlgAlarmSettings::Browse() {
    const AlarmSettingsForm::BrowseRequest request = m_Settings.Browse();
    FileChoice choice;
    choice.title = request.title;
    choice.filter = request.filter;
    choice.initial_folder = request.initial_folder;
    const std::string path = kvo::view::ChooseFileToOpen(this, choice);
    if (path.empty()) return;
    Act([this, &path] { m_Settings.OnBrowseChosen(path); });
}

void CDlgAlarmSettings::ShowRows() {
    // The list follows the form; its own events would only echo.
    m_ShowingRows = true;
    m_Rows->DeleteAllItems();
    const auto& rows = m_Settings.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const long item =
            m_Rows->InsertItem(static_cast<long>(i), wxString::FromUTF8(rows[i].type));
        m_Rows->SetItem(item, 1, wxString::FromUTF8(rows[i].def));
    }
    if (m_Settings.SelectedRow() >= 0) m_Rows->Select(m_Settings.SelectedRow());
    m_ShowingRows = false;
}

void CDlgAlarmSettings::ShowForm() {
    TransferDataToWindow();
    for (int id : kRuled)
        if (wxWindow* control = FindWindow(id)) control->Enable(m_Settings.IsEnabled(id));
    FindWindow(S::kBrowse)->SetLabel(wxString::FromUTF8(m_Settings.BrowseCaption()));
}
