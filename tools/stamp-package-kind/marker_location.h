#pragma once

#include <cstdint>

namespace stamp_package_kind {

// Where, in an executable file, the package-kind marker keeps its text and its length. Each
// executable format has a reader that finds these (ELF, PE), after which
// reading and stamping are the same for every format.
struct MarkerLocation {
  std::uint64_t text_offset = 0;    // file offset of the text slot the marker's address names
  std::uint64_t length_offset = 0;  // file offset of the 64-bit length in the marker record
};

}  // namespace stamp_package_kind
