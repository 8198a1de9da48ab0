#pragma once
// Taking a GRIB file into the inbox folder: a file dropped on the chart (or
// handed over by a mail program) is copied into the inbox under a safe
// name of its own and shown in the GRIB file manager's tree. UI thread only.

#include <string>

class GribFilesForm;

// What the first four bytes of a file say.
enum GribFileKind { kIsGribFile = 1, kNotGribFile = 2, kGribFileUnreadable = 3 };
int IsGribFile(const std::string& path);

// The name a file takes in the inbox: its base name without any folder,
// never "." or "..", never empty ("dropped.grb" then).
std::string SafeInboxName(const std::string& path);
// The first of name, name_2, name_3 ... (before the extension) that is free
// in `folder` (ending in '/'); empty when none is free below 10000.
std::string FreeInboxName(const std::string& folder, const std::string& name);

struct InboxCopy {
    bool ok = false;
    std::string path;   // where the file now lies in the inbox
    std::string error;  // why not, for the report
};
// Copies `source` into `folder` under a free safe name; an existing file is
// never replaced. A read or write error stops the copy, and the partial
// file is removed. A file already in the folder stays where it is.
InboxCopy CopyIntoInbox(const std::string& source, const std::string& folder);

// The GRIB file manager's "add a file": the file copied into the form's
// inbox folder and added to its tree. The report line, beginning with "\n".
std::string AddGribFile(GribFilesForm& form, const std::string& path, int single);
