#include "kvo/view/panels/log_messages_form.h"

#include "kvo/res/string_table.h"
#include "platform/shell/shell_open.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kErrorOpeningFile = 35507,
    kFileNotFoundText = 35504,
};

}  // namespace

int LogMessagesForm::ResultOf(int button) {
    switch (button) {
        case kLogSaveAndClear:
            return kSaveAndClear;
        case kLogSaveOnly:
            return kSaveOnly;
        case kLogClearOnly:
            return kClearOnly;
        case kLogCancel:
            return kCancel;
        default:
            return 0;
    }
}

std::optional<LogMessagesForm::Notice> LogMessagesForm::OnOpenInEditor() {
    if (!m_Log.Exists()) return Notice{ResString(kErrorOpeningFile), ResString(kFileNotFoundText)};
    // The desktop's program for text files stands in for Notepad; it is
    // started without waiting for it.
    if (kvo::shell::Opener().Open(m_Log.Path(), "")) return std::nullopt;
    return Notice{"No program was found to open " + m_Log.Path() + ".",
                  ResString(kErrorOpeningFile)};
}

LogMessagesForm::Notice LogMessagesForm::OnRestartLogFile() {
    const MessageLog::Restart r = m_Log.RestartLogFile();
    ShowLogFileSize();
    return {r.text, r.caption};
}
