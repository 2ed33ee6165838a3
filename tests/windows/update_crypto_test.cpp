// The update checks' cryptography through the system's own, under Wine: the signature vectors
// that libcrypto accepts on Linux, and nothing changed from them.
#include <gtest/gtest.h>

#include "nib/win32/update/bcrypt_crypto.h"
#include "tests/update/signature_vectors.h"

namespace nib::win32 {
namespace {

TEST(BcryptCrypto, AgreesWithTheSignatureVectors) {
  update::vectors::expect_platform_crypto_agrees(BcryptCrypto());
}

}  // namespace
}  // namespace nib::win32
