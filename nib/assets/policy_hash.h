#pragma once

#include <string_view>

namespace nib {

// Which content-security directive a recorded digest belongs to.
enum class PolicyHashKind { script_source, style_source };

// A digest in content-security source form: "'sha256-" + standard Base64 of the 32-byte
// SHA-256 digest + "'" (53 characters). The text points into constant data of the program.
struct PolicyHash {
  PolicyHashKind kind;
  std::string_view text;

  friend bool operator==(const PolicyHash&, const PolicyHash&) = default;
};

}  // namespace nib
