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

// SHA-256 piece by piece, for a download written as it arrives.
class BcryptSha256 {
 public:
  BcryptSha256();
  ~BcryptSha256();
  BcryptSha256(const BcryptSha256&) = delete;
  BcryptSha256& operator=(const BcryptSha256&) = delete;

  void add(std::span<const std::uint8_t> bytes);
  // The digest of everything added; all zero when the system could not make it.
  update::Sha256Digest finish();

 private:
  void* algorithm_ = nullptr;
  void* hash_ = nullptr;
  bool failed_ = false;
};

}  // namespace nib::win32
