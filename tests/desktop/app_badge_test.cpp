/*
 * Checks which badge counts a page may set, who may set them and how often they reach the desktop.
 * A request passes the origin and token checks, then the count is validated and compared with what
 * is shown, and an update comes back only when there is something to send now. A change that comes
 * too soon is held inside the AppBadge until pending_due, and pending_update hands it out. Times
 * are passed in by the tests, so nothing here sleeps.
 */
#include "nib/desktop/app_badge.h"

#include <gtest/gtest.h>

#include <limits>

namespace nib {
namespace {

using namespace std::chrono_literals;

constexpr const char* kHostedOrigin = "https://app.example.com";
constexpr const char* kRunToken = "secret";

class AppBadgeTest : public ::testing::Test {
 protected:
  // Requests with the accepted origin and token unless a test replaces one, so a test names only
  // what it varies.
  std::optional<BadgeUpdate> ask(std::optional<double> count, const char* origin = kHostedOrigin,
                                 const char* token = kRunToken) {
    now_ += 1s;  // apart enough that the rate never holds one back
    return badge_.request(origin, token, count, now_);
  }

  AppBadge badge_{kHostedOrigin, kRunToken};
  AppBadge::Clock::time_point now_{};
};

TEST_F(AppBadgeTest, CountsAreWholeNumbersUpToTheCap) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::optional<double> count;
    std::optional<BadgeUpdate> expected;
  };
  // The rows run in order on one badge, and each is judged against the count left by those before:
  // the second 3 yields nothing because 3 is already shown. Negative, fractional, NaN and infinite
  // counts are refused, while a finite one that is too large, 1e12, is lowered to kMaxCount.
  const Case cases[] = {
      {3.0, BadgeUpdate{3, true}},
      {3.0, std::nullopt},  // no change
      {std::nullopt, BadgeUpdate{0, false}},
      {12.0, BadgeUpdate{12, true}},
      {0.0, BadgeUpdate{0, false}},  // 0 clears
      {-1.0, std::nullopt},
      {2.5, std::nullopt},
      {nan, std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {1e12, BadgeUpdate{AppBadge::kMaxCount, true}},
  };
  for (const Case& c : cases) {
    // The message prints -99 for a row without a count, a value no row uses.
    EXPECT_EQ(ask(c.count), c.expected) << (c.count ? *c.count : -99);
  }
}

TEST_F(AppBadgeTest, OnlyTheHostedOriginWithThisRunsTokenSetsIt) {
  EXPECT_EQ(ask(5.0, "https://other.example"), std::nullopt);
  EXPECT_EQ(ask(5.0, ""), std::nullopt);  // a document without an origin (the start page)
  EXPECT_EQ(ask(5.0, kHostedOrigin, "guessed"), std::nullopt);
  EXPECT_EQ(ask(5.0, kHostedOrigin, ""), std::nullopt);
  // The same count now goes through, which also shows that the refused requests did not record 5
  // as shown; otherwise this would count as no change.
  EXPECT_EQ(ask(5.0), (BadgeUpdate{5, true}));
}

TEST_F(AppBadgeTest, RequestsSoonerThanTheIntervalAreHeldAndOnlyTheLatestIsSent) {
  // These calls use request directly, because ask would move the clock a full second each time.
  // The interval runs from the update sent at start: 2 and 3 are both held, 3 replaces 2, and only
  // 3 comes out once the interval is over.
  const auto start = now_;
  EXPECT_EQ(badge_.request(kHostedOrigin, kRunToken, 1.0, start), (BadgeUpdate{1, true}));
  EXPECT_EQ(badge_.pending_due(), std::nullopt);
  EXPECT_EQ(badge_.request(kHostedOrigin, kRunToken, 2.0, start + 10ms), std::nullopt);
  EXPECT_EQ(badge_.request(kHostedOrigin, kRunToken, 3.0, start + 20ms), std::nullopt);
  EXPECT_EQ(badge_.pending_due(), start + AppBadge::kMinInterval);
  EXPECT_EQ(badge_.pending_update(start + 100ms), std::nullopt);  // not yet
  EXPECT_EQ(badge_.pending_update(start + AppBadge::kMinInterval), (BadgeUpdate{3, true}));
  EXPECT_EQ(badge_.pending_due(), std::nullopt);
  // Held and then back to what is shown: nothing to send.
  const auto later = start + AppBadge::kMinInterval;
  EXPECT_EQ(badge_.request(kHostedOrigin, kRunToken, 4.0, later + 10ms), std::nullopt);
  EXPECT_EQ(badge_.request(kHostedOrigin, kRunToken, 3.0, later + 20ms), std::nullopt);
  // 3 is on show since the last update; the held 4 was replaced by 3, so no difference is left
  // when the interval ends.
  EXPECT_EQ(badge_.pending_update(later + AppBadge::kMinInterval), std::nullopt);
}

TEST(AppBadge, ScriptDefinesTheApiOnlyAtTheTopOfTheHostedOrigin) {
  // The script is not run here; only the presence of its guards and of the quoted handler name is
  // checked.
  const std::string script = AppBadge(kHostedOrigin, kRunToken).page_script("nibBadge");
  EXPECT_NE(script.find("window.top !== window"), std::string::npos);
  EXPECT_NE(script.find("location.origin !== \"https://app.example.com\""), std::string::npos);
  EXPECT_NE(script.find("messageHandlers[\"nibBadge\"]"), std::string::npos);
  EXPECT_EQ(launcher_entry_uri("org.ledgerlark.desk"), "application://org.ledgerlark.desk.desktop");
}

}  // namespace
}  // namespace nib
