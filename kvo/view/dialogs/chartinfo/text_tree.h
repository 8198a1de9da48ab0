#pragma once
// A tree of text items as a tree control shows it, kept without a window:
// the dialogs' forms build it, their windows copy it into their controls.

#include <string>
#include <vector>

class TextTree {
  public:
    struct Item {
        std::string text;
        int parent = -1;  // -1: a root item
        int image = -1;   // image list index, -1: none
    };

    // A new item after the parent's last child (-1: after the last root).
    int Append(int parent, const std::string& text, int image = -1);
    void SetText(int item, const std::string& text);
    const Item& At(int item) const { return m_Items.at(static_cast<size_t>(item)); }
    int Count() const { return static_cast<int>(m_Items.size()); }
    // Children in their order (-1: the roots).
    std::vector<int> Children(int parent) const;
    // The whole tree, one item a line, two spaces of indent per level.
    std::string Outline() const;

  private:
    std::vector<Item> m_Items;
};
