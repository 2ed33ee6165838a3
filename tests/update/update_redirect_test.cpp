/*
 * Judges single steps of an installer download's redirects. next_redirect takes the current URL,
 * the location the server sent, the count of redirects so far and the program's identity. It
 * resolves the location against the current URL, then follows it only to the feed's own origin or
 * a listed download origin.
 */
#include "nib/update/update_redirect.h"

#include <gtest/gtest.h>

namespace nib::update {
namespace {

// Allows two origins: the feed's, which needs no listing, and cdn.example.net from the list.
UpdateIdentity self() {
  UpdateIdentity identity;
  identity.feed_url = "https://updates.example.org/stable.json";
  identity.download_origins = {"https://cdn.example.net"};
  return identity;
}

TEST(UpdateRedirect, FollowedOnlyToWhereAnInstallerMayComeFrom) {
  // The path is the base for relative locations: v2/app-setup.exe#part replaces the last segment,
  // giving /releases/v2/app-setup.exe, and loses its fragment.
  constexpr const char* kFrom = "https://updates.example.org/releases/app-setup.exe";
  const struct {
    const char* location;
    RedirectVerdict verdict;
    const char* url;
  } cases[] = {
      {"https://cdn.example.net/objects/1?sig=abc", RedirectVerdict::follow,
       "https://cdn.example.net/objects/1?sig=abc"},
      {"/mirror/app-setup.exe", RedirectVerdict::follow,
       "https://updates.example.org/mirror/app-setup.exe"},
      {"v2/app-setup.exe#part", RedirectVerdict::follow,
       "https://updates.example.org/releases/v2/app-setup.exe"},
      {"https://CDN.example.net:443/x", RedirectVerdict::follow, "https://CDN.example.net:443/x"},
      {"//cdn.example.net/x", RedirectVerdict::follow, "https://cdn.example.net/x"},
      {"http://cdn.example.net/x", RedirectVerdict::not_allowed, ""},
      {"https://cdn.example.net:8443/x", RedirectVerdict::not_allowed, ""},
      {"https://evil.example/x", RedirectVerdict::not_allowed, ""},
      {"https://cdn.example.net.evil.example/x", RedirectVerdict::not_allowed, ""},
      {"https://user@cdn.example.net/x", RedirectVerdict::not_allowed, ""},
      {"file:///C:/Windows/setup.exe", RedirectVerdict::not_allowed, ""},
      {"//evil.example/x", RedirectVerdict::not_allowed, ""},
      {"", RedirectVerdict::no_location, ""},
      {"https://cdn.example.net/a b", RedirectVerdict::no_location, ""},
  };
  for (const auto& c : cases) {
    const RedirectStep step = next_redirect(kFrom, c.location, 0, self());
    EXPECT_EQ(step.verdict, c.verdict) << c.location;
    EXPECT_EQ(step.url, c.url) << c.location;
  }
}

TEST(UpdateRedirect, AChainStopsAfterTheLimit) {
  const char* to = "https://cdn.example.net/x";
  // The count is of redirects already followed, so one below the limit still allows a last step.
  // Both URLs are the same, which shows that the count ends a loop, not a comparison of addresses.
  EXPECT_EQ(next_redirect(to, to, kMaxRedirects - 1, self()).verdict, RedirectVerdict::follow);
  EXPECT_EQ(next_redirect(to, to, kMaxRedirects, self()).verdict, RedirectVerdict::too_many);
}

TEST(UpdateRedirect, PlainHttpOnlyToThisComputerInTestBuilds) {
  UpdateIdentity identity = self();
  identity.feed_url = "http://127.0.0.1:8080/feed.json";
  constexpr const char* kFrom = "http://127.0.0.1:8080/setup.exe";
  // Being the feed's own origin is not enough for plain http; the flag set next is needed too.
  EXPECT_EQ(next_redirect(kFrom, "/moved.exe", 0, identity).verdict, RedirectVerdict::not_allowed);
  identity.allow_loopback_http = true;
  EXPECT_EQ(next_redirect(kFrom, "/moved.exe", 0, identity).url, "http://127.0.0.1:8080/moved.exe");
  // Also a loopback address, but not the feed's host: the flag relaxes the scheme, not the origin
  // rule.
  EXPECT_EQ(next_redirect(kFrom, "http://127.0.0.2:8080/moved.exe", 0, identity).verdict,
            RedirectVerdict::not_allowed);
}

}  // namespace
}  // namespace nib::update
