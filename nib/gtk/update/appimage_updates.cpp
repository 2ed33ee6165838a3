/*
 * Checks a feed for a release and replaces the running AppImage with it, passing control between
 * the main loop and a worker thread. page_loaded() gets a delay from the schedule, arm() sets the
 * timer, on_timer() starts a check, and the detached thread runs check_and_replace() on copies of
 * the settings. The result comes back through g_idle_add() to on_check_done(), which logs it and
 * arms the next timer. timer_, checking_ and schedule_ have no lock, so page_loaded() and the
 * destructor belong on the main loop's thread too.
 */
#include "nib/gtk/update/appimage_updates.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <utility>

#include "nib/core/package_marker.h"
#include "nib/gtk/update/image_replacement.h"
#include "nib/gtk/update/soup_get.h"
#include "nib/update/openssl_crypto.h"
#include "nib/update/state_file.h"
#include "nib/update/update_switch.h"

namespace nib::gtk {
namespace {

// 65536 bytes; soup_get() gives up beyond that, which bounds the text held in memory.
constexpr std::uint64_t kMaxFeedSize = 64ULL * 1024;
constexpr const char* kStateFileName = "update-state";

void log_line(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// A missing file reads as empty text, so it takes the same path as one that does not parse.
update::UpdateState read_state(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (auto state = update::parse_update_state(text)) {
    return *state;
  }
  // A new install (or a broken file): a new install number for the roll-out.
  std::random_device random;
  // The number lies between 0 and 99. The caller has to save it, or the next check would draw
  // another.
  return {0, static_cast<int>(random() % 100)};
}

void write_state(const std::filesystem::path& path, const update::UpdateState& state) {
  std::error_code error;
  // The error_code forms report instead of throwing; an exception that left the check's thread
  // would end the program.
  std::filesystem::create_directories(path.parent_path(), error);
  const std::filesystem::path partial = path.string() + ".part";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file << update::serialize_update_state(state);
  }
  std::filesystem::rename(partial, path, error);
}

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One check, on its own thread: the feed, its checks, and for a release the image replaced.
// Returns the log line and whether the image was replaced.
std::pair<std::string, bool> check_and_replace(const update::UpdateIdentity& self,
                                               const std::filesystem::path& image,
                                               const std::filesystem::path& data_folder) {
  const auto state_path = data_folder / kStateFileName;
  update::UpdateState state = read_state(state_path);
  std::string feed;
  if (const auto failure =
          soup_get(self.feed_url, self, kMaxFeedSize, [&feed](std::span<const std::uint8_t> b) {
            feed.append(b.begin(), b.end());
            return true;
          })) {
    write_state(state_path, state);  // keeps the install number
    return {"update: " + failure->text, false};
  }
  const update::OpensslCrypto crypto;
  const update::FeedCheck check =
      update::check_feed(feed, self, state, now_seconds(), update::CheckStart::scheduled, crypto);
  // The serial only ever rises: with 7 kept, a 5 changes nothing and a 9 is stored. It is saved
  // before the verdict is looked at, so it also counts when no release is offered.
  if (check.serial_to_keep > state.highest_serial) {
    state.highest_serial = check.serial_to_keep;
  }
  write_state(state_path, state);
  if (check.verdict != update::FeedVerdict::offered) {
    return {std::string(update::feed_verdict_text(check.verdict)), false};
  }
  const std::string failure = replace_image(image, check.release, [&](const auto& write) {
    std::optional<std::string> text;
    // One byte of slack lets replace_image() notice the excess itself: for 1000 bytes, soup_get()
    // still hands over 1001. A larger jump trips soup_get()'s own limit, and both cases end in the
    // same text.
    if (auto failed = soup_get(check.release.url, self, check.release.size + 1, write)) {
      text = failed->over_limit
                 ? std::string(update::download_verdict_text(update::DownloadVerdict::too_large))
                 : "update: " + failed->text;
    }
    return text;
  });
  if (!failure.empty()) {
    return {failure, false};
  }
  return {"update: " + self.product + " " + check.release.version + " replaced " + image.string(),
          true};
}

}  // namespace

// Carries a check's result from the worker to the main loop, where on_check_done() frees it.
struct AppImageUpdates::Check {
  std::weak_ptr<AppImageUpdates*> owner;
  std::string line;
  bool replaced = false;
};

std::filesystem::path running_appimage() {
  const char* image = std::getenv("APPIMAGE");  // NOLINT(concurrency-mt-unsafe)
  // An empty APPIMAGE is refused as well, as its first character is the terminating zero.
  if (bundle_type() != std::string_view("appimage") || image == nullptr || image[0] != '/') {
    return {};
  }
  return image;
}

AppImageUpdates::AppImageUpdates(const update::UpdateSettings& settings,
                                 std::filesystem::path image, std::filesystem::path data_folder)
    : settings_(settings),
      image_(std::move(image)),
      data_folder_(std::move(data_folder)),
      self_(std::make_shared<AppImageUpdates*>(this)) {
  settings_.identity.package_kind = "appimage";
  update::UpdateFacts facts;
  facts.feed_configured =
      !settings_.identity.feed_url.empty() && !settings_.identity.public_keys.empty();
  // The new image is written beside the old one, as the user.
  facts.install_folder_writable = access(image_.parent_path().c_str(), W_OK) == 0;
  const auto off = update::updates_off(facts);
  // A missing feed turns updates off without a line; any other reason is logged.
  if (off != update::UpdatesOff::no && off != update::UpdatesOff::no_feed) {
    log_line(std::string(update::updates_off_text(off)));
  }
  on_ = off == update::UpdatesOff::no;
}

AppImageUpdates::~AppImageUpdates() {
  // The timer holds a bare pointer to this object, so it must not outlive it. A running check is
  // not waited for, since it has only copies and a weak pointer.
  if (timer_ != 0) {
    g_source_remove(timer_);
  }
}

void AppImageUpdates::page_loaded(const std::string& address) {
  if (on_ && update::is_hosted_app_page(address, settings_.hosted_app_url)) {
    arm(schedule_.on(update::ScheduleEvent::page_loaded_on_hosted_app));
  }
}

// Keeps at most one timer: no delay means nothing to plan, and while one is pending a new delay is
// dropped.
void AppImageUpdates::arm(std::optional<std::chrono::seconds> delay) {
  if (!delay || timer_ != 0) {
    return;
  }
  // A negative delay is raised to 0, because -1 as an unsigned number would mean a wait of over a
  // hundred years.
  timer_ = g_timeout_add_seconds(static_cast<guint>(std::max<std::int64_t>(delay->count(), 0)),
                                 on_timer, this);
}

gboolean AppImageUpdates::on_timer(gpointer self) {
  auto* updates = static_cast<AppImageUpdates*>(self);
  // Returning G_SOURCE_REMOVE ends this source, so its id is forgotten first; otherwise arm()
  // would refuse a new timer and the destructor would remove a dead one.
  updates->timer_ = 0;
  updates->start_check();
  return G_SOURCE_REMOVE;
}

void AppImageUpdates::start_check() {
  if (checking_) {
    return;
  }
  checking_ = true;
  std::thread([owner = std::weak_ptr(self_), self = settings_.identity, image = image_,
               folder = data_folder_] {
    auto [line, replaced] = check_and_replace(self, image, folder);
    // g_idle_add() may be called from any thread and runs the callback on the main loop, which
    // keeps the members off this thread.
    g_idle_add(on_check_done, new Check{owner, std::move(line), replaced});
  }).detach();
}

gboolean AppImageUpdates::on_check_done(gpointer data) {
  std::unique_ptr<Check> check(static_cast<Check*>(data));
  log_line(check->line);
  // The line is logged even when the owner is gone; only the rescheduling is dropped.
  if (const auto owner = check->owner.lock()) {
    AppImageUpdates* updates = *owner;
    updates->checking_ = false;
    updates->arm(updates->schedule_.on(check->replaced ? update::ScheduleEvent::update_ready
                                                       : update::ScheduleEvent::check_done));
  }
  return G_SOURCE_REMOVE;
}

}  // namespace nib::gtk
