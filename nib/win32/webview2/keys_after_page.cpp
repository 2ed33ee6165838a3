/*
 * Pairs keys let through to the page with its later reports. pressed() queues a key,
 * key_left_alone() parses a report into one, and left_alone() uses up the queue to the match, so
 * one press answers at most one report.
 */
#include "nib/win32/webview2/keys_after_page.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace nib::win32 {
namespace {

bool same(const PressedKey& a, const PressedKey& b) {
  return a.key_code == b.key_code && a.modifiers.control == b.modifiers.control &&
         a.modifiers.shift == b.modifiers.shift && a.modifiers.alt == b.modifiers.alt &&
         a.modifiers.super == b.modifiers.super;
}

}  // namespace

void KeysAfterPage::pressed(const PressedKey& key) {
  // A ninth press evicts the oldest, whose late report then finds no match.
  if (waiting_.size() == kRemembered) {
    waiting_.pop_front();
  }
  waiting_.push_back(key);
}

bool KeysAfterPage::left_alone(const PressedKey& key) {
  const auto found = std::find_if(waiting_.begin(), waiting_.end(),
                                  [&key](const PressedKey& waiting) { return same(waiting, key); });
  if (found == waiting_.end()) {
    return false;
  }
  // With F5, R, F5 waiting, a report of R leaves only the last F5.
  waiting_.erase(waiting_.begin(), found + 1);
  return true;
}

std::optional<PressedKey> key_left_alone(std::string_view message_json) {
  // With exceptions off, malformed text yields a discarded value, which is_object() rejects.
  const nlohmann::json message = nlohmann::json::parse(message_json, nullptr, false);
  if (!message.is_object() || !message.contains("leftAlone")) {
    return std::nullopt;
  }
  const nlohmann::json& key = message["leftAlone"];
  constexpr std::uint64_t kLastVirtualKey = 0xFE;
  // Comparing in 64 bits before narrowing keeps 4294967378 from passing as 82.
  if (!key.is_object() || !key.contains("keyCode") || !key["keyCode"].is_number_unsigned() ||
      key["keyCode"].get<std::uint64_t>() > kLastVirtualKey) {
    return std::nullopt;
  }
  const auto flag = [&key](const char* name) {
    return key.contains(name) && key[name].is_boolean() && key[name].get<bool>();
  };
  return PressedKey{key["keyCode"].get<unsigned>(),
                    {flag("ctrl"), flag("shift"), flag("alt"), flag("meta")}};
}

}  // namespace nib::win32
