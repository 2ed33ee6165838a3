#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nib::update {

// One signature of a feed: the key it claims (the first 16 hexadecimal digits of the SHA-256 of
// the key's DER) and the DER ECDSA signature over the payload's bytes.
struct FeedSignature {
  std::string keyid;
  std::vector<std::uint8_t> signature;
};

// A feed as published: the payload's exact bytes (carried as Base64, so nothing is
// canonicalised before its signatures are checked) and its signatures.
//   {"payload": "<base64>", "signatures": [{"keyid": "<16 hex>", "sig": "<base64>"}]}
struct FeedEnvelope {
  std::vector<std::uint8_t> payload;
  std::vector<FeedSignature> signatures;
};

std::optional<FeedEnvelope> parse_feed_envelope(std::string_view text);

// One installer of a release: where it is, its size in bytes and its SHA-256 (64 lower-case
// hexadecimal digits).
struct FeedInstaller {
  std::string url;
  std::uint64_t size = 0;
  std::string sha256;
};

// What a signed payload says of the newest release of one product on one channel. The release's
// installers are named per package kind ("nsis", "msi", "appimage") in "installers"; the
// payload's own "url", "size" and "sha256", the only installer of feeds written before there
// were several kinds, are the NSIS installer's (read by the versions that know no other), and may
// be left out when "installers" names at least one.
//   "installers": {"msi": {"url": "...", "size": 123, "sha256": "<64 hex>"}, ...}
struct FeedPayload {
  std::string product;
  std::string channel;
  std::uint64_t serial = 0;  // grows with every feed published
  std::int64_t expires = 0;  // seconds since 1970-01-01 UTC
  std::string version;       // major.minor.patch
  std::string url;           // the installer (see above), or empty
  std::uint64_t size = 0;    // its size in bytes
  std::string sha256;        // its SHA-256, 64 lower-case hexadecimal digits
  std::map<std::string, FeedInstaller, std::less<>> installers;  // by package kind
  std::string notes;  // an address of release notes, or empty
  int rollout = 0;    // percentage of installs offered the release, 0 to 100
};

// The payload's fields, each of its type and range; nothing when any is missing or wrong.
std::optional<FeedPayload> parse_feed_payload(std::span<const std::uint8_t> bytes);

// The installer a program installed as `package_kind` takes from the release: the one named for
// its kind, or for "nsis" (and a program not packaged at all) the payload's own; nothing when
// the feed has none for it.
std::optional<FeedInstaller> installer_for_kind(const FeedPayload& payload,
                                                std::string_view package_kind);

// Seconds since 1970-01-01 UTC of an RFC 3339 date and time ("2027-01-31T12:00:00Z", fractions
// of a second and a "+01:00" offset allowed).
std::optional<std::int64_t> parse_rfc3339(std::string_view text);

// The keyid of a public key: the first 16 hexadecimal digits of the SHA-256 of its DER.
std::string keyid_of(std::span<const std::uint8_t> sha256_of_der);

}  // namespace nib::update
