#pragma once
// The plain half of a View Panel (CDlgVP): one of the seven small floating
// windows beside the chart, of one kind each. It holds the panel's text as
// coloured runs (PostPanelMessage is the one way text gets in), its buttons'
// labels and states and what each button does by kind, its scale and size,
// the layout of its text area and button row, and what it saves when it
// goes. The window (a thin wx dialog) shows the runs and the buttons and
// forwards its events here; the form asks the window only through
// ViewPanelWindow.
//
// Sizes are points as the callers give them; colours 0x00BBGGRR with -1 for
// "the previous colour".

#include <array>
#include <string>
#include <vector>

#include "kvo/core/util/panel_messages.h"
#include "kvo/view/panels/message_log.h"

class CTargets;
class LogMessagesForm;
class PolarTable;
namespace kvo::profile {
class ProfileStore;
}

enum PanelKind : int {
    kShipPanel = 0,
    kMessagesPanel = 1,
    kN2DPanel = 2,
    kChartObjectsPanel = 3,
    kTargetsPanel = 4,
    kWindPanel = 5,
    kNavPanel = 6,
};
inline constexpr int kPanelCount = 7;

// The controls of the panel's template.
enum ViewPanelControl : int {
    kPanelButton1 = 1,  // "More ...": its use depends on the kind
    kPanelHide = 2,     // "&Hide" (the ship's data panel's "Size")
    kPanelExtra = 1375,
    kPanelExtra2 = 1376,
    kPanelText = 1252,  // the rich-text area
};

inline constexpr Colour kPreviousColour = 0xFFFFFFFF;
inline constexpr Colour kMessagesBackground = 0xFFBBC0;  // 192, 187, 255

// One stretch of the panel's text in one format. Sizes are points after
// the panel's scale; the face is always "Tahoma".
struct TextRun {
    std::string text;
    int points = 0;
    Colour colour = 0;
    bool bold = false;
    int alignment = 1;  // of its paragraph: 1 left, 2 right, 3 centre
};

struct PanelButton {
    std::string label;
    bool enabled = true;
    bool shown = false;
};

// Pixels; right and bottom exclusive.
struct PanelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PanelRect&) const = default;
};

struct PanelLayout {
    PanelRect text;
    struct Button {
        int id;
        PanelRect rect;
    };
    std::vector<Button> buttons;  // left to right, each shown
    // The wind dial's large font: "Tahoma", weight 900.
    int large_font_height = 0, large_font_width = 0;
};

// What the panel asks of its window. Every call has a harmless default.
class ViewPanelWindow {
  public:
    virtual ~ViewPanelWindow() = default;
    virtual void Show(bool /*show*/) {}
    // New size in pixels, the top-left corner kept.
    virtual void Resize(int /*width*/, int /*height*/) {}
    // The buttons' labels, states or the row changed.
    virtual void ButtonsChanged() {}
    // A run was added at the end; or the text was replaced as a whole.
    virtual void TextAppended(const TextRun& /*run*/) {}
    virtual void TextReplaced() {}
    virtual void BackgroundChanged(Colour /*colour*/) {}
    // The "Log/Clear Messages" dialog, modal: its result code.
    virtual int RunLogMessages(LogMessagesForm& form);
    virtual void CopyToClipboard(const std::string& /*text*/) {}
    virtual void Repaint() {}
};

class ViewPanelForm {
  public:
    // A panel's text past this many characters goes to the Messages log.
    static constexpr size_t kTextLimit = 8000;

    // `text_scale` is "VPScaleFactor" / 100 of "Settings\\Windows".
    ViewPanelForm(int kind, MessageLog& log, float text_scale = 1.5f);

    // --- text ------------------------------------------------------------------
    // Appends `text` in the given format. Size 0 or -1 keeps the previous
    // size, colour kPreviousColour the previous colour.
    void PostPanelMessage(const std::string& text, int size, Colour colour, bool bold);
    // A "UTC:" or "LOCAL:" date-and-time line (size 8, red, bold); its text
    // without the line break.
    std::string PostTimeStamp(bool utc);
    void AppendNewLine();
    void ClearText();
    // 1 left, 2 right, 3 centre, for the text posted from now on.
    void SetAlignment(int alignment);
    // "Stamp": the position report, posted and copied to the clipboard.
    void PostPositionReport();
    // The whole text, and its length in characters.
    std::string Text() const;
    size_t TextLength() const { return m_TextLength; }
    const std::vector<TextRun>& Runs() const { return m_Runs; }

