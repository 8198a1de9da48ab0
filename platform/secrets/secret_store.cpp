#include "platform/secrets/secret_store.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kvo::secrets {

namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.tidewisp.KVO.Secret";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// A key names a file: only letters, digits, "-" and "_" stay.
std::string FileName(const std::string& key) {
    std::string name;
    for (char c : key)
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return name;
}

SecretStore* g_installed = nullptr;

}  // namespace

FileSecretStore::FileSecretStore(std::string folder) : m_Folder(std::move(folder)) {}

std::string FileSecretStore::DefaultFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::string(data) + "/tidewisp/secrets";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/tidewisp/secrets";
}

std::string FileSecretStore::PathOf(const std::string& key) const {
    return m_Folder + "/" + FileName(key);
}

std::optional<std::string> FileSecretStore::Lookup(const std::string& key) {
    std::ifstream in(PathOf(key), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool FileSecretStore::Store(const std::string& key, const std::string& value) {
    std::error_code ec;
    std::filesystem::create_directories(m_Folder, ec);
    chmod(m_Folder.c_str(), 0700);
    // Written to a new file made 0600 from its first byte, then renamed over.
    const std::string path = PathOf(key);
    const std::string temp = path + ".new";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    fchmod(fd, 0600);
    const bool written =
        write(fd, value.data(), value.size()) == ssize_t(value.size()) && fsync(fd) == 0;
    close(fd);
    if (!written || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

void FileSecretStore::Clear(const std::string& key) {
    unlink(PathOf(key).c_str());
}

SystemSecretStore::SystemSecretStore(std::string fallbackFolder)
    : m_File(std::move(fallbackFolder)) {}

std::optional<std::string> SystemSecretStore::Lookup(const std::string& key) {
    GError* error = nullptr;
    gchar* found =
        secret_password_lookup_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
    if (error) g_error_free(error);
    if (found) {
        std::string value(found);
        secret_password_free(found);
        return value;
    }
    return m_File.Lookup(key);
}

bool SystemSecretStore::Store(const std::string& key, const std::string& value) {
    GError* error = nullptr;
    const std::string label = "Tidewisp KVO: " + key;
    m_InService =
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                   value.c_str(), nullptr, &error, "key", key.c_str(), nullptr);
    if (error) g_error_free(error);
    if (m_InService) {
        // No copy stays behind in the file of a time without the service.
        m_File.Clear(key);
        return true;
    }
    return m_File.Store(key, value);
}

void SystemSecretStore::Clear(const std::string& key) {
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
    if (error) g_error_free(error);
    m_File.Clear(key);
}

std::optional<std::string> RecordingSecretStore::Lookup(const std::string& key) {
    if (!has_value || key != stored_key) return std::nullopt;
    return stored_value;
}

bool RecordingSecretStore::Store(const std::string& key, const std::string& value) {
    stored_key = key;
    stored_value = value;
    has_value = true;
    ++stores;
    return true;
}

void RecordingSecretStore::Clear(const std::string& key) {
    if (key == stored_key) has_value = false;
}

SecretStore& UserSecrets() {
    static SystemSecretStore system;
    return g_installed ? *g_installed : system;
}

void SetUserSecrets(SecretStore* store) {
    g_installed = store;
}

}  // namespace kvo::secrets
