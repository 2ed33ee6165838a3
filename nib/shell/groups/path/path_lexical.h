#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nib::path {

// Which system's path rules apply. Every operation takes the flavour so both rule sets are
// tested everywhere; the commands use the running system's.
//  - posix: "/" separates; a path starting with "/" is absolute.
//  - windows: "\" and "/" both separate and "\" is written; a path may start with a root:
//    a drive ("C:\", absolute; "C:" alone is relative to that drive's current folder), a UNC
//    share ("\\server\share\", absolute) or a lone separator ("\", the current drive's root,
//    absolute as the shell's own path functions count it). Drive letters compare without case,
//    and so does the `ext` that basename cuts, as the file system compares names.
enum class PathFlavour { posix, windows };

#ifdef _WIN32
inline constexpr PathFlavour kNativeFlavour = PathFlavour::windows;
#else
inline constexpr PathFlavour kNativeFlavour = PathFlavour::posix;
#endif

// Lexical path operations; none of them touches the file system. A path with a NUL byte is
// never valid; the callers refuse it first.
//
// normalize: the root written in the flavour's form, then the segments with "." segments and
// repeated or trailing separators dropped and "name/.." pairs folded; ".." above a root stays at
// the root, ".." at the start of a relative path is kept; the empty path is ".".
std::string normalize(std::string_view path, PathFlavour flavour = kNativeFlavour);
// The parts joined with the separator (empty parts skipped), then normalized; no parts gives ".".
std::string join(std::span<const std::string> parts, PathFlavour flavour = kNativeFlavour);
// `parts` applied in turn from `start` (an absolute folder): an absolute part replaces what came
// before, a relative one is joined to it; the result is normalized. On Windows a part rooted at
// "\" keeps the current drive or share, and a drive-relative part ("D:x") is joined to the
// current folder when it is on that drive and to the drive's root otherwise.
std::string resolve(std::string_view start, std::span<const std::string> parts,
                    PathFlavour flavour = kNativeFlavour);
// Everything before the last segment ("." when there is none; the root, as written, when only
// the root is left).
std::string dirname(std::string_view path, PathFlavour flavour = kNativeFlavour);
// The last segment after the root; `ext` is cut from its end when it ends with it and is not
// all of it.
std::string basename(std::string_view path, std::optional<std::string_view> ext = std::nullopt,
                     PathFlavour flavour = kNativeFlavour);
// The text after the last "." of the last segment, without the dot; nothing when the segment has
// no dot, starts with its only dot (".bashrc") or ends with one.
std::optional<std::string> extname(std::string_view path, PathFlavour flavour = kNativeFlavour);
bool is_absolute(std::string_view path, PathFlavour flavour = kNativeFlavour);
// Whether the path names anything but a place relative to a folder it is joined to: absolute,
// or (Windows) relative to a drive ("C:x").
bool has_root(std::string_view path, PathFlavour flavour = kNativeFlavour);

}  // namespace nib::path
