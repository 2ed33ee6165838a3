// libFuzzer target: the update feed check. Each input is read twice: as the feed itself (the
// envelope) and as the signed payload of an envelope made here, so that mutations reach the
// payload's fields at once. The signer accepts every signature, so the checks after it run.
// Whatever the feed holds: an offered release is for this product and channel, not replayed or
// expired, newer, inside the roll-out for a scheduled check, a download of a bounded size from
// https on the feed's or an allowed origin (plain http only to this computer, only when allowed);
// a serial is kept only from a feed that passed the checks before the version; and a signer that
// refuses stops every feed at the signature.
#include <algorithm>
#include <boost/url/ipv4_address.hpp>
#include <boost/url/parse.hpp>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "nib/update/base64.h"
#include "nib/update/feed_check.h"

namespace {

using nib::update::CheckStart;
using nib::update::FeedVerdict;

constexpr std::int64_t kNow = 1798761600;  // 2027-01-01T00:00:00Z
constexpr std::uint64_t kHighestSerial = 100;
constexpr int kInstallNumber = 50;
// Every key's keyid: the digest below is all zeros.
constexpr std::string_view kKeyid = "0000000000000000";

class StubCrypto : public nib::update::UpdateCrypto {
 public:
  explicit StubCrypto(bool accepts) : accepts_(accepts) {}
  nib::update::Sha256Digest sha256(std::span<const std::uint8_t>) const override { return {}; }
  bool verify_p256(std::span<const std::uint8_t>, std::span<const std::uint8_t>,
                   std::span<const std::uint8_t>) const override {
    return accepts_;
  }

 private:
  bool accepts_;
};

nib::update::UpdateIdentity identity(bool allow_loopback_http, std::string_view package_kind) {
  nib::update::UpdateIdentity self;
  self.product = "org.example.app";
  self.channel = "stable";
  self.version = "1.2.3";
  // A test build reads its feed from this computer, and may download from it.
  self.feed_url = allow_loopback_http ? "http://127.0.0.1:8080/stable.json"
                                      : "https://updates.example.org/stable.json";
  self.download_origins = {"https://cdn.example.net", "https://updates.example.org"};
  if (allow_loopback_http) {
    self.download_origins.emplace_back("http://localhost:8080");
  }
  self.public_keys = {{0x30, 0x59}};
  self.allow_loopback_http = allow_loopback_http;
  self.package_kind = package_kind;
  return self;
}

// localhost, [::1] or a dotted IPv4 literal 127.x.y.z.
bool is_loopback(std::string_view host) {
  if (host == "localhost" || host == "[::1]") {
    return true;
  }
  const auto parsed = boost::urls::parse_ipv4_address(host);
  return parsed && parsed->to_bytes()[0] == 127;
}

bool keeps_serial(FeedVerdict verdict) {
  return verdict == FeedVerdict::offered || verdict == FeedVerdict::not_newer ||
         verdict == FeedVerdict::outside_rollout || verdict == FeedVerdict::no_installer ||
         verdict == FeedVerdict::download_address || verdict == FeedVerdict::download_size;
}

void require_sound_offer(const nib::update::FeedCheck& check,
                         const nib::update::UpdateIdentity& self, CheckStart start) {
  const nib::update::FeedPayload& release = check.release;
  fuzz::require(release.product == self.product && release.channel == self.channel,
                "an offer for another product or channel");
  fuzz::require(release.serial >= kHighestSerial && check.serial_to_keep == release.serial,
                "an offer from a replayed feed");
  fuzz::require(kNow <= release.expires + nib::update::kExpiryToleranceSeconds,
                "an offer from an expired feed");
  fuzz::require(nib::update::is_newer_version(release.version, self.version),
                "an offer of a version not above the running one");
  fuzz::require(start == CheckStart::user || kInstallNumber < release.rollout,
                "a scheduled offer outside the roll-out");
  fuzz::require(release.size > 0 && release.size <= nib::update::kMaxDownloadSize,
                "an offer of a download size out of bounds");
  fuzz::require(release.sha256.size() == 64 &&
                    release.sha256.find_first_not_of("0123456789abcdef") == std::string::npos,
                "an offer without a SHA-256 of 64 lower-case hexadecimal digits");
  const std::string origin = nib::update::origin_of(release.url);
  const auto parsed = boost::urls::parse_absolute_uri(release.url);
  fuzz::require(!origin.empty() && parsed.has_value(), "an offer of an address without origin");
  fuzz::require(origin == nib::update::origin_of(self.feed_url) ||
                    std::ranges::find(self.download_origins, origin) != self.download_origins.end(),
                "an offer of a download from an origin not allowed");
  fuzz::require(origin.starts_with("https://") ||
                    (self.allow_loopback_http && is_loopback(parsed->encoded_host())),
                "an offer of a plain http download off this computer");
}

void check(std::string_view feed) {
  const StubCrypto accepting(true);
  const StubCrypto refusing(false);
  const nib::update::UpdateState state{.highest_serial = kHighestSerial,
                                       .install_number = kInstallNumber};
  // Unpackaged (the payload's own installer) on either kind of build, and one package kind.
  for (const auto& self : {identity(false, ""), identity(true, ""), identity(false, "msi")}) {
    bool offered_scheduled = false;
    for (const CheckStart start : {CheckStart::scheduled, CheckStart::user}) {
      const auto result = nib::update::check_feed(feed, self, state, kNow, start, accepting);
      if (result.verdict == FeedVerdict::offered) {
        require_sound_offer(result, self, start);
      }
      fuzz::require(keeps_serial(result.verdict) ? result.serial_to_keep >= kHighestSerial
                                                 : result.serial_to_keep == 0,
                    "a serial kept from a feed that did not pass its checks");
      fuzz::require(start == CheckStart::scheduled || !offered_scheduled ||
                        result.verdict == FeedVerdict::offered,
                    "a release offered to a scheduled check but not to the user's");
      offered_scheduled = result.verdict == FeedVerdict::offered;
    }
    const auto refused =
        nib::update::check_feed(feed, self, state, kNow, CheckStart::user, refusing);
    fuzz::require(
        refused.verdict == FeedVerdict::unreadable || refused.verdict == FeedVerdict::unsigned_feed,
        "a feed past the signature check without a valid signature");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  check(std::string_view(reinterpret_cast<const char*>(data), size));
  check(R"({"payload":")" + nib::update::base64_encode(bytes) + R"(","signatures":[{"keyid":")" +
        std::string(kKeyid) + R"(","sig":"AA=="}]})");
  return 0;
}
