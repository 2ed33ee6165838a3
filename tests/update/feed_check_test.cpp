/*
 * Runs signed update feeds through check_feed, and a finished download through check_download, and
 * compares the verdicts. A feed test starts from the valid payload of release(), changes what it
 * wants to test, and has envelope() sign and wrap the result. The fixture's self() describes the
 * installed program and the two keys it trusts. Time, stored state and the way the check was
 * started are passed in as arguments, so the verdicts do not depend on the clock or on an earlier
 * test.
 */
#include "nib/update/feed_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "nib/update/base64.h"
#include "nib/update/openssl_crypto.h"
#include "tests/update/test_signer.h"

namespace nib::update {
namespace {

using nlohmann::json;

const OpensslCrypto kCrypto;
constexpr std::int64_t kNow = 1798761600;  // 2027-01-01T00:00:00Z

// This payload passes the rules for self() at kNow: it expires a week later, 1.3.0 is newer than
// 1.2.3, and the URL is on the feed's own origin. The hash only has the right shape, 64 lower-case
// hex digits, because check_feed is given no file to compare it with. A change here shifts the
// starting point of nearly all the feed tests.
json release() {
  return {{"product", "org.example.app"},
          {"channel", "stable"},
          {"serial", 100},
          {"expires", "2027-01-08T00:00:00Z"},
          {"version", "1.3.0"},
          {"url", "https://updates.example.org/app-1.3.0-setup.exe"},
          {"size", 1000},
          {"sha256", std::string(64, 'a')},
          {"notes", "https://example.org/notes/1.3.0"},
          {"rollout", 50}};
}

struct Signing {
  // Not owned: the signer must outlive the call to envelope(). The callers point at members of the
  // fixture.
  const TestSigner* signer;
  // Setting it lets a case put one key's signature under another key's id.
  std::string keyid;  // empty: the signer's own
};

std::string keyid(const TestSigner& signer) {
  return keyid_of(kCrypto.sha256(signer.public_key_der()));
}

// The signature covers the raw payload bytes, not their Base64 text. A payload therefore has to be
// changed before it gets here; a later change would fail as unsigned and hide the rule under test.
std::string envelope(const std::string& payload, const std::vector<Signing>& signings) {
  json signatures = json::array();
  for (const Signing& signing : signings) {
    signatures.push_back({{"keyid", signing.keyid.empty() ? keyid(*signing.signer) : signing.keyid},
                          {"sig", base64_encode(signing.signer->sign(payload))}});
  }
  const std::vector<std::uint8_t> bytes(payload.begin(), payload.end());
  return json{{"payload", base64_encode(bytes)}, {"signatures", signatures}}.dump();
}

class FeedCheckTest : public ::testing::Test {
 protected:
  UpdateIdentity self() const {
    UpdateIdentity identity;
    identity.product = "org.example.app";
    identity.channel = "stable";
    identity.version = "1.2.3";
    identity.feed_url = "https://updates.example.org/stable.json";
    // These come on top of the feed's own origin: release() downloads from updates.example.org,
    // which is not listed here and is still accepted.
    identity.download_origins = {"https://cdn.example.net"};
    // Both keys are trusted at once, as during a key rotation. stranger_ is left out, so its
    // signatures are well made but must not count.
    identity.public_keys = {old_key_.public_key_der(), new_key_.public_key_der()};
    return identity;
  }

