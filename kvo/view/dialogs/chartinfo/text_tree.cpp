/*
 * Stores a tree as a flat list whose items name their parent by index; children and the indented
 * outline are found by scanning that list, so indexes stay valid as items are added.
 */
#include "kvo/view/dialogs/chartinfo/text_tree.h"

#include <functional>

int TextTree::Append(int parent, const std::string& text, int image) {
    m_Items.push_back({text, parent, image});
    return Count() - 1;
}

void TextTree::SetText(int item, const std::string& text) {
    m_Items.at(static_cast<size_t>(item)).text = text;
}

std::vector<int> TextTree::Children(int parent) const {
    std::vector<int> out;
    for (int i = 0; i < Count(); ++i)
        if (m_Items[static_cast<size_t>(i)].parent == parent) out.push_back(i);
    return out;
}

std::string TextTree::Outline() const {
    std::string out;
    // std::function lets the lambda call itself by name.
    std::function<void(int, int)> walk = [&](int parent, int depth) {
        for (int child : Children(parent)) {
            out += std::string(static_cast<size_t>(depth) * 2, ' ') + At(child).text + "\n";
            walk(child, depth + 1);
        }
    };
    walk(-1, 0);
    return out;
}
