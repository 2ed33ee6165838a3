// libFuzzer target: the semantic-version parser. A text either parses or fails with
// std::invalid_argument (any other exception escapes and is a finding); what parses prints as a
// text that parses back to the same version.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "fuzz/require.h"
#include "nib/core/semantic_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nib::SemanticVersion version;
  try {
    version = nib::SemanticVersion::parse(text);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  nib::SemanticVersion again;
  try {
    again = nib::SemanticVersion::parse(version.to_string());
  } catch (const std::invalid_argument&) {
    fuzz::require(false, "a parsed version prints as a text that does not parse");
  }
  fuzz::require(again == version, "a parsed version does not survive printing");
  return 0;
}