    // --- buttons and window events ----------------------------------------------
    void OnInitDialog();
    void OnOK();      // button 1
    void OnCancel();  // the Hide (or Size) button
    void OnClose();
    void OnExtra();  // 1375: the Messages panel's "Stamp"
    void OnShowWindow(bool shown) { m_Enabled = shown; }
    // The Messages panel acts on the "Log/Clear Messages" result.
    void OnLogMessagesResult(int result);
    void ShowDetailsButton(bool on);
    void ShowRouteButtons(bool on);
    void ShowListButton(bool on);
    PanelButton& Button(int id);

    // --- size and layout --------------------------------------------------------
    // The window's size at the panel's scale (and compact form).
    struct Size {
        int width, height;
    };
    Size ScaledSize() const;
    void ResizeToScale();
    PanelLayout Layout(int cx, int cy) const;
    bool Compact() const { return m_Kind == kShipPanel && m_Mode == 4; }

    // --- destruction --------------------------------------------------------------
    // The window goes at exit: the Messages panel's exit stamps go to the
    // log with its text; every panel keeps its rectangle (screen pixels)
    // and scale in "Settings\\Windows".
    void OnDestroy(kvo::profile::ProfileStore& profile, const PanelRect& window_rect);

    // --- members --------------------------------------------------------------
    PanelButton m_Button1, m_Extra, m_Extra2, m_Hide;
    std::string m_SavedText;  // Targets panel: the list kept while one target shows
    int m_Mode = 0;  // 0 normal, 1 route buttons, 2 list/detail, 3 details button, 4 compact
    int m_ButtonCount = 1;
    int m_ShowRoute = 0;        // Destination panel: the whole route instead of the leg
    int m_ActionRequested = 0;  // Destination panel: details or route asked for
    CTargets* m_pTarget = nullptr;
    int m_DetailMode = 0;  // Targets panel: one target's details are shown
    int m_Kind;
    int m_LastSize = 0;
    Colour m_LastColour = 0;
    Colour m_BackColour = kMessagesBackground;
    int m_Enabled = 1;
    float m_Scale = 1.0f;
    int m_SizeButton = 0;  // the Hide button is the Size button (ship's data)
    int m_BaseWidth = 0, m_BaseHeight = 0;
    int m_ButtonHeight = 0;
    int m_NightColours = 0;  // Wind panel
    // Wind panel: the boat's polar table its dial reads (null: none).
    const PolarTable* m_pPolars = nullptr;
    std::string m_Title = "VP";
    float m_TextScale;
    ViewPanelWindow* m_pWindow = nullptr;

  private:
    ViewPanelWindow& Window();
    void ReplaceText(const std::string& text);
    void SaveToLog();

    MessageLog& m_Log;
    std::vector<TextRun> m_Runs;
    size_t m_TextLength = 0;
    // The text length above which the text goes to the log (further after a
    // failed save).
    size_t m_NextSaveAt = kTextLimit;
    int m_Alignment = 1;
    bool m_LogFailureSaid = false;
    bool m_InLogFailure = false;
};

// The Messages panel as the core's PostMessagesPanel reaches it: installed
// as its sink while it lives.
class MessagesPanelSink : public PanelMessageSink {
  public:
    // `status_line` (the main window's message pane, may be null) is the
    // sink the panel takes over: it gets every line too, until its owner
    // takes it back, and is the sink again when this one goes.
    explicit MessagesPanelSink(ViewPanelForm& panel, PanelMessageSink* status_line = nullptr);
    ~MessagesPanelSink() override;
    MessagesPanelSink(const MessagesPanelSink&) = delete;
    MessagesPanelSink& operator=(const MessagesPanelSink&) = delete;
    void Post(const std::string& text, int size, Colour colour, bool bold) override;
    void Show() override;
    bool EchoesToStandardError() const override {
        return m_StatusLine && m_StatusLine->EchoesToStandardError();
    }
    // The status line's owner is going: no line reaches it any more, and
    // this sink's end leaves standard error as the sink.
    void ReleaseStatusLine() { m_StatusLine = nullptr; }

  private:
    ViewPanelForm& m_Panel;
    PanelMessageSink* m_StatusLine;
};
