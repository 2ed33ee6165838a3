/*
 * Pins down who owns an address and which frames and top navigations may load it, with literal
 * addresses set against expected results. Ownership comes first: address_owner names the program's
 * own host, if there is one, and says whether the address is written in the accepted form. The
 * frame and navigation tables then feed in some of the same odd addresses to show what follows
 * from that answer. The tables pass kWindows explicitly, so their results do not depend on the
 * build's platform; the one test without a table leaves the argument out and so checks the build's
 * default origins.
 */
#include "nib/shell/private_origin.h"

#include <gtest/gtest.h>

#include <string>

namespace nib {
namespace {

// The Windows values, where the private origin is plain http on a reserved host and any form
// the engine's filters miss reaches the network.
constexpr OwnOrigins kWindows{"http://nib.localhost", "http://nib-ipc.localhost/"};

TEST(PrivateOrigin, OwnerIsReadFromTheParsedAddress) {
  // The flag separates the accepted spelling from an odd one that still reaches the same host. An
  // odd form keeps its host rather than becoming kNone, because kNone would let it pass as a
  // foreign address.
  constexpr AddressOwner kNone{};
  constexpr AddressOwner kPrivate{OwnHost::private_origin, true};
  constexpr AddressOwner kPrivateOddForm{OwnHost::private_origin, false};
  constexpr AddressOwner kChannel{OwnHost::channel, true};
  constexpr AddressOwner kChannelOddForm{OwnHost::channel, false};
  struct Case {
    const char* address;
    AddressOwner owner;
  };
  // The host is compared after parsing, so letter case and percent-encoding do not matter:
  // "nib%2Elocalhost" decodes to "nib.localhost" and keeps the flag. User information, a port
  // (even the default 80 or an empty one), a trailing dot or https clear it. The whole host must
  // match, so "nib.localhost.example.com" belongs to nobody.
  const Case cases[] = {
      {"http://nib.localhost", kPrivate},
      {"http://nib.localhost/index.html?x#y", kPrivate},
      {"HTTP://NIB.LocalHost/", kPrivate},
      {"http://nib%2Elocalhost/", kPrivate},
      {"http://x@nib.localhost/", kPrivateOddForm},
      {"http://@nib.localhost/", kPrivateOddForm},
      {"http://nib.localhost:80/", kPrivateOddForm},
      {"http://nib.localhost:8080/", kPrivateOddForm},
      {"http://nib.localhost:/", kPrivateOddForm},
      {"http://nib.localhost./", kPrivateOddForm},
      {"http://nib-ipc.localhost/plugin%3Aapp%7Cversion", kChannel},
      {"http://nib.localhost.example.com/", kNone},
      {"http://nib.localhostx/", kNone},
      {"http://evil.example/http://nib.localhost/", kNone},
      {"http://evil.example@nib.localhost.evil/", kNone},
      {"https://nib.localhost/", kPrivateOddForm},
      {"HTTPS://%6Eib.localhost./", kPrivateOddForm},
      {"https://nib-ipc.localhost/plugin%3Aapp%7Cversion", kChannelOddForm},
      {"http://%6Eib-ipc.localhost/", kChannel},
      {"ws://nib.localhost/", kNone},
      {"nib.localhost/", kNone},
      {"about:blank", kNone},
      {"", kNone},
      {"http://[::1/", kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(address_owner(c.address, kWindows), c.owner) << c.address;
  }
}

TEST(PrivateOrigin, TheBuildsOwnValuesAreRecognised) {
  const std::string origin(kPrivateOrigin);
  EXPECT_TRUE(on_private_origin(origin + "/index.html"));
  const std::string scheme(kPrivateScheme);
  const std::string with_user = scheme + "://x@" + origin.substr(scheme.size() + 3) + "/";
  EXPECT_EQ(address_owner(with_user), (AddressOwner{OwnHost::private_origin, false}));
  EXPECT_EQ(address_owner(std::string(web::kChannelAddress) + "x").host, OwnHost::channel);
}

TEST(PrivateOrigin, FramesOfOwnHostsOnlyUnderAPrivateTopDocument) {
  const char* remote = "https://app.example/";
  const char* local = "http://nib.localhost/index.html";
  struct Case {
    const char* frame;
    const char* top;
    bool allowed;
  };
  const Case cases[] = {
      {"http://nib.localhost/index.html", remote, false},
      {"http://x@nib.localhost/", remote, false},
      {"http://nib.localhost:80/", remote, false},
      {"http://nib-ipc.localhost/plugin%3Aapp%7Cversion", remote, false},
      {"https://example.com/embedded", remote, true},
      {"http://nib.localhost/frame.html", local, true},
      {"http://nib.localhost/frame.html", "http://x@nib.localhost/", false},
      {"http://nib.localhost/frame.html", "http://nib.localhost.evil/", false},
      {"http://nib.localhost/frame.html", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frame_may_load(c.frame, c.top, kWindows), c.allowed) << c.frame << " in " << c.top;
  }
}

TEST(PrivateOrigin, TopNavigationsReachThePrivateOriginOnlyAsTheProgramsOwn) {
  const char* remote = "https://app.example/";
  const char* local = "http://nib.localhost/index.html";
  struct Case {
    const char* address;
    const char* top;
    bool programs_own;
    bool allowed;
  };
  // The private origin loads when the program starts the navigation or when the top document is
  // already there. The start page has an empty top, so only programs_own admits it. Neither
  // condition helps an odd form, and a private top does not open the channel host. Addresses on
  // other hosts pass without the flag.
  const Case cases[] = {
      {"http://nib.localhost/index.html", "", true, true},        // the start page
      {"http://nib.localhost/index.html", remote, false, false},  // a remote page sends it
      {"http://nib.localhost/index.html", local, false, true},    // reload, own links
      {"http://x@nib.localhost/", local, false, false},           // user information
      {"http://nib.localhost:80/", "", true, false},              // an explicit port
      {"http://nib.localhost:8080/", remote, false, false},
      {"http://nib-ipc.localhost/plugin%3Aapp%7Cversion", local, false, false},
      {"https://app.example/next", local, false, true},  // the redirect out
      {"https://app.example/next", remote, false, true},
      {"about:blank", remote, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(top_navigation_allowed(c.address, c.top, c.programs_own, kWindows), c.allowed)
        << c.address << " from " << c.top;
  }
}

}  // namespace
}  // namespace nib
