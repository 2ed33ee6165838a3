#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "nib/assets/policy_hash.h"

namespace nib {

// One slot of the build-time lookup table. A free slot has an empty key (asset keys always
// begin with "/"). The stream is the file's bytes as one Brotli stream; the page records are
// the policy hashes that apply to this HTML page alone.
struct AssetSlot {
  std::string_view key;
  std::span<const std::uint8_t> brotli_stream;
  std::span<const PolicyHash> page_policy_hashes;
};

// The embedded files of an application: an exact-match map from asset key to compressed bytes,
// laid out when the program is built so that a lookup is one hash and one key comparison, plus
// the policy hashes recorded for the files. Constant data: constructing it costs nothing at
// start-up and it never changes.
class AssetTable {
 public:
  // `slots` has a power-of-two size; every key sits in the slot asset_slot_index() gives it
  // for `hash_seed` (see asset_slot_layout.h).
  constexpr AssetTable(std::span<const AssetSlot> slots, std::uint64_t hash_seed,
                       std::span<const PolicyHash> global_policy_hashes)
      : slots_(slots), hash_seed_(hash_seed), global_policy_hashes_(global_policy_hashes) {}

  // The decoded bytes of the entry whose key equals `key` exactly. Decodes on every call; a
  // stream that fails to decode yields nothing, as a missing key does.
  std::optional<std::vector<std::uint8_t>> find_asset(std::string_view key) const;

  // The global records followed by the records of the page `key` (if it has any).
  std::vector<PolicyHash> policy_hashes(std::string_view key) const;

  std::span<const PolicyHash> global_policy_hashes() const { return global_policy_hashes_; }

  // The keys of all entries, in slot order (which carries no meaning).
  std::vector<std::string_view> keys() const;

  // How many pages carry records of their own (the size of the page map).
  std::size_t page_policy_count() const;

 private:
  const AssetSlot* find_slot(std::string_view key) const;

  std::span<const AssetSlot> slots_;
  std::uint64_t hash_seed_;
  std::span<const PolicyHash> global_policy_hashes_;
};

}  // namespace nib
