#pragma once
// The Messages log: the file "logfiles\\!messages.txt" below the data root,
// to which the View Panels append their text, and its archive copies
// "LogFiles\\MsgLogs 001.txt" ... made by "Restart LogFile".
//
// Text is never lost on the way: a missing log folder is made, and an
// append that fails says why, so its caller can keep the text.

#include <string>

class MessageLog {
  public:
    // The log below `data_root` (with or without a trailing '/'); an empty
    // root is the program's data root, looked up when first needed.
    explicit MessageLog(std::string data_root = {}) : m_DataRoot(std::move(data_root)) {}

    // The log folder as it is spelt on disk ("LogFiles" when none exists yet).
    std::string Folder() const;
    // The log file's path.
    std::string Path() const;
    bool Exists() const;

    // Appends `text` to the end of the log, making the folder and the file
    // when missing; false, with `reason`, when it could not be written.
    bool Append(const std::string& text, std::string* reason = nullptr);

    // "Size of Logfile is 1.23 Kb", or "File Not Found" without a log.
    std::string SizeText() const;

    struct Restart {
        bool ok = false;
        std::string target;  // the archive copy's path (empty without a free name)
        std::string text;    // the message box's text and caption
        std::string caption;
    };
    // Copies the log to the lowest free "MsgLogs nnn.txt" of the log folder
    // (never over a file) and, when the copy stands, removes the log, so the
    // next save starts a new one. A failure leaves the log as it was and
    // says so.
    Restart RestartLogFile();

  private:
    std::string Root() const;
    std::string m_DataRoot;
};
