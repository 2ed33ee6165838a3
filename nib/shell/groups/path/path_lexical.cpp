#include "nib/shell/groups/path/path_lexical.h"

#include <vector>

#include "nib/text/ascii_case.h"

namespace nib::path {
namespace {

bool is_separator(char c, PathFlavour flavour) {
  return c == '/' || (flavour == PathFlavour::windows && c == '\\');
}

char separator(PathFlavour flavour) {
  return flavour == PathFlavour::windows ? '\\' : '/';
}

// The root a path starts with: `text` as written (its length is where the rest begins), the
// root in the flavour's own form, and whether it makes the path absolute.
struct Root {
  std::string_view text;
  std::string normal;
  bool absolute = false;
  std::string_view drive;  // "C:" of a drive root, empty otherwise
};

std::size_t skip_name(std::string_view path, std::size_t from, PathFlavour flavour) {
  while (from < path.size() && !is_separator(path[from], flavour)) {
    ++from;
  }
  return from;
}

// Accepts either separator. For "//s/h/x", server_end is 3 and share_end is 5, so text is "//s/h/"
// and normal is "\\s\h\".
std::optional<Root> unc_root(std::string_view path) {
  constexpr auto flavour = PathFlavour::windows;
  if (path.size() < 3 || !is_separator(path[0], flavour) || !is_separator(path[1], flavour)) {
    return std::nullopt;
  }
  const std::size_t server_end = skip_name(path, 2, flavour);
  if (server_end == 2 || server_end + 1 >= path.size()) {
    return std::nullopt;  // "\\\x" or "\\server" alone: no share
  }
  const std::size_t share_end = skip_name(path, server_end + 1, flavour);
  if (share_end == server_end + 1) {
    return std::nullopt;
  }
  // One separator after the share belongs to the root when present. normal gets it either way, so
  // "\\s\h" and "\\s\h\" normalize alike.
  const std::size_t end = share_end < path.size() ? share_end + 1 : share_end;
  std::string normal = "\\\\";
  normal.append(path.substr(2, server_end - 2))
      .append("\\")
      .append(path.substr(server_end + 1, share_end - server_end - 1))
      .append("\\");
  return Root{path.substr(0, end), std::move(normal), true, {}};
}

Root root_of(std::string_view path, PathFlavour flavour) {
  if (flavour == PathFlavour::posix) {
    if (!path.empty() && path.front() == '/') {
      return {path.substr(0, 1), "/", true, {}};
    }
    return {};
  }
  // Must come before the lone separator test, which would take "\\s\h" as rooted at "\".
  if (auto unc = unc_root(path)) {
    return *std::move(unc);
  }
  const bool letter =
      !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (letter && path.size() >= 2 && path[1] == ':') {
    const std::string_view drive = path.substr(0, 2);
    if (path.size() > 2 && is_separator(path[2], flavour)) {
      return {path.substr(0, 3), std::string(drive) + "\\", true, drive};
    }
    return {drive, std::string(drive), false, drive};
  }
  if (!path.empty() && is_separator(path[0], flavour)) {
    return {path.substr(0, 1), "\\", true, {}};
  }
  return {};
}

std::vector<std::string_view> segments(std::string_view path, PathFlavour flavour) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t end = skip_name(path, start, flavour);
    if (end > start) {
      parts.push_back(path.substr(start, end - start));
    }
    // Steps over the separator; after the last name start can be size() + 1, which still ends the
    // loop.
    start = end + 1;
  }
  return parts;
}

std::string_view without_trailing_separators(std::string_view path, PathFlavour flavour) {
  while (!path.empty() && is_separator(path.back(), flavour)) {
    path.remove_suffix(1);
  }
  return path;
}

// The last segment after the root, trailing separators ignored; empty when there is none.
std::string_view last_segment(std::string_view path, PathFlavour flavour) {
  std::string_view rest =
      without_trailing_separators(path.substr(root_of(path, flavour).text.size()), flavour);
  std::size_t start = rest.size();
  while (start > 0 && !is_separator(rest[start - 1], flavour)) {
    --start;
  }
  return rest.substr(start);
}

}  // namespace

