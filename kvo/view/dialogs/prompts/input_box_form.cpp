#include "kvo/view/dialogs/prompts/input_box_form.h"

#include "kvo/res/string_table.h"

InputBoxForm::InputBoxForm() : m_MoreText(ResString(36112) + "...") {}

void InputBoxForm::SetCheck1(int state, const std::string& label) {
    m_Check1 = state;
    m_Check1Label = label;
}

void InputBoxForm::SetCheck2(int state, const std::string& label) {
    m_Check2 = state;
    m_Check2Label = label;
}

void InputBoxForm::BeginRun() {
    m_bMoreShown = m_bMore;
    m_bMore = false;
}
