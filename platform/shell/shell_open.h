#pragma once
// Opening a document with the desktop's program for it (the shell's "open"
// verb). The real back-end runs xdg-open; tests install a recording double.

#include <string>
#include <vector>

namespace kvo::shell {

class DocumentOpener {
  public:
    virtual ~DocumentOpener() = default;
    // Opens `path` (working folder `folder` when not empty); false when no
    // program could be started for it.
    virtual bool Open(const std::string& path, const std::string& folder) = 0;
};

// Runs "xdg-open <path>" directly (no command shell, so no character of the
// path is interpreted; a relative path beginning with "-" is passed as
// "./-..." so that it never reads as an option). Waits up to two seconds
// for xdg-open's verdict:
// exit code 0 is success, another code failure; still running means the
// document's program is running in its place, which counts as success.
class XdgOpener : public DocumentOpener {
  public:
    bool Open(const std::string& path, const std::string& folder) override;
};

// Records the requests and answers with `result`.
class RecordingOpener : public DocumentOpener {
  public:
    struct Request {
        std::string path;
        std::string folder;
    };
    bool Open(const std::string& path, const std::string& folder) override {
        requests.push_back({path, folder});
        return result;
    }
    std::vector<Request> requests;
    bool result = true;
};

// The opener the program uses (XdgOpener unless replaced); nullptr restores it.
DocumentOpener& Opener();
void SetOpener(DocumentOpener* opener);

}  // namespace kvo::shell