bool is_absolute(std::string_view path, PathFlavour flavour) {
  return root_of(path, flavour).absolute;
}

bool has_root(std::string_view path, PathFlavour flavour) {
  return !root_of(path, flavour).text.empty();
}

std::string normalize(std::string_view path, PathFlavour flavour) {
  const Root root = root_of(path, flavour);
  std::vector<std::string_view> kept;
  for (std::string_view part : segments(path.substr(root.text.size()), flavour)) {
    if (part == ".") {
      continue;
    }
    // "a/../../b" pushes "a", pops it, then keeps the second "..", giving "../b". A kept ".." is
    // not popped by the next one, so "../.." stays whole. Under an absolute root a ".." with
    // nothing to fold is dropped: "/../b" gives "/b".
    if (part == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!root.absolute) {
        kept.push_back(part);
      }
      continue;
    }
    kept.push_back(part);
  }
  std::string result = root.normal;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) {
      result.push_back(separator(flavour));
    }
    result.append(kept[i]);
  }
  if (kept.empty() && !root.absolute) {
    result.push_back('.');  // "" gives ".", and "C:" gives "C:."
  }
  return result;
}

// A later part with a leading separator does not restart the path as it does in resolve: "/a" and
// "/b" give "/a/b".
std::string join(std::span<const std::string> parts, PathFlavour flavour) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) {
      continue;
    }
    // Without this test a first part "b" would become "/b", an absolute path.
    if (!joined.empty()) {
      joined.push_back(separator(flavour));
    }
    joined.append(part);
  }
  return normalize(joined, flavour);
}

std::string resolve(std::string_view start, std::span<const std::string> parts,
                    PathFlavour flavour) {
  std::string current(start);
  for (const std::string& part : parts) {
    if (part.empty()) {
      continue;
    }
    const Root root = root_of(part, flavour);
    if (root.absolute && root.normal != "\\") {
      current = part;  // "/x", "C:\x" or "\\server\share\x"
    } else if (root.absolute) {
      // "\x": the same place on the current drive or share.
      current = std::string(without_trailing_separators(root_of(current, flavour).normal, flavour))
                    .append(part);
    } else if (!root.drive.empty() &&
               !equals_ignoring_ascii_case(root.drive, root_of(current, flavour).drive)) {
      // "D:x" while elsewhere: the only current folder of that drive known here is its root.
      current = std::string(root.drive).append("\\").append(part.substr(root.text.size()));
    } else {
      current.push_back(separator(flavour));
      current.append(part.substr(root.text.size()));
    }
  }
  return normalize(current, flavour);
}

// Walks back from the end to the last separator. For "/a//b/" the rest is "a//b", last stops at 3,
// and head "a//" loses both separators, giving "/a".
std::string dirname(std::string_view path, PathFlavour flavour) {
  const Root root = root_of(path, flavour);
  const std::string_view rest = without_trailing_separators(path.substr(root.text.size()), flavour);
  std::size_t last = rest.size();
  while (last > 0 && !is_separator(rest[last - 1], flavour)) {
    --last;
  }
  if (last == 0) {
    return root.text.empty() ? "." : std::string(root.text);
  }
  const std::string_view head = without_trailing_separators(rest.substr(0, last), flavour);
  return std::string(root.text).append(head);
}

std::string basename(std::string_view path, std::optional<std::string_view> ext,
                     PathFlavour flavour) {
  std::string_view name = last_segment(path, flavour);
  if (ext && !ext->empty() && name.size() > ext->size()) {
    const std::string_view tail = name.substr(name.size() - ext->size());
    if (flavour == PathFlavour::windows ? equals_ignoring_ascii_case(tail, *ext) : tail == *ext) {
      name.remove_suffix(ext->size());
    }
  }
  return std::string(name);
}

std::optional<std::string> extname(std::string_view path, PathFlavour flavour) {
  const std::string_view name = last_segment(path, flavour);
  // Looks at the last segment alone, so the dot in "a.d/b" counts for nothing; "a.tar.gz" gives
  // "gz".
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() || name == "..") {
    return std::nullopt;
  }
  return std::string(name.substr(dot + 1));
}

}  // namespace nib::path
