#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>

namespace nib::acl {

template <typename Key, typename Value>
struct KeyedEntry {
  Key key;
  Value value;
};

// A read-only ordered map over a span of entries that some other storage keeps alive, normally
// constant data compiled into the program. Keys must be strictly ascending; the constructor
// checks this, so a table written out of order fails to compile when it is a constant and
// throws std::invalid_argument otherwise. Look-ups are binary searches and never allocate.
template <typename Key, typename Value>
class ConstMap {
 public:
  using Entry = KeyedEntry<Key, Value>;

  constexpr ConstMap() = default;
  constexpr explicit ConstMap(std::span<const Entry> entries) : entries_(entries) {
    for (std::size_t i = 1; i < entries_.size(); ++i) {
      if (!(entries_[i - 1].key < entries_[i].key)) {
        throw std::invalid_argument("ConstMap keys must be unique and in ascending order");
      }
    }
  }

  constexpr const Value* find(const Key& key) const {
    const auto* it =
        std::lower_bound(entries_.data(), entries_.data() + entries_.size(), key,
                         [](const Entry& entry, const Key& k) { return entry.key < k; });
    if (it == entries_.data() + entries_.size() || key < it->key) {
      return nullptr;
    }
    return &it->value;
  }
  constexpr bool contains(const Key& key) const { return find(key) != nullptr; }

  constexpr std::size_t size() const { return entries_.size(); }
  constexpr bool empty() const { return entries_.empty(); }
  constexpr auto begin() const { return entries_.begin(); }
  constexpr auto end() const { return entries_.end(); }
  constexpr std::span<const Entry> entries() const { return entries_; }

 private:
  std::span<const Entry> entries_;
};

}  // namespace nib::acl
