#include "nib/shell/handler_address.h"

#include <string_view>

namespace nib {
namespace {

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// RFC 3986: unreserved ALPHA DIGIT "-" "." "_" "~", gen-delims ":/?#[]@" and sub-delims
// "!$&'()*+,;=". "%" is handled apart.
bool allowed_as_is(char c) {
  constexpr std::string_view kMarks = "-._~:/?#[]@!$&'()*+,;=";
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         kMarks.find(c) != std::string_view::npos;
}

bool begins_escape(std::string_view address, std::size_t at) {
  return at + 2 < address.size() && is_hex(address[at + 1]) && is_hex(address[at + 2]);
}

}  // namespace

std::optional<std::string> handler_address(std::string_view address) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(address.size());
  for (std::size_t at = 0; at < address.size(); ++at) {
    const char c = address[at];
    if (allowed_as_is(c) || (c == '%' && begins_escape(address, at))) {
      encoded.push_back(c);
    } else {
      const auto byte = static_cast<unsigned char>(c);
      encoded.push_back('%');
      encoded.push_back(kHex[byte >> 4U]);
      encoded.push_back(kHex[byte & 0x0FU]);
    }
    if (encoded.size() > kMaxHandlerAddressBytes) {
      return std::nullopt;
    }
  }
  if (encoded.empty()) {
    return std::nullopt;
  }
  return encoded;
}

}  // namespace nib
