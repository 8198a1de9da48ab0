#pragma once
// The input of the intake benchmarks: the log named on the command line, or
// one made by `make_log` into the temporary folder, read as lines ending in
// CR LF as a serial port delivers them. `keep` picks the lines to replay.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct IntakeLog {
    std::filesystem::path path;
    std::vector<std::string> lines;
};

inline std::optional<IntakeLog> LoadIntakeLog(
    int argc, char** argv, const char* default_name,
    const std::function<std::vector<std::string>()>& make_log,
    const std::function<bool(const std::string&)>& keep) {
    std::filesystem::path path;
    if (argc > 1) {
        path = argv[1];
    } else {
        path = std::filesystem::temp_directory_path() / default_name;
        std::ofstream out(path, std::ios::binary);
        for (const std::string& l : make_log()) out << l << "\r\n";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return std::nullopt;
    }
    IntakeLog log{path, {}};
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty() && keep(l)) log.lines.push_back(l + "\r\n");
    }
    return log;
}
