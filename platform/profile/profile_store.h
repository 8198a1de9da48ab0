#pragma once
// The user's profile: the program's settings between runs, in place of a
// registry key. One text file below the user's XDG config folder, organised
// as sections of named values. Section and value names match without regard
// to letter case, as registry names do; the spelling first written is kept.
//
// Values are kept as text; integers are written as decimal text. Every write
// is saved at once (as a registry write would be), except inside a
// ProfileBatch, which saves once when the outermost batch ends, and a write
// saved behind (WriteStringSavedBehind), which the store's own worker saves.
// A save writes a temporary file and renames it over the old one, so a crash
// leaves either the old or the new profile, never a truncated one. The file
// is written outside the lock that guards the values, so a worker's save,
// however long the disk takes to flush it, keeps no reader waiting; a save
// never replaces the file with a text older than the one it holds.
//
// The file: values of the empty section (the application key itself) come
// first, then "[Section\Name]" headers each followed by its "name=value"
// lines. Backslash, line breaks, tabs and "=" in names are escaped, and so
// is a ";" or "#" that begins a name (else the line would read as a comment).

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kvo::profile {

class ProfileStore {
  public:
    // Opens the profile at `file`; a missing file is an empty profile.
    explicit ProfileStore(std::filesystem::path file);
    // Waits for a save behind still on its way.
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // $KVO_PROFILE when set, else $XDG_CONFIG_HOME/tidewisp/kvo.ini,
    // else ~/.config/tidewisp/kvo.ini.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& path() const { return m_File; }

    // The value as text, or nothing when the value does not exist.
    std::optional<std::string> Find(std::string_view section, std::string_view name) const;
    // The value as a whole number; `def` when missing or not a number.
    int GetInt(std::string_view section, std::string_view name, int def) const;
    std::string GetString(std::string_view section, std::string_view name,
                          std::string_view def) const;
    // Binary values are stored as hexadecimal text; nothing when missing or malformed.
    std::optional<std::vector<uint8_t>> GetBinary(std::string_view section,
                                                  std::string_view name) const;

    bool WriteInt(std::string_view section, std::string_view name, int value);
    bool WriteString(std::string_view section, std::string_view name, std::string_view value);
    bool WriteBinary(std::string_view section, std::string_view name,
                     const std::vector<uint8_t>& value);
    // The value at once, its save on the store's worker: for a write the UI
    // thread must not wait for, as a busy disk can take a second to flush a
    // save. Inside a batch, the batch saves it. A failed save is in LastError.
    void WriteStringSavedBehind(std::string_view section, std::string_view name,
                                std::string_view value);
    // True when the value existed.
    bool DeleteValue(std::string_view section, std::string_view name);
    // Removes the section and every section below it ("A" removes "A\B").
    bool DeleteSection(std::string_view section);

    std::vector<std::string> SectionNames() const;
    std::vector<std::string> ValueNames(std::string_view section) const;

    // A first start: a profile that has no file yet takes the values of the
    // starter file `starter` (those it does not hold already) and is saved.
    // False, and nothing changed, when the profile has a file or the
    // starter cannot be read.
    bool SeedFrom(const std::filesystem::path& starter);

    // Writes the whole profile atomically; false (with LastError) on failure.
    bool Save();
    // Re-reads the file, dropping unsaved changes (after another program wrote it).
    // False when the file exists but cannot be read: until a reload reads it,
    // every save is refused (LastError says so) and the file stays as it is.
    bool Reload();
    std::string LastError() const;

    // The file's text as a save would write it.
    std::string Serialise() const;

  private:
    friend class ProfileBatch;
    struct Value {
        std::string name;
        std::string text;
    };
    struct Section {
        std::string name;
        std::vector<Value> values;
    };

    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;
    bool Store(std::string_view section, std::string_view name, std::string text);
    bool SaveIfNotBatched();
    bool SaveLocked();
    // Writes the text taken as the `number`th unless a later one is in the
    // file already; the reason of a failure in `error`.
    bool WriteFile(uint64_t number, const std::string& text, std::string* error);
    void SaveBehindLoop();
    void Parse(const std::string& text);

    std::filesystem::path m_File;
    std::vector<Section> m_Sections;
    mutable std::recursive_mutex m_Mutex;
    int batch_depth_ = 0;
    bool m_Dirty = false;
    // The file exists but could not be read: it is never written over.
    bool m_Unreadable = false;
    std::string last_error_;
    // Texts are numbered as they are taken (under m_Mutex) and written in
    // turn under m_FileMutex.
    uint64_t m_TextsTaken = 0;
    std::mutex m_FileMutex;
    uint64_t m_TextWritten = 0;
    // The worker that saves behind, made at the first such write.
    std::mutex m_SaverMutex;
    std::condition_variable m_SaverWake;
    bool m_SaveWanted = false;
    bool m_SaverStop = false;
    std::thread m_Saver;
};

// Collects the writes made while it lives into one save.
class ProfileBatch {
  public:
    explicit ProfileBatch(ProfileStore& store);
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

  private:
    ProfileStore& m_Store;
};

// The program's own profile, opened at DefaultPath() on first use.
ProfileStore& AppProfile();
// Points the program's profile at another file (tests, tools); reopens it.
void UseAppProfileFile(const std::filesystem::path& file);

}  // namespace kvo::profile
