#pragma once
// Whether the X server has a top-level window mapped, asked on a connection
// of our own: the toolkit's events do not say when the server mapped it.
// (Apart from the bench's main file: the X headers' macros clash with the
// program's names.)

class wxWindow;

class MapWatch {
  public:
    MapWatch();
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;
    // The display opened and the toolkit's window functions found.
    bool Usable() const;
    bool Mapped(wxWindow* top) const;

  private:
    using GetWindowFn = void* (*)(void*);
    using GetXidFn = unsigned long (*)(void*);
    void* m_Display;
    GetWindowFn m_GetWindow = nullptr;
    GetXidFn m_GetXid = nullptr;
};
