/*
 * Builds a file address from a path in one pass over its UTF-8 bytes, after the separators and a
 * leading drive have been dealt with.
 */
#include "nib/opener/file_uri.h"

#include <algorithm>
#include <array>

#include "nib/text/utf8_path.h"

namespace nib::opener {
namespace {

bool kept_as_is(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
         byte == '/';
}

}  // namespace

std::string file_uri(const std::filesystem::path& absolute_path) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  // UTF-8 with "/" between names: "/home/a", "C:/Users/a" or "//server/share/a" (UNC).
  std::string path = utf8_from_path(absolute_path);
  // Elsewhere a backslash is an ordinary character in a name, so it must survive to be encoded as
  // %5C.
  if constexpr (std::filesystem::path::preferred_separator == L'\\') {
    std::ranges::replace(path, '\\', '/');
  }
  std::string uri = "file://";
  if (!path.starts_with('/')) {
    uri.push_back('/');  // a drive: file:///C:/...
    if (path.size() >= 2 && path[1] == ':') {
      uri.append(path.substr(0, 2));  // the drive's colon stays as it is
      path.erase(0, 2);
    }
  }
  for (const char c : path) {
    // Where char is signed, a byte above 0x7F would be negative and index outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (kept_as_is(byte)) {
      uri.push_back(c);
    } else {
      // Each byte is encoded by itself: a space becomes %20, and "é", two bytes in UTF-8, becomes
      // %C3%A9.
      uri.push_back('%');
      uri.push_back(kHex[byte >> 4U]);
      uri.push_back(kHex[byte & 0x0FU]);
    }
  }
  return uri;
}

}  // namespace nib::opener
