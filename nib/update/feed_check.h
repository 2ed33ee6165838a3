#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nib/update/feed.h"
#include "nib/update/update_crypto.h"

namespace nib::update {

// What the program knows of itself when it checks a feed; all of it compiled in, none of it from
// a page.
struct UpdateIdentity {
  std::string product;                        // the identifier
  std::string channel;                        // "stable" unless the brand names another
  std::string version;                        // the running version, major.minor.patch
  std::string feed_url;                       // where the feed was read from
  std::vector<std::string> download_origins;  // origins besides the feed's a download may use
  std::vector<std::vector<std::uint8_t>> public_keys;  // DER SubjectPublicKeyInfo, 1 to 3
  bool allow_loopback_http = false;                    // test builds: http:// on a loopback host
  // How the program was installed, its package-kind marker ("nsis", "msi", "appimage", ...;
  // empty when not packaged): it takes the feed's installer of that kind.
  std::string package_kind;
};

// What the program keeps between checks, in its data folder.
struct UpdateState {
  std::uint64_t highest_serial = 0;  // the highest serial of a feed that passed its checks
  int install_number = 0;            // 0 to 99, drawn once per install for the roll-out
};

enum class CheckStart { scheduled, user };

// The result of the checks, in the order they are made; the first failing one stops the update.
enum class FeedVerdict {
  offered,        // every check passed: download and verify the release
  unreadable,     // not an envelope, or a signed payload without its fields
  unsigned_feed,  // no valid signature by a compiled-in key
  other_product,
  other_channel,
  replayed,  // serial below the highest seen
  expired,
  not_newer,  // version not above the running one
  outside_rollout,
  no_installer,      // the feed names no installer for the program's package kind
  download_address,  // not https, or neither the feed's origin nor an allowed one
  download_size,     // a size of 0 or above the bound
};

// How long after its expiry a feed is still taken, for clocks a little off.
inline constexpr std::int64_t kExpiryToleranceSeconds = 300;
// The largest installer the program downloads.
inline constexpr std::uint64_t kMaxDownloadSize = 1ULL << 30;

struct FeedCheck {
  FeedVerdict verdict = FeedVerdict::unreadable;
  // When the feed was signed, for this product and channel, not replayed and not expired: its
  // serial, to keep as the highest seen (even when it offers nothing newer).
  std::uint64_t serial_to_keep = 0;
  // What the feed offers, when verdict is offered; its url, size and sha256 are those of the
  // installer for the program's package kind.
  FeedPayload release;
};

FeedCheck check_feed(std::string_view feed, const UpdateIdentity& self, const UpdateState& state,
                     std::int64_t now, CheckStart start, const UpdateCrypto& crypto);

// The line the log gets for a verdict other than offered.
std::string_view feed_verdict_text(FeedVerdict verdict);

enum class DownloadVerdict { verified, too_large, too_short, wrong_hash };

// A downloaded installer of `received` bytes with digest `digest` against what the feed said. A
// download stops as soon as it passes the feed's size (too_large).
DownloadVerdict check_download(const FeedPayload& release, std::uint64_t received,
                               const Sha256Digest& digest);
std::string_view download_verdict_text(DownloadVerdict verdict);

// "scheme://host[:port]" of an absolute address without user info (the port only when not the
// scheme's default), or empty when it is not one.
std::string origin_of(std::string_view url);

// Whether an installer may be read from `url`: https on the feed's origin or an allowed download
// origin (plain http only in test builds, and only to this computer).
bool download_address_allowed(std::string_view url, const UpdateIdentity& self);

// Whether `version` (major.minor.patch) is above `own`; false when either does not read.
bool is_newer_version(std::string_view version, std::string_view own);

}  // namespace nib::update
