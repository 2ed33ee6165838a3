#include "nib/shell/groups/path/path_lexical.h"

#include <algorithm>
#include <vector>

namespace nib::path {
namespace {

constexpr char kSeparator = '/';

std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(kSeparator, start), path.size());
    if (end > start) {
      parts.push_back(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return parts;
}

std::string_view last_segment(std::string_view path) {
  while (path.size() > 1 && path.back() == kSeparator) {
    path.remove_suffix(1);
  }
  if (path == "/") {
    return {};
  }
  const std::size_t slash = path.rfind(kSeparator);
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool is_absolute(std::string_view path) {
  return !path.empty() && path.front() == kSeparator;
}

std::string normalize(std::string_view path) {
  const bool absolute = is_absolute(path);
  std::vector<std::string_view> kept;
  for (std::string_view part : segments(path)) {
    if (part == ".") {
      continue;
    }
    if (part == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!absolute) {
        kept.push_back(part);
      }
      continue;
    }
    kept.push_back(part);
  }
  std::string result = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) {
      result.push_back(kSeparator);
    }
    result.append(kept[i]);
  }
  return result.empty() ? "." : result;
}

std::string join(std::span<const std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) {
      continue;
    }
    if (!joined.empty()) {
      joined.push_back(kSeparator);
    }
    joined.append(part);
  }
  return normalize(joined);
}

std::string resolve(std::string_view start, std::span<const std::string> parts) {
  std::string current(start);
  for (const std::string& part : parts) {
    if (is_absolute(part)) {
      current = part;
    } else if (!part.empty()) {
      current.push_back(kSeparator);
      current.append(part);
    }
  }
  return normalize(current);
}

std::string dirname(std::string_view path) {
  while (path.size() > 1 && path.back() == kSeparator) {
    path.remove_suffix(1);
  }
  const std::size_t slash = path.rfind(kSeparator);
  if (slash == std::string_view::npos) {
    return ".";
  }
  std::string_view head = path.substr(0, slash);
  while (head.size() > 1 && head.back() == kSeparator) {
    head.remove_suffix(1);
  }
  return head.empty() ? "/" : std::string(head);
}

std::string basename(std::string_view path, std::optional<std::string_view> ext) {
  std::string_view name = last_segment(path);
  if (ext && !ext->empty() && name.size() > ext->size() && name.ends_with(*ext)) {
    name.remove_suffix(ext->size());
  }
  return std::string(name);
}

std::optional<std::string> extname(std::string_view path) {
  const std::string_view name = last_segment(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() || name == "..") {
    return std::nullopt;
  }
  return std::string(name.substr(dot + 1));
}

}  // namespace nib::path
