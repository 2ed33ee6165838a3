#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nib/assets/policy_hash.h"

namespace quillmere::asset_gen {

struct CompressedAsset {
  std::string key;
  std::vector<std::uint8_t> brotli_stream;
};

// C++ source that defines `quillmere::embedded_assets()` over constant data: the entries laid
// out in a collision-free slot table, the global policy hashes and an empty page map.
// Throws std::runtime_error when the keys cannot be laid out (duplicates).
std::string write_table_source(const std::vector<CompressedAsset>& assets,
                               const std::vector<nib::PolicyHash>& global_policy_hashes);

}  // namespace quillmere::asset_gen
