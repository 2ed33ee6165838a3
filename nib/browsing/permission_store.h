#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nib {

// What a page may ask the user for.
enum class PermissionKind {
  camera,
  microphone,
  location,
  notifications,
  clipboard_read,
  screen_capture,
};

enum class PermissionAnswer { allow, deny };

// The word a kind has in the answers file and in the prompt ("camera", "clipboard-read", ...).
std::string_view permission_kind_name(PermissionKind kind);
std::optional<PermissionKind> permission_kind_named(std::string_view name);

// The user's answers to permission requests, per origin and kind. Kept as a text file, one
// answer a line: the origin, the kind and "allow" or "deny", separated by single spaces, e.g.
//   https://app.example.com notifications allow
// Lines starting with "#", blank lines and lines that do not read so are skipped. Deleting a
// line (or the file) forgets that answer.
class PermissionStore {
 public:
  static PermissionStore parse(std::string_view text);
  std::string serialize() const;

  // The remembered answer for a request of all `kinds` at once (camera with microphone): deny
  // when any was denied, allow when all were allowed, nothing (ask) otherwise.
  std::optional<PermissionAnswer> answer(std::string_view origin,
                                         std::span<const PermissionKind> kinds) const;

  void remember(std::string_view origin, std::span<const PermissionKind> kinds,
                PermissionAnswer answer);

  // Every remembered answer of one kind, by origin.
  std::vector<std::pair<std::string, PermissionAnswer>> answers(PermissionKind kind) const;

  // Forgets every answer given to `origin`.
  void forget(std::string_view origin);

  bool empty() const { return answers_.empty(); }

 private:
  std::map<std::pair<std::string, PermissionKind>, PermissionAnswer> answers_;
};

}  // namespace nib
