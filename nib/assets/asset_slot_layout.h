#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace nib {

// Placement of a set of asset keys in an open-addressing table in which every key has a slot of
// its own, so a lookup is one hash and one key comparison. Computed when the program is built.
struct AssetSlotLayout {
  std::uint64_t seed = 0;
  std::size_t slot_count = 1;            // a power of two
  std::vector<std::size_t> slot_of_key;  // slot index of each key, in the order given
};

// Slot index of a key for the given seed and (power-of-two) slot count.
std::size_t asset_slot_index(std::string_view key, std::uint64_t seed, std::size_t slot_count);

// Finds a seed that places the (unique) keys in distinct slots of a table twice as large as
// the key count, rounded up to a power of two. Nothing when the keys are not unique.
std::optional<AssetSlotLayout> layout_asset_slots(std::span<const std::string_view> keys);

}  // namespace nib
