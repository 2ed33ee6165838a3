#pragma once

#include <cstdint>
#include <string_view>

namespace nib {

// Hash of an asset key for the build-time lookup table. The build picks the seed so that every
// key of the table lands in a slot of its own; the same function runs in the generator and in
// the program, so it must give identical results on every platform (plain 64-bit arithmetic).
constexpr std::uint64_t asset_key_hash(std::string_view key, std::uint64_t seed) {
  constexpr std::uint64_t fnv_offset = 0xcbf29ce484222325ULL;
  constexpr std::uint64_t fnv_prime = 0x100000001b3ULL;
  std::uint64_t hash = fnv_offset ^ (seed * 0x9e3779b97f4a7c15ULL);
  for (const char c : key) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= fnv_prime;
  }
  // Final avalanche so that the low bits used as slot index depend on every input byte.
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdULL;
  hash ^= hash >> 33;
  return hash;
}

}  // namespace nib
