/*
 * Implements the two UpdateCrypto operations with libcrypto. Objects that libcrypto allocates are
 * held in unique_ptr with the deleters below, so each early return frees them.
 */
#include "nib/update/openssl_crypto.h"

#include <openssl/evp.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <memory>

#include "nib/update/p256_der.h"

namespace nib::update {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

Sha256Digest OpensslCrypto::sha256(std::span<const std::uint8_t> bytes) const {
  Sha256Digest digest{};
  SHA256(bytes.data(), bytes.size(), digest.data());
  return digest;
}

bool OpensslCrypto::verify_p256(std::span<const std::uint8_t> public_key_der,
                                std::span<const std::uint8_t> message,
                                std::span<const std::uint8_t> der_signature) const {
  // Only a P-256 key is taken, whatever else libcrypto could read.
  if (!p256_public_point(public_key_der)) {
    return false;
  }
  // d2i_PUBKEY moves the pointer it is given, hence the separate cursor. The cast to long loses
  // nothing: the check above lets through only keys of 91 bytes, a 27-byte prefix and a 64-byte
  // point.
  const unsigned char* cursor = public_key_der.data();
  const std::unique_ptr<EVP_PKEY, KeyFree> key(
      d2i_PUBKEY(nullptr, &cursor, static_cast<long>(public_key_der.size())));
  const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
  if (!key || !context ||
      EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
    return false;
  }
  // Only 1 means a valid signature; 0 is a mismatch and a negative value an error, so a plain
  // truth test would accept errors.
  return EVP_DigestVerify(context.get(), der_signature.data(), der_signature.size(), message.data(),
                          message.size()) == 1;
}

}  // namespace nib::update
