// Lookup and decoding of an asset table, on small tables assembled by the test.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "nib/assets/asset_slot_layout.h"
#include "nib/assets/brotli_decode.h"
#include "tests/assets/owned_asset_table.h"

namespace {

using nib::testing::brotli_stream_of;
using nib::testing::OwnedAssetTable;

// The braces pick the iterator-range constructor, since iterators cannot convert to byte values.
// Each character becomes one byte.
std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(AssetTable, FindsEveryKeyOfALargeTableAndNothingElse) {
  std::vector<OwnedAssetTable::Entry> entries;
  for (int i = 0; i < 60; ++i) {
    const std::string key = "/files/" + std::to_string(i) + ".txt";
    entries.push_back({key, brotli_stream_of("content of " + key)});
  }
  // The entries are moved into the table, so the loop below builds its keys again instead of
  // reading them from the vector.
  const OwnedAssetTable owned(std::move(entries));
  for (int i = 0; i < 60; ++i) {
    const std::string key = "/files/" + std::to_string(i) + ".txt";
    EXPECT_EQ(owned.table().find_asset(key), bytes_of("content of " + key));
    // One extra character must turn a hit into a miss, so a lookup cannot stop at finding a filled
    // slot or a matching prefix.
    EXPECT_FALSE(owned.table().find_asset(key + "x"));
  }
}

TEST(AssetTable, StreamThatFailsToDecodeCountsAsMissing) {
  std::vector<std::uint8_t> truncated = brotli_stream_of("a file that is long enough to truncate");
  truncated.resize(truncated.size() / 2);
  std::vector<std::uint8_t> trailing = brotli_stream_of("x");
  // The stream before this byte is complete, so the case shows that decoding must use up its whole
  // input and not just reach the end of the text.
  trailing.push_back(0);
  const OwnedAssetTable owned({{"/garbage", {0xFF, 0xFF, 0xFF, 0xFF}},
                               {"/empty", {}},
                               {"/truncated", truncated},
                               {"/trailing", trailing},
                               {"/good", brotli_stream_of("")}});
  for (const char* key : {"/garbage", "/empty", "/truncated", "/trailing"}) {
    EXPECT_FALSE(owned.table().find_asset(key)) << key;
  }
  // A stream that encodes empty text is a present asset of zero bytes. "/empty" above has no
  // stream at all and counts as missing, so callers have to test the optional and not the size.
  EXPECT_EQ(owned.table().find_asset("/good"), std::vector<std::uint8_t>{});
}

TEST(AssetTable, DecodesOutputMuchLargerThanTheFirstBuffer) {
  // A run of 1,048,576 equal characters compresses to a tiny stream, so the size of the input says
  // little about the output and the decoder has to grow its buffer.
  const std::string big(1 << 20, 'z');
  EXPECT_EQ(nib::brotli_decode(brotli_stream_of(big)), bytes_of(big));
}

TEST(AssetTable, PolicyHashesAreTheGlobalListForAnyKey) {
  const std::vector<nib::PolicyHash> global{{nib::PolicyHashKind::style_source, "'sha256-x'"}};
  const OwnedAssetTable owned({{"/index.html", brotli_stream_of("<p>")}}, global);
  EXPECT_EQ(owned.table().policy_hashes("/index.html"), global);
  // This key is not in the table, yet it gets the same list: the hashes do not depend on the asset
  // being found.
  EXPECT_EQ(owned.table().policy_hashes("/other.html"), global);
}

TEST(AssetSlotLayout, GivesEveryKeyItsOwnSlotAndRefusesDuplicates) {
  std::vector<std::string> names;
  names.reserve(200);
  for (int i = 0; i < 200; ++i) names.push_back("/k" + std::to_string(i));
  // The views point into the strings of names, so names must be complete before this line and stay
  // unchanged after it.
  const std::vector<std::string_view> keys(names.begin(), names.end());
  const auto layout = nib::layout_asset_slots(keys);
  ASSERT_TRUE(layout);
  const std::set<std::size_t> distinct(layout->slot_of_key.begin(), layout->slot_of_key.end());
  // The set drops repeated slots, so equal sizes mean that no two keys share one.
  EXPECT_EQ(distinct.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A lookup has only the key, the seed and the slot count to work with. Recomputing the index
    // from them must lead to the slot where the layout placed the key.
    EXPECT_EQ(nib::asset_slot_index(keys[i], layout->seed, layout->slot_count),
              layout->slot_of_key[i]);
  }

  // Equal keys give the same index under every seed, so no layout can separate them and the result
  // has to be empty.
  const std::vector<std::string_view> duplicated{"/a", "/b", "/a"};
  EXPECT_FALSE(nib::layout_asset_slots(duplicated));
}

}  // namespace
