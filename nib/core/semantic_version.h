#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nib {

// A semantic version: three dot-separated unsigned numbers, then an optional pre-release part
// after "-" and an optional build-metadata part after "+".
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;
  std::string build;

  // Throws std::invalid_argument naming the text and what is wrong with it.
  static SemanticVersion parse(std::string_view text);

  std::string to_string() const;

  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

}  // namespace nib
