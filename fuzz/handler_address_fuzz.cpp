// libFuzzer target: the form in which addresses go to the system's handler. Whatever the input,
// the answer is nothing or an address of at most the cap, in ASCII, made only of characters
// RFC 3986 allows, each "%" beginning an escape of two hex digits, and the same after a second
// pass. Nothing comes only for an empty input or one too long once encoded.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "nib/shell/handler_address.h"

namespace {

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool allowed(char c) {
  constexpr std::string_view kMarks = "-._~:/?#[]@!$&'()*+,;=%";
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         kMarks.find(c) != std::string_view::npos;
}

// The encoded length, counted apart from the code under test: three bytes for every byte that
// is not allowed as it is, or is a "%" that begins no escape.
std::size_t encoded_length(std::string_view input) {
  std::size_t length = 0;
  for (std::size_t at = 0; at < input.size(); ++at) {
    const char c = input[at];
    const bool escape =
        c == '%' && at + 2 < input.size() && is_hex(input[at + 1]) && is_hex(input[at + 2]);
    length += (allowed(c) && c != '%') || escape ? 1 : 3;
  }
  return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto address = nib::handler_address(input);
  const std::size_t expected = encoded_length(input);
  if (!address) {
    fuzz::require(input.empty() || expected > nib::kMaxHandlerAddressBytes,
                  "an address refused although it fits");
    return 0;
  }
  fuzz::require(!address->empty(), "an empty address handed over");
  fuzz::require(address->size() <= nib::kMaxHandlerAddressBytes, "an address over the cap");
  fuzz::require(address->size() == expected, "an encoding of another length");
  for (std::size_t at = 0; at < address->size(); ++at) {
    const char c = (*address)[at];
    fuzz::require(allowed(c), "a character RFC 3986 does not allow");
    if (c == '%') {
      fuzz::require(
          at + 2 < address->size() && is_hex((*address)[at + 1]) && is_hex((*address)[at + 2]),
          "a \"%\" that begins no escape");
    }
  }
  fuzz::require(nib::handler_address(*address) == address, "a second pass changed the address");
  return 0;
}
