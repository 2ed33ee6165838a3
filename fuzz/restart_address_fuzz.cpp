// libFuzzer target: the note a restart leaves and the address the restarted program opens. Each
// input is read as the note itself and as the page a fresh note names. Whatever the note holds,
// the answer is nothing or an address on the hosted origin that holds no quote, backslash, space
// or control character, it comes only from a note of the last two minutes, and a note naming that
// answer gives the same answer again.
#include <boost/url/parse.hpp>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "nib/update/program_replacement.h"

namespace {

constexpr std::string_view kOrigin = "https://app.example:8443";
constexpr std::int64_t kNow = 1798761600;

void require_sound(std::string_view note) {
  const auto address = nib::update::restart_address(note, kNow, kOrigin);
  if (!address) {
    return;
  }
  std::int64_t written = 0;
  const auto [end, error] = std::from_chars(note.data(), note.data() + note.size(), written);
  fuzz::require(error == std::errc() && *end == ' ' && written <= kNow &&
                    written >= kNow - nib::update::kRestartNoteLifetimeSeconds,
                "an address from a note that is not of the last two minutes");
  fuzz::require(address->starts_with(std::string(kOrigin) + "/"),
                "an address off the hosted origin");
  for (const char c : *address) {
    const auto byte = static_cast<unsigned char>(c);
    fuzz::require(byte > 0x20 && byte < 0x7f && c != '\'' && c != '\\',
                  "an address with a character that could end its quoted text");
  }
  const auto parsed = boost::urls::parse_uri(*address);
  fuzz::require(parsed.has_value() && parsed->encoded_origin() == kOrigin,
                "an address that does not parse to the hosted origin");
  fuzz::require(nib::update::restart_address(nib::update::restart_note(kNow, *address), kNow,
                                             kOrigin) == address,
                "a note naming the answer gives another");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  require_sound(input);
  require_sound(
      nib::update::restart_note(kNow - 60, std::string(kOrigin) + "/" + std::string(input)));
  return 0;
}
