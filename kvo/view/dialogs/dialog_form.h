#pragma once
// The plain half of a dialog: its values, its checks, its enable rules, the
// texts it shows and what it saves, with no window. The dialog's window
// (a dlg_*.cpp in its family's folder) binds its controls to these values
// and asks the form for its decisions; tests drive the form alone, and the
// modal answerer (modal_answerer.h) gets the form to set values in.

#include <string>

class DialogForm {
  public:
    virtual ~DialogForm() = default;
    // The dialog's name, as the modal answerer and its notices know it
    // ("warning", "Input Box", ...).
    virtual std::string Name() const = 0;
    // Why the values cannot be taken as they are (OK is refused), or empty.
    virtual std::string Check() const { return {}; }
};
