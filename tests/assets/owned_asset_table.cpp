/*
 * Builds an asset table at run time by storing the entries, giving each key its slot and setting
 * the table over those slots, with a helper that compresses text into streams for it.
 */
#include "tests/assets/owned_asset_table.h"

#include <brotli/encode.h>

#include <stdexcept>

#include "nib/assets/asset_slot_layout.h"

namespace nib::testing {
OwnedAssetTable::Layout OwnedAssetTable::lay_out(const std::vector<Entry>& entries) {
  std::vector<std::string_view> keys;
  keys.reserve(entries.size());
  for (const Entry& entry : entries) keys.push_back(entry.key);
  const auto layout = layout_asset_slots(keys);
  if (!layout) throw std::invalid_argument("duplicate keys in test table");
  Layout result{std::vector<AssetSlot>(layout->slot_count), layout->seed};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The layout lists slots in the order of the keys, so index i refers to the same entry in
    // both.
    result.slots[layout->slot_of_key[i]] = {entries[i].key, entries[i].brotli_stream, {}};
  }
  return result;
}

// Members are initialised in declaration order, so lay_out reads the stored entries_ and not the
// parameter that was moved from.
OwnedAssetTable::OwnedAssetTable(std::vector<Entry> entries, std::vector<PolicyHash> global)
    : entries_(std::move(entries)),
      global_(std::move(global)),
      layout_(lay_out(entries_)),
      table_(layout_.slots, layout_.seed, global_) {}

std::vector<std::uint8_t> brotli_stream_of(std::string_view text) {
  std::size_t size = BrotliEncoderMaxCompressedSize(text.size());
  std::vector<std::uint8_t> stream(size);
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                        text.size(), reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                        stream.data());
  // The encoder replaced size with the length it wrote; leftover bytes would make the stream fail
  // to decode.
  stream.resize(size);
  return stream;
}

}  // namespace nib::testing
