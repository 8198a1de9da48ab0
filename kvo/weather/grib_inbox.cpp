#include "kvo/weather/grib_inbox.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "kvo/core/util/utils.h"
#include "kvo/weather/grib_files_form.h"

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The block the copy moves at a time.
constexpr size_t kCopyBlock = 5000;

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

int IsGribFile(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return kGribFileUnreadable;
    char head[4] = {};
    const size_t got = std::fread(head, 1, sizeof head, f.get());
    return got == 4 && std::memcmp(head, "GRIB", 4) == 0 ? kIsGribFile : kNotGribFile;
}

std::string SafeInboxName(const std::string& path) {
    std::string name = path;
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    // No control characters in a name the user will see in the tree.
    std::string clean;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20) clean += c;
    if (clean.empty() || clean == "." || clean == "..") return "dropped.grb";
    return clean;
}

std::string FreeInboxName(const std::string& folder, const std::string& name) {
    std::error_code ec;
    if (!fs::exists(folder + name, ec)) return name;
    const size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = stem.size() == name.size() ? "" : name.substr(dot);
    for (int n = 2; n < 10000; ++n) {
        const std::string candidate = stem + "_" + std::to_string(n) + ext;
        if (!fs::exists(folder + candidate, ec)) return candidate;
    }
    return {};
}

InboxCopy CopyIntoInbox(const std::string& source, const std::string& folder) {
    InboxCopy r;
    if (SameFolder(fs::path(source).parent_path().string(), folder)) {
        r.ok = true;
        r.path = source;
        return r;
    }
    File in(std::fopen(source.c_str(), "rb"));
    if (!in) {
        r.error = std::strerror(errno);
        return r;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string name = FreeInboxName(folder, SafeInboxName(source));
    if (name.empty()) {
        r.error = "no free name in the inbox";
        return r;
    }
    r.path = folder + name;
    // "x": the file is made new, never an existing one opened.
    File out(std::fopen(r.path.c_str(), "wbx"));
    if (!out) {
        r.error = std::strerror(errno);
        return r;
    }
    char block[kCopyBlock];
    while (true) {
        const size_t got = std::fread(block, 1, sizeof block, in.get());
        if (got && std::fwrite(block, 1, got, out.get()) != got) {
            r.error = std::string("write error: ") + std::strerror(errno);
            break;
        }
        if (got < sizeof block) {
            // A short block is the end only when no error came with it.
            if (std::ferror(in.get())) r.error = "read error";
            break;
        }
    }
    if (r.error.empty() && std::fclose(out.release()) != 0)
        r.error = std::string("write error: ") + std::strerror(errno);
    if (!r.error.empty()) {
        out.reset();
        fs::remove(r.path, ec);
        return r;
    }
    r.ok = true;
    return r;
}

std::string AddGribFile(GribFilesForm& form, const std::string& path, int single) {
    if (form.m_InboxFolder.empty()) form.m_InboxFolder = CUtils::DataRootFile("GRIBS/INBOX/");
    std::string folder = form.m_InboxFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const InboxCopy copy = CopyIntoInbox(path, folder);
    if (!copy.ok)
        return "\nGRIB file not copied into the inbox:\t" + path + " (" + copy.error + ")";
    form.BuildTree(copy.path, single);
    return "\nGRIB file added to the inbox:\t" + copy.path;
}
