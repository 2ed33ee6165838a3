/*
 * Looks up embedded files and their policy hashes in a fixed slot table. Lookups by key share one
 * probe of a single slot, while listing and counting scan the whole table and skip free slots.
 */
#include "nib/assets/asset_table.h"

#include <algorithm>

#include "nib/assets/asset_slot_layout.h"
#include "nib/assets/brotli_decode.h"

namespace nib {

const AssetSlot* AssetTable::find_slot(std::string_view key) const {
  // An empty key would equal the key of a free slot, and zero slots would leave nothing to index.
  if (slots_.empty() || key.empty()) {
    return nullptr;
  }
  const AssetSlot& slot = slots_[asset_slot_index(key, hash_seed_, slots_.size())];
  // An unknown key also hashes to some slot, so only this comparison tells a hit from a miss.
  return slot.key == key ? &slot : nullptr;
}

std::optional<std::vector<std::uint8_t>> AssetTable::find_asset(std::string_view key) const {
  const AssetSlot* slot = find_slot(key);
  if (slot == nullptr) {
    return std::nullopt;
  }
  return brotli_decode(slot->brotli_stream);
}

std::vector<PolicyHash> AssetTable::policy_hashes(std::string_view key) const {
  std::vector<PolicyHash> hashes(global_policy_hashes_.begin(), global_policy_hashes_.end());
  // A key without a slot still gets the global hashes.
  if (const AssetSlot* slot = find_slot(key); slot != nullptr) {
    hashes.insert(hashes.end(), slot->page_policy_hashes.begin(), slot->page_policy_hashes.end());
  }
  return hashes;
}

std::vector<std::string_view> AssetTable::keys() const {
  std::vector<std::string_view> keys;
  for (const AssetSlot& slot : slots_) {
    if (!slot.key.empty()) {
      keys.push_back(slot.key);
    }
  }
  return keys;
}

std::size_t AssetTable::page_policy_count() const {
  return static_cast<std::size_t>(std::count_if(
      slots_.begin(), slots_.end(),
      [](const AssetSlot& s) { return !s.key.empty() && !s.page_policy_hashes.empty(); }));
}

}  // namespace nib
