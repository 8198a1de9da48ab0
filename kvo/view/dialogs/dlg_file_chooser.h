#pragma once
// The file chooser for opening one existing file, through the modal
// answerer like every dialog (file_choice_form.h). UI thread only.

#include <string>

#include "kvo/view/dialogs/file_choice_form.h"

class wxWindow;

namespace kvo::view {

// The full path of the file chosen; empty when the user cancelled.
std::string ChooseFileToOpen(wxWindow* parent, const FileChoice& choice);

}  // namespace kvo::view
