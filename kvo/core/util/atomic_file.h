#pragma once
// Files written so that a crash or a kill never leaves a damaged one: the
// text goes to a temporary file "<file>.tmp-XXXXXX" in the same folder, is
// flushed to the disk, and only then takes the file's name. A save killed
// before that leaves the old file (or none) and its temporary, which the
// next save of the same file removes.

#include <string>
#include <string_view>

// Writes `text` as `path`. With `replace` an existing file is replaced;
// without it an existing file is left alone and the result is false with
// `exists` set. On failure nothing but the old file remains and `error`
// (when given) says why.
bool WriteFileAtomically(const std::string& path, const std::string& text,
                         std::string* error = nullptr, bool replace = true, bool* exists = nullptr);

// The same for a text made in parts: a large file never sits whole in
// memory, and each part goes on its way to the disk while the next is made.
// Nothing takes the file's name before Commit; a writer dropped uncommitted
// leaves the old file and removes its temporary.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once a part could not be written; Commit then says why.
    bool Write(std::string_view part);
    // As WriteFileAtomically from the flush on; once.
    bool Commit(std::string* error = nullptr, bool replace = true, bool* exists = nullptr);

  private:
    std::string m_Path;
    std::string m_Temp;
    int m_Fd = -1;
    int m_Errno = 0;
    long long m_Written = 0;
};

// Gives the written temporary `temp` the name `path`. With `replace` a
// rename; without it the name must be free: a hard link where the file
// system has them (FAT and exFAT have not: there the name is looked up and
// then renamed to), and the temporary name goes. On failure `temp` stays,
// and `err` holds the errno (EEXIST when the name is taken).
bool PutFileInPlace(const std::string& temp, const std::string& path, bool replace, int* err);
// Flushes the folder of `path`: a rename or a new name lasts a power cut
// only then.
void SyncFolderOf(const std::string& path);

// Tests stand in for a file system without hard links with a `link` of
// their own; null restores the system's.
void SetLinkForTests(int (*link)(const char*, const char*));

// Removes the temporaries "<path>.tmp-*" that earlier saves of `path` left.
void RemoveStaleTemporaries(const std::string& path);
