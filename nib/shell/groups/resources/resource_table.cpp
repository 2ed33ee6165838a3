/*
 * Keeps the objects of each web view in an inner map under its label, so a lookup needs both label
 * and rid, and a rid added for one view is not found under another's. The table shares ownership
 * and find returns a copy of the pointer, so removing an entry does not destroy an object still
 * held elsewhere.
 */
#include "nib/shell/groups/resources/resource_table.h"

#include <utility>

namespace nib {

std::uint64_t ResourceTable::add(std::string_view webview_label,
                                 std::shared_ptr<Resource> resource) {
  auto table = tables_.find(webview_label);
  if (table == tables_.end()) {
    table = tables_.emplace(std::string(webview_label), decltype(table->second){}).first;
  }
  // One counter serves all web views and only counts up, so a closed rid is not handed out again.
  const std::uint64_t rid = next_rid_++;
  table->second.emplace(rid, std::move(resource));
  return rid;
}

std::shared_ptr<Resource> ResourceTable::find(std::string_view webview_label,
                                              std::uint64_t rid) const {
  auto table = tables_.find(webview_label);
  if (table == tables_.end()) {
    return nullptr;
  }
  auto it = table->second.find(rid);
  return it == table->second.end() ? nullptr : it->second;
}

bool ResourceTable::close(std::string_view webview_label, std::uint64_t rid) {
  auto table = tables_.find(webview_label);
  return table != tables_.end() && table->second.erase(rid) == 1;
}

void ResourceTable::drop_webview(std::string_view webview_label) {
  auto table = tables_.find(webview_label);
  if (table != tables_.end()) {
    tables_.erase(table);
  }
}

std::size_t ResourceTable::size(std::string_view webview_label) const {
  auto table = tables_.find(webview_label);
  return table == tables_.end() ? 0 : table->second.size();
}

}  // namespace nib
