#pragma once
// The choice of one file to open: what the file chooser asks (its title, the
// filter, where it starts) and the file chosen. With a modal answerer the
// chooser is not shown: the answerer gets this form (question "file") and
// sets the chosen path as the user would pick it.

#include <string>

#include "kvo/view/dialogs/dialog_form.h"

struct FileChoice {
    std::string title;
    std::string filter;  // "description|pattern|..." without a terminator
    std::string initial_name;
    std::string initial_folder;
};

// The choice a file list of the program asks for, as the chooser takes it:
// the filter ("Log Files (*.log)|*.log |...||") without its terminator and
// the blanks around its descriptions and patterns; of `initial_file` only
// the name, and none for a wildcard ("logfiles/*.log" is the filter's, not
// a file to suggest).
FileChoice ChooserFor(std::string title, const std::string& filter, const std::string& initial_file,
                      std::string initial_folder);

class FileChoiceForm : public DialogForm {
  public:
    explicit FileChoiceForm(FileChoice choice) : m_Choice(std::move(choice)) {}
    std::string Name() const override { return "file"; }

    const FileChoice m_Choice;
    std::string m_Path;  // the full path chosen; empty until then
};
