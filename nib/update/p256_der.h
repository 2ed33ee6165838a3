#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace nib::update {

// The 64 bytes X then Y (big-endian) of an uncompressed P-256 point held in a DER
// SubjectPublicKeyInfo of a named-curve EC key, what `openssl pkey -pubout -outform DER` writes.
// Nothing else (another curve, a compressed point, explicit parameters) reads.
std::optional<std::array<std::uint8_t, 64>> p256_public_point(std::span<const std::uint8_t> der);

// The 64 bytes r then s (each 32 bytes, big-endian) of a DER ECDSA-Sig-Value
// (SEQUENCE of two INTEGERs), for cryptography that takes the raw form. A value that is not
// minimal DER, negative, longer than 32 bytes or followed by other bytes does not read.
std::optional<std::array<std::uint8_t, 64>> p256_raw_signature(
    std::span<const std::uint8_t> der_signature);

}  // namespace nib::update
