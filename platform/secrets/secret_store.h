#pragma once
// Where the program keeps a secret of the user's (the position-sharing
// service's password): never in the profile, never in a log. The desktop's
// Secret Service (through libsecret) when one answers on the session bus,
// else a file only the user may read (mode 0600) below the XDG data folder.

#include <optional>
#include <string>

namespace kvo::secrets {

class SecretStore {
  public:
    virtual ~SecretStore() = default;
    // The secret kept under `key`; nothing when there is none.
    virtual std::optional<std::string> Lookup(const std::string& key) = 0;
    // Keeps `value` under `key`; false when it could not be kept.
    virtual bool Store(const std::string& key, const std::string& value) = 0;
    virtual void Clear(const std::string& key) = 0;
};

// A 0600 file per key in `folder` (made 0700 when missing).
class FileSecretStore : public SecretStore {
  public:
    explicit FileSecretStore(std::string folder);
    // $XDG_DATA_HOME/tidewisp/secrets, else ~/.local/share/tidewisp/secrets.
    static std::string DefaultFolder();
    std::optional<std::string> Lookup(const std::string& key) override;
    bool Store(const std::string& key, const std::string& value) override;
    void Clear(const std::string& key) override;
    std::string PathOf(const std::string& key) const;

  private:
    std::string m_Folder;
};

// The Secret Service, with the file store where it does not answer.
class SystemSecretStore : public SecretStore {
  public:
    explicit SystemSecretStore(std::string fallbackFolder = FileSecretStore::DefaultFolder());
    std::optional<std::string> Lookup(const std::string& key) override;
    bool Store(const std::string& key, const std::string& value) override;
    void Clear(const std::string& key) override;
    // Where the last Store went: true for the Secret Service.
    bool LastStoreInService() const { return m_InService; }

  private:
    FileSecretStore m_File;
    bool m_InService = false;
};

// Keeps everything in memory and counts the calls (tests).
class RecordingSecretStore : public SecretStore {
  public:
    std::optional<std::string> Lookup(const std::string& key) override;
    bool Store(const std::string& key, const std::string& value) override;
    void Clear(const std::string& key) override;
    std::string stored_key, stored_value;
    bool has_value = false;
    int stores = 0;
};

// The program's store (a SystemSecretStore unless one is installed).
SecretStore& UserSecrets();
// nullptr puts the program's own back.
void SetUserSecrets(SecretStore* store);

}  // namespace kvo::secrets
