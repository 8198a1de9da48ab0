#pragma once
// The tree of loaded GRIB messages as data: items with a text, a check box,
// an expanded state, children in order and, for a message, its record. The
// GRIB File Management window shows it in its tree control; the decoder
// reaches it as a GribMessageTree (partner look-up, checking the partner).
//
// Item handles count up from 1 and are never reused, so a handle kept after
// its item was deleted names no item (Exists is false) instead of another.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kvo/weather/grib.h"

class GribFileTree : public GribMessageTree {
  public:
    GribFileTree() = default;
    GribFileTree(const GribFileTree&) = delete;
    GribFileTree& operator=(const GribFileTree&) = delete;

    // A new item at the end of `parent`'s children (0: the root level).
    GribTreeItem Insert(GribTreeItem parent, const std::string& text);
    // Deletes the item with everything below it, records included.
    bool Delete(GribTreeItem item);
    void Clear();

    bool Exists(GribTreeItem item) const { return m_Items.count(item) != 0; }
    bool Empty() const { return m_Items.empty(); }
    std::vector<GribTreeItem> Roots() const { return m_Roots; }
    const std::string& Text(GribTreeItem item) const;
    void SetText(GribTreeItem item, const std::string& text);
    bool IsExpanded(GribTreeItem item) const;
    void Expand(GribTreeItem item);
    // Gives the item its record (the tree owns it from now on).
    void SetRecord(GribTreeItem item, std::unique_ptr<GribMessage> record);
    // Takes the record out of the item (the item stays, without record).
    std::unique_ptr<GribMessage> TakeRecord(GribTreeItem item);

    // GribMessageTree.
    GribTreeItem Parent(GribTreeItem item) const override;
    std::vector<GribTreeItem> Children(GribTreeItem parent) const override;
    GribMessage* Record(GribTreeItem item) const override;
    bool IsChecked(GribTreeItem item) const override;
    void SetChecked(GribTreeItem item, bool checked) override;

  private:
    struct Item {
        GribTreeItem parent = 0;
        std::vector<GribTreeItem> children;
        std::string text;
        bool checked = false;
        bool expanded = false;
        std::unique_ptr<GribMessage> record;
    };
    void Erase(GribTreeItem item);

    std::map<GribTreeItem, Item> m_Items;
    std::vector<GribTreeItem> m_Roots;
    GribTreeItem m_Next = 1;
};
