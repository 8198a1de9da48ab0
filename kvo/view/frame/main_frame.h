#pragma once
// The main frame: the program's top-level window. It has no menu bar;
// commands come from the tool bars, accelerators and keys.

#include <wx/frame.h>

class CMainFrame : public wxFrame {
public:
    CMainFrame();
};
