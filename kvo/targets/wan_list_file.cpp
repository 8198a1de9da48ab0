#include "kvo/targets/wan_list_file.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "kvo/targets/list_file_fields.h"

namespace {
constexpr size_t kSeparators = 9;  // the time-out runs to the final "~"
}

int ReadWanListFile(const std::string& path, WanList& list) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return 0;
    if (kvo::listfile::IsBeyondAnyListFile(path)) return -1;
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    using kvo::listfile::DoubleOf;
    using kvo::listfile::IntOf;
    int read = 0;
    std::string raw;
    std::vector<std::string_view> f;
    while (std::getline(in, raw)) {
        const std::string_view line = kvo::listfile::WithoutLineEnd(raw);
        if (line.empty()) continue;
        std::string_view rest;
        if (!kvo::listfile::SplitFields(line, kSeparators, f, rest)) continue;
        auto entry = std::make_unique<CWanTarget>();
        entry->m_Name = std::string(f[0]);
        entry->m_Host = std::string(f[1]);
        entry->m_Port = IntOf(f[2]);
        entry->m_OwnShip = IntOf(f[3]);
        entry->m_Connect = IntOf(f[4]);
        entry->m_Lat = DoubleOf(f[5]);
        entry->m_Lon = DoubleOf(f[6]);
        entry->m_Sog = DoubleOf(f[7]);
        entry->m_Cog = DoubleOf(f[8]);
        entry->m_Timeout = IntOf(rest);
        entry->m_ConnectionId = 0;
        list.push_back(std::move(entry));
        ++read;
    }
    return in.bad() ? -1 : read;
}

std::string WanListText(const WanList& list) {
    using kvo::listfile::FixedSix;
    std::string text;
    for (const auto& e : list) {
        text += e->m_Name + "~" + e->m_Host + "~" + std::to_string(e->m_Port) + "~" +
                std::to_string(e->m_OwnShip) + "~" + std::to_string(e->m_Connect) + "~" +
                FixedSix(e->m_Lat) + "~" + FixedSix(e->m_Lon) + "~" + FixedSix(e->m_Sog) + "~" +
                FixedSix(e->m_Cog) + "~" + std::to_string(e->m_Timeout) + "~\n";
    }
    return text;
}

bool WriteWanListFile(const std::string& path, const WanList& list) {
    return kvo::listfile::ReplaceFile(path, WanListText(list));
}
