/*
 * Hashes the bytes with OpenSSL's one-shot digest and wraps the Base64 text in the quoted form
 * that a content security policy lists, throwing when the digest fails.
 */
#include "frontend/generator/policy_hash_text.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace quillmere::asset_gen {

std::string sha256_policy_text(std::span<const std::uint8_t> bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digest_size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &digest_size, EVP_sha256(), nullptr) !=
          1 ||
      digest_size != 32) {
    throw std::runtime_error("SHA-256 failed");
  }
  // Base64 of 32 bytes is 44 characters; EVP_EncodeBlock adds a terminating NUL.
  std::array<unsigned char, 45> base64{};
  // The returned length leaves out the NUL, so exactly 44 characters go between the quotes.
  const int length = EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digest_size));
  return "'sha256-" +
         std::string(reinterpret_cast<const char*>(base64.data()),
                     static_cast<std::size_t>(length)) +
         "'";
}

}  // namespace quillmere::asset_gen
