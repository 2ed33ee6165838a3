#pragma once

// The texts that identify quillmere, shared by its configuration record and package identity.
namespace quillmere::product {

inline constexpr const char* kName = "quillmere";
inline constexpr const char* kVersion = "0.1.0";
inline constexpr const char* kIdentifier = "com.quillmere.app";

}  // namespace quillmere::product
