/*
 * Holds remembered permission answers in a map keyed by origin and kind, and converts that map to
 * and from text. parse() and remember() are the two ways in, and both refuse an origin that
 * is_origin() rejects, so a stored origin can't break the space-separated line that serialize()
 * writes. One table of kind names serves reading and writing, which is what lets a written line
 * come back as the same kind.
 */
#include "nib/browsing/permission_store.h"

#include <array>

namespace nib {
namespace {

// These words are stored in answer files: after renaming one, parse() skips the lines that carry
// the old word. A kind with no row here is written with an empty name, and its line is then not
// read back.
constexpr std::array<std::pair<PermissionKind, std::string_view>, 6> kKindNames{{
    {PermissionKind::camera, "camera"},
    {PermissionKind::microphone, "microphone"},
    {PermissionKind::location, "location"},
    {PermissionKind::notifications, "notifications"},
    {PermissionKind::clipboard_read, "clipboard-read"},
    {PermissionKind::screen_capture, "screen-capture"},
}};

constexpr std::string_view kAllow = "allow";
constexpr std::string_view kDeny = "deny";
constexpr std::string_view kHeader =
    "# Answers to the pages' permission requests: origin, kind, allow or deny.\n"
    "# Delete a line (or this file) to be asked again.\n";

// Not "#...": its line would read as a comment.
bool is_origin(std::string_view text) {
  // Whitespace would shift the fields of a line or split it. Requiring "://" turns away opaque
  // origins such as "null".
  return !text.empty() && !text.starts_with('#') &&
         text.find_first_of(" \t\r\n") == std::string_view::npos &&
         text.find("://") != std::string_view::npos;
}

// The next space-separated field of `line`, which loses it.
std::string_view next_field(std::string_view& line) {
  // Without a space the whole rest is the field and `line` becomes empty. Two spaces in a row give
  // an empty field, which parse() then rejects as a kind or an answer.
  const auto space = line.find(' ');
  const std::string_view field = line.substr(0, space);
  line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
  return field;
}

}  // namespace

std::string_view permission_kind_name(PermissionKind kind) {
  for (const auto& [known, name] : kKindNames) {
    if (known == kind) {
      return name;
    }
  }
  return {};
}

std::optional<PermissionKind> permission_kind_named(std::string_view name) {
  for (const auto& [kind, known] : kKindNames) {
    if (known == name) {
      return kind;
    }
  }
  return std::nullopt;
}

PermissionStore PermissionStore::parse(std::string_view text) {
  PermissionStore store;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    if (line.starts_with('#')) {
      continue;
    }
    const std::string_view origin = next_field(line);
    const auto kind = permission_kind_named(next_field(line));
    const std::string_view answer = next_field(line);
    if (!is_origin(origin) || !kind || !line.empty() || (answer != kAllow && answer != kDeny)) {
      continue;
    }
    // Assignment lets the later of two lines for the same origin and kind win.
    store.answers_[{std::string(origin), *kind}] =
        answer == kAllow ? PermissionAnswer::allow : PermissionAnswer::deny;
  }
  return store;
}

std::string PermissionStore::serialize() const {
  std::string text(kHeader);
  for (const auto& [key, answer] : answers_) {
    text += key.first;
    text += ' ';
    text += permission_kind_name(key.second);
    text += ' ';
    text += answer == PermissionAnswer::allow ? kAllow : kDeny;
    text += '\n';
  }
  return text;
}

std::optional<PermissionAnswer> PermissionStore::answer(
    std::string_view origin, std::span<const PermissionKind> kinds) const {
  // An empty request must not count as "all allowed", so it starts out as false and ends as
  // nothing.
  bool all_allowed = !kinds.empty();
  for (PermissionKind kind : kinds) {
    const auto found = answers_.find({std::string(origin), kind});
    if (found == answers_.end()) {
      // The loop goes on after an unknown kind because a later one may be denied: camera
      // unanswered with microphone denied gives deny, not a prompt.
      all_allowed = false;
    } else if (found->second == PermissionAnswer::deny) {
      return PermissionAnswer::deny;
    }
  }
  return all_allowed ? std::optional(PermissionAnswer::allow) : std::nullopt;
}

void PermissionStore::remember(std::string_view origin, std::span<const PermissionKind> kinds,
                               PermissionAnswer answer) {
  if (!is_origin(origin)) {
    return;  // an opaque or odd origin is asked each time
  }
  for (PermissionKind kind : kinds) {
    answers_[{std::string(origin), kind}] = answer;
  }
}

std::vector<std::pair<std::string, PermissionAnswer>> PermissionStore::answers(
    PermissionKind kind) const {
  std::vector<std::pair<std::string, PermissionAnswer>> found;
  // The map sorts by origin before kind, so the result comes out in origin order with each origin
  // at most once.
  for (const auto& [key, answer] : answers_) {
    if (key.second == kind) {
      found.emplace_back(key.first, answer);
    }
  }
  return found;
}

void PermissionStore::forget(std::string_view origin) {
  std::erase_if(answers_, [origin](const auto& entry) { return entry.first.first == origin; });
}

}  // namespace nib
