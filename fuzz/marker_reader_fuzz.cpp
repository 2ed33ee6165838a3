// libFuzzer target: the package-kind marker reader of the stamping tool (ELF and, where the
// reader knows it, PE). A stamped file is outside input to the tool: any bytes either give the
// marker text or fail with std::runtime_error (any other exception escapes and is a finding).
// Where a marker is found, stamping "DEB" into it and reading it back gives "DEB".
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "fuzz/require.h"
#include "tools/stamp-package-kind/marker_in_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file(data, data + size);
  try {
    (void)stamp_package_kind::read_marker_text(file);
  } catch (const std::runtime_error&) {
    return 0;
  }
  try {
    stamp_package_kind::stamp_marker_text(file, "DEB");
  } catch (const std::invalid_argument&) {
    return 0;  // a text slot too small for the text
  } catch (const std::runtime_error&) {
    fuzz::require(std::vector<std::uint8_t>(data, data + size) == file,
                  "a refused stamp changed the file");
    return 0;  // stamping would damage the file
  }
  fuzz::require(stamp_package_kind::read_marker_text(file) == "DEB", "stamped text not read back");
  return 0;
}
