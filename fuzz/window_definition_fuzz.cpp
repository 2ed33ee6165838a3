// libFuzzer target: the window-definition JSON reader. Any JSON either gives a definition or
// fails with WindowDefinitionError (any other exception escapes and is a finding); a definition
// never holds a size or position that is not a finite number.
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "fuzz/require.h"
#include "nib/core/window_definition_json.h"

namespace {

bool finite(std::optional<double> value) {
  return !value || std::isfinite(*value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json options = nlohmann::json::parse(data, data + size, nullptr, false);
  if (options.is_discarded()) {
    return 0;
  }
  nib::WindowDefinition window;
  try {
    window = nib::parse_window_definition(options);
  } catch (const nib::WindowDefinitionError&) {
    return 0;
  }
  fuzz::require(std::isfinite(window.width) && std::isfinite(window.height), "size not finite");
  fuzz::require(finite(window.x) && finite(window.y) && finite(window.min_width) &&
                    finite(window.min_height) && finite(window.max_width) &&
                    finite(window.max_height),
                "position or size limit not finite");
  return 0;
}
