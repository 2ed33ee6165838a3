#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quillmere::asset_gen {

// The SHA-256 digest of the bytes in content-security source form:
// "'sha256-" + standard Base64 of the 32-byte digest + "'" (53 characters).
std::string sha256_policy_text(std::span<const std::uint8_t> bytes);

}  // namespace quillmere::asset_gen
