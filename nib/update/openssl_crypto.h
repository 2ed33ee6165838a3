#pragma once

#include <memory>

#include "nib/update/update_crypto.h"

namespace nib::update {

// The update checks' cryptography through the system's libcrypto.
class OpensslCrypto final : public UpdateCrypto {
 public:
  Sha256Digest sha256(std::span<const std::uint8_t> bytes) const override;
  bool verify_p256(std::span<const std::uint8_t> public_key_der,
                   std::span<const std::uint8_t> message,
                   std::span<const std::uint8_t> der_signature) const override;
};

}  // namespace nib::update
