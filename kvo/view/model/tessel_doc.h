#pragma once
// The document: holds no chart data. It gives the window its first title and
// keeps the program's version text, which the window-title builder shows.

#include <string>

class CTesselDoc {
  public:
    CTesselDoc() = default;

    // Sets the title and the version; true on success.
    bool OnNewDocument();
    const std::string& GetTitle() const { return m_Title; }

    std::string m_Version;
    // Copied into the chart scale controller when the chart library starts
    // (the third and the first); the second is never read.
    int m_ScaleSwitch2 = 0;
    int m_Unused = 0;
    int m_ScaleSwitch1 = 1;
    // The zoom keys I and O go through the view's zoom commands instead of
    // changing the chart level directly (key 9 switches it).
    bool m_KeyZoomStep = false;

  private:
    std::string m_Title;
};
