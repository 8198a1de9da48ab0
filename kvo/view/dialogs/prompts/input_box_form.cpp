#include "kvo/view/dialogs/prompts/input_box_form.h"

#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kMoreText = 36112,
};

}  // namespace

InputBoxForm::InputBoxForm() : m_MoreText(ResString(kMoreText) + "...") {}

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
