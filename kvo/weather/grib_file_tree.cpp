// The tree of loaded GRIB messages, as data.

#include "kvo/weather/grib_file_tree.h"

#include <algorithm>

GribTreeItem GribFileTree::Insert(GribTreeItem parent, const std::string& text) {
    if (parent && !Exists(parent)) return 0;
    const GribTreeItem item = next_++;
    Item& it = items_[item];
    it.parent = parent;
    it.text = text;
    if (parent)
        items_[parent].children.push_back(item);
    else
        roots_.push_back(item);
    return item;
}

void GribFileTree::Erase(GribTreeItem item) {
    auto found = items_.find(item);
    if (found == items_.end()) return;
    const std::vector<GribTreeItem> children = found->second.children;
    for (GribTreeItem child : children) Erase(child);
    items_.erase(item);
}

bool GribFileTree::Delete(GribTreeItem item) {
    auto found = items_.find(item);
    if (found == items_.end()) return false;
    const GribTreeItem parent = found->second.parent;
    std::vector<GribTreeItem>& siblings = parent ? items_[parent].children : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    Erase(item);
    return true;
}

void GribFileTree::Clear() {
    items_.clear();
    roots_.clear();
}

const std::string& GribFileTree::Text(GribTreeItem item) const {
    static const std::string kNone;
    auto found = items_.find(item);
    return found == items_.end() ? kNone : found->second.text;
}

void GribFileTree::SetText(GribTreeItem item, const std::string& text) {
    auto found = items_.find(item);
    if (found != items_.end()) found->second.text = text;
}

bool GribFileTree::IsExpanded(GribTreeItem item) const {
    auto found = items_.find(item);
    return found != items_.end() && found->second.expanded;
}

void GribFileTree::Expand(GribTreeItem item) {
    auto found = items_.find(item);
    if (found != items_.end()) found->second.expanded = true;
}

void GribFileTree::SetRecord(GribTreeItem item, std::unique_ptr<GribMessage> record) {
    auto found = items_.find(item);
    if (found != items_.end()) found->second.record = std::move(record);
}

std::unique_ptr<GribMessage> GribFileTree::TakeRecord(GribTreeItem item) {
    auto found = items_.find(item);
    if (found == items_.end()) return nullptr;
    return std::move(found->second.record);
}

GribTreeItem GribFileTree::Parent(GribTreeItem item) const {
    auto found = items_.find(item);
    return found == items_.end() ? 0 : found->second.parent;
}

std::vector<GribTreeItem> GribFileTree::Children(GribTreeItem parent) const {
    if (!parent) return roots_;
    auto found = items_.find(parent);
    return found == items_.end() ? std::vector<GribTreeItem>{} : found->second.children;
}

GribMessage* GribFileTree::Record(GribTreeItem item) const {
    auto found = items_.find(item);
    return found == items_.end() ? nullptr : found->second.record.get();
}

bool GribFileTree::IsChecked(GribTreeItem item) const {
    auto found = items_.find(item);
    return found != items_.end() && found->second.checked;
}

void GribFileTree::SetChecked(GribTreeItem item, bool checked) {
    auto found = items_.find(item);
    if (found != items_.end()) found->second.checked = checked;
}
