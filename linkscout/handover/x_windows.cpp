#include "linkscout/handover/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace linkscout {

XWindows::XWindows() : m_Display(XOpenDisplay(nullptr)) {}

XWindows::~XWindows() {
    if (m_Display) XCloseDisplay(m_Display);
}

std::optional<XWindow> XWindows::Find(const std::string& title) const {
    std::optional<XWindow> found;
    if (!m_Display) return found;
    Window root = DefaultRootWindow(m_Display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_Display, root, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(m_Display, children[i], &a) || a.map_state != IsViewable)
            continue;
        if (Title(children[i]) == title) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

wxRect XWindows::Rect(XWindow w) const {
    XWindowAttributes a{};
    XGetWindowAttributes(m_Display, w, &a);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_Display, w, DefaultRootWindow(m_Display), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

void XWindows::Focus(XWindow w) const {
    XSetInputFocus(m_Display, w, RevertToPointerRoot, CurrentTime);
    XSync(m_Display, False);
}

std::string XWindows::Title(XWindow w) const {
    // The toolkit names its windows in UTF-8.
    const Atom utf8 = XInternAtom(m_Display, "UTF8_STRING", False);
    const Atom name = XInternAtom(m_Display, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(m_Display, w, name, 0, 1024, False, utf8, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
    }
    return title;
}

}  // namespace linkscout
