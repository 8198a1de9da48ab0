#pragma once
// The "Log/Clear Messages" dialog's plain half (CDlgLogMessages): the
// Messages panel's choice to save its text to the log, clear it, or both,
// the log's size, opening it in an editor, and restarting it.

#include <optional>
#include <string>

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/panels/message_log.h"

enum LogMessagesControl : int {
    kLogCancel = 2,
    kLogSaveAndClear = 1150,  // "Save && Clear"
    kLogSaveOnly = 1151,      // "Save (Don't Clear)"
    kLogClearOnly = 1152,     // "Clear (Don't Save)"
    kLogSizeLabel = 1153,     // "Size of Logfile is ..."
    kLogOpenInEditor = 1154,  // "Open in Notepad"
    kLogRestart = 1155,       // "Restart LogFile"
};

class LogMessagesForm : public DialogForm {
  public:
    // The dialog's results the Messages panel acts on.
    static constexpr int kSaveAndClear = 111;
    static constexpr int kSaveOnly = 222;
    static constexpr int kClearOnly = 333;
    static constexpr int kCancel = 2;
    // The static text naming the saved file.
    static constexpr const char* kSavedFileText = "/LogFiles/!messages.txt";

    explicit LogMessagesForm(MessageLog& log) : m_Log(log) {}
    std::string Name() const override { return "Log/Clear Messages"; }

    // On opening: the size label.
    void OnInitDialog() { ShowLogFileSize(); }
    void ShowLogFileSize() { m_SizeLabel = m_Log.SizeText(); }
    // The result a button closes the dialog with; 0 for the buttons that
    // keep it open (open in editor, restart).
    static int ResultOf(int button);

    struct Notice {
        std::string text;
        std::string caption;
    };
    // "Open in Notepad": the log in the desktop's editor for text; a notice
    // when there is no log or nothing can open it.
    std::optional<Notice> OnOpenInEditor();
    // "Restart LogFile": the archive copy, the size label refreshed, and
    // the notice that says what became of the log.
    Notice OnRestartLogFile();

    std::string m_SizeLabel;

  private:
    MessageLog& m_Log;
};
