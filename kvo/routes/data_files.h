#pragma once
// How the waypoint and route code writes its files and reports bad ones.
//
// - A save never destroys what was there: the text goes to a temporary file in
//   the same folder, which is renamed over the old file only once it is
//   completely written and flushed.
// - A file that had unreadable lines when it was loaded is remembered; the
//   first save that rewrites it first keeps the original beside it as
//   "<file>.bak" (or "<file>.bak2", ...), so nothing the loader could not read
//   is lost by saving.
// - Names taken from files (route names, waypoint file names) are reduced to
//   safe file-name characters before they become part of a path.
// UI thread only, like the rest of the waypoint and route code.

#include <string>

namespace kvo::routes {

// Writes `text` to `path` through a temporary file and a rename
// (WriteFileAtomically); temporaries an earlier, killed save left are
// removed. On failure the old file is untouched, the temporary file removed
// and `error` says why.
bool AtomicWriteFile(const std::string& path, const std::string& text,
                     std::string* error = nullptr);

// Bad lines of loaded files: the Messages panel gets "file (line n): what"
// (the first 200 bytes of it) for the first 50 lines of a reading and one
// line that there are more, and the file is marked as having unreadable
// lines. StartReading begins a reading of the file.
void StartReading(const std::string& path);
void ReportBadLine(const std::string& path, int line, const std::string& what);
void MarkFileUnreadable(const std::string& path);
bool HasUnreadableLines(const std::string& path);

// A file that is there but could not be opened or read: what the program
// holds of it is not what it holds, so no save writes over it until a later
// read succeeds. The Messages panel is told once per file (with `why`).
void KeepUnreadFile(const std::string& path, const std::string& why);
void ForgetUnreadFile(const std::string& path);
bool IsKeptUnread(const std::string& path);

// To be called before a file is rewritten: when it had unreadable lines and
// still exists, a backup copy is made beside it and the mark is cleared.
// False only when a backup was needed and could not be made (the caller must
// then not overwrite the file).
bool KeepBackupIfUnreadable(const std::string& path, std::string* backupPath = nullptr);
// The same for a file that is markup (its first non-blank character is "<"),
// such as the GPX file imported waypoints are saved back under: it is kept
// before the waypoints are written over it. False as above.
bool KeepBackupIfMarkup(const std::string& path, std::string* backupPath = nullptr);

// A name reduced to a file name that stays in the folder it is put in: the
// characters / \ < > : " | ? * and control characters are dropped, leading
// dots and blanks and trailing dots and blanks are removed (so "..", ".x" and
// names ending in a dot are impossible), and the result is cut to 200 bytes at
// a UTF-8 character boundary. May return an empty text.
std::string SafeFileName(const std::string& name);

// True when `path` (which need not exist) lies inside `folder` after both are
// made absolute and normalised; guards against names that would escape.
bool IsBelowFolder(const std::string& path, const std::string& folder);

}  // namespace kvo::routes
