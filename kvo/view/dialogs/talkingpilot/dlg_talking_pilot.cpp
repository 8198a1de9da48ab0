#include "kvo/view/dialogs/talkingpilot/dlg_talking_pilot.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "kvo/view/dialogs/dlg_colour_label.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "platform/profile/profile_store.h"

namespace {

using F = TalkingPilotForm;

wxColour FromRgb(uint32_t rgb) {
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

constexpr int kRadioGroups[] = {F::kChoice0, F::kSeconds, F::kTimeSeconds, F::kTimerSeconds};
constexpr int kTitles[] = {F::kPageTitle, F::kTimeTitle, F::kTimerTitle};

}  // namespace

CDlgTalkingPilot::CDlgTalkingPilot(wxWindow* parent, TalkingPilotForm& form)
    : CDlgBase(parent, form, "Talking Pilot"), m_Pilot(form) {
    // Its controls are made when it is first shown (CDlgBase::Show); the
    // channels step without them.
    m_Pilot.OnInitDialog();
    ShowForm();
    m_Timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnStep(); });
    m_Timer.Start(TalkingPilotForm::kTimerMs);
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown()) {
            m_Pilot.OnShow();
            m_Pilot.LoadControls();
            ShowForm();
        }
        event.Skip();
    });
    // The close box reads the controls and hides the window; it lives on.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) event.Veto();
        EndModeless(kvo::view::kResultCancel);
    });
}

CDlgTalkingPilot::~CDlgTalkingPilot() {
    m_Timer.Stop();
    m_Pilot.OnDestroy(kvo::profile::AppProfile());
}

