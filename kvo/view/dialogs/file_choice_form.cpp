#include "kvo/view/dialogs/file_choice_form.h"

#include <filesystem>

namespace {

std::string ChooserFilter(const std::string& filter) {
    std::string out, part;
    auto flush = [&] {
        const size_t a = part.find_first_not_of(' ');
        const size_t b = part.find_last_not_of(' ');
        if (!out.empty()) out += '|';
        out += a == std::string::npos ? std::string() : part.substr(a, b - a + 1);
        part.clear();
    };
    for (char c : filter) {
        if (c == '|')
            flush();
        else
            part += c;
    }
    if (!part.empty()) flush();
    while (!out.empty() && out.back() == '|') out.pop_back();
    return out;
}

}  // namespace

FileChoice ChooserFor(std::string title, const std::string& filter, const std::string& initial_file,
                      std::string initial_folder) {
    FileChoice choice;
    choice.title = std::move(title);
    choice.filter = ChooserFilter(filter);
    const std::string name = std::filesystem::path(initial_file).filename().string();
    if (name.find('*') == std::string::npos) choice.initial_name = name;
    choice.initial_folder = std::move(initial_folder);
    return choice;
}
