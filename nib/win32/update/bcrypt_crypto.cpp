/*
 * Hashes with SHA-256 and verifies ECDSA P-256 signatures through CNG. BcryptSha256 opens its
 * provider and hash in the constructor, takes any number of add calls and gives one digest from
 * finish; a failure at any step sticks and turns the digest to zeros. BcryptCrypto::sha256 is that
 * sequence for a single buffer, and verify_p256 uses it on the message, with the DER key and
 * signature turned into the raw forms CNG takes.
 */
#include "nib/win32/update/bcrypt_crypto.h"

#include <windows.h>
// windows.h first: bcrypt.h uses its types.
#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "nib/update/p256_der.h"

namespace nib::win32 {
namespace {

// Error and warning codes have the top bit set and so are negative as NTSTATUS; zero and
// informational codes count as success.
bool succeeded(NTSTATUS status) {
  return status >= 0;
}

// An algorithm provider, closed when it goes.
class Algorithm {
 public:
  explicit Algorithm(const wchar_t* name) {
    if (!succeeded(BCryptOpenAlgorithmProvider(&handle_, name, nullptr, 0))) {
      handle_ = nullptr;
    }
  }
  ~Algorithm() {
    if (handle_ != nullptr) {
      BCryptCloseAlgorithmProvider(handle_, 0);
    }
  }
  Algorithm(const Algorithm&) = delete;
  Algorithm& operator=(const Algorithm&) = delete;
  BCRYPT_ALG_HANDLE get() const { return handle_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// Hashes in pieces: BCryptHashData takes at most a ULONG at once.
bool hash_data(BCRYPT_HASH_HANDLE hash, std::span<const std::uint8_t> bytes) {
  // With a 64-bit size_t, 5 GiB (5368709120 bytes) goes in as 4294967295 bytes and then
  // 1073741825. An empty span makes no call and succeeds.
  constexpr std::size_t kPiece = std::numeric_limits<ULONG>::max();
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const auto piece = bytes.subspan(at, std::min(kPiece, bytes.size() - at));
    if (!succeeded(BCryptHashData(hash, const_cast<PUCHAR>(piece.data()),  // NOLINT
                                  static_cast<ULONG>(piece.size()), 0))) {
      return false;
    }
  }
  return true;
}

}  // namespace

BcryptSha256::BcryptSha256() {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  // The hash is not created if the provider fails to open. Both handles are stored either way, so
  // the destructor closes whatever was opened.
  failed_ =
      !succeeded(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) ||
      !succeeded(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
  algorithm_ = algorithm;
  hash_ = hash;
}

BcryptSha256::~BcryptSha256() {
  if (hash_ != nullptr) {
    BCryptDestroyHash(hash_);
  }
  if (algorithm_ != nullptr) {
    BCryptCloseAlgorithmProvider(algorithm_, 0);
  }
}

void BcryptSha256::add(std::span<const std::uint8_t> bytes) {
  // After a failure CNG is not called again, which also keeps a null hash_ from being used.
  failed_ = failed_ || !hash_data(hash_, bytes);
}

update::Sha256Digest BcryptSha256::finish() {
  update::Sha256Digest out{};
  if (failed_ ||
      !succeeded(BCryptFinishHash(hash_, out.data(), static_cast<ULONG>(out.size()), 0))) {
    out.fill(0);  // matches no published digest or keyid
  }
  failed_ = true;  // a hash object finishes once
  return out;
}

update::Sha256Digest BcryptCrypto::sha256(std::span<const std::uint8_t> bytes) const {
  BcryptSha256 hash;
  hash.add(bytes);
  return hash.finish();
}

bool BcryptCrypto::verify_p256(std::span<const std::uint8_t> public_key_der,
                               std::span<const std::uint8_t> message,
                               std::span<const std::uint8_t> der_signature) const {
  const auto point = update::p256_public_point(public_key_der);
  const auto signature = update::p256_raw_signature(der_signature);
  update::Sha256Digest hash = sha256(message);
  if (!point || !signature) {
    return false;
  }
  // BCRYPT_ECCKEY_BLOB, then X and Y.
  std::vector<std::uint8_t> blob(sizeof(BCRYPT_ECCKEY_BLOB) + point->size());
  // The header says 32 bytes per coordinate; with its own 8 bytes and a 64-byte point the blob is
  // 72 bytes.
  const BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32};
  std::memcpy(blob.data(), &header, sizeof(header));
  std::memcpy(blob.data() + sizeof(header), point->data(), point->size());

  const Algorithm ecdsa(BCRYPT_ECDSA_P256_ALGORITHM);
  BCRYPT_KEY_HANDLE key = nullptr;
  if (ecdsa.get() == nullptr ||
      !succeeded(BCryptImportKeyPair(ecdsa.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &key, blob.data(),
                                     static_cast<ULONG>(blob.size()), 0))) {
    return false;
  }
  // A copy, since BCryptVerifySignature takes a non-const pointer: 32 bytes of r, then 32 of s.
  std::array<std::uint8_t, 64> raw = *signature;
  const bool valid =
      succeeded(BCryptVerifySignature(key, nullptr, hash.data(), static_cast<ULONG>(hash.size()),
                                      raw.data(), static_cast<ULONG>(raw.size()), 0));
  BCryptDestroyKey(key);
  return valid;
}

}  // namespace nib::win32
