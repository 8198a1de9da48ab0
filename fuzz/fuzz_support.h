#pragma once
// What every fuzz target shares: quiet message sinks (a parser's reports
// are not what is fuzzed), a scratch file for the parsers that read files,
// and a check that fails the run the way a sanitizer does.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kvo/core/util/panel_messages.h"

namespace kvo::fuzz {

class QuietPanel : public PanelMessageSink {
  public:
    void Post(const std::string&, int, Colour, bool) override {}
};

// Installs the quiet Messages panel once per process.
inline void Quiet() {
    static QuietPanel panel;
    static const bool done = [] {
        SetMessagesPanelSink(&panel);
        return true;
    }();
    (void)done;
}

// A folder of this process below the temporary folder, made once and
// removed when the process ends.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvo-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    static const bool cleaned = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return true;
    }();
    (void)cleaned;
    return folder;
}

// Writes the input into `name` of the scratch folder and returns its path.
inline std::string ScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) std::abort();
    return path;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A property of the parser that must hold for every input.
#define KVO_FUZZ_CHECK(condition)                                                              \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

}  // namespace kvo::fuzz
