#pragma once
// Why the program ends (the main window closed, a signal, a quit the core
// asked for, a failed start), said once: in the Messages panel, whose
// contents go to the message log when the view goes, and on standard
// error, so that an end nobody asked for can be told apart afterwards.

#include <string>

// The first cause of a run is said; later ones (the window closing after
// a signal asked it to) are the same end and stay silent.
void SayProgramEnds(const std::string& cause);
// A new main window is a new run, whose end is still to be said.
void ForgetProgramEnd();
// The handler of SIGTERM, SIGINT and SIGHUP, called from the event loop:
// the cause is said, then the main window closes as if the user closed it.
void CloseProgramOnSignal(int signal);
