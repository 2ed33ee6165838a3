#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace nib::update {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The two operations the update checks need from the system's cryptography: each platform
// fills it with its own library, so the checks themselves stay portable.
class UpdateCrypto {
 public:
  virtual ~UpdateCrypto() = default;

  virtual Sha256Digest sha256(std::span<const std::uint8_t> bytes) const = 0;

  // Whether `der_signature` (an ASN.1 ECDSA signature) is a valid ECDSA P-256 signature, with
  // SHA-256, of `message` by the key whose DER SubjectPublicKeyInfo is `public_key_der`.
  virtual bool verify_p256(std::span<const std::uint8_t> public_key_der,
                           std::span<const std::uint8_t> message,
                           std::span<const std::uint8_t> der_signature) const = 0;
};

}  // namespace nib::update
