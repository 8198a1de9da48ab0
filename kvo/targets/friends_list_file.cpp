#include "kvo/targets/friends_list_file.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "kvo/core/util/str_printf.h"
#include "kvo/targets/list_file_fields.h"

namespace {
constexpr size_t kSeparators = 4;  // the fifth field runs to the final "~"
}

int ReadFriendsListFile(const std::string& path, FriendsList& list) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return 0;
    if (kvo::listfile::IsBeyondAnyListFile(path)) return -1;
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    int read = 0;
    std::string raw;
    std::vector<std::string_view> fields;
    while (std::getline(in, raw)) {
        const std::string_view line = kvo::listfile::WithoutLineEnd(raw);
        if (line == "~") continue;
        std::string_view rest;
        if (!kvo::listfile::SplitFields(line, kSeparators, fields, rest)) continue;
        auto record = std::make_unique<CAisFriend>();
        record->m_Mmsi = kvo::listfile::IntOf(fields[0]);
        record->m_Name = std::string(fields[1]);
        record->m_Colour = static_cast<uint32_t>(kvo::listfile::IntOf(fields[2]));
        record->m_Hide = kvo::listfile::IntOf(fields[3]);
        record->m_Remembered = kvo::listfile::IntOf(rest);
        list.push_back(std::move(record));
        ++read;
    }
    return in.bad() ? -1 : read;
}

std::string FriendsListText(const FriendsList& list) {
    std::string text;
    for (const auto& f : list) {
        // The name goes in as an argument, never as the format.
        text += StrPrintf("%i~%s~%i~%i~%i~\n", f->m_Mmsi, f->m_Name.c_str(),
                          static_cast<int>(f->m_Colour), f->m_Hide, f->m_Remembered);
    }
    return text;
}

bool WriteFriendsListFile(const std::string& path, const FriendsList& list) {
    return kvo::listfile::ReplaceFile(path, FriendsListText(list));
}

bool IsRefusedNickNameChar(char c) {
    return c == '~' || c == '\n' || c == '\r';
}

std::string NickNameFromEntry(const std::string& typed) {
    std::string name;
    name.reserve(typed.size());
    for (char c : typed)
        if (!IsRefusedNickNameChar(c)) name += c;
    return name;
}
