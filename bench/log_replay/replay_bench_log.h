#pragma once
// The log both replay benchmarks play: the demo voyage's sentences repeated
// to `lines` lines in a temporary file named `name`.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline std::filesystem::path MakeReplayBenchLog(const std::string& name, size_t lines) {
    std::ifstream in(KVO_DEMO_LOG, std::ios::binary);
    std::vector<std::string> once;
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '#') once.push_back(l + "\n");
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream out(path, std::ios::binary);
    for (size_t n = 0; !once.empty() && n < lines; ++n) out << once[n % once.size()];
    return path;
}

inline size_t CountLogLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    size_t n = 0;
    for (std::string l; std::getline(in, l);) ++n;
    return n;
}
