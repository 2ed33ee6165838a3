#include "nib/desktop/app_badge.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <utility>

namespace nib {
namespace {

std::optional<BadgeUpdate> update_for(std::optional<double> count) {
  if (!count) {
    return BadgeUpdate{};
  }
  const double value = *count;
  if (!std::isfinite(value) || value < 0 || std::floor(value) != value) {
    return std::nullopt;
  }
  if (value >= static_cast<double>(AppBadge::kMaxCount)) {
    return BadgeUpdate{AppBadge::kMaxCount, true};
  }
  const auto whole = static_cast<std::int64_t>(value);
  return BadgeUpdate{whole, whole > 0};
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

AppBadge::AppBadge(std::string hosted_origin, std::string token)
    : hosted_origin_(std::move(hosted_origin)), token_(std::move(token)) {}

std::string AppBadge::page_script(std::string_view handler) const {
  return page_script_posting_through(
      "window.webkit && window.webkit.messageHandlers &&\n"
      "      window.webkit.messageHandlers[" +
      quoted(handler) + "]");
}

std::string AppBadge::page_script_posting_through(std::string_view channel) const {
  // Defined only at the top of a document of the hosted origin (the caller injects it there);
  // the token stays in this closure, out of reach of the page's frames.
  return "(() => {\n"
         "  if (window.top !== window || location.origin !== " +
         quoted(hosted_origin_) +
         ") return;\n"
         "  const channel = " +
         std::string(channel) +
         ";\n"
         "  if (!channel) return;\n"
         "  const post = channel.postMessage.bind(channel);\n"
         "  const token = " +
         quoted(token_) +
         ";\n"
         "  const define = (name, run) => Object.defineProperty(Navigator.prototype, name, {\n"
         "    value: run, writable: true, configurable: true, enumerable: true });\n"
         "  define('setAppBadge', function setAppBadge(contents) {\n"
         "    const count = contents === undefined ? 1 : Number(contents);\n"
         "    if (!Number.isFinite(count) || count < 0 || count > Number.MAX_SAFE_INTEGER) {\n"
         "      return Promise.reject(new TypeError('The badge is a number from 0 up.'));\n"
         "    }\n"
         "    post({ token, count: Math.trunc(count) });\n"
         "    return Promise.resolve();\n"
         "  });\n"
         "  define('clearAppBadge', function clearAppBadge() {\n"
         "    post({ token, count: null });\n"
         "    return Promise.resolve();\n"
         "  });\n"
         "})();\n";
}

std::optional<BadgeUpdate> AppBadge::request(std::string_view top_origin, std::string_view token,
                                             std::optional<double> count, Clock::time_point now) {
  if (token != token_ || top_origin != hosted_origin_) {
    return std::nullopt;
  }
  const auto update = update_for(count);
  if (!update) {
    return std::nullopt;
  }
  return send(*update, now);
}

std::optional<BadgeUpdate> AppBadge::send(BadgeUpdate update, Clock::time_point now) {
  if (last_sent_ && now < *last_sent_ + kMinInterval) {
    held_ = update;
    return std::nullopt;
  }
  held_.reset();
  if (update == shown_) {
    return std::nullopt;
  }
  shown_ = update;
  last_sent_ = now;
  return update;
}

std::optional<AppBadge::Clock::time_point> AppBadge::pending_due() const {
  if (!held_ || !last_sent_) {
    return std::nullopt;
  }
  return *last_sent_ + kMinInterval;
}

std::optional<BadgeUpdate> AppBadge::pending_update(Clock::time_point now) {
  if (!held_ || (last_sent_ && now < *last_sent_ + kMinInterval)) {
    return std::nullopt;
  }
  return send(*std::exchange(held_, std::nullopt), now);
}

std::string new_badge_token() {
  std::random_device random;
  constexpr int kWords = 4;
  std::string token;
  for (int i = 0; i < kWords; ++i) {
    char word[9];
    std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(random()));
    token += word;
  }
  return token;
}

std::string launcher_entry_uri(std::string_view identifier) {
  return "application://" + std::string(identifier) + ".desktop";
}

}  // namespace nib
