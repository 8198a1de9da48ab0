#pragma once
// Taking a GRIB file into the inbox folder: a file dropped on the chart or
// on the File Management window, or named on the command line, is copied
// into the inbox under a safe, free name of its own and shown in the tree;
// files of the outside folder and of the mail's staging folder are moved.
// Nothing in the inbox is ever replaced. UI thread only.

#include <string>

class GribFilesForm;

// What the first four bytes of a file say.
enum GribFileKind { kIsGribFile = 1, kNotGribFile = 2, kGribFileUnreadable = 3 };
int IsGribFile(const std::string& path);

// The name a file takes: only the part after the last "/" or "\", without
// "..", control characters or the characters reserved in file names
// (< > : " | ? *), not beginning with a dot or a blank (never a hidden
// file); `fallback` when nothing is left.
std::string SafeInboxName(const std::string& path, const std::string& fallback = "dropped.grb");
// `name` when it is free in `folder` (ending in '/'), else the first free
// name + "001", "002" ... before its extension (WIND.GRB: WIND001.GRB);
// empty when none is free.
std::string FreeInboxName(const std::string& folder, const std::string& name);

struct InboxCopy {
    bool ok = false;
    std::string path;   // where the file now lies
    std::string error;  // why not, for the report
};
// Copies (or with `move`, moves) `source` into `folder` under its safe,
// free name; an existing file is never replaced and no link is followed
// at the target. A failed copy leaves nothing behind; a failed move leaves
// the file where it was. A file already in the folder stays where it is.
InboxCopy BringIntoInbox(const std::string& source, const std::string& folder, bool move);

// The GRIB file manager's "add a file": the file copied into the form's
// inbox folder and its messages added to the tree. With `show` (a file
// dropped on the chart or opened) its messages are checked and shown: the
// chart fits their area, the viewer shows their issue and animates. The
// report line, beginning with "\n".
std::string AddGribFile(GribFilesForm& form, const std::string& path, int show);
