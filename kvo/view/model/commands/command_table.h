#pragma once
// The command table: one row for every command of the tool bars, the
// accelerator table and the chart view's keys, with its string-table
// prompt, its handler and its update handler. The tool bars take their
// tool tips and status prompts from it, the frame routes every command
// through RunCommand and answers the toolkit's update-UI requests with
// UpdateCommand; tests walk the same table.
//
// Adding a command: its number in command_ids.h, its prompt in
// kvo/res/strings/commands.inc, one row in command_table.cpp, and its
// handler (and update handler) in the commands_*.cpp file of its concern.

#include <string>
#include <vector>

class ChartViewModel;

// Where a command came from; a few commands act differently for an
// accelerator (Ctrl+O and Ctrl+S are swallowed, their buttons are not).
enum class CommandSource { kToolBar, kAccelerator, kKey };

struct CommandCall {
    int id;
    CommandSource source = CommandSource::kToolBar;
};

// What an update handler says of the command's buttons.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool operator==(const CommandState&) const = default;
};

using CommandHandler = void (*)(ChartViewModel& view, const CommandCall& call);
using UpdateHandler = CommandState (*)(const ChartViewModel& view, int id);

struct CommandRow {
    int first;   // the command's number
    int last;    // the same, or the end of a range of numbers (the chart levels)
    int prompt;  // string number of "prompt\ntool tip"; 0: no prompt
    // The command in the user's words: its notice while the handler is not
    // built names it.
    const char* what;
    // nullptr: not built yet (RunCommand gives the notice).
    CommandHandler handle;
    // nullptr: enabled and not checked.
    UpdateHandler update;
    // The button shows a checked state (a toggle), from the update handler.
    bool check_button;
};

const std::vector<CommandRow>& CommandTable();
// The row of a command number, or nullptr.
const CommandRow* FindCommand(int id);

// Runs the command's handler, or says once that it is not built yet. False
// when the table has no such command.
bool RunCommand(ChartViewModel& view, const CommandCall& call);
// The state of the command's buttons (enabled, not checked for a number
// without a row or an update handler).
CommandState UpdateCommand(const ChartViewModel& view, int id);

// The status-bar prompt of a command: its string before the "\n" (the whole
// string when it has none); empty without a prompt.
std::string CommandPrompt(int id);
// The tool tip: the string after the "\n", else the whole string.
std::string CommandToolTip(int id);

// Handlers shared by rows of several concerns (commands_frame.cpp).
// The command has no handler in the program: nothing happens, and its
// buttons are disabled, as the framework greys a command nobody handles.
void IgnoreCommand(ChartViewModel& view, const CommandCall& call);
CommandState DisabledCommand(const ChartViewModel& view, int id);