void CDlgTalkingPilot::CreateControls() {
    F& f = m_Pilot;
    auto remember = [this](int id) { m_Ids.push_back(id); };
    auto text = [this, &f, remember](int id) {
        auto* label = new wxStaticText(this, id, wxEmptyString);
        label->SetValidator(FormTextValidator([&f, id] { return f.Text(id); }));
        remember(id);
        return label;
    };
    auto edit = [this, &f, remember](int id, int width = 60) {
        auto* box = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1));
        box->SetValidator(FormTextValidator([&f, id] { return f.Text(id); },
                                            [&f, id](const std::string& t) { f.SetText(id, t); }));
        remember(id);
        return box;
    };
    auto check = [this, &f, remember](int id) {
        auto* box = new wxCheckBox(this, id, wxEmptyString);
        box->SetValidator(FormCheckValidator([&f, id] { return f.IsChecked(id); },
                                             [&f, id](const bool& v) { f.SetChecked(id, v); }));
        box->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent&) { ClickCheck(id); });
        remember(id);
        return box;
    };
    auto radio = [this, &f, remember](int id) {
        const bool first = std::find(std::begin(kRadioGroups), std::end(kRadioGroups), id) !=
                           std::end(kRadioGroups);
        auto* button = new wxRadioButton(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                         first ? wxRB_GROUP : 0);
        button->SetValidator(FormCheckValidator([&f, id] { return f.IsChecked(id); },
                                                [&f, id](const bool& v) { f.SetChecked(id, v); }));
        button->Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) { ClickRadio(id); });
        remember(id);
        return button;
    };
    auto spin = [this, remember](int id) {
        auto* button = new wxSpinButton(this, id, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        button->SetRange(-1000, 1000);  // the form keeps the value; the buttons only step
        button->Bind(wxEVT_SPIN_UP, [this, id](wxSpinEvent&) { Spin(id, true); });
        button->Bind(wxEVT_SPIN_DOWN, [this, id](wxSpinEvent&) { Spin(id, false); });
        remember(id);
        return button;
    };
    auto voices = [this, &f, remember](int id) {
        auto* list = new wxChoice(this, id, wxDefaultPosition, wxSize(170, -1));
        list->SetValidator(
            FormValidator<int>([&f, id] { return f.List(id) ? f.List(id)->selection : -1; },
                               [&f, id](const int& i) { f.SelectVoice(id, i); }));
        list->Bind(wxEVT_CHOICE,
                   [this, id](wxCommandEvent& e) { ChooseVoice(id, e.GetSelection()); });
        remember(id);
        return list;
    };
    auto title = [this, remember](int id) {
        auto* label = new ColourLabel(this, id, 170);
        label->Bind(wxEVT_LEFT_DOWN, [this, id](wxMouseEvent&) { ClickTitle(id); });
        remember(id);
        return label;
    };
    auto row = [](std::initializer_list<wxWindow*> windows) {
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        for (wxWindow* w : windows) sizer->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        return sizer;
    };

    m_Tabs = new wxNotebook(this, F::kTab);
    for (const std::string& name : F::PageTitles())
        m_Tabs->AddPage(new wxPanel(m_Tabs, wxID_ANY, wxDefaultPosition, wxSize(-1, 1)),
                        wxString::FromUTF8(name));
    m_Tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        if (e.GetEventObject() == m_Tabs) ChoosePage(e.GetSelection());
    });

    // Hidden switches the form keeps for its bindings.
    for (int id : {F::kPageEnabled, F::kTimeEnabled, F::kTimerEnabled}) check(id);

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(title(F::kPageTitle), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    page->Add(text(F::kPageZeroText), 0, wxALL | wxEXPAND, 8);
    page->Add(text(F::kTargetsText), 0, wxALL | wxEXPAND, 8);
    page->Add(row({text(F::kSelectVoice), voices(F::kHeadingVoices), voices(F::kSpeedVoices),
                   voices(F::kDepthVoices)}));
    page->Add(row({radio(F::kChoice0), radio(F::kChoice1)}));
    page->Add(row({text(F::kRepeatLabel), edit(F::kRepeat, 50), spin(F::kRepeatSpin),
                   text(F::kEveryLabel), edit(F::kPeriod, 50), spin(F::kPeriodSpin),
                   radio(F::kSeconds), radio(F::kMinutes)}));
    page->Add(
        row({check(F::kAlert), edit(F::kAlertValue, 60), spin(F::kAlertSpin), check(F::kAuto)}));
    page->Add(row({check(F::kSayBefore), edit(F::kSayBeforeText, 160)}));
    page->Add(row({check(F::kSayAfter), edit(F::kSayAfterText, 160)}));
    page->Add(row({check(F::kEachNumber)}));
    auto* pageFrame = new wxStaticText(this, F::kPageFrame, wxEmptyString);
    remember(F::kPageFrame);
    auto* n2dGroup = new wxStaticText(this, F::kN2DGroup, wxEmptyString);
    remember(F::kN2DGroup);
    page->Add(pageFrame);
    page->Add(n2dGroup);

    auto* time = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    time->Add(title(F::kTimeTitle), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    time->Add(row({new wxStaticText(this, 1534, "Repeat"), edit(F::kTimeRepeat, 50),
                   spin(F::kTimeRepeatSpin), new wxStaticText(this, 1535, "every"),
                   edit(F::kTimePeriod, 50), spin(F::kTimePeriodSpin)}));
    time->Add(row({radio(F::kTimeSeconds), radio(F::kTimeMinutes)}));
    time->Add(row({check(F::kTimeLong), edit(F::kTimeLongText, 140)}));
    time->Add(row({check(F::kTimeShort), edit(F::kTimeShortText, 140)}));
    time->Add(row({text(F::kTimeVoiceLabel), voices(F::kTimeVoices)}));

    auto* timer = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    timer->Add(title(F::kTimerTitle), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    timer->Add(row({new wxStaticText(this, 1538, "Set timer period"), edit(F::kTimerPeriod, 50),
                    spin(F::kTimerPeriodSpin)}));
    timer->Add(row({radio(F::kTimerSeconds), radio(F::kTimerMinutes)}));
    timer->Add(row({new wxStaticText(this, 1537, "Repeat"), edit(F::kTimerRepeat, 50),
                    spin(F::kTimerRepeatSpin)}));
    timer->Add(row({check(F::kTimerSayBefore), edit(F::kTimerSayBeforeText, 140)}));
    timer->Add(row({check(F::kTimerSayAfter), edit(F::kTimerSayAfterText, 140)}));
    timer->Add(row({text(F::kTimerVoiceLabel), voices(F::kTimerVoices)}));
    FindWindow(1537)->Hide();

    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(time, 0, wxALL | wxEXPAND, 4);
    side->Add(timer, 0, wxALL | wxEXPAND, 4);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(page, 1, wxALL | wxEXPAND, 4);
    body->Add(side, 0, wxALL, 4);

    auto* bells = check(F::kShipsBells);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(bells, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    buttons->Add(check(F::kDogwatch), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    buttons->AddStretchSpacer();
    auto* test = new wxButton(this, F::kTest, "Test");
    test->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ClickTest(); });
    buttons->Add(test, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_OK, "CLOSE"), 0, wxALL, 4);
    (new wxButton(this, wxID_CANCEL, "Cancel"))->Hide();

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_Tabs, 0, wxALL | wxEXPAND, 4);
    column->Add(body, 1, wxEXPAND);
    column->Add(buttons, 0, wxALL | wxEXPAND, 4);
    SetSizerAndFit(column);
    SetMinSize(wxSize(760, 420));
    Fit();
}

