#include "x_map_watch.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <wx/window.h>

// The toolkit's window handle gives the X window through the toolkit's own
// functions, looked up in the running process (the build has no toolkit
// headers of its own).
MapWatch::MapWatch() : m_Display(XOpenDisplay(nullptr)) {
    m_GetWindow = reinterpret_cast<GetWindowFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    m_GetXid = reinterpret_cast<GetXidFn>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
}

MapWatch::~MapWatch() {
    if (m_Display) XCloseDisplay(static_cast<Display*>(m_Display));
}

bool MapWatch::Usable() const {
    return m_Display && m_GetWindow && m_GetXid;
}

bool MapWatch::Mapped(wxWindow* top) const {
    void* gdk_window = m_GetWindow(top->GetHandle());
    if (!gdk_window) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(static_cast<Display*>(m_Display), m_GetXid(gdk_window), &a))
        return false;
    return a.map_state == IsViewable;
}
