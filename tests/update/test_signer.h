/*
 * Makes throwaway key pairs and signs messages with them, so that tests can produce feeds whose
 * signatures really verify.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nib::update {

// A P-256 key pair made for one test run, signing as a feed publisher does.
class TestSigner {
 public:
  TestSigner() : key_(EVP_EC_gen("P-256")) {
    if (key_ == nullptr) {
      throw std::runtime_error("cannot make a P-256 key");
    }
  }
  // The object owns key_, and a copy would free it a second time.
  TestSigner(const TestSigner&) = delete;
  TestSigner& operator=(const TestSigner&) = delete;
  ~TestSigner() { EVP_PKEY_free(key_); }

  std::vector<std::uint8_t> public_key_der() const {
    unsigned char* der = nullptr;
    // Given a null pointer, OpenSSL allocates the buffer itself, so it must be released with
    // OPENSSL_free once copied.
    const int length = i2d_PUBKEY(key_, &der);
    std::vector<std::uint8_t> bytes(der, der + length);
    OPENSSL_free(der);
    return bytes;
  }

  std::vector<std::uint8_t> sign(std::string_view message) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t length = 0;
    EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key_);
    const auto* data = reinterpret_cast<const unsigned char*>(message.data());
    // Without a buffer this call only reports the largest possible size. DER-encoded ECDSA
    // signatures vary in length, hence the later resize.
    EVP_DigestSign(context, nullptr, &length, data, message.size());
    std::vector<std::uint8_t> signature(length);
    EVP_DigestSign(context, signature.data(), &length, data, message.size());
    signature.resize(length);
    EVP_MD_CTX_free(context);
    return signature;
  }

 private:
  EVP_PKEY* key_;
};

}  // namespace nib::update
