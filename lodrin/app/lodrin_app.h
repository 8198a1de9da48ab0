#pragma once
// The Lodrin program: with a command line it performs that one action
// silently (no window, no display) and ends with its result as the exit
// code; without one it runs its dialog.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lodrin {

class CLodrinApp {
  public:
    // Runs the program once: the command line silently, or else `runDialog`.
    void InitInstance(const std::optional<std::string>& commandLine,
                      const std::function<void()>& runDialog);
    // The exit code: the silent run's result, 0 after the dialog.
    int ExitInstance() const { return m_result; }

  private:
    int m_result = 0;
};

// The command line as the installer reads it, made from the program's
// arguments: each argument in double quotes unless it holds one itself,
// joined by blanks ("/drivers/a b.inf" 1). Nothing without arguments.
// A shell has already taken the quotes off a path with blanks; this puts
// them back, so the path stays one token. A lone argument that opens with a
// double quote is a whole command text and is taken as it is. Any other
// argument holding a quote (a file name with one would end the path early
// and let the rest of its name pick the action) is refused: the text is
// then empty, which runs nothing, and `refusal` gets the reason.
std::optional<std::string> CommandTextFromArguments(const std::vector<std::string>& arguments,
                                                    std::string* refusal = nullptr);

}  // namespace lodrin
