#include "kvo/view/frame/main_frame.h"

#include "kvo/view/frame/app_title.h"

CMainFrame::CMainFrame() : wxFrame(nullptr, wxID_ANY, KvoWindowTitle(), wxDefaultPosition, wxSize(1024, 768)) {
    SetMenuBar(nullptr);
}
