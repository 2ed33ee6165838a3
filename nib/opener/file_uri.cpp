#include "nib/opener/file_uri.h"

#include <array>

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
  std::string uri = "file://";
  for (const char c : absolute_path.generic_string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (kept_as_is(byte)) {
      uri.push_back(c);
    } else {
      uri.push_back('%');
      uri.push_back(kHex[byte >> 4U]);
      uri.push_back(kHex[byte & 0x0FU]);
    }
  }
  return uri;
}

}  // namespace nib::opener