template <class Event>
void CDlgTalkingPilot::Act(Event event) {
    TransferDataFromWindow();
    event();
    ShowForm();
}

void CDlgTalkingPilot::ClickTitle(int id) {
    Act([this, id] { m_Pilot.OnTitleClicked(id); });
}

void CDlgTalkingPilot::ClickCheck(int id) {
    if (id == F::kShipsBells)
        Act([this] { m_Pilot.OnShipsBells(); });
    else
        Act([this, id] { m_Pilot.OnCheckClicked(id); });
}

void CDlgTalkingPilot::ClickRadio(int id) {
    Act([this, id] { m_Pilot.OnRadioClicked(id); });
}

void CDlgTalkingPilot::ChooseVoice(int listId, int index) {
    Act([this, listId, index] { m_Pilot.OnVoiceChosen(listId, index); });
}

void CDlgTalkingPilot::ChoosePage(int page) {
    // What was typed on the page left stays with its channel.
    Act([this, page] {
        m_Pilot.ReadControls();
        m_Pilot.ShowPage(page);
    });
    if (m_Tabs && m_Tabs->GetSelection() != page) m_Tabs->ChangeSelection(page);
}

void CDlgTalkingPilot::Spin(int spinId, bool up) {
    Act([this, spinId, up] { m_Pilot.OnSpin(spinId, up); });
}

void CDlgTalkingPilot::ClickTest() {
    Act([this] { m_Pilot.OnTest(); });
}

void CDlgTalkingPilot::OnStep() {
    const int timerWasOn = m_Pilot.m_Timer.m_bEnabled;
    m_Pilot.OnTimer(IsShown());
    // The controls are loaded again only when a countdown ends, so what
    // the user is typing is never overwritten by the clock.
    if (timerWasOn && !m_Pilot.m_Timer.m_bEnabled)
        ShowForm();
    else
        ShowTitles();
}

void CDlgTalkingPilot::ShowTitles() {
    for (int id : kTitles) {
        wxWindow* label = FindWindow(id);
        if (!label) continue;
        const F::Colours colours = m_Pilot.TitleColours(id);
        label->SetLabel(wxString::FromUTF8(m_Pilot.Text(id)));
        label->SetBackgroundColour(FromRgb(colours.background));
        label->SetForegroundColour(FromRgb(colours.text));
        label->Refresh();
    }
}

void CDlgTalkingPilot::ShowForm() {
    const F& f = m_Pilot;
    for (int id : m_Ids) {
        wxWindow* control = FindWindow(id);
        if (!control) continue;
        if (auto* list = dynamic_cast<wxChoice*>(control)) {
            const VoiceList* voices = f.List(id);
            wxArrayString names;
            if (voices)
                for (const VoiceList::Item& item : voices->items)
                    names.Add(wxString::FromUTF8(item.text));
            if (list->GetStrings() != names) list->Set(names);
            control->Enable(voices && voices->enabled);
        } else {
            control->Enable(f.IsEnabled(id));
        }
        if (dynamic_cast<wxCheckBox*>(control) || dynamic_cast<wxRadioButton*>(control))
            control->SetLabel(wxString::FromUTF8(f.Text(id)));
        control->Show(f.IsShown(id));
    }
    TransferDataToWindow();
    ShowTitles();
    if (m_Tabs && m_Tabs->GetSelection() != f.m_nPage) m_Tabs->ChangeSelection(f.m_nPage);
    SetTitle(wxString::FromUTF8(f.Caption()));
    Layout();
}

void CDlgTalkingPilot::EndModeless(int /*result*/) {
    TransferDataFromWindow();
    m_Pilot.OnClose();
    Hide();
}
