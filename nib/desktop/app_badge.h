#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nib {

// The count the launcher shows on the app's icon, and whether it shows one.
struct BadgeUpdate {
  std::int64_t count = 0;
  bool visible = false;
  bool operator==(const BadgeUpdate&) const = default;
};

// The app's unread count, set by the hosted app through the page's Badging API
// (navigator.setAppBadge(n), navigator.clearAppBadge()). Only the hosted origin's top-level
// documents get the API (page_script(), injected into the top frame of that origin only), and
// only a message that carries this run's token and comes while a document of the hosted origin
// is shown counts: frames and other origins change nothing. A count is a whole number from 0 to
// kMaxCount (a larger one shows as kMaxCount; 0 clears); anything else is refused. Updates reach
// the launcher at most once per kMinInterval: a request sooner is held and only the latest is
// sent when the interval has passed (pending_update()).
class AppBadge {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::int64_t kMaxCount = 99999;
  static constexpr std::chrono::milliseconds kMinInterval{250};

  // `hosted_origin` as web_origin() gives it ("https://app.example.com"); `token` a secret of
  // this run.
  AppBadge(std::string hosted_origin, std::string token);

  const std::string& hosted_origin() const { return hosted_origin_; }

  // The document-start script defining the two functions; they post {token, count} (count null
  // for clear) to the page message handler `handler`.
  std::string page_script(std::string_view handler) const;
  // The same script posting through `channel`, a script expression giving the object whose
  // postMessage takes the messages (or nothing where the document has none).
  std::string page_script_posting_through(std::string_view channel) const;

  // A page's message: the origin of the document shown at the top of the web view (as
  // web_origin() gives it; empty when it has none), the token and the count it carried (nothing:
  // clear; a non-number is refused by the caller). The update to send now, or nothing (refused,
  // no change, or held for later).
  std::optional<BadgeUpdate> request(std::string_view top_origin, std::string_view token,
                                     std::optional<double> count, Clock::time_point now);
  // When the held update is due, if one is held.
  std::optional<Clock::time_point> pending_due() const;
  // The held update once it is due (it is then sent), or nothing.
  std::optional<BadgeUpdate> pending_update(Clock::time_point now);

 private:
  std::optional<BadgeUpdate> send(BadgeUpdate update, Clock::time_point now);

  std::string hosted_origin_;
  std::string token_;
  BadgeUpdate shown_;
  std::optional<BadgeUpdate> held_;
  std::optional<Clock::time_point> last_sent_;
};

// A secret for AppBadge, new for each run.
std::string new_badge_token();

// The launcher entry's name of the app: "application://<identifier>.desktop".
std::string launcher_entry_uri(std::string_view identifier);

}  // namespace nib
