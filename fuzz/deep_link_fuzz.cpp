// libFuzzer target: links of the app's scheme. Whatever the input, the answer is nothing or an
// address on the hosted origin: it starts with "<origin>/", parses back to that origin, and holds
// no quote, backslash, space or control character.
#include <boost/url/parse.hpp>
#include <cstdint>
#include <string_view>

#include "fuzz/require.h"
#include "nib/desktop/deep_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::string_view kOrigin = "https://app.example:8443";
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string prefixed = "ledgerlark:" + std::string(input);
  for (const std::string_view link : {input, std::string_view(prefixed)}) {
    const auto address = nib::link_address(link, "ledgerlark", kOrigin);
    if (!address) {
      continue;
    }
    fuzz::require(address->starts_with(std::string(kOrigin) + "/"),
                  "an address off the hosted origin");
    for (const char c : *address) {
      const auto byte = static_cast<unsigned char>(c);
      fuzz::require(byte > 0x20 && byte < 0x7f && c != '\'' && c != '\\',
                    "an address with a character that could end its quoted text");
    }
    const auto parsed = boost::urls::parse_uri(*address);
    fuzz::require(parsed.has_value(), "an address that does not parse");
    fuzz::require(parsed->encoded_origin() == kOrigin, "an address naming another origin");
  }
  return 0;
}
