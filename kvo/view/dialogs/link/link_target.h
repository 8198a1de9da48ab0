#pragma once
// What a link text control (CLinkStatic) knows without its window: its
// target, the tool tip made from it, its colours by state, and the opening
// of the target through the shell layer with the error text the user gets
// when that fails.

#include <cstdint>
#include <string>

class LinkTarget {
  public:
    // The tool tip holds at most this many characters of the target.
    static constexpr size_t kToolTipChars = 200;

    static constexpr uint32_t kNormalColour = 0x00EE0000;  // RGB(0, 0, 238) as 0x00BBGGRR
    static constexpr uint32_t kOpenedColour = 0x008B1A55;  // RGB(85, 26, 139)
    static constexpr uint32_t kHotColour = 0x000000FF;     // RGB(255, 0, 0)

    void SetLink(const std::string& target);
    const std::string& Target() const { return m_Target; }
    // The target cut to its first 200 characters (whole UTF-8 characters).
    std::string ToolTip() const;

    // The text colour: hot while the mouse is over it, else opened once
    // opened, else normal.
    uint32_t TextColour() const;
    bool m_bHot = false;
    bool m_bOpened = false;

    // Opens the target with the desktop's program for it. True sets the
    // opened state; false leaves it, with the text for the user in
    // `error`: "Unable to open hyperlink:\n\n" and the shell's reason.
    bool Open(std::string* error);

    // The shell's reason for an error code (2 file not found, 3 path not
    // found, 31 no application, ...; "Unknown Error (%d) occurred." else).
    static std::string ErrorText(int code);

  private:
    std::string m_Target;
};
