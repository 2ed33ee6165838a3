#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "nib/assets/asset_table.h"

namespace nib::testing {

// A small asset table assembled at run time for tests, laid out exactly as the build lays out
// the embedded one. Entries are given as raw streams, so corrupt ones can be planted.
class OwnedAssetTable {
 public:
  struct Entry {
    std::string key;
    std::vector<std::uint8_t> brotli_stream;
  };

  explicit OwnedAssetTable(std::vector<Entry> entries, std::vector<PolicyHash> global = {});
  OwnedAssetTable(const OwnedAssetTable&) = delete;  // the table points into the members
  OwnedAssetTable& operator=(const OwnedAssetTable&) = delete;

  const AssetTable& table() const { return table_; }

 private:
  struct Layout {
    std::vector<AssetSlot> slots;
    std::uint64_t seed = 0;
  };
  static Layout lay_out(const std::vector<Entry>& entries);

  std::vector<Entry> entries_;
  std::vector<PolicyHash> global_;
  Layout layout_;
  AssetTable table_;
};

std::vector<std::uint8_t> brotli_stream_of(std::string_view text);

}  // namespace nib::testing
