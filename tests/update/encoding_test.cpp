/*
 * Checks how the update code reads encoded data: Base64, RFC 3339 times, DER keys and signatures,
 * and the state file. These tests give well-formed input with a known result and then near misses
 * that must yield an empty result. Two more compare OpensslCrypto with the signature vectors and
 * derive a key id from its digest.
 */
#include <gtest/gtest.h>

#include "nib/update/base64.h"
#include "nib/update/feed.h"
#include "nib/update/openssl_crypto.h"
#include "nib/update/p256_der.h"
#include "nib/update/state_file.h"
#include "tests/update/signature_vectors.h"
#include "tests/update/test_signer.h"

namespace nib::update {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(Base64, OneTextForEachByteSequence) {
  // Lengths 0 to 6 cover each padding case: none, "=" and "==".
  for (std::string_view text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
    const std::string encoded = base64_encode(bytes_of(text));
    EXPECT_EQ(base64_decode(encoded), bytes_of(text)) << encoded;
  }
  EXPECT_EQ(base64_encode(bytes_of("foob")), "Zm9vYg==");
  // Zm9vYh== differs from the valid text just in bits that the padding leaves unused; accepting it
  // would give one byte sequence two texts. The others have wrong padding, a line break or a
  // character outside the alphabet.
  for (std::string_view bad :
       {"Zm9vYg=", "Zm9vYh==", "Zm9v\nYg==", "Zm=vYg==", "Zm9vYg==Zm9v", "Zm9-", "===="}) {
    EXPECT_FALSE(base64_decode(bad)) << bad;
  }
}

TEST(Rfc3339, ReadsUtcAndOffsetsAndRefusesTheRest) {
  EXPECT_EQ(parse_rfc3339("1970-01-01T00:00:00Z"), 0);
  EXPECT_EQ(parse_rfc3339("2027-01-01T00:00:00Z"), 1798761600);
  // 01:00 at +01:00 is midnight UTC, and the fraction is dropped.
  EXPECT_EQ(parse_rfc3339("2027-01-01T01:00:00.250+01:00"), 1798761600);
  // A negative offset is added: 12:00 at -02:30 is 14:30 UTC.
  EXPECT_EQ(parse_rfc3339("2024-02-29T12:00:00-02:30"), 1709217000);
  for (std::string_view bad :
       {"2027-01-01", "2027-01-01T00:00:00", "2027-13-01T00:00:00Z", "2023-02-29T00:00:00Z",
        "2027-01-01T24:00:00Z", "2027-01-01T00:00:00+0100", "2027-01-01T00:00:00.Z",
        "2027-01-01T00:00:00Z "}) {
    EXPECT_FALSE(parse_rfc3339(bad)) << bad;
  }
}

TEST(P256Der, ReadsWhatTheSystemCryptographyTakes) {
  const TestSigner signer;
  const auto key = signer.public_key_der();
  const auto point = p256_public_point(key);
  ASSERT_TRUE(point);
  // The encoded key ends with the point's 64 bytes, X then Y.
  EXPECT_TRUE(std::equal(point->begin(), point->end(), key.end() - 64));
  auto other_curve = key;
  // Byte 22 is the last one of the curve's object identifier, so flipping a bit there no longer
  // names P-256.
  other_curve[22] ^= 1U;
  EXPECT_FALSE(p256_public_point(other_curve));
  EXPECT_FALSE(p256_public_point(std::span(key).first(key.size() - 1)));

  // r with its leading zero (high bit set), s short (a leading zero byte dropped).
  std::vector<std::uint8_t> der = {0x30, 0x27, 0x02, 0x21, 0x00};
  for (int i = 0; i < 32; ++i) {
    der.push_back(static_cast<std::uint8_t>(0x80 + i));
  }
  der.insert(der.end(), {0x02, 0x02, 0x01, 0x02});
  const auto raw = p256_raw_signature(der);
  ASSERT_TRUE(raw);
  // The raw form holds r and s at 32 bytes each. r loses its leading zero, so 0x80 comes first; s
  // is padded with 30 zeros, so its bytes 1 and 2 stand at 62 and 63.
  EXPECT_EQ((*raw)[0], 0x80);
  EXPECT_EQ((*raw)[31], 0x80 + 31);
  EXPECT_EQ((*raw)[61], 0);
  EXPECT_EQ((*raw)[62], 1);
  EXPECT_EQ((*raw)[63], 2);

  const std::vector<std::vector<std::uint8_t>> bad = {
      {0x30, 0x06, 0x02, 0x01, 0x81, 0x02, 0x01, 0x01},        // negative r
      {0x30, 0x07, 0x02, 0x02, 0x00, 0x01, 0x02, 0x01, 0x01},  // needless leading zero
      {0x30, 0x06, 0x02, 0x01, 0x01, 0x02, 0x01, 0x01, 0x00},  // length does not match
      {0x30, 0x07, 0x02, 0x01, 0x01, 0x02, 0x01, 0x01, 0x05},  // bytes after s
      {0x30, 0x03, 0x02, 0x01, 0x01},                          // no s
  };
  for (const auto& signature : bad) {
    EXPECT_FALSE(p256_raw_signature(signature));
  }
}

TEST(OpensslCrypto, AgreesWithTheSignatureVectors) {
  vectors::expect_platform_crypto_agrees(OpensslCrypto());
}

// The id is the first eight bytes of the digest as 16 lowercase hex digits.
TEST(KeyId, IsTheStartOfTheKeysDigest) {
  const OpensslCrypto crypto;
  // SHA-256("abc") = ba7816bf8f01cfea...
  EXPECT_EQ(keyid_of(crypto.sha256(bytes_of("abc"))), "ba7816bf8f01cfea");
}

TEST(UpdateStateFile, RoundTripsAndRefusesAnythingElse) {
  const UpdateState state{1798761600, 42};
  const auto read = parse_update_state(serialize_update_state(state));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->highest_serial, state.highest_serial);
  EXPECT_EQ(read->install_number, state.install_number);
  // Both lines are needed and nothing may follow them; a negative serial and an install number of
  // 100 are refused too.
  for (std::string_view bad :
       {"", "highest-serial 1\n", "highest-serial 1\ninstall-number 100\n",
        "highest-serial -1\ninstall-number 1\n", "highest-serial 1\ninstall-number 1\nmore\n"}) {
    EXPECT_FALSE(parse_update_state(bad)) << bad;
  }
}

}  // namespace
}  // namespace nib::update
