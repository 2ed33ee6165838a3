#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nib::path {

// Lexical path operations with this platform's separator rules ("/"). None of them touches the
// file system. A path with a NUL byte is never valid; the callers refuse it first.
//
// normalize: drops "." segments and repeated or trailing separators and folds "name/.." pairs;
// ".." above the root stays at the root, ".." at the start of a relative path is kept; the
// empty path is ".".
std::string normalize(std::string_view path);
// The parts joined with "/" (empty parts skipped), then normalized; no parts gives ".".
std::string join(std::span<const std::string> parts);
// `parts` applied in turn from `start` (an absolute folder): an absolute part replaces what came
// before, a relative one is joined to it; the result is normalized.
std::string resolve(std::string_view start, std::span<const std::string> parts);
// Everything before the last segment ("." when there is none, "/" for the root).
std::string dirname(std::string_view path);
// The last segment; `ext` is cut from its end when it ends with it and is not all of it.
std::string basename(std::string_view path, std::optional<std::string_view> ext = std::nullopt);
// The text after the last "." of the last segment, without the dot; nothing when the segment has
// no dot, starts with its only dot (".bashrc") or ends with one.
std::optional<std::string> extname(std::string_view path);
bool is_absolute(std::string_view path);

}  // namespace nib::path
