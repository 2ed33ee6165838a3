/*
 * Decides whether a feed offers this program an update, and later whether the downloaded bytes are
 * those the feed promised. check_feed runs its tests in a fixed order and the first that fails
 * sets the verdict. The signature test precedes the reading of the payload, so no field of an
 * unsigned payload is looked at. An offered release carries the size and hash that check_download
 * compares against. State is only read here; the serial to remember goes back in the result.
 */
#include "nib/update/feed_check.h"

#include <algorithm>
#include <boost/url/parse.hpp>
#include <stdexcept>
#include <tuple>

#include "nib/core/semantic_version.h"
#include "nib/text/ascii_case.h"
#include "nib/update/base64.h"

namespace nib::update {
namespace {

// The keyid only selects which signatures to try, since it is a mere claim of the feed; the proof
// is verify_p256 over the payload's exact bytes. One valid signature by one known key is enough,
// and signatures with unknown keyids are passed over.
bool signed_by_a_known_key(const FeedEnvelope& envelope, const UpdateIdentity& self,
                           const UpdateCrypto& crypto) {
  for (const auto& key : self.public_keys) {
    const std::string keyid = keyid_of(crypto.sha256(key));
    for (const FeedSignature& signature : envelope.signatures) {
      if (signature.keyid == keyid &&
          crypto.verify_p256(key, envelope.payload, signature.signature)) {
        return true;
      }
    }
  }
  return false;
}

bool is_loopback_host(std::string_view host) {
  return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

// A version with a pre-release or build part yields nullopt, just as an unreadable one does. The
// tuple compares major, then minor, then patch as numbers, so 1.10.0 is above 1.9.3.
std::optional<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>> version_numbers(
    std::string_view text) {
  try {
    const SemanticVersion version = SemanticVersion::parse(text);
    if (!version.pre_release.empty() || !version.build.empty()) {
      return std::nullopt;
    }
    return std::tuple{version.major, version.minor, version.patch};
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace

bool download_address_allowed(std::string_view url, const UpdateIdentity& self) {
  const std::string origin = origin_of(url);
  if (origin.empty()) {
    return false;
  }
  if (!origin.starts_with("https://")) {
    // Plain http only in test builds, and only to this computer.
    if (!self.allow_loopback_http ||
        !is_loopback_host(boost::urls::parse_absolute_uri(url)->encoded_host())) {
      return false;
    }
  }
  // Whole origins are compared and paths play no part. Entries of download_origins must be in the
  // form origin_of gives: one written with ":443" after an https host would never match.
  return origin == origin_of(self.feed_url) ||
         std::find(self.download_origins.begin(), self.download_origins.end(), origin) !=
             self.download_origins.end();
}

std::string origin_of(std::string_view url) {
  const auto parsed = boost::urls::parse_absolute_uri(url);
  if (!parsed || parsed->has_userinfo() || !parsed->has_authority() ||
      parsed->encoded_host().empty()) {
    return {};
  }
  const std::string scheme = ascii_lower(parsed->scheme());
  if (scheme != "https" && scheme != "http") {
    return {};
  }
  const std::string host = ascii_lower(parsed->encoded_host());
  std::string origin = scheme + "://" + host;
  const std::string_view port = parsed->port();
  const bool default_port =
      (scheme == "https" && port == "443") || (scheme == "http" && port == "80");
  if (!port.empty() && !default_port) {
    origin += ":";
    origin += port;
  }
  return origin;
}

// False when either side is not a plain three-number version, so a program whose own version has a
// pre-release part is not offered anything.
bool is_newer_version(std::string_view version, std::string_view own) {
  const auto offered = version_numbers(version);
  const auto running = version_numbers(own);
  return offered && running && *offered > *running;
}

FeedCheck check_feed(std::string_view feed, const UpdateIdentity& self, const UpdateState& state,
                     std::int64_t now, CheckStart start, const UpdateCrypto& crypto) {
  FeedCheck check;
  const auto envelope = parse_feed_envelope(feed);
  if (!envelope) {
    check.verdict = FeedVerdict::unreadable;
    return check;
  }
  if (!signed_by_a_known_key(*envelope, self, crypto)) {
    check.verdict = FeedVerdict::unsigned_feed;
    return check;
  }
  const auto payload = parse_feed_payload(envelope->payload);
  if (!payload) {
    check.verdict = FeedVerdict::unreadable;
  } else if (payload->product != self.product) {
    check.verdict = FeedVerdict::other_product;
  } else if (payload->channel != self.channel) {
    check.verdict = FeedVerdict::other_channel;
  } else if (payload->serial < state.highest_serial) {
    // Only a lower serial ends here. An equal one passes, so the same feed can be checked again.
    check.verdict = FeedVerdict::replayed;
  } else if (now > payload->expires + kExpiryToleranceSeconds) {
    check.verdict = FeedVerdict::expired;
  } else {
    // Set before the remaining tests, so a feed that ends as not_newer or outside_rollout still
    // reports its serial, while one refused above does not.
    check.serial_to_keep = payload->serial;
    const auto installer = installer_for_kind(*payload, self.package_kind);
    // Tested before the installer is looked at, so a program that is up to date hears not_newer
    // even if the feed has no installer for its kind.
    if (!is_newer_version(payload->version, self.version)) {
      check.verdict = FeedVerdict::not_newer;
    } else if (start == CheckStart::scheduled && state.install_number >= payload->rollout) {
      // With a rollout of 25, install number 24 goes on and 25 stops here; a rollout of 0 stops
      // number 0 too. Checks that are not scheduled skip this test.
      check.verdict = FeedVerdict::outside_rollout;
    } else if (!installer) {
      check.verdict = FeedVerdict::no_installer;
    } else if (!download_address_allowed(installer->url, self)) {
      check.verdict = FeedVerdict::download_address;
    } else if (installer->size == 0 || installer->size > kMaxDownloadSize) {
      check.verdict = FeedVerdict::download_size;
    } else {
      check.verdict = FeedVerdict::offered;
      check.release = *payload;
      // The copied payload holds its own installer's fields, which may be empty or belong to
      // another kind. They are replaced by the chosen installer's, so that check_download measures
      // against the right file.
      check.release.url = installer->url;
      check.release.size = installer->size;
      check.release.sha256 = installer->sha256;
    }
  }
  return check;
}

std::string_view feed_verdict_text(FeedVerdict verdict) {
  switch (verdict) {
    case FeedVerdict::offered:
      return "update: a newer version is offered";
    case FeedVerdict::unreadable:
      return "update: the feed is not a readable signed feed";
    case FeedVerdict::unsigned_feed:
      return "update: the feed carries no valid signature by a trusted key";
    case FeedVerdict::other_product:
      return "update: the feed is for another product";
    case FeedVerdict::other_channel:
      return "update: the feed is for another channel";
    case FeedVerdict::replayed:
      return "update: the feed is older than one already seen";
    case FeedVerdict::expired:
      return "update: the feed has expired";
    case FeedVerdict::not_newer:
      return "update: no newer version";
    case FeedVerdict::outside_rollout:
      return "update: this install is not yet in the roll-out";
    case FeedVerdict::no_installer:
      return "update: the feed names no installer for this program's package kind";
    case FeedVerdict::download_address:
      return "update: the download address is not https on the feed's or an allowed origin";
    case FeedVerdict::download_size:
      return "update: the download size is out of bounds";
  }
  // Reached only by a value that is none of the enumerators.
  return "update: unknown verdict";
}

// Sizes are compared before the digest, so a download cut short is reported as too_short and not
// as wrong_hash. The text comparison works because hex writes lower case and parse_feed_payload
// accepts no other.
DownloadVerdict check_download(const FeedPayload& release, std::uint64_t received,
                               const Sha256Digest& digest) {
  if (received > release.size) {
    return DownloadVerdict::too_large;
  }
  if (received < release.size) {
    return DownloadVerdict::too_short;
  }
  return hex(digest) == release.sha256 ? DownloadVerdict::verified : DownloadVerdict::wrong_hash;
}

std::string_view download_verdict_text(DownloadVerdict verdict) {
  switch (verdict) {
    case DownloadVerdict::verified:
      return "update: the download is verified";
    case DownloadVerdict::too_large:
      return "update: the download is larger than the feed says";
    case DownloadVerdict::too_short:
      return "update: the download is shorter than the feed says";
    case DownloadVerdict::wrong_hash:
      return "update: the download's SHA-256 differs from the feed's";
  }
  return "update: unknown download verdict";
}

}  // namespace nib::update
