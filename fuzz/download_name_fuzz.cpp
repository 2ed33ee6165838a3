// libFuzzer target: download names. Whatever the server or page suggests, the name is never
// empty, never hidden (a leading dot), never ends in a space or a dot, is well-formed UTF-8 of at
// most 200 bytes without a path separator or control character, and comes back unchanged from a
// second pass; its numbered forms keep the same ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "nib/browsing/download_name.h"
#include "nib/text/utf8.h"

namespace {

void require_sound_ends(std::string_view name) {
  fuzz::require(!name.empty(), "an empty name");
  fuzz::require(name.front() != '.', "a name starting with a dot");
  fuzz::require(name.back() != ' ' && name.back() != '.', "a name ending in a space or a dot");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view suggested(reinterpret_cast<const char*>(data), size);
  const std::string name = nib::download_file_name(suggested);
  require_sound_ends(name);
  fuzz::require(name.size() <= 200, "a name over 200 bytes");
  fuzz::require(nib::is_valid_utf8(name), "a name that is not well-formed UTF-8");
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    fuzz::require(byte != '/' && byte != '\\', "a name with a path separator");
    const bool c1 = byte == 0xc2 && static_cast<unsigned char>(name[i + 1]) < 0xa0;
    fuzz::require(byte >= 0x20 && byte != 0x7f && !c1, "a name with a control character");
  }
  fuzz::require(nib::download_file_name(name) == name, "a second pass changes the name");
  const std::string numbered = nib::numbered_file_name(name, 7);
  require_sound_ends(numbered);
  fuzz::require(numbered != name, "a numbered name equal to the name");
  fuzz::require(nib::partial_file_name(numbered) != numbered, "a partial name equal to the name");
  return 0;
}
