#pragma once

#include "nib/update/update_crypto.h"

namespace nib::win32 {

// The update checks' cryptography through the system's own (CNG: bcrypt.dll), so Windows builds
// need no library of their own for it.
class BcryptCrypto final : public update::UpdateCrypto {
 public:
  update::Sha256Digest sha256(std::span<const std::uint8_t> bytes) const override;
  bool verify_p256(std::span<const std::uint8_t> public_key_der,
                   std::span<const std::uint8_t> message,
                   std::span<const std::uint8_t> der_signature) const override;
};

}  // namespace nib::win32