  TestSigner old_key_;
  TestSigner new_key_;
  TestSigner stranger_;
};

TEST_F(FeedCheckTest, EachRuleStopsTheUpdateInItsOrder) {
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    FeedVerdict expected;
    // The serial the caller should store, or 0 for none. It is given once the signature, product,
    // channel, serial and expiry have passed, even if a later rule refuses the release: the
    // downgrade case still keeps 100, so a feed with a lower serial counts as a replay afterwards.
    std::uint64_t kept_serial;
  };
  // Expiry is measured against midnight UTC. 23:54:59 is 301 seconds past and refused, 23:56:00 is
  // 240 seconds past and tolerated. 00:30 at +01:00 is 23:30 UTC, half an hour too late, so the
  // offset must be applied. Versions compare part by part: 1.10.0 beats 1.2.3 because 10 > 2,
  // though as text it would sort lower. A pre-release such as 1.3.0-rc1 is not offered.
  const Case cases[] = {
      {"a release for this install", [](json&) {}, FeedVerdict::offered, 100},
      {"other product", [](json& p) { p["product"] = "org.example.other"; },
       FeedVerdict::other_product, 0},
      {"other channel", [](json& p) { p["channel"] = "beta"; }, FeedVerdict::other_channel, 0},
      {"replayed lower serial", [](json& p) { p["serial"] = 89; }, FeedVerdict::replayed, 0},
      {"the same serial again", [](json& p) { p["serial"] = 90; }, FeedVerdict::offered, 90},
      {"expired beyond the tolerance", [](json& p) { p["expires"] = "2026-12-31T23:54:59Z"; },
       FeedVerdict::expired, 0},
      {"expired within the tolerance", [](json& p) { p["expires"] = "2026-12-31T23:56:00Z"; },
       FeedVerdict::offered, 100},
      {"expiry with an offset", [](json& p) { p["expires"] = "2027-01-01T00:30:00+01:00"; },
       FeedVerdict::expired, 0},
      {"downgrade", [](json& p) { p["version"] = "1.2.2"; }, FeedVerdict::not_newer, 100},
      {"same version", [](json& p) { p["version"] = "1.2.3"; }, FeedVerdict::not_newer, 100},
      {"numbers compare as numbers", [](json& p) { p["version"] = "1.10.0"; }, FeedVerdict::offered,
       100},
      {"pre-release version", [](json& p) { p["version"] = "1.3.0-rc1"; }, FeedVerdict::not_newer,
       100},
      {"outside the roll-out", [](json& p) { p["rollout"] = 42; }, FeedVerdict::outside_rollout,
       100},
      {"roll-out stopped", [](json& p) { p["rollout"] = 0; }, FeedVerdict::outside_rollout, 100},
      {"just inside the roll-out", [](json& p) { p["rollout"] = 43; }, FeedVerdict::offered, 100},
      {"http download", [](json& p) { p["url"] = "http://updates.example.org/setup.exe"; },
       FeedVerdict::download_address, 100},
      {"download on another origin",
       [](json& p) { p["url"] = "https://evil.example.com/setup.exe"; },
       FeedVerdict::download_address, 100},
      {"download on another port of the feed's host",
       [](json& p) { p["url"] = "https://updates.example.org:8443/setup.exe"; },
       FeedVerdict::download_address, 100},
      {"download with user info",
       [](json& p) { p["url"] = "https://updates.example.org@evil.example.com/setup.exe"; },
       FeedVerdict::download_address, 100},
      {"download on an allowed origin",
       [](json& p) { p["url"] = "https://CDN.example.net:443/app/setup.exe"; },
       FeedVerdict::offered, 100},
      {"loopback http in a shipped build",
       [](json& p) { p["url"] = "http://127.0.0.1:8080/setup.exe"; }, FeedVerdict::download_address,
       100},
      {"empty download", [](json& p) { p["size"] = 0; }, FeedVerdict::download_size, 100},
      {"oversize download", [](json& p) { p["size"] = kMaxDownloadSize + 1; },
       FeedVerdict::download_size, 100},
      {"a field missing", [](json& p) { p.erase("sha256"); }, FeedVerdict::unreadable, 0},
      {"a field of another type", [](json& p) { p["serial"] = "100"; }, FeedVerdict::unreadable, 0},
      {"roll-out above 100", [](json& p) { p["rollout"] = 101; }, FeedVerdict::unreadable, 0},
      {"hash not lower-case hex", [](json& p) { p["sha256"] = std::string(64, 'A'); },
       FeedVerdict::unreadable, 0},
      {"expiry not a date", [](json& p) { p["expires"] = "2027-02-30T00:00:00Z"; },
       FeedVerdict::unreadable, 0},
  };
  for (const Case& c : cases) {
    json payload = release();
    c.change(payload);
    // The state holds the last serial, 90, and this install's roll-out position, 42. A lower
    // serial is a replay but 90 itself is accepted, so the same feed can be read again. The
    // roll-out must exceed the position: 42 leaves this install out, 43 lets it in.
    const FeedCheck check = check_feed(envelope(payload.dump(), {{&new_key_, ""}}), self(),
                                       UpdateState{90, 42}, kNow, CheckStart::scheduled, kCrypto);
    EXPECT_EQ(check.verdict, c.expected) << c.what;
    EXPECT_EQ(check.serial_to_keep, c.kept_serial) << c.what;
    if (check.verdict == FeedVerdict::offered) {
      EXPECT_EQ(check.release.version, payload["version"]) << c.what;
      EXPECT_EQ(check.release.sha256, payload["sha256"]) << c.what;
    }
  }
}

TEST_F(FeedCheckTest, OnlyAValidSignatureByACompiledInKeyCounts) {
  const std::string payload = release().dump();
  // A valid payload that differs only in its URL. Its signature by a trusted key is genuine, so
  // that case can fail only because the signature belongs to other bytes.
  const std::string other_payload = [] {
    json changed = release();
    changed["url"] = "https://updates.example.org/other-setup.exe";
    return changed.dump();
  }();
  const std::vector<std::uint8_t> payload_bytes(payload.begin(), payload.end());
  const std::string good_signature = base64_encode(new_key_.sign(payload));
  // Takes the three parts separately, for combinations envelope() cannot produce because it signs
  // what it wraps. The innermost braces form one signature object and the pair around them the
  // array that holds it.
  auto with = [&](const std::string& payload_base64, const std::string& id,
                  const std::string& sig) {
    return json{{"payload", payload_base64}, {"signatures", {{{"keyid", id}, {"sig", sig}}}}}
        .dump();
  };
  // The bytes are taken by value, so the shared payload stays intact for the other cases. The
  // index must lie within them.
  auto flipped = [](std::vector<std::uint8_t> bytes, std::size_t at) {
    bytes[at] ^= 1U;
    return bytes;
  };
  struct Case {
    const char* what;
    std::string feed;
    FeedVerdict expected;
  };
  // One good signature by a trusted key is enough, and a stranger's beside it does no harm, even
  // in first place. The keyid picks the key to verify with, so a signature by the new key under
  // the old key's id fails although both are trusted. Feeds that cannot be parsed are unreadable;
  // those that parse but carry no valid signature are unsigned.
  const Case cases[] = {
      {"the old key", envelope(payload, {{&old_key_, ""}}), FeedVerdict::offered},
      {"the new key", envelope(payload, {{&new_key_, ""}}), FeedVerdict::offered},
      {"both keys during a rotation", envelope(payload, {{&old_key_, ""}, {&new_key_, ""}}),
       FeedVerdict::offered},
      {"a stranger's key beside a trusted one",
       envelope(payload, {{&stranger_, ""}, {&old_key_, ""}}), FeedVerdict::offered},
      {"a stranger's key", envelope(payload, {{&stranger_, ""}}), FeedVerdict::unsigned_feed},
      {"a stranger's signature under a trusted keyid",
       envelope(payload, {{&stranger_, keyid(new_key_)}}), FeedVerdict::unsigned_feed},
      {"a trusted signature under the other trusted keyid",
       envelope(payload, {{&new_key_, keyid(old_key_)}}), FeedVerdict::unsigned_feed},
      {"no signature",
       json{{"payload", base64_encode(payload_bytes)}, {"signatures", json::array()}}.dump(),
       FeedVerdict::unsigned_feed},
      {"tampered payload",
       with(base64_encode(flipped(payload_bytes, 20)), keyid(new_key_), good_signature),
       FeedVerdict::unsigned_feed},
      {"a signature of another payload",
       with(base64_encode(payload_bytes), keyid(new_key_),
            base64_encode(new_key_.sign(other_payload))),
       FeedVerdict::unsigned_feed},
      {"tampered signature",
       with(base64_encode(payload_bytes), keyid(new_key_),
            base64_encode(flipped(*base64_decode(good_signature), 10))),
       FeedVerdict::unsigned_feed},
      {"payload not Base64", with("not base64!", keyid(new_key_), good_signature),
       FeedVerdict::unreadable},
      {"not JSON", "payload", FeedVerdict::unreadable},
      {"no signatures field", json{{"payload", base64_encode(payload_bytes)}}.dump(),
       FeedVerdict::unreadable},
  };
  // The tampered payload also shows the order of work. nlohmann::json writes keys sorted, so byte
  // 20 is the quote that opens "expires", and flipping its lowest bit makes it "#". The payload is
  // then no longer JSON, yet the verdict is unsigned_feed: the signature is checked before the
  // payload is parsed.
  for (const Case& c : cases) {
    EXPECT_EQ(check_feed(c.feed, self(), UpdateState{90, 42}, kNow, CheckStart::scheduled, kCrypto)
                  .verdict,
              c.expected)
        << c.what;
  }
}

TEST_F(FeedCheckTest, AUserStartedCheckIgnoresTheRollOutOnly) {
  json payload = release();
  // A roll-out of 0 admits nobody to a scheduled check, not even position 0, because 0 is not
  // above 0. Only the user's own start can lead to an offer here.
  payload["rollout"] = 0;
  const std::string feed = envelope(payload.dump(), {{&old_key_, ""}});
  EXPECT_EQ(check_feed(feed, self(), {90, 0}, kNow, CheckStart::user, kCrypto).verdict,
            FeedVerdict::offered);
  // The changed payload is signed again below, so the refusal comes from the version, 1.0.0
  // against 1.2.3, and shows that a user's start does not skip that rule.
  payload["version"] = "1.0.0";
  EXPECT_EQ(check_feed(envelope(payload.dump(), {{&old_key_, ""}}), self(), {90, 0}, kNow,
                       CheckStart::user, kCrypto)
                .verdict,
            FeedVerdict::not_newer);
}

TEST_F(FeedCheckTest, LoopbackHttpOnlyInTestBuildsAndOnlyToThisComputer) {
  UpdateIdentity identity = self();
  identity.allow_loopback_http = true;
  // The feed moves to loopback as well, since a download is compared with the feed's origin. Port
  // 8081 therefore fails even with loopback allowed, and the flag does not open http to other
  // hosts.
  identity.feed_url = "http://127.0.0.1:8080/stable.json";
  const struct {
    const char* url;
    FeedVerdict expected;
  } cases[] = {
      {"http://127.0.0.1:8080/setup.exe", FeedVerdict::offered},
      {"http://127.0.0.1:8081/setup.exe", FeedVerdict::download_address},
      {"http://example.org/setup.exe", FeedVerdict::download_address},
  };
  for (const auto& c : cases) {
    json payload = release();
    payload["url"] = c.url;
    EXPECT_EQ(check_feed(envelope(payload.dump(), {{&old_key_, ""}}), identity, {0, 0}, kNow,
                         CheckStart::scheduled, kCrypto)
                  .verdict,
              c.expected)
        << c.url;
  }
}

TEST_F(FeedCheckTest, EachPackageKindTakesTheInstallerOfItsKind) {
  // Name, size and hash digit differ for each kind, so an installer taken from the wrong entry
  // shows up in the compared URL and size.
  const auto installer = [](const char* name, std::uint64_t size, char digit) {
    return json{{"url", std::string("https://updates.example.org/") + name},
                {"size", size},
                {"sha256", std::string(64, digit)}};
  };
  // Adds the per-kind entries beside the payload's own url, size and sha256, which stay in place
  // unless a case erases them.
  const auto per_kind = [&](json& p) {
    p["installers"] = {{"nsis", installer("app-setup.exe", 1001, 'b')},
                       {"msi", installer("app.msi", 1002, 'c')},
                       {"appimage", installer("app.AppImage", 1003, 'd')}};
  };
  struct Case {
    const char* what;
    const char* kind;
    std::function<void(json&)> change;
    FeedVerdict expected;
    std::string url;  // of the installer offered
    std::uint64_t size;
  };
  // The payload's own installer serves NSIS installs and programs that are not packaged. MSI and
  // AppImage installs need an entry of their own kind and never fall back to it, as they could not
  // use that setup program. A matching entry wins over the payload's own installer: NSIS gets
  // app-setup.exe with 1001 bytes, not the 1000-byte file.
  const Case cases[] = {
      {"an older feed for an NSIS install", "nsis", [](json&) {}, FeedVerdict::offered,
       "https://updates.example.org/app-1.3.0-setup.exe", 1000},
      {"an older feed for a program not packaged", "", [](json&) {}, FeedVerdict::offered,
       "https://updates.example.org/app-1.3.0-setup.exe", 1000},
      {"an older feed for an MSI install", "msi", [](json&) {}, FeedVerdict::no_installer, "", 0},
      {"an older feed for an AppImage", "appimage", [](json&) {}, FeedVerdict::no_installer, "", 0},
      {"NSIS", "nsis", per_kind, FeedVerdict::offered, "https://updates.example.org/app-setup.exe",
       1001},
      {"MSI", "msi", per_kind, FeedVerdict::offered, "https://updates.example.org/app.msi", 1002},
      {"AppImage", "appimage", per_kind, FeedVerdict::offered,
       "https://updates.example.org/app.AppImage", 1003},
      {"a kind the feed leaves out", "msi",
       [&](json& p) {
         p["installers"] = {{"appimage", installer("app.AppImage", 1003, 'd')}};
       },
       FeedVerdict::no_installer, "", 0},
      {"only per-kind installers", "msi",
       [&](json& p) {
         // With the payload's own three fields gone, the feed is still readable because the
         // per-kind entries stand in for them.
         per_kind(p);
         p.erase("url");
         p.erase("size");
         p.erase("sha256");
       },
       FeedVerdict::offered, "https://updates.example.org/app.msi", 1002},
      {"only per-kind installers, none for NSIS", "nsis",
       [&](json& p) {
         p = json(release());
         // Readable, but with nothing for this install: NSIS has no entry and there is no
         // installer of the payload's own to fall back on. That gives no_installer, not
         // unreadable.
         p["installers"] = {{"msi", installer("app.msi", 1002, 'c')}};
         p.erase("url");
         p.erase("size");
         p.erase("sha256");
       },
       FeedVerdict::no_installer, "", 0},
      {"a kind's installer on another origin", "msi",
       [&](json& p) {
         per_kind(p);
         // An installer chosen by kind goes through the same origin rule as the payload's own, and
         // the next case shows the same for the size limit.
         p["installers"]["msi"]["url"] = "https://evil.example.com/app.msi";
       },
       FeedVerdict::download_address, "", 0},
      {"a kind's installer oversize", "appimage",
       [&](json& p) {
         per_kind(p);
         p["installers"]["appimage"]["size"] = kMaxDownloadSize + 1;
       },
       FeedVerdict::download_size, "", 0},
      {"a kind's installer without its hash", "nsis",
       [&](json& p) {
         per_kind(p);
         // The hash is removed from the MSI entry while the install is NSIS, whose entry is
         // complete. One malformed entry makes the whole feed unreadable, whichever kind is asked
         // for.
         p["installers"]["msi"].erase("sha256");
       },
       FeedVerdict::unreadable, "", 0},
      {"installers not an object", "nsis", [](json& p) { p["installers"] = json::array(); },
       FeedVerdict::unreadable, "", 0},
      {"no installer at all", "nsis",
       [](json& p) {
         p.erase("url");
         p.erase("size");
         p.erase("sha256");
         // An empty object counts as no installers. A feed that offers nothing to anyone is
         // unreadable, unlike one that only lacks the kind asked for.
         p["installers"] = json::object();
       },
       FeedVerdict::unreadable, "", 0},
      {"the payload's own installer half there", "msi",
       [&](json& p) {
         per_kind(p);
         // The payload's own url, size and sha256 go together: all present or all absent. Here two
         // remain, and the feed is refused although the MSI entry is complete.
         p.erase("sha256");
       },
       FeedVerdict::unreadable, "", 0},
  };
  for (const Case& c : cases) {
    json payload = release();
    c.change(payload);
    UpdateIdentity identity = self();
    identity.package_kind = c.kind;
    // Position 0 lies inside the base roll-out of 50, so that rule does not interfere with the
    // choice of installer.
    const FeedCheck check = check_feed(envelope(payload.dump(), {{&new_key_, ""}}), identity,
                                       UpdateState{90, 0}, kNow, CheckStart::scheduled, kCrypto);
    EXPECT_EQ(check.verdict, c.expected) << c.what;
    // Refused cases are not compared further, so the "" and 0 in their rows are only fillers.
    if (check.verdict == FeedVerdict::offered) {
      EXPECT_EQ(check.release.url, c.url) << c.what;
      EXPECT_EQ(check.release.size, c.size) << c.what;
    }
  }
}

TEST(DownloadCheck, SizeAndHashMustMatchTheFeed) {
  const std::string content = "installer bytes";
  const std::vector<std::uint8_t> bytes(content.begin(), content.end());
  const Sha256Digest digest = kCrypto.sha256(bytes);
  FeedPayload release;
  release.size = bytes.size();
  // The feed carries the hash as lower-case hex, so the digest is put into the same form here.
  release.sha256 = hex(digest);
  EXPECT_EQ(check_download(release, bytes.size(), digest), DownloadVerdict::verified);
  // The content has 15 bytes. Sizes of 16 and 14 are refused although the digest is right, so a
  // matching hash does not make up for a wrong size.
  EXPECT_EQ(check_download(release, bytes.size() + 1, digest), DownloadVerdict::too_large);
  EXPECT_EQ(check_download(release, bytes.size() - 1, digest), DownloadVerdict::too_short);
  Sha256Digest other = digest;
  // Changes one bit in the last of the 32 bytes, which a comparison of only the leading bytes
  // would miss.
  other[31] ^= 1U;
  EXPECT_EQ(check_download(release, bytes.size(), other), DownloadVerdict::wrong_hash);
}

}  // namespace
}  // namespace nib::update
