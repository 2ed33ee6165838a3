#include "nib/assets/asset_slot_layout.h"

#include <algorithm>
#include <bit>

#include "nib/assets/asset_key_hash.h"

namespace nib {
namespace {

bool has_duplicates(std::span<const std::string_view> keys) {
  std::vector<std::string_view> sorted(keys.begin(), keys.end());
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// Tries seeds for one slot count; fills the layout and returns true on the first seed that
// gives every key a slot of its own.
bool try_slot_count(std::span<const std::string_view> keys, AssetSlotLayout& layout) {
  constexpr std::uint64_t seeds_per_size = 4096;
  std::vector<bool> taken(layout.slot_count);
  for (std::uint64_t seed = 0; seed < seeds_per_size; ++seed) {
    std::fill(taken.begin(), taken.end(), false);
    layout.slot_of_key.clear();
    bool collided = false;
    for (const std::string_view key : keys) {
      const std::size_t slot = asset_slot_index(key, seed, layout.slot_count);
      if (taken[slot]) {
        collided = true;
        break;
      }
      taken[slot] = true;
      layout.slot_of_key.push_back(slot);
    }
    if (!collided) {
      layout.seed = seed;
      return true;
    }
  }
  return false;
}

}  // namespace

std::size_t asset_slot_index(std::string_view key, std::uint64_t seed, std::size_t slot_count) {
  return static_cast<std::size_t>(asset_key_hash(key, seed) & (slot_count - 1));
}

std::optional<AssetSlotLayout> layout_asset_slots(std::span<const std::string_view> keys) {
  if (has_duplicates(keys)) {
    return std::nullopt;
  }
  // Start at twice the key count; a frontend of a few files settles there after a few seeds,
  // larger ones grow the table until a collision-free seed is found.
  AssetSlotLayout layout;
  for (layout.slot_count = std::bit_ceil(keys.size() * 2 + 1); layout.slot_count != 0;
       layout.slot_count *= 2) {
    if (try_slot_count(keys, layout)) {
      return layout;
    }
  }
  return std::nullopt;
}

}  // namespace nib
