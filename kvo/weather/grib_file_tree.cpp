// The tree of loaded GRIB messages, as data.

#include "kvo/weather/grib_file_tree.h"

#include <algorithm>

// Keeps all items in one map from handle to item, with the links between them stored as handles:
// each item names its parent and lists its children in order, and m_Roots lists the top level.
// Insert and Delete keep both directions of a link in step. An unknown or deleted handle is
// harmless in each method, which then does nothing or returns an empty result. The tree owns the
// records; Record only lends a pointer.
GribTreeItem GribFileTree::Insert(GribTreeItem parent, const std::string& text) {
    if (parent && !Exists(parent)) return 0;
    const GribTreeItem item = m_Next++;
    Item& it = m_Items[item];
    it.parent = parent;
    it.text = text;
    if (parent)
        m_Items[parent].children.push_back(item);
    else
        m_Roots.push_back(item);
    return item;
}

// Removes the subtree, children first, but leaves the parent's child list alone; Delete has to
// unlink the top item beforehand.
void GribFileTree::Erase(GribTreeItem item) {
    auto found = m_Items.find(item);
    if (found == m_Items.end()) return;
    const std::vector<GribTreeItem> children = found->second.children;
    for (GribTreeItem child : children) Erase(child);
    m_Items.erase(item);
}

bool GribFileTree::Delete(GribTreeItem item) {
    auto found = m_Items.find(item);
    if (found == m_Items.end()) return false;
    const GribTreeItem parent = found->second.parent;
    // The reference stays valid while the item is erased, since a std::map keeps its other
    // elements in place.
    std::vector<GribTreeItem>& siblings = parent ? m_Items[parent].children : m_Roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    Erase(item);
    return true;
}

// m_Next is not set back, so handles from before the clearing do not come to name new items.
void GribFileTree::Clear() {
    m_Items.clear();
    m_Roots.clear();
}

const std::string& GribFileTree::Text(GribTreeItem item) const {
    static const std::string kNone;
    auto found = m_Items.find(item);
    return found == m_Items.end() ? kNone : found->second.text;
}

void GribFileTree::SetText(GribTreeItem item, const std::string& text) {
    auto found = m_Items.find(item);
    if (found != m_Items.end()) found->second.text = text;
}

bool GribFileTree::IsExpanded(GribTreeItem item) const {
    auto found = m_Items.find(item);
    return found != m_Items.end() && found->second.expanded;
}

void GribFileTree::Expand(GribTreeItem item) {
    auto found = m_Items.find(item);
    if (found != m_Items.end()) found->second.expanded = true;
}

// A record the item already had is destroyed. With an unknown handle the record passed in is
// destroyed on return.
void GribFileTree::SetRecord(GribTreeItem item, std::unique_ptr<GribMessage> record) {
    auto found = m_Items.find(item);
    if (found != m_Items.end()) found->second.record = std::move(record);
}

std::unique_ptr<GribMessage> GribFileTree::TakeRecord(GribTreeItem item) {
    auto found = m_Items.find(item);
    if (found == m_Items.end()) return nullptr;
    return std::move(found->second.record);
}

GribTreeItem GribFileTree::Parent(GribTreeItem item) const {
    auto found = m_Items.find(item);
    return found == m_Items.end() ? 0 : found->second.parent;
}

// Returns a copy, so callers can change the tree while they walk the list.
std::vector<GribTreeItem> GribFileTree::Children(GribTreeItem parent) const {
    if (!parent) return m_Roots;
    auto found = m_Items.find(parent);
    return found == m_Items.end() ? std::vector<GribTreeItem>{} : found->second.children;
}

// The pointer is valid until the item is deleted or its record is taken or replaced.
GribMessage* GribFileTree::Record(GribTreeItem item) const {
    auto found = m_Items.find(item);
    return found == m_Items.end() ? nullptr : found->second.record.get();
}

bool GribFileTree::IsChecked(GribTreeItem item) const {
    auto found = m_Items.find(item);
    return found != m_Items.end() && found->second.checked;
}

void GribFileTree::SetChecked(GribTreeItem item, bool checked) {
    auto found = m_Items.find(item);
    if (found != m_Items.end()) found->second.checked = checked;
}
